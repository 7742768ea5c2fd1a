// Phone calls and Bluetooth keys.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "services/audiocontrol.h"
#include "settings/setupstridconst.h"

#include <QTimer>

#include <cstring>

namespace {

namespace src = panekit::source;
using panekit::control::readSetting;
using panekit::control::startActivity;

constexpr uint CallStateCommand = 230;
// The same 36 sizes the buffer, fills the frame's first byte and is passed as the send length, so
// the three stay equal. It has to fit in one byte.
constexpr int CallStateFrameLength = 36;
// An event number handled beside the call states. It puts CallActive into AppData but 7 itself
// into mBtCallState, so code that reads that member has to expect a value that is no call state.
constexpr int BtCallBegan = 7;
constexpr int CallEndAfterReverseMs = 200;
constexpr int CarPlayCallEndMs = 500;
constexpr int BusyPromptMs = 5000;
constexpr int SetupDevicePage = 2;
constexpr int SetupDeviceParam = 253;
constexpr int BtSetupMode = 6;

// MCU phone keys.
constexpr int PhoneKey = 91;
constexpr int AnswerKey = 189;
constexpr int HangUpKey = 190;

// Framework key codes for the phone projections.
constexpr int FwCarPlayAnswer = 0x1100234;
constexpr int FwCarPlayHangUp = 0x1100243;
constexpr int FwAaPhone = 0x1100239;
constexpr int FwCpPhone = 0x1100283;

constexpr const char *PromptIosMirror = QT_TRANSLATE_NOOP("BaseControl", "IOS Mirror Enabled!");
constexpr const char *PromptCarlife = QT_TRANSLATE_NOOP("BaseControl", "Carlife Enable!");
constexpr const char *PromptBtOff = QT_TRANSLATE_NOOP("BaseControl", "Please enable Bluetooth");

// A Bluetooth call rang or was dialled while reversing.
bool isCalling_WhenReverse = false;

// The frame's state byte: 2 incoming, 3 outgoing, 5 active, 0 idle.
unsigned char callStateCode(int state)
{
    // Incoming and outgoing go out with their own ids, so renumbering those ids would change what
    // the MCU receives. Active is translated to 5, and a value outside the three cases,
    // BtCallBegan included, goes out as idle.
    switch (state) {
    case src::CallIncoming:
    case src::CallOutgoing:
        return static_cast<unsigned char>(state);
    case src::CallActive:
        return 5;
    default:
        return 0;
    }
}

bool reversing(const AppData *data)
{
    // Without AppData the answer is no, so the caller goes on as if the car were not reversing.
    return data && data->getIsReversing();
}

// One call-end timer at most; its end (CallingReverseSlot) releases it.
void startCallEndTimer(BaseControl &c, int ms)
{
    // A timer that is already pending keeps its own time: with 500 ms running, a request for 200
    // ms is dropped.
    if (c.mCallEndTimer)
        return;
    // The control is the parent, so a pending timer goes with it. The timer is not single-shot and
    // would fire again after each interval if the slot did not release it.
    c.mCallEndTimer = new QTimer(&c);
    QObject::connect(c.mCallEndTimer, SIGNAL(timeout()), &c, SLOT(CallingReverseSlot()));
    c.mCallEndTimer->start(ms);
}

// Answer (2) or end (3, 4) the Bluetooth call; the forms ending in 2 serve
// while Android Auto holds the phone.
void answerBtCall(InfoModule *info, bool androidAuto)
{
    if (androidAuto)
        info->AcceptCall2();
    else
        info->AcceptCall();
}

void endBtCall(InfoModule *info, bool androidAuto)
{
    if (androidAuto)
        info->RejectCall2();
    else
        info->RejectCall();
}

} // namespace

void BaseControl::SendBTStateToMCU(int state)
{
    unsigned char frame[CallStateFrameLength];
    // The state fills just the second byte. For an active call the frame is 36, 5 and then 34
    // zeros, so no leftover stack bytes reach the MCU.
    std::memset(frame, 0, sizeof frame);
    frame[0] = CallStateFrameLength;
    frame[1] = callStateCode(state);
    SendLongDataToMcu(CallStateCommand, frame, CallStateFrameLength);
}

