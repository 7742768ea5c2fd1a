// The controller object: construction, the information-module connections,
// the boot ticks, the backup pixmap cache, the heartbeat and destruction.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/basecontrolprivate.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/infomodulelookup.h"
#include "base/basecontrol/mthreadtimer.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/mainappprotocolcomm.h"
#include "gnss/cgnss_ctrl.h"
#include "services/firstframemonitor.h"
#include "services/meventfilter.h"
#include "services/touchkeyservice.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QTimer>

// Builds the single controller, wires it to the rest of the application and takes it down again.
// The constructor connects the controller's signals to its own slots, relays signals to and from
// the information module through a table in initConnection, and starts the heartbeat thread and
// the periodic timers. A separate boot sequence, started by createTouchKeySevice, counts slow
// timer ticks and runs its steps on two of them. This pointer holds the instance; it is set once
// construction has finished and cleared by the destructor.
BaseControl *BaseControl::baseCtrl = nullptr;

namespace {

constexpr int SwitchSrcIntervalMs = 2000;
constexpr int TemperatureIntervalMs = 5000;
constexpr int TemperatureTestIntervalMs = 10000;
constexpr int AASplitResetDelayMs = 1000;
// bootTick acts on its third and seventh ticks, so about 21 and 49 seconds after the start.
constexpr int BootTickMs = 7000;

// The controller lives until the process ends, but its heartbeat thread
// must not outlive the application object.
void stopHeartbeatAtExit()
{
    // Qt calls exit routines without arguments, so the thread has to be reached through the static
    // pointer. Both pointers are tested because the controller or its thread may not exist.
    if (BaseControl::baseCtrl && BaseControl::baseCtrl->mHeartbeatThread)
        BaseControl::baseCtrl->mHeartbeatThread->stop();
}

// Timers carry their member's name, so the object tree shows which is which.
QTimer *makeTimer(QObject *parent, const char *name, int intervalMs, bool singleShot)
{
    QTimer *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    // An interval of 0 means that the caller sets the delay later, as for mClockTimer. The timer
    // is returned stopped in any case.
    if (intervalMs > 0)
        timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

// One row of the information-module connections: who sends, who receives.
enum class End { Self, Info, AppControl };

// The signal and method texts come from Qt's SIGNAL() and SLOT() macros, which also encode the
// kind. That is why a row may name a signal as its receiver and so pass an event straight on.
struct Relay
{
    End sender;
    const char *signal;
    End receiver;
    const char *method;
};

} // namespace

// Creates the controller on first use. The pointer is assigned after the constructor returns, so
// code run by the constructor must not call this function: it would still find null and start a
// second controller.
BaseControl *BaseControl::getInstance()
{
    if (!baseCtrl)
        baseCtrl = new BaseControl();
    return baseCtrl;
}

BaseControl::BaseControl(QObject *parent)
    : QObject(parent)
    , mAppControl(nullptr)
{
    mPrivate = new BaseControlPrivate(this);
    mFirstFrameMonitor = FirstFrameMonitor::getInstance();

    // Queued connections copy their arguments and need these types registered by name. Without
    // that, Qt drops the call with a warning.
    qRegisterMetaType<CAN_TX_DATA_BUFFER>("CAN_TX_DATA_BUFFER");
    qRegisterMetaType<MCU_STEER_KEY_STUDY_DATA>("MCU_STEER_KEY_STUDY_DATA");
    qRegisterMetaType<MCUSRV_TO_MAIN_APP_T>("MCUSRV_TO_MAIN_APP_T");

    // Created and connected but not started here; the source-cycle code runs it when needed.
    mSwitchSrcTimer = makeTimer(this, "mSwitchSrcTimer", SwitchSrcIntervalMs, false);
    connect(mSwitchSrcTimer, SIGNAL(timeout()), this, SLOT(switchSrc()));

    // Qt calls directly connected receivers in the order they were connected. Since the relays are
    // made first, the information module hears mcuKeyPressed before handleMcuKey does.
    initConnection();

    connect(this, SIGNAL(mcuKeyPressed(int,int)), this, SLOT(handleMcuKey(int,int)));
    // Routing the command through a signal lets other threads use it: emitted elsewhere, it is
    // queued and SendDataToMcu runs in the controller's own thread.
    connect(this, SIGNAL(SendDataToMcuSignal(uint,uint,uint)), this, SLOT(SendDataToMcu(uint,uint,uint)));
    // The slot's time-out argument has a default of 0, so the one-argument form can be connected
    // here, while mAppControl's version below passes its own time.
    connect(this, SIGNAL(promtMessageSgl(QString)), this, SLOT(showModuleDialog(QString)));
    connect(this, SIGNAL(canMessageSgl(QString,int)), this, SLOT(showCanDialog(QString,int)));
    connect(this, SIGNAL(acceptMessageSgl(QString,int)), this, SLOT(showAcceptDialog(QString,int)));
    connect(this, SIGNAL(ResetfactoryMessageSgl(QString,int)), this, SLOT(showResetfactoryDialog(QString,int)));
    connect(this, SIGNAL(sigHidePairInfo()), this, SLOT(hidePairInfo()));
    connect(&mAppControl, SIGNAL(promtMessageSgl(QString,int)), this, SLOT(showModuleDialog(QString,int)));
    connect(&mAppControl, SIGNAL(dabTAEnd()), this, SLOT(dabTAEnd()));

    mHeartbeatThread = new MThreadTimer(this);
    mHeartbeatThread->setObjectName(QStringLiteral("mHeartbeatThread"));
    // Connected before the thread starts, so that the first beat is not lost.
    connect(mHeartbeatThread, SIGNAL(sysHeartBeatSig()), this, SLOT(systemHeartbeatTimerSlot()));
    mHeartbeatThread->start(QThread::InheritPriority);
    qAddPostRoutine(stopHeartbeatAtExit);

    connect(MEventFilter::GetInstance(), SIGNAL(mcuPlayBeepSig()), this, SLOT(mcuBeepSlot()));
    connect(this, SIGNAL(mcuBeepSig()), this, SLOT(NaviBeep()));
    connect(MEventFilter::GetInstance(), SIGNAL(screenTouchSig()), this, SLOT(screenTouchSlot()));

    mTFTStandby = false;
    setDateVersion();

    const int brightness = DataSaveControl::readSettingData(SetupStrIdConst::setupBrightNess,
                                                            DataDefault::getDefault(SetupStrIdConst::setupBrightNess),
                                                            QString())
                               .toInt();
    // Hands the stored brightness to AppData as its starting value.
    if (AppData *data = AppData::GetInstance())
        data->setBrightnessDafult(brightness);

    connect(this, SIGNAL(RecevieVEXMsgFromMcu(MCUSRV_TO_MAIN_APP_T)), this,
            SLOT(RecevieVEXMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T)));
    mBootTimerId = 0;

