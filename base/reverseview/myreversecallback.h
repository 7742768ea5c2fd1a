#ifndef MYREVERSECALLBACK_H
#define MYREVERSECALLBACK_H

#include "panekit_export.h"

#include "videoin/kxreversecontrolcallback.h"

namespace videoin {
class KXVideoIn;
}

// What the video-in service tells the library about reverse gear. The
// service calls it on a thread of its own: it keeps only the data store's
// fast-reversing flag and prints, never touches a widget.
class PANEKIT_EXPORT MyReverseCallback : public videoin::KXReverseControlCallback
{
public:
    // Takes the service's instance for itself, and gives it back when it
    // goes.
    MyReverseCallback();
    // Uses an instance its owner holds; the owner gives it back.
    explicit MyReverseCallback(videoin::KXVideoIn *videoIn);
    ~MyReverseCallback() override;

    void registerReverseCallback();
    void unRegisterReverseCallback();

    void onEnterReverseGear() override;
    void onLeaveReverseGear() override;
    void onLeaveFrontChannel() override;

private:
    videoin::KXVideoIn *m_videoIn = nullptr;
    bool m_ownsInstance = false;
};

#endif