// Keeps AppData's call status and mBtCallState up to date and reports to the MCU. Idle is handled
// first and returns without touching fake power-off; the other events leave fake power-off before
// they are looked at, even those the switch then ignores.
void BaseControl::btPhoneCallStatesChangedSlot(int event)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    qCDebug(lcPhone) << "btPhoneCallStatesChangedSlot" << event;
    if (event == src::CallIdle) {
        data->setPhoneCallStatus(src::CallIdle);
        mBtCallState = src::CallIdle;
        SendBTStateToMCU(src::CallIdle);
        // The camera's last source is started again just for a call that rang or was dialled in
        // reverse and ended after reverse gear was left.
        if (isCalling_WhenReverse && !data->getIsReversing()) {
            startCallEndTimer(*this, CallEndAfterReverseMs);
            startActivity(getCamLastSource());
        }
        // Cleared whether or not the source was started, so a call that ends while still reversing
        // leaves no mark for the next one.
        isCalling_WhenReverse = false;
        return;
    }
    // Has to come before exitTFTStandby(), which does nothing as long as fake power-off is set;
    // the other way round the screen would miss that call.
    checkExitFakePowerOff();
    switch (event) {
    case src::CallIncoming:
    case src::CallOutgoing:
        // Set at ringing or dialling. Engaging reverse later, with the call already up, does not
        // set it.
        if (data->getIsReversing())
            isCalling_WhenReverse = true;
        data->setPhoneCallStatus(event);
        exitTFTStandby();
        exitScreenSaver();
        mBtCallState = event;
        SendBTStateToMCU(event);
        break;
    case src::CallActive:
        data->setPhoneCallStatus(src::CallActive);
        exitTFTStandby();
        mBtCallState = src::CallActive;
        break;
    case BtCallBegan:
        // A repeated 7 finds the status already active and sends no second frame to the MCU.
        if (data->phoneCallStatus() != src::CallActive) {
            data->setPhoneCallStatus(src::CallActive);
            SendBTStateToMCU(src::CallActive);
        }
        mBtCallState = BtCallBegan;
        break;
    default:
        break;
    }
}

// Event 1 begins a CarPlay call and 0 ends it; other values are just logged. mCpCallActive carries
// the begin over to the end, and HandleCapacitorPowerKey() reads it to refuse a power-off during
// the call.
void BaseControl::cpPhoneCallStatesChangedSlot(int event)
{
    AppData *data = AppData::GetInstance();
    AudioControl *audio = AudioControl::getInstance();
    qCDebug(lcPhone) << "cpPhoneCallStatesChangedSlot" << event;
    if (event == 1) {
        checkExitFakePowerOff();
        exitTFTStandby();
        exitScreenSaver();
        // The call must be heard: lift the mute and put it back at its end.
        if (audio && audio->isMute()) {
            if (data)
                data->setIsMutebefore(true);
            doMute();
        }
        // Event 1 does not say who is calling whom, so the MCU gets the incoming code for dialled
        // CarPlay calls as well.
        SendBTStateToMCU(src::CallIncoming);
        mCpCallActive = true;
    } else if (event == 0) {
        // Puts back the mute lifted at the start. doMute() is used here in both directions, so it
        // is skipped when the sound is already off; otherwise a mute set during the call would be
        // lifted instead.
        if (data && data->isMutebefore()) {
            if (!(audio && audio->isMute()))
                doMute();
            data->setIsMutebefore(false);
        }
        SendBTStateToMCU(src::CallIdle);
        // An end without a begin before it starts no timer, and neither does an end while
        // reversing.
        if (mCpCallActive && !reversing(data))
            startCallEndTimer(*this, CarPlayCallEndMs);
        mCpCallActive = false;
    }
}

// The first match takes the key: a running Bluetooth call, then a CarPlay call, then the phone
// page if it is in front. Only when none applies does the key open something or explain why it
// can't.
void BaseControl::handleBTKey(int key, int val)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    if (data->phoneCallStatus() != src::CallIdle) {
        HandleBTKeyByModule(key);
        return;
    }
    if (infoSysState(QStringLiteral("cpPhoneCallState"))) {
        tapProjectionKey(false, FwCarPlayAnswer);
        return;
    }
    // The phone page gets the key itself, except key 91 while navigation runs, which falls through
    // to the choice below.
    if (data->curSource() == src::BtPhone && !data->isHomeActivity() && !(key == PhoneKey && data->naviIsRunning())) {
        emit btPhoneKeyDispatch(key, val);
        return;
    }
    const bool autolinkOn = infoSysState(QStringLiteral("autolink"));
    const bool btOn = readSetting(SetupStrIdConst::setupBtOnOff).toBool();
    // The order is the priority. Android Auto comes to the front, CarPlay swallows the key,
    // mirroring and Carlife answer with a prompt. The phone page opens last, with Bluetooth on and
    // autolink off.
    if (data->isHaveAndroidAuto())
        startActivity(QStringLiteral("AndroidAuto"));
    else if (infoSysState(QStringLiteral("carplay")))
        return;
    else if (infoSysState(QStringLiteral("iosmirror")))
        emit promtMessageSgl(tr(PromptIosMirror));
    else if (infoSysState(QStringLiteral("carlife")))
        emit promtMessageSgl(tr(PromptCarlife));
    else if (!btOn)
        emit promtMessageSgl(tr(PromptBtOff));
    else if (!autolinkOn)
        startActivity(QStringLiteral("btphone"));
}

