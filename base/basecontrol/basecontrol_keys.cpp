// MCU key dispatch and the key handlers.

#include "base/basecontrol/basecontrol.h"

#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "services/audiocontrol.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

namespace {

constexpr int MachineStateKey = 0xFF0000;

// Framework key codes.
constexpr int FwVolumeDown = 0x1100250;
constexpr int FwVolumeUp = 0x1100251;
constexpr int FwProjectionVoice = 0x110022E;
constexpr int FwCarPlayAnswer = 0x1100234;
constexpr int FwCarPlayHangUp = 0x1100243;

// Source ids.
constexpr int SrcDisc = 1;
constexpr int SrcAvIn = 5;
constexpr int SrcDtv = 6;
constexpr int SrcCard = 7;
constexpr int SrcIpod = 9;
constexpr int SrcSetup = 21;
constexpr int SrcDab = 27;
constexpr int SrcAndroidAuto = 52;
constexpr int SrcCarPlay = 53;
constexpr int SrcBtMusic = 56;

constexpr const char *PromptNoDevice = QT_TRANSLATE_NOOP("BaseControl", "No Device");
constexpr const char *PromptNoDisc = QT_TRANSLATE_NOOP("BaseControl", "No Disc");
constexpr const char *PromptNoBtAudio = QT_TRANSLATE_NOOP("BaseControl", "BT Audio is not connected yet");

constexpr int SubwooferChannel = 5;
constexpr int SubwooferGainLimit = 12;
constexpr int SetupAutoTestParam = 252;

void startActivity(const QString &name)
{
    kxappframework::ActivityManager::self()->startActivity(name, false);
}

// A source key that found its device starts the source; without one it
// says so and changes nothing.
void startOrPrompt(BaseControl *control, bool present, const QString &activity, const char *missing)
{
    if (present)
        startActivity(activity);
    else
        emit control->promtMessageSgl(BaseControl::tr(missing));
}

bool callInProgress(const AppData *data)
{
    const int status = data->phoneCallStatus();
    return status == 2 || status == 3 || status == 4;
}

bool sourceStartAllowed(const AppData *data)
{
    return data->getSrcCanbeStarted() && !data->getIsReversing() && data->phoneCallStatus() == 1;
}

// A source key acts under the start guard; when its source is already in
// front, only a press or a key from the home screen brings it up again.
bool sourceKeyActs(const AppData *data, int source, int val)
{
    if (!sourceStartAllowed(data))
        return false;
    const bool inFront = data->curAudioSource() == source && data->curSource() == source;
    return !inFront || val == 1 || data->isHomeActivity();
}

// Next, previous, play and pause reach a phone projection as one tap, on
// the key's release.
bool isReleaseOnlyProjectionKey(int key)
{
    switch (key) {
    case 2:
    case 3:
    case 4:
    case 62:
    case 63:
    case 164:
    case 165:
        return true;
    default:
        return false;
    }
}

QVariant readSetting(const QString &key)
{
    return DataSaveControl::readSettingData(key, DataDefault::getDefault(key), QString());
}

void saveSetting(const QString &key, const QVariant &value)
{
    DataSaveControl::saveSettingData(key, value, QString(), true);
}

// The factory's subwoofer test: val 1 switches the subwoofer on with the
// user's gain (once), any other value switches it off; the parking setting
// follows the key.
void runSubwooferTest(int val)
{
    AudioControl *audio = AudioControl::getInstance();
    if (val == 1) {
        if (!readSetting(SetupStrIdConst::setupSubwooferState).toBool()) {
            int gain = readSetting(SetupStrIdConst::setupSubwooferGain).toInt();
            if (gain < -SubwooferGainLimit || gain > SubwooferGainLimit)
                gain = 0;
            if (audio) {
                AudioControl::AudioFilter filter;
                // Only a filter read back is written: a failed read would
                // otherwise clear the channel's other fields.
                if (audio->getFilter(SubwooferChannel, filter)) {
                    filter.gain = float(gain);
                    audio->setFilter(SubwooferChannel, filter);
                }
                audio->setSubWooferStatus(true);
            }
            saveSetting(SetupStrIdConst::setupSubwooferState, true);
        }
        saveSetting(SetupStrIdConst::setupParking, true);
    } else {
        if (audio && readSetting(SetupStrIdConst::setupSubwooferState).toBool()) {
            audio->setSubWooferStatus(false);
            saveSetting(SetupStrIdConst::setupSubwooferState, false);
        }
        saveSetting(SetupStrIdConst::setupParking, false);
    }
}

} // namespace

