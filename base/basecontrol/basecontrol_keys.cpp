// MCU key dispatch and the key handlers.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/TFTStandby/tftstandby.h"
#include "base/screensaver/screensaver.h"

#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/mainappprotocolcomm.h"
#include "services/audiocontrol.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace {

constexpr int MachineStateKey = 0xFF0000;

// Framework key codes.
constexpr int FwVolumeDown = 0x1100250;
constexpr int FwVolumeUp = 0x1100251;
constexpr int FwProjectionVoice = 0x110022E;
constexpr int FwCarPlayAnswer = 0x1100234;
constexpr int FwCarPlayHangUp = 0x1100243;
constexpr int FwMute = 0x110024F;
constexpr int FwMenu = 0x110022D;
constexpr int FwVoiceAssistant = 0x110024C;
constexpr int FwCarPlayCallVoice = 0x110023C;
constexpr int FwAaPhone = 0x1100239;
constexpr int FwAaMusic = 0x110023A;
constexpr int FwCpPhone = 0x1100283;
constexpr int FwCpMusic = 0x1100292;

// MCU keys the handlers send on.
constexpr int SourceKey = 6;
constexpr int StandbyKey = 86;
constexpr int MenuLongKey = 159;
constexpr int PrevTrackKey = 164;
constexpr int NextTrackKey = 165;
constexpr int HangUpKey = 190;
constexpr int VoiceKey = 199;

// Short MCU commands of group 12.
constexpr uint McuGroup = 12;
constexpr uint SubDisplayStandby = 4;
constexpr uint SubNextPreset = 69;
constexpr uint SubPrevPreset = 70;
constexpr uint SubBeep = 128;
constexpr uint SubBrightness = 161;

// The display key's half step of a level below 6 would be too dark to see.
constexpr int MinDispKeyLevel = 6;
// How long handleOpenSoundKey asks for its prompt about a missing phone connection to stay.
constexpr int SearchDevicePromptMs = 5000;
// Mute and menu act on the ninth tick of the host's long-press timer.
constexpr quint16 LongPressTicks = 7;
constexpr int CallActive = 4;

// Source ids.
constexpr int SrcRadio = 0;
constexpr int SrcSiriusXM = 8;
constexpr int SrcUsb = 10;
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

// QT_TRANSLATE_NOOP just marks the text for the translation tools. The translation happens at the
// moment of use, through tr in startOrPrompt and the handlers, so the prompts follow the language
// then in force.
constexpr const char *PromptNoDevice = QT_TRANSLATE_NOOP("BaseControl", "No Device");
constexpr const char *PromptNoDisc = QT_TRANSLATE_NOOP("BaseControl", "No Disc");
constexpr const char *PromptNoBtAudio = QT_TRANSLATE_NOOP("BaseControl", "BT Audio is not connected yet");
constexpr const char *PromptNoMedia = QT_TRANSLATE_NOOP("BaseControl", "No Media Device Inserted");
constexpr const char *PromptSourceUnavailable = QT_TRANSLATE_NOOP("BaseControl", "Source Unavailable");
constexpr const char *PromptNoProjection =
    QT_TRANSLATE_NOOP("BaseControl", "Apple CarPlay/Android Auto is not connected");

// The voice key went to CarPlay as its call key.
bool sCpVoiceKeyInCall = false;

constexpr int SubwooferChannel = 5;
constexpr int SubwooferGainLimit = 12;
constexpr int SetupAutoTestParam = 252;

void startActivity(const QString &name)
{
    kxappframework::ActivityManager::self()->startActivity(name, false);
}

