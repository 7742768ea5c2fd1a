// Brightness and dimmer: the MCU setters and the day/night switches by
// illumination and by time of day.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

namespace {

constexpr uint McuGroup = 12;
constexpr uint SubBrightness = 161;
constexpr uint SubBacklightType = 185;
constexpr uint SubDimmerAutoMode = 194;

enum DimmerMode { FollowIllumination = 0, FixedDay = 1, FixedNight = 2, ByTimeOfDay = 3 };

// Time states of the data store.
constexpr unsigned char TimeSwitchOff = 0;
constexpr unsigned char ApplyNextTick = 1;
constexpr unsigned char NightApplied = 3;
constexpr unsigned char DayApplied = 4;

// The day window ends this many half-hour slots after setupDurationNight.
constexpr int NightSlotOffset = 23;

// The store gets the key's default to fall back on. A value that is not a number reads as 0, which
// for setupDimmer selects FollowIllumination.
int setting(const QString &key)
{
    return DataSaveControl::readSettingData(key, DataDefault::getDefault(key)).toInt();
}

// Without an MCU link the value is dropped silently. The cast turns a negative value into a huge
// unsigned one, so callers must pass values from 0 up.
void sendToLink(uint sub, int value)
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->SendDataToMcu(McuGroup, sub, static_cast<uint>(value));
}

// Maps a time to one of 48 slots: 13:29 gives 26, 13:30 gives 27 and 23:59 gives 47.
int halfHourSlot(const QTime &t)
{
    return 2 * t.hour() + (t.minute() >= 30 ? 1 : 0);
}

} // namespace

void BaseControl::setBrightness(int level)
{
    sendToLink(SubBrightness, level);
    // Starts the display key's cycle over, so that its next step is the half level. handleDispKey
    // sends its levels straight to the MCU for this reason: going through here would undo its own
    // step.
    mDispKeyStep = 0;
}

void BaseControl::setBacklightType(int type)
{
    sendToLink(SubBacklightType, type);
    mDispKeyStep = 0;
}

void BaseControl::setDimmerAutoModeCtrl(int mode)
{
    sendToLink(SubDimmerAutoMode, mode);
}

void BaseControl::HandleIllumiChange(bool illumi)
{
    AppData *data = AppData::GetInstance();
    switch (setting(SetupStrIdConst::setupDimmer)) {
    case FollowIllumination: {
        const int level = setting(illumi ? SetupStrIdConst::setupNightBrightNess : SetupStrIdConst::setupDayBrightNess);
        if (data)
            data->setIsIlluminationOn(illumi);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBrightNess, level);
        emit VechileStatusChanged(1, illumi ? 1 : 0);
        qCDebug(lcPower) << "illumi" << (illumi ? "true" : "false") << "illumi" << "brightNess" << level;
        setBrightness(level);
        break;
    }
    // The two fixed modes just pin the illumination flag; no level is stored or sent, so the one
    // in force stays.
    case FixedDay:
        if (data)
            data->setIsIlluminationOn(false);
        break;
    case FixedNight:
        if (data)
            data->setIsIlluminationOn(true);
        break;
    // Leaves the illumination flag alone and emits nothing; adjustBrightnessByTime and
    // adjustBrightnessByIllu emit the status themselves after the call.
    case ByTimeOfDay: {
        const int level = setting(illumi ? SetupStrIdConst::setupNightBrightNess : SetupStrIdConst::setupDayBrightNess);
        qCDebug(lcPower) << "HandleIllumiChange" << "send brightNess to mcu,brightNess = " << level;
        setBrightness(level);
        DataSaveControl::saveSettingData(SetupStrIdConst::setupBrightNess, level);
        break;
    }
    default:
        break;
    }
}

void BaseControl::adjustBrightnessByIllu(bool on)
{
    HandleIllumiChange(on);
    emit VechileStatusChanged(1, on ? 1 : 0);
}

void BaseControl::adjustBrightnessByTime()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->dimmerTimeState() == TimeSwitchOff || setting(SetupStrIdConst::setupDimmer) != ByTimeOfDay)
        return;

    const int day = setting(SetupStrIdConst::setupDurationDay);
    const int night = setting(SetupStrIdConst::setupDurationNight);
    const QTime now = QDateTime::fromTime_t(getCurrentTime()).time();
    const int slot = halfHourSlot(now);
    const unsigned char state = data->dimmerTimeState();
    qCDebug(lcPower) << "++++++++++++++++++.>>>>adjustBrightnessByTime>" << ByTimeOfDay << day << night << slot
                     << now.hour() << now.minute() << state << (data->getIsIlluminationOn() ? "true" : "false");

    // Both ends belong to the window. With day 14 and night 13 it covers slots 14 to 36, from
    // 07:00 to 18:29. An end above 47 means the day lasts until midnight; slots before the day
    // start count as night.
    const bool dayWindow = day <= slot && slot <= night + NightSlotOffset;
    // From state 1 the other window's state is stored, so that the next tick
    // applies the same window once more and then settles.
    const unsigned char settled = dayWindow ? DayApplied : NightApplied;
    if (state == settled)
        return;
    // From state 1 in the day window: the first tick stores 3 and applies day, the second finds 3,
    // stores 4 and applies day again, the third finds 4 and returns above.
    data->setDimmerTimeState(state == ApplyNextTick ? (dayWindow ? NightApplied : DayApplied) : settled);
    HandleIllumiChange(!dayWindow);
    emit VechileStatusChanged(1, dayWindow ? 0 : 1);
}
