/*
 * Defines the texts that address entries of the settings store. PK_STRID makes a member's text
 * from its name, so renaming a member also changes the key, and values saved under the old name
 * are no longer found. Texts that differ from the member name are written out without the macro.
 * The constants are set up at program start, so static initialisers in other source files cannot
 * count on them being ready.
 */
#include "settings/comstridconst.h"
#include "settings/resumestridconst.h"
#include "settings/setupstridconst.h"

// Each key's text is its own name, so stored files read plainly.
#define PK_STRID(cls, name) const QString cls::name = QStringLiteral(#name);

// This line defines SetupStrIdConst::AutoConnectMode with the text "AutoConnectMode"; upper and
// lower case are kept as written.
PK_STRID(SetupStrIdConst, AutoConnectMode)
PK_STRID(SetupStrIdConst, SetupWifiSwitch)
PK_STRID(SetupStrIdConst, networkProbeHost)
PK_STRID(SetupStrIdConst, otaListUrl)
PK_STRID(SetupStrIdConst, setupAALastConnected)
PK_STRID(SetupStrIdConst, setupAndroidAutoAttachType)
PK_STRID(SetupStrIdConst, setupAutoLinkOnOff)
PK_STRID(SetupStrIdConst, setupAutoTestSwitch)
PK_STRID(SetupStrIdConst, setupBSDPopup)
PK_STRID(SetupStrIdConst, setupBrightNess)
PK_STRID(SetupStrIdConst, setupBtOnOff)
PK_STRID(SetupStrIdConst, setupCigaretteLightLeft)
PK_STRID(SetupStrIdConst, setupCigaretteLightRight)
PK_STRID(SetupStrIdConst, setupDayBrightNess)
PK_STRID(SetupStrIdConst, setupDimmer)
PK_STRID(SetupStrIdConst, setupDimmerAutoModeCtrl)
PK_STRID(SetupStrIdConst, setupDurationDay)
PK_STRID(SetupStrIdConst, setupDurationNight)
PK_STRID(SetupStrIdConst, setupFavouriteItem)
PK_STRID(SetupStrIdConst, setupMicroMode)
PK_STRID(SetupStrIdConst, setupNightBrightNess)
PK_STRID(SetupStrIdConst, setupParking)
PK_STRID(SetupStrIdConst, setupRadioRegion)
PK_STRID(SetupStrIdConst, setupSplitLastMode)
PK_STRID(SetupStrIdConst, setupSubwooferGain)
PK_STRID(SetupStrIdConst, setupSubwooferState)
PK_STRID(SetupStrIdConst, setupSysBeep)
PK_STRID(SetupStrIdConst, setupTimeMode)
PK_STRID(SetupStrIdConst, setupprogvolume)
PK_STRID(SetupStrIdConst, showhidetpms)

const QString SetupStrIdConst::setupLangEnglish = QStringLiteral("English");

// Shares the empty group with the setup keys, so its text must differ from all of theirs.
PK_STRID(ComStrIdConst, systemMute)
const QString ComStrIdConst::mainVolumeGroup = QStringLiteral("mainVolume");

// Given to saveSrcResume as group and name, these two make the file key
// "SrcResume/resume/activity".
const QString ResumeStrIdConst::activityGroup = QStringLiteral("resume");
const QString ResumeStrIdConst::activityName = QStringLiteral("activity");
