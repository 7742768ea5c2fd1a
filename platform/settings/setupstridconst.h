#ifndef SETUPSTRIDCONST_H
#define SETUPSTRIDCONST_H

#include <QString>

// Keys of the user's setup values in the settings store (empty group). The
// texts are the store's own key names; their defaults live in DataDefault.
class SetupStrIdConst
{
public:
    static const QString AutoConnectMode;
    static const QString SetupWifiSwitch;
    static const QString networkProbeHost;
    // The library's own new setting, not one of the unit's keys: the address
    // of the OTA software list.
    static const QString otaListUrl;
    static const QString setupAALastConnected;
    static const QString setupAndroidAutoAttachType;
    static const QString setupAutoLinkOnOff;
    static const QString setupAutoTestSwitch;
    static const QString setupBSDPopup;
    static const QString setupBrightNess;
    static const QString setupBtOnOff;
    static const QString setupCigaretteLightLeft;
    static const QString setupCigaretteLightRight;
    static const QString setupDayBrightNess;
    static const QString setupDimmer;
    static const QString setupDimmerAutoModeCtrl;
    static const QString setupDurationDay;
    static const QString setupDurationNight;
    static const QString setupFavouriteItem;
    static const QString setupMicroMode;
    static const QString setupNightBrightNess;
    static const QString setupParking;
    static const QString setupRadioRegion;
    static const QString setupSplitLastMode;
    static const QString setupSubwooferGain;
    static const QString setupSubwooferState;
    static const QString setupSysBeep;
    static const QString setupTimeMode;
    static const QString setupprogvolume;
    static const QString showhidetpms;

    // Not a key: the language id handed to the platform with update data.
    static const QString setupLangEnglish;
};

#endif
