#ifndef DATADEFAULT_H
#define DATADEFAULT_H

#include "record/standinonly.h"

#include <QString>
#include <QVariant>
#include <QVariantHash>

// Factory defaults of the settings store.
//
// Setup keys (empty group):
//   AutoConnectMode true, SetupWifiSwitch false, networkProbeHost "pool.ntp.org",
//   setupAALastConnected false, setupAndroidAutoAttachType 0,
//   setupAutoLinkOnOff false, setupAutoTestSwitch 0, setupBSDPopup true,
//   setupBrightNess 20, setupBtOnOff true, setupCigaretteLightLeft 0,
//   setupCigaretteLightRight 0, setupDayBrightNess 20, setupDimmer 0 (follow the
//   illumination input), setupDimmerAutoModeCtrl 0, setupDurationDay 14 and
//   setupDurationNight 13 (day from 07:00 to 18:29), setupFavouriteItem 0,
//   setupMicroMode false, setupNightBrightNess 10, setupParking false,
//   setupRadioRegion 0, setupSplitLastMode 0, setupSubwooferGain 0,
//   setupSubwooferState false, setupSysBeep true, setupTimeMode false (12-hour
//   clock), setupprogvolume 0 (no cap), showhidetpms 0;
//   ComStrIdConst::systemMute false.
// Group ComStrIdConst::mainVolumeGroup (volumes 0..40):
//   "phone" 20, "voice" 20, "other" 15, "media" 15, "ringtone" 15.
class DataDefault
{
public:
    // The default of a key of the empty group; invalid for an unknown key.
    static QVariant getDefault(const QString &key);
    // Every default of a group, by key; empty for a group without defaults.
    static QVariantHash getGroupDefaultData(const QString &group);

    // Test control: another default for a key of the empty group, until the
    // next reset.
    PK_STANDIN_ONLY static void testSetDefault(const QString &key, const QVariant &value);
};

#endif
