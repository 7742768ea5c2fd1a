#ifndef PANEKIT_SOURCEIDS_H
#define PANEKIT_SOURCEIDS_H

// The framework's source ids, as the controller and the status bar use them.
namespace panekit::source {

enum Id : int {
    Radio = 0,
    Disc = 1,
    AvIn = 5,
    Dtv = 6,
    Card = 7,
    SiriusXm = 8,
    Ipod = 9,
    Usb = 10,
    Camera = 11,
    AuxIn = 12,
    BtPhone = 13,
    Setup = 21,
    Dab = 27,
    AndroidAuto = 52,
    CarPlay = 53,
    BtMusic = 56,
    SplitNone = 58,
    Home = 67,
    None = 65535,
};

// Phone call status in the data store.
enum CallStatus : int {
    CallIdle = 1,
    CallIncoming = 2,
    CallOutgoing = 3,
    CallActive = 4,
};

} // namespace panekit::source

#endif
