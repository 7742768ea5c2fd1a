// Framework events, cross-module requests and the timer hub.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/basecontrolprivate.h"
#include "dialog/comdialog/comdialog.h"
#include "util/clock.h"
#include "util/logging.h"
#include "util/programrunner.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/sysevent.h"
#include "services/audiocontrol.h"
#include "services/firstframemonitor.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace {

using kxappframework::SysEvent;

// User event the framework posts to the controller.
constexpr int UserNewDeviceDialog = 41;

// Call-back events.
constexpr int CbkDeviceSelect = 15;
constexpr int CbkShowPrompt = 16;
constexpr int CbkHidePrompt = 17;
constexpr int CbkAndroidAutoFRX = 18;
constexpr int CbkWiFiTestItem = 19;
constexpr int CbkBluetoothVisible = 29;
constexpr int CbkDvrStop = 31;
constexpr int CbkCarPlayConfirm = 38;
constexpr int CbkBtPairedMax = 39;
constexpr int CbkCarPlayAvailable = 40;
constexpr int CbkCarPlayWirelessTimeout = 42;
constexpr int CbkSplitScreenOn = 45;
constexpr int CbkSplitScreenOff = 46;

// Base events.
constexpr int BaseReverseEnable = 2;
constexpr int BaseReverseDisable = 3;

constexpr int CallIdle = 1;
constexpr int CarPlaySource = 53;
constexpr int TAKey = 109;
constexpr int MediaPlayKey = 0x1100230;
// Waited out in timerEvent between the factory timer's tick and the factory-default command to the
// MCU.
constexpr qint64 FactoryDefaultSettleMs = 2500;

const char *const McmModule = "mcm";
const char *const FirstFrameMark = " --> APP 1st Frame[n]";

// The probe marks the first frame of the process; later flips are no news.
bool g_firstFrameProbed = false;

// Raises the camera over whatever is on screen. The volume is lowered only when neither a phone
// nor a CarPlay call is running; during a call the phone screen's resource signal goes out
// instead. With audio not initialised both are skipped, but the camera still comes up.
void reverseGearEngaged(BaseControl &c, AppData &data)
{
    qCDebug(lcReverse) << " == BASE_REVERSE_ENABLE ==";
    AudioControl *audio = data.AudioInitOK() ? AudioControl::getInstance() : nullptr;
    if (audio) {
        if (data.phoneCallStatus() == CallIdle && !c.mCpCallActive)
            c.reduceVolume();
        else
            emit c.phoneScreenResourceStateReleseChanged();
    }
    // Set before the view is raised, because customEvent and the key handlers read this flag to
    // keep prompts and source changes off the camera picture.
    data.setIsReversing(true);
    c.dialogTimeSlot();
    c.mPrivate->showReverseView(true);
    c.mCameraRaised = true;
    c.exitTFTStandbyWithOutReason();
    emit c.reverseStartSig();
    data.setVex2CameraState(0);
    // checkspInfo guards the use of mInfoModule on the next line.
    if (c.checkspInfo())
        emit c.mInfoModule->vexEventChange(0);
    emit c.signalReverseStateChange();
}

// Undoes reverseGearEngaged, then decides who owns the camera next: a turn light first, then the
// vehicle module's camera, else nobody. The reversing flags are cleared before that decision, so
// what is called from here on already sees the gear as released.
void reverseGearReleased(BaseControl &c, AppData &data)
{
    qCDebug(lcReverse) << " == BASE_REVERSE_DISABLE ==";
    c.recoveryVolume();
    data.setIsReversing(false);
    data.setBootIsReversing(0);
    data.setIsFastReversing(false);

    // A turn light, or the vehicle module's own camera, still wants the camera.
    bool cameraLeft = false;
    // The state was stored by handleMcuKey on key 194, also while reversing. With 1 or 2 the
    // camera stays up for the turn light; with another value and a last source other than
    // "camera", the view is hidden and standby may return.
    const int turnlight = data.get_turnlightState();
    if (turnlight == 1 || turnlight == 2) {
        qCDebug(lcReverse) << "turnlight state" << turnlight << "by mcu, camera raised" << c.mCameraRaised;
        c.handleTurnlight(turnlight);
        c.mCameraRaised = true;
    } else if (c.getCamLastSource() == QLatin1String("camera")) {
        qCDebug(lcReverse) << "module camera state" << c.mPrivate->mVexCameraState << "by vex, camera raised"
                 << c.mCameraRaised;
        c.handleTurnlight(c.mPrivate->mVexCameraState);
        c.mCameraRaised = false;
    } else {
        c.mPrivate->showReverseView(false);
        c.mCameraRaised = false;
        cameraLeft = true;
    }
    // The standby view comes back over nothing but a camera that is gone;
    // fake power-off keeps its dark screen whatever camera stays.
    if (cameraLeft || c.mFakePowerOff)
        c.restoreStandbyAfterReverse();
    // Sent whichever of the three branches ran, after the camera and standby have been settled.
    emit c.adjustBaseBarByReverseSig(false);
}

} // namespace