// The audio service's filter record is known only by its shape: its first
// field is the gain, a float. Its type is the one getFilter takes.
template <typename Filter>
void setFilterGain(AudioControl *audio, bool (AudioControl::*getFilter)(int, Filter &), int channel, float gain)
{
    // Standard layout guarantees that the record's address is also that of its first field, which
    // the cast below relies on. The assertion cannot tell that this field is a float gain; whoever
    // changes the record must keep that.
    static_assert(std::is_standard_layout<Filter>::value && sizeof(Filter) >= sizeof(float),
                  "the gain is the filter record's first field");
    Filter filter{};
    // Only a filter read back is written: a failed read would otherwise
    // clear the channel's other fields.
    if (!(audio->*getFilter)(channel, filter))
        return;
    *reinterpret_cast<float *>(&filter) = gain;
    audio->setFilter(channel, filter);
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

// Not the opposite of the idle test in sourceStartAllowed, which wants status 1: a status outside
// 1 to 4 counts neither as a call in progress nor as idle.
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
    // Both sources must match. If USB still plays while another screen is in front, the USB key
    // counts as not in front and acts even on a release.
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

// True when a visible screen saver was hidden.
bool hideVisibleScreenSaver()
{
    // Asked before getInstance, so a saver that does not exist simply counts as not visible.
    if (ScreenSaver::instanceIsNull())
        return false;
    ScreenSaver *saver = ScreenSaver::getInstance();
    if (!saver->isVisible())
        return false;
    saver->hideScreenSaver();
    return true;
}

// A projection started, Android Auto first; without one, the prompt.
void startProjectionOr(BaseControl *control, const AppData *data, const QString &prompt)
{
    if (data->isHaveAndroidAuto())
        startActivity(QStringLiteral("AndroidAuto"));
    else if (data->isHaveCarplay())
        startActivity(QStringLiteral("carplay"));
    else
        control->showModuleDialog(prompt, 0);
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
            // A stored gain outside -12 to 12 is taken as 0 rather than cut to the limit: 15
            // becomes 0, while -12 is kept.
            if (gain < -SubwooferGainLimit || gain > SubwooferGainLimit)
                gain = 0;
            if (audio) {
                // The gain is written before the subwoofer is switched on, so that it starts at
                // the user's level.
                setFilterGain(audio, &AudioControl::getFilter, SubwooferChannel, float(gain));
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

// Gives false both when the state is off and when there is no info module, so callers then behave
// as if no call or projection were active.
bool BaseControl::infoSysState(const QString &name) const
{
    return mInfoModule && mInfoModule->getSysState(name).toBool();
}

// Turns an MCU key value into a press or a release for one projection: 1 is a press, 0 and 128 are
// releases, and another value sends nothing.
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

// Routes one MCU key to its handler. Keys without a case of their own go on to handleOtherKey,
// which serves the test keys and the current source. While an update runs, or without application
// data, the key is dropped.
void BaseControl::handleMcuKey(int key, int val)
{
    qCDebug(lcKeys) << "handleMcuKey" << key << val;

    AppData *data = AppData::GetInstance();
    if (!data || data->getIsUpdating())
        return;

    // Source, menu and key 54 only wake the display from standby.
    if (mTFTStandby && (key == 6 || key == 31 || key == 54)) {
        // The key is used up by waking the display; its normal action needs a second key event.
        exitTFTStandby();
        return;
    }

    // Tries to fill mInfoModule first, because infoSysState answers false without it and a running
    // call or projection would then go unnoticed.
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
        // Volume goes out as a full press and release whatever val is, so one MCU event makes one
        // step. Volume up below does the same.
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
        // Android Auto is asked first, so it gets the key if both states are set.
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
    // Taken here so that they do not fall through to handleOtherKey, which would pass them to the
    // current source.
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
        // In fake power-off the key wakes the unit. Otherwise it is a home key, refused while
        // reversing or during a Bluetooth call.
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
        // Stored before it is handled, and kept after: when the reverse gear is released, this
        // state decides whether the camera stays up.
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
            // Both must hold: the module's music state and a connected audio profile. With either
            // missing the user gets the prompt instead of the source.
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

// Serves keys in three steps: the test keys act and report back to the MCU, call keys may be
// diverted or dropped, and what is left goes to the current source. An early return in the first
// two steps keeps the key from the source.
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
            // Set before the start, so that the setup screen can find the parameter when it opens.
            // With setup already in front, just the report below is sent.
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
            // Enters the dispatcher again with the Bluetooth call keys. Both 189 and 190 have
            // their own cases there, so the call does not come back to this method.
            handleMcuKey(key == 3 ? 189 : 190, 0);
            return;
        }
        break;
    case 33:
    case 34:
    case 164:
    case 165:
        // Track keys are dropped during a call, before the current source can hear of them.
        if (callInProgress(data))
            return;
        break;
    default:
        break;
    }

    // Sent for whatever source is current, before the projection, DTV and iPod signals, so a
    // listener here sees the raw MCU key and value.
    emit mcyKeyToCurSource(key, val);
    switch (data->curAudioSource()) {
    case SrcAndroidAuto:
    case SrcCarPlay: {
        const bool androidAuto = data->curAudioSource() == SrcAndroidAuto;
        const int input = mcuKeyToKeyInput(key);
        // For key 3 a press with value 1 sends nothing and the release with value 0 sends code
        // 0x1100268 down and up. A key outside that list, such as 33, is passed on as separate
        // press and release.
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

// Forgets that a voice press went to a CarPlay call. resetKeyFilter calls it so that the filter's
// record and this one are cleared together.
void BaseControl::resetVoiceKeyPairing()
{
    sCpVoiceKeyInCall = false;
}

void BaseControl::doMute()
{
    // Repeats the test of handleMuteKey, so that other callers cannot toggle mute in fake
    // power-off either.
    if (mFakePowerOff)
        return;
    emit baseKeyEvent(FwMute, true);
    emit baseKeyEvent(FwMute, false);
}

void BaseControl::handleMuteKey()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->screenShotMode())
        return;
    // In fake power-off mute works as a wake-up key and does not touch the mute state.
    if (mFakePowerOff) {
        HandleCapacitorPowerKey(0);
        return;
    }
    hideVisibleScreenSaver();
    qCDebug(lcKeys) << "handleMuteKey" << data->cpPhoneCallStatus() << data->phoneCallStatus();
    // A call can be unmuted here, never muted.
    const bool callActive = data->cpPhoneCallStatus() == CallActive || data->phoneCallStatus() == CallActive;
    // With a call at status 4 and the sound on, nothing happens; with the sound muted, the toggle
    // goes out and unmutes. Outside a call it goes out in both states.
    if (!callActive || data->muteState())
        doMute();
}

// Sends the voice key where it can be answered. A Bluetooth call blocks it, Android Auto comes
// next, then CarPlay, where a call changes the key code. If no projection takes it, the user is
// asked to connect a device.
void BaseControl::handleOpenSoundKey(int val)
{
    AppData *data = AppData::GetInstance();
    if (!data || data->VEXCameraType() != 0)
        return;
    if (infoSysState(QStringLiteral("btPhoneCallState"))) {
        qCDebug(lcKeys) << "UICC_OPEN_SOUND, it is calling";
        return;
    }
    if (infoSysState(QStringLiteral("AndroidAuto")) && data->isHaveAndroidAuto()) {
        // Leaves standby first, so that the assistant does not open behind a dark display.
        exitTFTStandbyWithOutReason();
        if (val == 1 || val == 0 || val == 128)
            keyASRProcess(FwVoiceAssistant, val == 1);
        return;
    }
    if (infoSysState(QStringLiteral("carplay"))) {
        if (infoSysState(QStringLiteral("cpPhoneCallState")) && data->cpPhoneCallStatus() != 1) {
            // Remembers that the call got this key. If a press arrives in the call and the call
            // ends before the release, the release still goes out under the call's code and the
            // projection sees a matching pair.
            sCpVoiceKeyInCall = true;
            dispatchProjectionKey(false, FwCarPlayCallVoice, val);
            return;
        }
        // The release of a press that went to the call goes there too.
        if (sCpVoiceKeyInCall) {
            // Cleared whatever the value is: a fresh press after the call is no longer tied to it
            // and goes to the voice assistant below.
            sCpVoiceKeyInCall = false;
            if (val == 0) {
                emit carplayKeyDispatch(FwCarPlayCallVoice, false);
                return;
            }
        }
        exitTFTStandbyWithOutReason();
        dispatchProjectionKey(false, FwVoiceAssistant, val);
        return;
    }
    showSearchDeviceDialog(tr("A USB or Bluetooth connection is required.\nSwitch to Connected Device view?"),
                           SearchDevicePromptMs);
}

// Cycles the display through half, dark and full. A stored level of 80 gives 40, 0 and 80; a
// stored 3 is raised to 6 and gives 3, 0 and 6. The setting itself is not changed.
void BaseControl::handleDispKey()
{
    const int level = std::max(readSetting(SetupStrIdConst::setupBrightNess).toInt(), MinDispKeyLevel);
    int sent;
    switch (mDispKeyStep) {
    case 0:
        sent = level / 2;
        break;
    case 1:
        sent = 0;
        break;
    case 2:
        sent = level;
        break;
    default:
        return;
    }
    // Advances even when there is no MCU link to send to. setBrightness and setBacklightType set
    // the step back to 0.
    mDispKeyStep = (mDispKeyStep + 1) % 3;
    kxappframework::MainAppProtocolComm *mcu = panekit::control::mcuLink();
    if (!mcu)
        return;
    // Sent directly rather than through setBrightness, which would reset the step just advanced
    // and keep the key at the half level.
    mcu->SendDataToMcu(McuGroup, SubBrightness, static_cast<uint>(sent));
}

void BaseControl::handleClockKey()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->getIsReversing() || data->VEXCameraType() != 0)
        return;
    // From standby the key just wakes: the flag is cleared, standby and screen saver are hidden,
    // and the MCU is told with a 0. The return keeps the same key from toggling the saver at once.
    if (mTFTStandby) {
        mTFTStandby = false;
        if (!TFTStandby::instanceIsNull()) {
            TFTStandby *standby = TFTStandby::getInstance();
            if (standby->isVisible())
                standby->hideTFTStandby();
        }
        hideVisibleScreenSaver();
        SendDataToMcu(McuGroup, SubDisplayStandby, 0);
        return;
    }
    if (ScreenSaver *saver = ScreenSaver::getInstance()) {
        if (saver->isVisible())
            saver->hideScreenSaver();
        else
            saver->showScreenSaver(0);
    }
}