    // Single shot without an interval, because the wait differs each time: setTimer works out what
    // is left of the current minute, for example 17500 ms at 42.5 seconds past.
    mClockTimer = makeTimer(this, "mClockTimer", 0, true);
    // Precise: a coarse timer may fire up to 5% early and show the old minute.
    mClockTimer->setTimerType(Qt::PreciseTimer);
    connect(mClockTimer, SIGNAL(timeout()), this, SLOT(updateTime()));
    setTimer();

    mFirstFrameMonitor = FirstFrameMonitor::getInstance();

    // Both temperature timers are prepared here, but just this one is started below; the test
    // timer stays idle.
    mTemperatureTimer = makeTimer(this, "mTemperatureTimer", TemperatureIntervalMs, false);
    mTemperatureTestTimer = makeTimer(this, "mTemperatureTestTimer", TemperatureTestIntervalMs, false);
    connect(mTemperatureTimer, SIGNAL(timeout()), this, SLOT(getPlatformCoreTemperatureSlot()));
    connect(mTemperatureTestTimer, SIGNAL(timeout()), this, SLOT(getPlatformCoreTemperatureTestSlot()));
    mTemperatureTimer->start();

    // Runs once, a second after the event loop can deliver it, so the rest of the start-up is not
    // held up.
    QTimer::singleShot(AASplitResetDelayMs, this, SLOT(resetAASplitScreen()));
}