// Relays MCU messages to the "mcm" module, which is known here just as a QObject. The connection
// is therefore made by signature text and checked at run time: a renamed slot or changed argument
// type still compiles but leaves no relay.
void BaseControl::initMCMConnection()
{
    const QSharedPointer<kxappframework::Module> mcm =
        kxappframework::ModuleManager::self()->getModule(QLatin1String(McmModule));
    if (!mcm)
        return;
    QObject *target = mcm->getModuleObj();
    if (!target) {
        qCDebug(lcEvents) << "initMCMConnection: the \"mcm\" module has no object, no relay";
        return;
    }
    // Unique: a second call must not hand the module each message twice.
    connect(this, SIGNAL(sigReceiveMcuMCMMsg(MCUSRV_TO_MAIN_APP_T)), target,
            SLOT(recvMcmMsgSlot(MCUSRV_TO_MAIN_APP_T)), Qt::UniqueConnection);
}

// Returns the receiver's answer for a synchronous event. The result is -1 both when the module or
// its object is missing and when the event was posted, so -1 does not tell a caller that posting
// failed.
int BaseControl::sendUserEvent(const QString &module, int idx, QVariant param, bool sync,
                               QSharedPointer<kxappframework::EventPrivateData> priv)
{
    const QSharedPointer<kxappframework::Module> target = kxappframework::ModuleManager::self()->getModule(module);
    QObject *receiver = target ? target->getModuleObj() : nullptr;
    if (!receiver)
        return -1;
    if (sync) {
        // sendEvent does not take ownership, so the event can live on the stack, and its return
        // value is read after the receiver has handled it. Qt requires the receiver to live in the
        // calling thread here; the posted path has no such limit.
        SysEvent event(kxappframework::UserType, idx, param, -1, priv);
        QCoreApplication::sendEvent(receiver, &event);
        return event.getRetVal();
    }
    // The event queue owns the posted event and deletes it after delivery, so it must be on the
    // heap and must not be touched after this call.
    QCoreApplication::postEvent(receiver, new SysEvent(kxappframework::UserType, idx, param, -1, priv),
                                Qt::NormalEventPriority);
    return -1;
}

bool BaseControl::nativeEvent(const QByteArray &eventType, void *, long *)
{
    if (eventType != "FLIP")
        return false;
    if (!g_firstFrameProbed) {
        // Set before the start is tried, so a probe that fails to start is logged once and not
        // tried again on later flips.
        g_firstFrameProbed = true;
        if (!panekit::startProgram(QLatin1String(panekit::programs::Timestamp),
                                   {QLatin1String(FirstFrameMark), QStringLiteral("0")}))
            qCWarning(lcEvents) << "nativeEvent: the boot timing probe" << panekit::programs::Timestamp
                                << "could not be started";
    }
    // Unlike the probe, this runs on each flip for as long as a monitor exists.
    if (mFirstFrameMonitor)
        mFirstFrameMonitor->sendFlushDoneSignal();
    return true;
}