void BaseControl::handleMediaKey()
{
    AppData *data = AppData::GetInstance();
    // Refuses without a word during a call, while handleUsbCardKey tells the user that the source
    // is unavailable.
    if (!data || !sourceStartAllowed(data))
        return;
    startOrPrompt(this, data->isHaveUSB(), QStringLiteral("usb"), PromptNoMedia);
}

void BaseControl::handleRadioKey()
{
    AppData *data = AppData::GetInstance();
    if (!data || !data->getSrcCanbeStarted() || data->getIsReversing())
        return;
    if (data->phoneCallStatus() != 1) {
        qCDebug(lcKeys) << "UICC_TUNER, it is calling";
        emit promtMessageSgl(tr(PromptSourceUnavailable));
        return;
    }
    if (data->VEXCameraType() != 0)
        return;
    // The satellite radio counts as radio already: with it as the audio source the key does
    // nothing, even from the home screen.
    const int audio = data->curAudioSource();
    if (audio == SrcSiriusXM)
        return;
    // The radio screen is started again when the home screen covers it or another source is in
    // front, though the radio is still playing.
    const bool radioInFront =
        audio == SrcRadio && !data->isHomeActivity() && (data->curSource() == SrcRadio || data->curSource() == SrcSiriusXM);
    if (!radioInFront)
        startActivity(QStringLiteral("radio"));
}