BaseControl::~BaseControl()
{
    // The heartbeat thread is deleted with the children, after the members;
    // stop it first so that it never beats into a half-destroyed controller.
    qRemovePostRoutine(stopHeartbeatAtExit);
    if (mHeartbeatThread)
        mHeartbeatThread->stop();

    FirstFrameMonitor::releaseInstance();
    mInfoModule.clear();
    mSecondDialog.clear();
    mTopTip.clear();
    mDeviceSelect.clear();
    mDateVersion.clear();
    // Deleted by hand after the thread has stopped, and before the base class removes the child
    // objects.
    delete mPrivate;
    mPrivate = nullptr;
    // Clears the shared pointer if it refers to this object, so that getInstance does not return a
    // destroyed controller.
    if (baseCtrl == this)
        baseCtrl = nullptr;
}

// Connects the controller, the information module and mAppControl by walking a table. The
// connections are not unique, so a second call would deliver each relayed signal twice.
void BaseControl::initConnection()
{
    const QSharedPointer<kxappframework::Module> module = panekit::infoFrameworkModule();
    // Without the module none of the rows is connected, including those that end at mAppControl,
    // since their sender is the module.
    if (!module) {
        qCDebug(lcEvents) << "initConnection: no \"info\" module, no connection made";
        return;
    }
    mInfoModule = panekit::infoModuleOf(module);

    const End self = End::Self;
    const End info = End::Info;
    // Each row reads sender, signal, receiver, method. Row order matters where one signal appears
    // twice: SendCPTimeCLKToMcu goes to its clock slot first and to updateTime second, so the
    // display is refreshed after the slot has run. Signatures are compared as text at run time, so
    // the argument types must match exactly.
    const Relay relays[] = {
        {self, SIGNAL(baseKeyEvent(int,bool)), info, SLOT(baseKeyEvent(int,bool))},
        {self, SIGNAL(mcuKeyPressed(int,int)), info, SIGNAL(mcuKeyPressed(int,int))},
        {info, SIGNAL(volumeChanged(QString,int,bool)), self, SLOT(volumeChanged(QString,int,bool))},
        {info, SIGNAL(streamTypeVolumeChanged(QMap<QString,int>,bool,bool)), self,
         SLOT(streamTypeVolumeChanged(QMap<QString,int>,bool,bool))},
        {info, SIGNAL(refreshStreamTypeVolumes(QMap<QString,int>)), self,
         SLOT(refreshStreamTypeVolumesSlot(QMap<QString,int>))},
        {info, SIGNAL(unsupportDevicePlugin()), self, SLOT(unsupportedDevicePlugin())},
        {info, SIGNAL(notifyUSBIFTest(QString,int)), self, SLOT(notifyUSBIFTest(QString,int))},
        {info, SIGNAL(notifyMFiTest(QString,int)), self, SLOT(notifyMFiTest(QString,int))},
        {self, SIGNAL(enableCarplay(bool)), info, SIGNAL(enableCarplaySgl(bool))},
        {self, SIGNAL(enableWirelessCarPlay(bool)), info, SIGNAL(enableCarplayWifiSgl(bool))},
        {self, SIGNAL(enableWirelessAutolink(bool)), info, SIGNAL(enableAutolinkWifiSgl(bool))},
        {self, SIGNAL(refreshTopbarMuteBtnSig()), info, SIGNAL(refreshTopbarMuteBtnSig())},
        {self, SIGNAL(changeAADeviceConnectState(unsigned long long int)), info,
         SIGNAL(changeAADeviceConnectState(unsigned long long int))},
        {info, SIGNAL(btSendPairInfo(uint,QString,bool)), self, SLOT(showPairInfoInfo(uint,QString,bool))},
        {info, SIGNAL(CallRequestInfo()), self, SLOT(ShowCallRequestInfo())},
        {self, SIGNAL(ShowCallRequestInfo_OKClicked()), info, SIGNAL(ShowCallRequestInfo_okbtnClicked())},
        {self, SIGNAL(ShowCallRequestInfo_NOClicked()), info, SIGNAL(ShowCallRequestInfo_nobtnClicked())},
        {info, SIGNAL(ShowCallRequestInfo_DialogInVisible()), self, SLOT(ShowCallRequestInfo_DialogInVisibleSlot())},
        {info, SIGNAL(moduleOnOffChanged(bool)), self, SLOT(moduleOnOffChanged(bool))},
        {self, SIGNAL(androidautoKeyDispatch(int,bool)), info, SIGNAL(androidautoKeyDispatch(int,bool))},
        {self, SIGNAL(carplayKeyDispatch(int,bool)), info, SIGNAL(carplayKeyDispatch(int,bool))},
        {info, SIGNAL(changeMediaSrcSig(int,int)), self, SLOT(changeMediaSrcSlot(int,int))},
        {self, SIGNAL(VechileStatusChanged(uint,int)), info, SLOT(VechileStatusChanged(uint,int))},
        {info, SIGNAL(btCallStatesChange(int)), self, SLOT(btPhoneCallStatesChangedSlot(int))},
        {info, SIGNAL(cpPhoneCallSig(int)), self, SLOT(cpPhoneCallStatesChangedSlot(int))},
        {info, SIGNAL(autoTestResponseSignal(int,bool)), self, SLOT(SendBTAutoTestStateToMCU(int,bool))},
        {info, SIGNAL(exitScreenSaver()), self, SLOT(exitScreenSaver())},
        {self, SIGNAL(btPhoneKeyDispatch(int,int)), info, SIGNAL(btPhoneKeyDispatch(int,int))},
        {info, SIGNAL(usbDeviceMounted(QString)), End::AppControl, SLOT(usbDeviceMountSlot(QString))},
        {info, SIGNAL(canInfoUpdateSig(int,CAN_DATA_BUFFER)), self, SLOT(CanInfoUpdateSlot(int,CAN_DATA_BUFFER))},
        {self, SIGNAL(SettingChangedSig(QString,QVariant)), info, SIGNAL(SettingChangedSig(QString,QVariant))},
        {info, SIGNAL(SendCPTimeCLKToMcu(int,long)), self, SLOT(SendCPTimeCLKToMcuSlot(int,long))},
        {info, SIGNAL(SendCPTimeCLKToMcu(int,long)), self, SLOT(updateTime())},
        {self, SIGNAL(keyDispatch(int,bool)), info, SIGNAL(keyDispatch(int,bool))},
        {self, SIGNAL(radioKeyDispatch(int,int)), info, SIGNAL(radioKeyDispatch(int,int))},
        {self, SIGNAL(usbsdKeyDispatch(int,int)), info, SIGNAL(usbsdKeyDispatch(int,int))},
        {self, SIGNAL(SiriusXMDispatch(int,int)), info, SIGNAL(mcuKeyPressed(int,int))},
        {self, SIGNAL(btmusicKeyDispatch(int,int)), info, SIGNAL(btmusicKeyDispatch(int,int))},
        {self, SIGNAL(phoneScreenResourceStateReleseChanged()), info, SIGNAL(phoneScreenResourceStateReleseChanged())},
        {self, SIGNAL(phoneScreenResourceStateGetChanged()), info, SIGNAL(phoneScreenResourceStateGetChanged())},
        {self, SIGNAL(mediaInfoChangedSig(QString)), info, SIGNAL(mediaInfoChangedSig(QString))},
        {info, SIGNAL(refreshSplitStateAfterCpAaExitSig()), End::AppControl, SLOT(refreshSplitStateAfterCpAaExitSlot())},
        {info, SIGNAL(mediaInfoChangedSig(QString)), self, SIGNAL(signalMediaInfoToBottomBar(QString))},
    };

    for (const Relay &relay : relays) {
        // The module may hand out another object at any time: ask each time.
        QObject *x = module->getModuleObj();
        // Turns the row's symbolic ends into objects. The cast gives both arms of the conditional
        // the same type.
        QObject *sender = relay.sender == End::Info ? x : this;
        QObject *receiver = relay.receiver == End::Info         ? x
                            : relay.receiver == End::AppControl ? static_cast<QObject *>(&mAppControl)
                                                                : this;
        // Without an object the row is skipped quietly, as the framework's
        // own connect would fail.
        if (!sender || !receiver)
            continue;
        // A misspelt signature does not stop the build or the loop; Qt logs a warning and that one
        // row stays unconnected.
        connect(sender, relay.signal, receiver, relay.method);
    }
}