// The hub of every QObject timer the controller starts: each id kept in a
// member is matched here, in a fixed order, and served by the first match.
// A member holds 0 while its timer is not running, and no timer id is 0.
void BaseControl::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    // An event with id 0 would otherwise match the first member at rest, mPowerOffTimerId, and
    // switch the unit off.
    if (id == 0)
        return;

    if (id == mPowerOffTimerId) {
        qCDebug(lcPower) << "timerEvent" << "system power offf";
        // QObject timers repeat until killed. Killing the timer and clearing the member makes this
        // a single shot and keeps a stale id from matching a later timer.
        killTimer(id);
        mPowerOffTimerId = 0;
        if (!panekit::startProgram(QLatin1String(panekit::programs::PowerOff), {QStringLiteral("-f")}))
            qCWarning(lcPower) << "timerEvent:" << panekit::programs::PowerOff << "-f could not be started";
        return;
    }
    if (id == mTARetryTimerId) {
        // Retries the end of the announcement until the TA handling kills it.
        emit mcuKeyPressed(TAKey, 1);
        return;
    }
    if (id == mTAResumeTimerId) {
        killTimer(id);
        mTAResumeTimerId = 0;
        // The state may have changed since the timer was started, so reversing and calls are
        // looked at again before media is resumed.
        AppData *data = AppData::GetInstance();
        if (!data || data->getIsReversing() || mCpCallActive || data->phoneCallStatus() != CallIdle)
            return;
        // CarPlay comes before Android Auto. When CarPlay is already the audio source nothing is
        // sent; otherwise the play key goes out as a full press and release.
        if (data->isHaveCarplay()) {
            if (data->curAudioSource() != CarPlaySource) {
                emit carplayKeyDispatch(MediaPlayKey, true);
                emit carplayKeyDispatch(MediaPlayKey, false);
            }
        } else if (data->isHaveAndroidAuto() && checkspInfo()) {
            mInfoModule->autoPlayAAMedia();
        }
        return;
    }
    if (id == mFactoryDefaultTimerId) {
        // Killed before the long wait below, as startFactoryDefaultTimer uses a 50 ms repeating
        // timer and one tick must lead to one reset.
        killTimer(id);
        mFactoryDefaultTimerId = 0;
        qCDebug(lcFactory) << "==>send Factory Default cmd to mcu.";
        // Lets the reset settle before the MCU is told; the unit goes down next.
        panekit::Clock::sleepMSecs(FactoryDefaultSettleMs);
        // Must come before the power-off program: once the unit goes down, the MCU can no longer
        // be told.
        setFactoryDefault();
        if (!panekit::startProgram(QLatin1String(panekit::programs::PowerOff), {}))
            qCWarning(lcFactory) << "timerEvent:" << panekit::programs::PowerOff << "could not be started";
        return;
    }
    if (id == mBootTimerId) {
        // The timer is not killed here, so bootTick is called again on each tick while
        // mBootTimerId holds the id.
        bootTick();
        return;
    }
    QObject::timerEvent(event);
}

// Sorts framework events by type, then by index: user requests, call-backs that mostly open
// dialogs, and the reverse gear. Events that are not a SysEvent go to QObject; unknown indexes are
// dropped.
void BaseControl::customEvent(QEvent *event)
{
    auto *sys = dynamic_cast<SysEvent *>(event);
    if (!sys) {
        QObject::customEvent(event);
        return;
    }
    const QEvent::Type type = sys->type();
    const int idx = sys->getEventIdx();
    const QVariant param = sys->getParameterData();

    if (type == kxappframework::UserType) {
        if (idx == UserNewDeviceDialog)
            showDeviceModuleDialog(param.toString());
        return;
    }

    if (type == kxappframework::CBKType) {
        AppData *data = AppData::GetInstance();
        // Without application data the unit counts as not reversing, so the questions are still
        // shown.
        const bool reversing = data && data->getIsReversing();
        switch (idx) {
        case CbkDeviceSelect:
            // The device name travels in the private data; without it no dialog is opened.
            if (const QSharedPointer<kxappframework::EventPrivateData> priv = sys->getPriData())
                showDeviceSelectDialog(priv->getEventName(), param.toInt());
            break;
        case CbkShowPrompt:
            showModuleDialog(param.toString(), 0);
            // Checked because the dialog member may be empty even after the request to show it.
            if (mModuleDialog)
                mModuleDialog->setOpaquePaintEventEnabled(true);
            break;
        case CbkHidePrompt:
            hideModuleDialog();
            break;
        case CbkAndroidAutoFRX:
            if (!reversing)
                showFRXDialog(tr("Start Android Auto now?"));
            break;
        case CbkWiFiTestItem:
            emit refreshSetupWiFiTestItemStatus(data && data->isHaveAndroidAuto());
            break;
        case CbkBluetoothVisible:
            // The questions need an answer: in reverse gear none could be seen.
            if (!reversing)
                showBluetoohVisibledialog(param.toString());
            break;
        case CbkDvrStop:
            showDvrStopdialogSlot(param.toString());
            break;
        case CbkCarPlayConfirm:
            if (!reversing)
                showcarplayconfirmdialogSlot(param.toString());
            break;
        case CbkBtPairedMax:
            if (!reversing)
                showbtpairedmaxdialogSlot();
            break;
        case CbkCarPlayAvailable:
            showavailabledialogSlot(param.toString());
            break;
        case CbkCarPlayWirelessTimeout:
            if (!reversing)
                showCPWirelessTimeoutdialogSlot(param.toString());
            break;
        case CbkSplitScreenOn:
            mAppControl.splitScreenMode(1);
            break;
        case CbkSplitScreenOff:
            mAppControl.splitScreenMode(0);
            break;
        default:
            break;
        }
        return;
    }

    if (type == kxappframework::BaseType) {
        AppData *data = AppData::GetInstance();
        // The reverse handlers take the data by reference, so a null pointer has to stop here.
        if (!data)
            return;
        if (idx == BaseReverseEnable)
            reverseGearEngaged(*this, *data);
        else if (idx == BaseReverseDisable)
            reverseGearReleased(*this, *data);
    }
}