void BaseControl::handleUsbCardKey(int, int val)
{
    AppData *data = AppData::GetInstance();
    if (!data || !data->getSrcCanbeStarted() || data->getIsReversing())
        return;
    if (data->phoneCallStatus() != 1) {
        qCDebug(lcKeys) << "UICC_USB, it is calling";
        emit promtMessageSgl(tr(PromptSourceUnavailable));
        return;
    }
    const bool usbInFront = data->curAudioSource() == SrcUsb && data->curSource() == SrcUsb;
    // USB in front ignores everything but a press, unless the home screen is shown; then a release
    // brings it back too.
    if (usbInFront && val != 1 && !data->isHomeActivity())
        return;
    startOrPrompt(this, data->isHaveUSB(), QStringLiteral("usb"), PromptNoDevice);
}

// With the home screen already in front it is not started again; listeners get the source-changed
// signal for "home" instead.
void BaseControl::HomeKeyPressed()
{
    AppData *data = AppData::GetInstance();
    if (data && data->isHomeActivity())
        emit sourceChangedSig(QStringLiteral("home"));
    else
        startActivity(QStringLiteral("home"));
    qCDebug(lcKeys) << "================>" << "HomeKeyPressed";
}

void BaseControl::handleMenuKey()
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    qCDebug(lcKeys) << "UICC_MENU -->" << data->getIsReversing() << data->getSrcCanbeStarted();
    if (data->getIsReversing() || !data->getSrcCanbeStarted() || data->VEXCameraType() != 0)
        return;
    if (infoSysState(QStringLiteral("btPhoneCallState"))) {
        qCDebug(lcKeys) << "UICC_MENU, it is calling";
        return;
    }
    // A key that hides the screen saver is used up by that; home opens on the next one.
    if (hideVisibleScreenSaver())
        return;
    emit showInfoPageSig(false);
    HomeKeyPressed();
}