void BaseControl::HandleBTKeyByModule(int nKey)
{
    const AppData *data = AppData::GetInstance();
    // checkspInfo() has to succeed before mInfoModule is used below.
    if (!checkspInfo() || !data)
        return;
    const int status = data->phoneCallStatus();
    const bool androidAuto = data->isHaveAndroidAuto();
    // Key 91 does double duty: it answers a ringing call here and ends an outgoing or active one
    // in the next branch. Key 190 with a ringing call skips this branch and rejects it below. Key
    // 189 does nothing once the call is up.
    if (status == src::CallIncoming && (nKey == AnswerKey || nKey == PhoneKey)) {
        answerBtCall(mInfoModule.data(), androidAuto);
    } else if ((status == src::CallIncoming || status == src::CallOutgoing || status == src::CallActive)
               && (nKey == HangUpKey || nKey == PhoneKey)) {
        // With Android Auto, turning down a ringing call has a request of its own; RejectCall2()
        // is left for calls already dialled or active.
        if (androidAuto && status == src::CallIncoming)
            mInfoModule->RejectIncomingCall();
        else
            endBtCall(mInfoModule.data(), androidAuto);
    }
}

void BaseControl::handleBTHungup()
{
    const AppData *data = AppData::GetInstance();
    // Either sign of a CarPlay call is enough. Without one, the hang-up is handled as if key 190
    // had been pressed, so the rules for Bluetooth calls stay in one place.
    if (infoSysState(QStringLiteral("cpPhoneCallState")) || (data && data->cpPhoneCallStatus() > src::CallIdle))
        tapProjectionKey(false, FwCarPlayHangUp);
    else
        HandleBTKeyByModule(HangUpKey);
}

void BaseControl::handleTessaroBTKey(int, int)
{
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    // A CarPlay call decides first: the key answers it when ringing and hangs up otherwise. With
    // CarPlay idle, the key serves a Bluetooth call, then the connected projection, and at last
    // opens the phone page.
    switch (data->cpPhoneCallStatus()) {
    case src::CallIdle:
        if (!checkspInfo()) {
            startActivity(QStringLiteral("btphone"));
        } else if (infoSysState(QStringLiteral("btPhoneCallState"))) {
            const int status = data->phoneCallStatus();
            if (status == src::CallIncoming)
                answerBtCall(mInfoModule.data(), data->isHaveAndroidAuto());
            else if (status == src::CallOutgoing || status == src::CallActive)
                endBtCall(mInfoModule.data(), data->isHaveAndroidAuto());
        } else if (infoSysState(QStringLiteral("AndroidAuto")) && data->isHaveAndroidAuto()) {
            tapProjectionKey(true, FwAaPhone);
        } else if (infoSysState(QStringLiteral("carplay")) && data->isHaveCarplay()) {
            // CarPlay is brought up first and the phone key follows.
            startActivity(QStringLiteral("carplay"));
            dispatchProjectionKey(false, FwCpPhone, 1);
        } else {
            startActivity(QStringLiteral("btphone"));
        }
        break;
    case src::CallIncoming:
        tapProjectionKey(false, FwCarPlayAnswer);
        break;
    case src::CallOutgoing:
    case src::CallActive:
        tapProjectionKey(false, FwCarPlayHangUp);
        break;
    default:
        break;
    }
}

void BaseControl::handleTessaroBTLongKey(int, int)
{
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    // The long press turns down a ringing call, which the short press would answer. Outgoing and
    // active calls are left alone, since the short press ends those.
    const int cpStatus = data->cpPhoneCallStatus();
    if (cpStatus == src::CallIdle) {
        if (checkspInfo() && infoSysState(QStringLiteral("btPhoneCallState"))
            && data->phoneCallStatus() == src::CallIncoming)
            endBtCall(mInfoModule.data(), data->isHaveAndroidAuto());
    } else if (cpStatus == src::CallIncoming) {
        tapProjectionKey(false, FwCarPlayHangUp);
    }
}

void BaseControl::showBtBusyPrompt()
{
    if (!checkspInfo())
        return;
    const AppData *data = AppData::GetInstance();
    QString text;
    if (infoSysState(QStringLiteral("AndroidAuto")) && data && data->isHaveAndroidAuto())
        text = tr("Android Auto is already connected.");
    else if (infoSysState(QStringLiteral("carplay")))
        text = tr("Apple CarPlay is already connected.");
    else
        text = tr("Bluetooth function is occupied.");
    showModuleDialog(text, BusyPromptMs);
}

void BaseControl::goToBluetoothView()
{
    hideModuleDialog();
    const AppData *data = AppData::GetInstance();
    // With a projection connected the way leads to the device page instead of the phone page.
    if (data && (data->isHaveCarplay() || data->isHaveAndroidAuto()))
        startActivity(QStringLiteral("device"));
    else
        startActivity(QStringLiteral("btphone"));
}

void BaseControl::goToSetupDeviceView()
{
    hideModuleDialog();
    // Stored before setup is started, so that the value is already there when the page comes up.
    // The page number goes to the module separately, after the start.
    if (AppData *data = AppData::GetInstance())
        data->setStartActivityParam(SetupDeviceParam);
    startActivity(QStringLiteral("setup"));
    if (mInfoModule)
        mInfoModule->goToSetupPage(SetupDevicePage);
}

void BaseControl::changeToBTSetupMode()
{
    // The mode is set ahead of the start, so the phone page finds it when it opens.
    if (AppData *data = AppData::GetInstance())
        data->setWhichModeToEnter(BtSetupMode);
    startActivity(QStringLiteral("btphone"));
}