bool BaseControl::infoSysState(const QString &name) const
{
    return mInfoModule && mInfoModule->getSysState(name).toBool();
}

void BaseControl::dispatchProjectionKey(bool androidAuto, int key, int val)
{
    bool down;
    if (val == 1)
        down = true;
    else if (val == 0 || val == 128)
        down = false;
    else
        return;
    if (androidAuto)
        emit androidautoKeyDispatch(key, down);
    else
        emit carplayKeyDispatch(key, down);
}

void BaseControl::tapProjectionKey(bool androidAuto, int key)
{
    dispatchProjectionKey(androidAuto, key, 1);
    dispatchProjectionKey(androidAuto, key, 0);
}

void BaseControl::handleMcuKey(int key, int val)
{
    qCDebug(lcKeys) << "handleMcuKey" << key << val;

    AppData *data = AppData::GetInstance();
    if (!data || data->getIsUpdating())
        return;

    // Source, menu and key 54 only wake the display from standby.
    if (mTFTStandby && (key == 6 || key == 31 || key == 54)) {
        exitTFTStandby();
        return;
    }

    if (!mInfoModule)
        checkspInfo();

    switch (key) {
    case 1:
        handleMuteKey();
        break;
    case 5:
        ejectSlot();
        break;
    case 6:
        handleSourceKey(val);
        break;
    case 15:
        handleDispKey();
        break;
    case 16:
    case 80:
        emit baseKeyEvent(FwVolumeDown, true);
        emit baseKeyEvent(FwVolumeDown, false);
        break;
    case 17:
    case 81:
        emit baseKeyEvent(FwVolumeUp, true);
        emit baseKeyEvent(FwVolumeUp, false);
        break;
    case 22:
        // A call keeps the unit on, unless it is already in fake power-off.
        if (!infoSysState(QStringLiteral("btPhoneCallState")) || mFakePowerOff)
            HandleCapacitorPowerKey(0);
        break;
    case 24:
        if (sourceKeyActs(data, SrcSetup, val))
            startActivity(QStringLiteral("setup"));
        break;
    case 31:
        handleMenuKey();
        break;
    case 66:
        if (infoSysState(QStringLiteral("AndroidAuto")))
            dispatchProjectionKey(true, FwProjectionVoice, val);
        else if (infoSysState(QStringLiteral("carplay")))
            dispatchProjectionKey(false, FwProjectionVoice, val);
        break;
    case 68:
        qCDebug(lcKeys) << "=========================UICC_OPEN_MENU>" << val;
        data->setStartPasswordParam(val);
        break;
    case 70:
        handleClockKey();
        break;
    case 78:
        handleCameraKey(val);
        break;
    case 84:
        if (sourceKeyActs(data, SrcCard, val))
            startOrPrompt(this, data->isHaveSD(), QStringLiteral("card"), PromptNoDevice);
        break;
    case 86:
        handleTFTStandbyKey();
        break;
    case 87:
        handleUsbCardKey(87, val);
        break;
    case 88:
        if (sourceKeyActs(data, SrcDisc, val))
            startOrPrompt(this, data->getDiscLoaderState() != 0, QStringLiteral("disc"), PromptNoDisc);
        break;
    case 89:
    case 198:
    case 200:
    case 220:
        break;
    case 90:
        if (sourceKeyActs(data, SrcIpod, val))
            startOrPrompt(this, data->isHaveIpod(), QStringLiteral("ipod"), PromptNoDevice);
        break;
    case 91:
    case 189:
        handleBTKey(key, val);
        break;
    case 93:
    case 124:
    case 125:
        handleRadioKey();
        break;
    case 109:
        handleRadioTAEvent(109, val);
        break;
    case 114:
        handleMediaKey();
        break;
    case 119:
        if (sourceKeyActs(data, SrcAvIn, val))
            startActivity(QStringLiteral("auxin"));
        break;
    case 122:
        if (data->getSrcCanbeStarted())
            HandleMcuFakerPowerInfo(val);
        break;
    case 123:
        if (mFakePowerOff) {
            HandleCapacitorPowerKey(0);
        } else if (!data->getIsReversing()) {
            if (infoSysState(QStringLiteral("btPhoneCallState")))
                qCDebug(lcKeys) << "UICC_MENU, it is calling";
            else
                HomeKeyPressed();
        }
        break;
    case 129:
        if (!data->getIsReversing())
            HandleCapacitorPowerKey(0);
        break;
    case 138:
        handleCigLightLeftBtnClick();
        break;
    case 139:
        handleCigLightRightBtnClick();
        break;
    case 159:
        handleMenuLongKey();
        break;
    case 190:
        handleBTHungup();
        break;
    case 194:
        data->set_turnlightState(val);
        handleTurnlight(val);
        break;
    case 195:
        // The DAB key toggles: from DAB in front it goes back to the radio.
        if (sourceStartAllowed(data)) {
            const bool dabInFront = data->curAudioSource() == SrcDab && data->curSource() == SrcDab;
            if (dabInFront && !data->isHomeActivity())
                startActivity(QStringLiteral("radio"));
            else
                startActivity(QStringLiteral("dab"));
        }
        break;
    case 199:
        handleOpenSoundKey(val);
        break;
    case 221:
        if (sourceKeyActs(data, SrcBtMusic, val)) {
            const bool connected = infoSysState(QStringLiteral("btMusicMode")) && data->getIsA2dpConnected();
            startOrPrompt(this, connected, QStringLiteral("btMusicMode"), PromptNoBtAudio);
        }
        break;
    case MachineStateKey:
        handleMachineMiscState(key, val);
        break;
    default:
        handleOtherKey(key, val);
        break;
    }
}