// Unlike the short menu key it does not look at the source-start guard or the module camera, and
// it does not hide the screen saver; reversing and Bluetooth calls still block it.
void BaseControl::handleMenuLongKey()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->getIsReversing())
        return;
    if (infoSysState(QStringLiteral("btPhoneCallState"))) {
        qCDebug(lcKeys) << "UICC_MENU, it is calling";
        return;
    }
    emit showInfoPageSig(false);
    HomeKeyPressed();
}

void BaseControl::handleFavouriteBtnClick()
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    const int item = readSetting(SetupStrIdConst::setupFavouriteItem).toInt();
    // Only the hang-up acts while reversing: the others would take the
    // screen from the camera.
    if (data->getIsReversing() && item != 0)
        return;
    switch (item) {
    case 0:
        // Goes straight to the dispatcher, past the key filter. The standby item below goes
        // through the filter instead, where a quick repeat or fake power-off can drop it.
        handleMcuKey(HangUpKey, 1);
        break;
    case 1:
        startActivity(QStringLiteral("home"));
        break;
    case 2:
        sendMcuKeyPressedSignal(StandbyKey, 0);
        break;
    case 3:
        startProjectionOr(this, data, tr(PromptNoProjection));
        break;
    case 4:
        if (data->isHaveAndroidAuto()) {
            // The screen is requested before the key is sent, here and in the music item below, so
            // that the projection is on its way to the front when the key arrives.
            startActivity(QStringLiteral("AndroidAuto"));
            tapProjectionKey(true, FwAaPhone);
        } else if (data->isHaveCarplay()) {
            startActivity(QStringLiteral("carplay"));
            emit carplayKeyDispatch(FwCpPhone, true);
        } else {
            startActivity(QStringLiteral("btphone"));
        }
        break;
    case 5:
        if (data->isHaveAndroidAuto()) {
            startActivity(QStringLiteral("AndroidAuto"));
            tapProjectionKey(true, FwAaMusic);
        } else if (data->isHaveCarplay()) {
            startActivity(QStringLiteral("carplay"));
            emit carplayKeyDispatch(FwCpMusic, true);
        } else if (data->getIsA2dpConnected()) {
            startActivity(QStringLiteral("btMusicMode"));
        } else {
            showModuleDialog(tr("Bluetooth music is not connected!"), 0);
        }
        break;
    case 6:
        startActivity(QStringLiteral("dab"));
        break;
    default:
        break;
    }
}