// Call this before using mInfoModule: it retries the lookup when the module was missing at
// construction. It fetches the pointer and does not make the relays.
bool BaseControl::checkspInfo()
{
    if (mInfoModule)
        return true;
    mInfoModule = panekit::infoModuleOf(panekit::infoFrameworkModule());
    return !mInfoModule.isNull();
}

// Begins the boot sequence and may be called again, in which case the count starts over from the
// first tick.
int BaseControl::createTouchKeySevice()
{
    TouchKeyService::GetInstance();
    // Unique: a second call must not make the host's packet reach the MCU twice.
    connect(this, SIGNAL(beatHeartPacket()), &mAppControl, SLOT(beatHeartPacketSlot()), Qt::UniqueConnection);
    // A second call restarts the boot sequence; the old timer would tick
    // forever into a hub that no longer knows its id.
    if (mBootTimerId != 0)
        killTimer(mBootTimerId);
    // Reset together with the timer; an old count would make the steps run too early or be
    // skipped.
    mBootTick = 0;
    mBootTimerId = startTimer(BootTickMs, Qt::CoarseTimer);
    return mBootTimerId;
}

// Runs on each boot timer tick. mBootTick holds the number of ticks before this one, so the values
// 2 and 6 mean the third and the seventh.
void BaseControl::bootTick()
{
    if (mBootTick == 2) {
        if (AppData *data = AppData::GetInstance()) {
            // Both automatic connection flags are cleared at the third tick, about 21 seconds in.
            data->setCanBeAutoConnect(0);
            data->setCanBeAutoConnectAA(0);
        }
        mAppControl.checkMcuVersion();
    } else if (mBootTick == 6) {
        // Last step of the sequence. Zeroing the id tells createTouchKeySevice that there is no
        // timer left to kill.
        killTimer(mBootTimerId);
        mBootTimerId = 0;
        SendDataToMcu(12, 198, 1);
        // Unique: a second boot sequence must not relay each fix twice.
        CGNSS_CTRL *gnss = CGNSS_CTRL::getInstance();
        // The speed relay needs the module at this moment. If it is still missing, the relay is
        // left out while the clock connection below is made regardless.
        if (mInfoModule)
            connect(gnss, SIGNAL(nmeaSpeedChanged(float)), mInfoModule.data(), SIGNAL(nmeaSpeedChanged(float)),
                    Qt::UniqueConnection);
        connect(gnss, SIGNAL(updateSysTime()), this, SLOT(updateSysTimeSlot()), Qt::UniqueConnection);
        // The version is requested a second time, about 28 seconds after the first request.
        mAppControl.checkMcuVersion();
    }
    // Counts every tick, including those without a step. The timer is gone after the seventh, so
    // the count ends at 7, far below the limit of its 8 bits.
    ++mBootTick;
}

// Stores a shared reference and not a copy of the picture. An existing entry under the same key is
// replaced.
void BaseControl::setBackupPixmap(QSharedPointer<QPixmap> pixmap, QString key)
{
    mPrivate->mBackupPixmaps.insert(key, pixmap);
}

// Returns a null pointer for an unknown key, so test the result before using it. The lookup does
// not add an entry.
QSharedPointer<QPixmap> BaseControl::getBackupPixmap(QString key)
{
    return mPrivate->mBackupPixmaps.value(key);
}

// Gives up the cache's reference. The picture itself lives on while somebody else still holds it,
// and an unknown key is harmless.
void BaseControl::ResetBackupPixmap(QString key)
{
    mPrivate->mBackupPixmaps.remove(key);
}

void BaseControl::moduleOnOffChanged(bool onoff)
{
    kxappframework::ActivityManager::self()->applyModuleOnOff(onoff);
}

// One beat: a heartbeat to the MCU if there is a link, then the time-of-day brightness check,
// which runs with or without the link.
void BaseControl::systemHeartbeatTimerSlot()
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->SendHeartbeattoMCU();
    adjustBrightnessByTime();
}