void BaseControl::handleOtherKey(int key, int val)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;

    switch (key) {
    case 127:
        resetFactoryDefault();
        SendAutoTestStateToMCU(127, true);
        return;
    case 177:
        SendAutoTestStateToMCU(177, true);
        return;
    case 144:
        if (data->curSource() != SrcSetup || data->isHomeActivity()) {
            data->setStartActivityParam(SetupAutoTestParam);
            startActivity(QStringLiteral("setup"));
        }
        SendAutoTestStateToMCU(144, true);
        return;
    case 120:
        runSubwooferTest(val);
        SendAutoTestStateToMCU(120, true);
        return;
    case 3:
    case 4:
        // Next answers a call and previous ends it.
        if (infoSysState(QStringLiteral("cpPhoneCallState")) && data->cpPhoneCallStatus() != 1) {
            tapProjectionKey(false, key == 3 ? FwCarPlayAnswer : FwCarPlayHangUp);
            return;
        }
        if (callInProgress(data)) {
            handleMcuKey(key == 3 ? 189 : 190, 0);
            return;
        }
        break;
    case 33:
    case 34:
    case 164:
    case 165:
        if (callInProgress(data))
            return;
        break;
    default:
        break;
    }

    emit mcyKeyToCurSource(key, val);
    switch (data->curAudioSource()) {
    case SrcAndroidAuto:
    case SrcCarPlay: {
        const bool androidAuto = data->curAudioSource() == SrcAndroidAuto;
        const int input = mcuKeyToKeyInput(key);
        if (!isReleaseOnlyProjectionKey(key))
            dispatchProjectionKey(androidAuto, input, val);
        else if (val == 0)
            tapProjectionKey(androidAuto, input);
        break;
    }
    case SrcDtv:
        emit dtvKeyDispatch(key, val);
        break;
    case SrcIpod:
        emit ipodKeyDispatch(key, val);
        break;
    default:
        break;
    }
}

void BaseControl::ejectSlot()
{
    // Nothing to do: the key is taken and dropped.
}

void BaseControl::mcuBeepSlot()
{
    // Filled in with key handlers.
}

void BaseControl::NaviBeep()
{
    // Filled in with key handlers.
}

void BaseControl::handleCigLightLeftBtnClick()
{
    // Filled in with key handlers.
}

void BaseControl::handleCigLightRightBtnClick()
{
    // Filled in with key handlers.
}

void BaseControl::handleMuteKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleOpenSoundKey(int)
{
    // Filled in with key handlers.
}

void BaseControl::handleDispKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleClockKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleMediaKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleRadioKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleUsbCardKey(int, int)
{
    // Filled in with key handlers.
}

void BaseControl::HomeKeyPressed()
{
    // Filled in with key handlers.
}

void BaseControl::handleMenuKey()
{
    // Filled in with key handlers.
}

void BaseControl::handleMenuLongKey()
{
    // Filled in with key handlers.
}