void BaseControl::handleCigLightLeftBtnClick()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->getIsReversing())
        return;
    switch (readSetting(SetupStrIdConst::setupCigaretteLightLeft).toInt()) {
    case 0:
        startActivity(QStringLiteral("home"));
        break;
    case 1:
        // Sent through the filter as if it came from the MCU, so a second click 1 to 199 ms after
        // the first is dropped.
        sendMcuKeyPressedSignal(SourceKey, 0);
        break;
    default:
        break;
    }
}

void BaseControl::handleCigLightRightBtnClick()
{
    AppData *data = AppData::GetInstance();
    if (!data || data->getIsReversing())
        return;
    switch (readSetting(SetupStrIdConst::setupCigaretteLightRight).toInt()) {
    case 0:
        handleTessaroBTKey(HangUpKey, 1);
        break;
    case 1:
        // Press and release must go out in this order. The filter lets the release pass because
        // its value differs, and then counts the pair as complete: a second click within a second
        // of it is dropped whole.
        sendMcuKeyPressedSignal(VoiceKey, 1);
        sendMcuKeyPressedSignal(VoiceKey, 0);
        break;
    case 2:
        startProjectionOr(this, data, tr(PromptNoProjection));
        break;
    default:
        break;
    }
}

// With the radio playing the MCU steps the preset itself. For another source, or without
// application data, it becomes a next-track key and takes the usual way through the filter.
// ToPrevPreset mirrors it; neither uses its argument.
void BaseControl::ToNextPreset(QString)
{
    AppData *data = AppData::GetInstance();
    if (data && data->curAudioSource() == SrcRadio)
        SendDataToMcu(McuGroup, SubNextPreset, 0);
    else
        sendMcuKeyPressedSignal(NextTrackKey, 0);
}

void BaseControl::ToPrevPreset(QString)
{
    AppData *data = AppData::GetInstance();
    if (data && data->curAudioSource() == SrcRadio)
        SendDataToMcu(McuGroup, SubPrevPreset, 0);
    else
        sendMcuKeyPressedSignal(PrevTrackKey, 0);
}

void BaseControl::mcuBeepSlot()
{
    AppData *data = AppData::GetInstance();
    // A beep means the user touched something, so the setup screen's auto-exit time starts over,
    // even with the beep sound switched off.
    if (data && data->curSource() == SrcSetup)
        resetSetupAutoExitTimer();
    if (readSetting(SetupStrIdConst::setupSysBeep).toBool())
        SendDataToMcu(McuGroup, SubBeep, 1);
}

void BaseControl::NaviBeep()
{
    std::fputs("Navi beep\n", stdout);
    std::fflush(stdout);
    // Tested here as well as in mcuBeepSlot, so that with beeps switched off a navigation beep
    // does not restart the setup screen's auto-exit time.
    if (readSetting(SetupStrIdConst::setupSysBeep).toBool())
        mcuBeepSlot();
}

// Runs on each tick of the long-press timer and serves the key held in mLongPressKey. Mute and
// menu fire once after a count and stop the timer; the volume keys repeat and leave it running.
void BaseControl::longPressTimerSlot()
{
    switch (mLongPressKey) {
    case FwMute:
    case FwMenu:
        if (mLongPressCount <= LongPressTicks) {
            ++mLongPressCount;
            return;
        }
        if (mLongPressTimer)
            mLongPressTimer->stop();
        // Cleared before the action, so that the next hold counts from 0 again.
        mLongPressCount = 0;
        if (mLongPressKey == FwMute) {
            HandleCapacitorPowerKey(0);
        } else {
            // Reaches handleMenuLongKey as MCU key 159, by way of the key filter, which drops it
            // in fake power-off.
            sendMcuKeyPressedSignal(MenuLongKey, 0);
            qCDebug(lcKeys) << "KeyMenu longpress";
        }
        break;
    case FwVolumeDown:
    case FwVolumeUp:
        // From the third tick on, each tick repeats the press.
        if (++mLongPressCount > 2)
            emit baseKeyEvent(mLongPressKey, true);
        break;
    default:
        break;
    }
}
