/*
 * Holds the factory defaults in two constant tables, one for the empty group and one for the
 * volume group. A lookup of one key tries the test overrides first and falls back to the setup
 * table, while a group query returns a whole table. The overrides live in resettable state, so a
 * reset drops them and the factory values show again.
 */
#include "settings/datadefault.h"

#include "settings/comstridconst.h"
#include "settings/setupstridconst.h"

#include "record/standinrecord.h"

namespace {

// The table is built inside the function, on the first call, because its keys are constants
// defined in another source file. A table at namespace level could be built before those constants
// and pick up keys that are not ready yet. For the same reason, do not call this from a static
// initialiser.
const QVariantHash &setupDefaults()
{
    static const QVariantHash defaults{
        {SetupStrIdConst::AutoConnectMode, true},
        {SetupStrIdConst::SetupWifiSwitch, false},
        {SetupStrIdConst::networkProbeHost, QStringLiteral("pool.ntp.org")},
        {SetupStrIdConst::otaListUrl, QString()},
        {SetupStrIdConst::setupAALastConnected, false},
        {SetupStrIdConst::setupAndroidAutoAttachType, 0},
        {SetupStrIdConst::setupAutoLinkOnOff, false},
        {SetupStrIdConst::setupAutoTestSwitch, 0},
        {SetupStrIdConst::setupBSDPopup, true},
        {SetupStrIdConst::setupBrightNess, 20},
        {SetupStrIdConst::setupBtOnOff, true},
        {SetupStrIdConst::setupCigaretteLightLeft, 0},
        {SetupStrIdConst::setupCigaretteLightRight, 0},
        {SetupStrIdConst::setupDayBrightNess, 20},
        {SetupStrIdConst::setupDimmer, 0},
        {SetupStrIdConst::setupDimmerAutoModeCtrl, 0},
        {SetupStrIdConst::setupDurationDay, 14},
        {SetupStrIdConst::setupDurationNight, 13},
        {SetupStrIdConst::setupFavouriteItem, 0},
        {SetupStrIdConst::setupMicroMode, false},
        {SetupStrIdConst::setupNightBrightNess, 10},
        {SetupStrIdConst::setupParking, false},
        {SetupStrIdConst::setupRadioRegion, 0},
        {SetupStrIdConst::setupSplitLastMode, 0},
        {SetupStrIdConst::setupSubwooferGain, 0},
        {SetupStrIdConst::setupSubwooferState, false},
        {SetupStrIdConst::setupSysBeep, true},
        {SetupStrIdConst::setupTimeMode, false},
        {SetupStrIdConst::setupprogvolume, 0},
        {SetupStrIdConst::showhidetpms, 0},
        {ComStrIdConst::systemMute, false},
    };
    return defaults;
}

// Keyed by the bare stream name; the group name is not part of the key.
const QVariantHash &volumeDefaults()
{
    static const QVariantHash defaults{
        {QStringLiteral("phone"), 20},
        {QStringLiteral("voice"), 20},
        {QStringLiteral("other"), 15},
        {QStringLiteral("media"), 15},
        {QStringLiteral("ringtone"), 15},
    };
    return defaults;
}

// Defaults a test put in place of the factory's, until the next reset.
struct Overrides
{
    QVariantHash values;
};

} // namespace

QVariant DataDefault::getDefault(const QString &key)
{
    const QVariantHash &overrides = standin::resettableState<Overrides>().values;
    const auto found = overrides.constFind(key);
    // Testing the iterator, not the value, lets an override win even when it is an invalid
    // QVariant. With 30 set for setupBrightNess this returns 30; without an override it returns
    // the table's 20.
    return found != overrides.constEnd() ? *found : setupDefaults().value(key);
}

void DataDefault::testSetDefault(const QString &key, const QVariant &value)
{
    standin::resettableState<Overrides>().values.insert(key, value);
}

QVariantHash DataDefault::getGroupDefaultData(const QString &group)
{
    if (group.isEmpty())
        return setupDefaults();
    if (group == ComStrIdConst::mainVolumeGroup)
        return volumeDefaults();
    return QVariantHash();
}
