// The controller object: construction, its connections, the heartbeat, the
// boot ticks, the pixmap cache and the MCU link.
//
// The controller is a process singleton, so this program builds it once (in
// construction(), the first test) and every later test works on that object.
// Test access: the members the other subsystems read are public, as the host
// and the other views use them; the timers also carry their member's name as
// objectName, so findChild finds them.

#include "pktest.h"

#include "connectionprobe.h"
#include "controllerfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/basecontrol/mthreadtimer.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "gnss/cgnss_ctrl.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/meventfilter.h"
#include "services/touchkeyservice.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cstring>
#include <functional>

using fixture::patternedMessage;
using fixture::timerRegistered;

using Action = std::function<void(BaseControl *)>;
// addColumn() and QFETCH need the type known to the meta-type system, and the macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Action)

namespace {

// Where a connection starts or ends.
QObject *endObject(const QString &end)
{
    BaseControl *bc = BaseControl::getInstance();
    if (end == QLatin1String("self"))
        return bc;
    if (end == QLatin1String("info"))
        return InfoModuleStandin::infoModule();
    // The application control is a member held by value, so its address is the end of the
    // connection.
    if (end == QLatin1String("app"))
        return &bc->mAppControl;
    if (end == QLatin1String("filter"))
        return MEventFilter::GetInstance();
    if (end == QLatin1String("heartbeat"))
        return bc->mHeartbeatThread;
    // A name not matched above is taken as the objectName of one of the controller's timers. An
    // unknown name gives null, which connections() rejects before using it.
    return bc->findChild<QTimer *>(end);
}

// Picks the calls of one name out of the link's record and keeps their order, which bootTicks()
// relies on when one tick sends two commands.
QVector<standin::Call> mcuCalls(const QString &name)
{
    return standin::Record::of(QStringLiteral("mcu"), name);
}

} // namespace

// Receives relayed MCU messages queued, as a listener on another thread would.
class MessageSink : public QObject
{
    Q_OBJECT

public:
    // Holds copies in order of arrival, so messageRelays() can compare a message after the emit
    // has long returned.
    QVector<MCUSRV_TO_MAIN_APP_T> messages;

public slots:
    // The parameter type is spelt as in the SLOT() string of messageRelays(). A string-based
    // connection is matched by that spelling.
    void take(MCUSRV_TO_MAIN_APP_T message) { messages.append(message); }
};

// Qt Test runs the private slots in the order they are declared, so that order is part of the
// test. initTestCase() counts existing receivers while there is no controller, construction() then
// builds it, and the later tests share its timers, connections and boot state.
class TestBaseControl : public QObject
{
    Q_OBJECT

private:
    // Receivers of the signals of objects that outlive the controller,
    // counted before it was built.
    QHash<QPair<QObject *, QByteArray>, int> mBaseline;

    // Gives the connections made since initTestCase(): a signal with one receiver then and two now
    // counts as 1. A signal missing from the baseline counts from 0, which is right for the
    // controller's own signals, as the controller did not exist yet.
    int receiversAddedSinceStart(QObject *sender, const QByteArray &signal) const
    {
        return probe::receivers(sender, signal) - mBaseline.value(qMakePair(sender, signal), 0);
    }

    // receivers is the number of connections on the signal as a whole, not on the one pair. The
    // two rows for mcuKeyPressed therefore both say 2.
    void addConnectionRow(const char *name, const char *sender, const char *signal, const char *receiver,
                          const char *method, bool relayed, const QVariantList &args, int receivers,
                          const char *observe = "");

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void construction();
    void singleton();
    void timers_data();
    void timers();
    void heartbeatThread();
    void heartbeatQueued();
    void heartbeatSlot_data();
    void heartbeatSlot();
    void threadTimerLoop();
    void connections_data();
    void connections();
    void bootTicks();
    void secondCreateTouchKeySevice();
    void backupPixmapCache();
    void mcuCommands_data();
    void mcuCommands();
    void withoutTheMcuLink_data();
    void withoutTheMcuLink();
    void radioRegionSentBeforeSignal();
    void canTxFrame_data();
    void canTxFrame();
    void messageRelays();
    void keyStudyRelay_data();
    void keyStudyRelay();
};

void TestBaseControl::initTestCase()
{
    // If the controller existed already, its connections would be in the baseline and the later
    // counts would come out too low.
    QVERIFY(!BaseControl::baseCtrl);
    // Objects the controller connects to that exist before it; every signal
    // that the connection table names from them.
    QObject *info = InfoModuleStandin::infoModule();
    // The spelling must equal that in the connection table, because sender and signature together
    // form the hash key. A signal left out here would be treated as having had no receivers
    // before.
    const QByteArray infoSignals[] = {
        "volumeChanged(QString,int,bool)", "streamTypeVolumeChanged(QMap<QString,int>,bool,bool)",
        "refreshStreamTypeVolumes(QMap<QString,int>)", "unsupportDevicePlugin()", "notifyUSBIFTest(QString,int)",
        "notifyMFiTest(QString,int)", "btSendPairInfo(uint,QString,bool)", "CallRequestInfo()",
        "ShowCallRequestInfo_DialogInVisible()", "moduleOnOffChanged(bool)", "changeMediaSrcSig(int,int)",
        "btCallStatesChange(int)", "cpPhoneCallSig(int)", "autoTestResponseSignal(int,bool)", "exitScreenSaver()",
        "usbDeviceMounted(QString)", "canInfoUpdateSig(int,CAN_DATA_BUFFER)", "SendCPTimeCLKToMcu(int,long)",
        "refreshSplitStateAfterCpAaExitSig()", "mediaInfoChangedSig(QString)"};
    for (const QByteArray &signal : infoSignals)
        mBaseline.insert(qMakePair(info, signal), probe::receivers(info, signal));
    // The event filter also exists before the controller, so its two signals need a baseline for
    // the same reason.
    QObject *filter = MEventFilter::GetInstance();
    for (const QByteArray &signal : {QByteArray("mcuPlayBeepSig()"), QByteArray("screenTouchSig()")})
        mBaseline.insert(qMakePair(filter, signal), probe::receivers(filter, signal));
}

// Runs before each row. The controller itself stays, since the later tests go on using the object
// that construction() made.
void TestBaseControl::init()
{
    pk::resetWorld();
}

void TestBaseControl::cleanup()
{
    // The listener goes first. The one from heartbeatQueued() holds a reference to a local
    // variable that no longer exists once the test has returned.
    standin::Record::setListener({});
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

// Covers what can be seen just once in a process: the type names before and after registration,
// and the members before another test changes them.
void TestBaseControl::construction()
{
    QVERIFY(!BaseControl::baseCtrl);
    // Registered by the constructor, not before.
    for (const char *name : {"CAN_TX_DATA_BUFFER", "MCU_STEER_KEY_STUDY_DATA"})
        QCOMPARE(QMetaType::type(name), int(QMetaType::UnknownType));
    // The setting has to be stored before getInstance() runs, because the constructor reads it.
    // The 33 comes back below as the brightness default.
    DataSaveControl::saveSettingData(SetupStrIdConst::setupBrightNess, 33);

    BaseControl *bc = BaseControl::getInstance();
    QVERIFY(bc);
    QCOMPARE(BaseControl::baseCtrl, bc);
    QVERIFY(!bc->parent());

    // The sizes show that the names stand for the full structures. 12 bytes are a count and two
    // items of four bytes, and 32 is the length of the key study's byte array.
    QCOMPARE(QMetaType::sizeOf(QMetaType::type("CAN_TX_DATA_BUFFER")), 12);
    QCOMPARE(QMetaType::sizeOf(QMetaType::type("MCU_STEER_KEY_STUDY_DATA")), 32);
    QCOMPARE(QMetaType::sizeOf(QMetaType::type("MCUSRV_TO_MAIN_APP_T")), 268);
    QCOMPARE(QMetaType::sizeOf(QMetaType::type("MFileCopyDownloadStatus")), 4);
    QCOMPARE(QMetaType::sizeOf(QMetaType::type("MTcpConnectType")), 4);

    // The brightness default comes from the stored setting.
    QCOMPARE(AppData::GetInstance()->getBrightnessDafult(), 33);
    QCOMPARE(standin::Record::count(QStringLiteral("firstframe"), QStringLiteral("getInstance")), 2);
    QVERIFY(bc->mFirstFrameMonitor);

    // Members with their first values.
    QCOMPARE(bc->mPrivate->q, bc);
    QCOMPARE(bc->mInfoModule.data(), InfoModuleStandin::infoModule());
    // The application control holds the same module object as the controller, so both ends work on
    // one set of states.
    QCOMPARE(bc->mAppControl.mInfoModule.data(), InfoModuleStandin::infoModule());
    QCOMPARE(bc->mBtCallState, 1);
    QCOMPARE(bc->mCoreTemperature, -1);
    // 0 means that no boot timer is running. bootTicks() expects the same value again after the
    // last tick.
    QCOMPARE(bc->mBootTimerId, 0);
    QVERIFY(!bc->mFakePowerOff);
    QVERIFY(!bc->mTFTStandby);
    QVERIFY(!bc->mModuleDialog);
    QVERIFY(!bc->mPrivate->checkUIShow());
    // Nothing reaches the MCU at construction: it is told the application is
    // up only at the seventh boot tick.
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
}

void TestBaseControl::singleton()
{
    BaseControl *first = BaseControl::getInstance();
    QCOMPARE(BaseControl::getInstance(), first);
    QCOMPARE(BaseControl::baseCtrl, first);
}

void TestBaseControl::timers_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("interval");   // -1: set later by its own concern
    QTest::addColumn<bool>("singleShot");
    QTest::addColumn<int>("active");     // -1: started by its own concern

    QTest::newRow("source cycle: 2000 ms, not started") << "mSwitchSrcTimer" << 2000 << false << 0;
    QTest::newRow("temperature: 5000 ms, started") << "mTemperatureTimer" << 5000 << false << 1;
    QTest::newRow("temperature self-test: 10000 ms, not started") << "mTemperatureTestTimer" << 10000 << false << 0;
    QTest::newRow("minute clock: single shot") << "mClockTimer" << -1 << true << -1;
}

void TestBaseControl::timers()
{
    QFETCH(QString, name);
    QFETCH(int, interval);
    QFETCH(bool, singleShot);
    QFETCH(int, active);

    BaseControl *bc = BaseControl::getInstance();
    // The table ties each object name to the member it should stand for, so a name given to the
    // wrong timer is caught by comparing the pointers.
    const QHash<QString, QTimer *> members{{"mSwitchSrcTimer", bc->mSwitchSrcTimer},
                                            {"mTemperatureTimer", bc->mTemperatureTimer},
                                            {"mTemperatureTestTimer", bc->mTemperatureTestTimer},
                                            {"mClockTimer", bc->mClockTimer}};
    // Direct children only, so the timer found is owned by the controller itself.
    QTimer *timer = bc->findChild<QTimer *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    QCOMPARE(timer, members.value(name));
    // A negative column value means that the row makes no claim, so the check is skipped; the same
    // goes for the active state below.
    if (interval >= 0)
        QCOMPARE(timer->interval(), interval);
    QCOMPARE(timer->isSingleShot(), singleShot);
    if (active >= 0)
        QCOMPARE(timer->isActive(), active == 1);
}

void TestBaseControl::heartbeatThread()
{
    BaseControl *bc = BaseControl::getInstance();
    MThreadTimer *thread = bc->findChild<MThreadTimer *>(QStringLiteral("mHeartbeatThread"));
    QVERIFY(thread);
    QCOMPARE(thread, bc->mHeartbeatThread);
    QCOMPARE(thread->parent(), bc);
    QVERIFY(thread->isRunning());
    QCOMPARE(thread->interval(), 9000);
    // Read after isRunning() has been checked. Qt also returns InheritPriority for a thread that
    // is not running, so on its own this line would prove little.
    QCOMPARE(thread->priority(), QThread::InheritPriority);
}

void TestBaseControl::heartbeatQueued()
{
    BaseControl *bc = BaseControl::getInstance();
    QThread *handledOn = nullptr;
    // The listener notes which thread the recorded call runs on. It writes to a local variable by
    // reference, so cleanup() must take it down.
    standin::Record::setListener([&handledOn](const standin::Call &call) {
        if (call.name == QLatin1String("SendHeartbeattoMCU"))
            handledOn = QThread::currentThread();
    });

    // A beat from another thread, as the heartbeat thread gives it.
    MThreadTimer *heartbeat = bc->mHeartbeatThread;
    // A short-lived thread emits the controller's own heartbeat signal, so the test need not wait
    // 9000 ms for a real beat. Qt compares the emitting thread with the receiver's thread when it
    // decides whether to queue.
    QScopedPointer<QThread> beater(QThread::create([heartbeat] { emit heartbeat->sysHeartBeatSig(); }));
    beater->start();
    // Waiting for the thread to end makes sure that the signal has been emitted. The count of 0
    // below then means queued, not merely late.
    QVERIFY(beater->wait(5000));

    // Queued: nothing until the GUI thread's event loop runs it.
    QCOMPARE(standin::Record::count(QStringLiteral("mcu"), QStringLiteral("SendHeartbeattoMCU")), 0);
    // This macro runs the event loop while it waits, and that is what delivers the queued beat.
    QTRY_COMPARE(standin::Record::count(QStringLiteral("mcu"), QStringLiteral("SendHeartbeattoMCU")), 1);
    QCOMPARE(handledOn, QThread::currentThread());
}

void TestBaseControl::heartbeatSlot_data()
{
    QTest::addColumn<bool>("linkPresent");
    QTest::addColumn<int>("heartbeats");

    QTest::newRow("link up: one heartbeat") << true << 1;
    QTest::newRow("no link: skipped") << false << 0;
}

void TestBaseControl::heartbeatSlot()
{
    QFETCH(bool, linkPresent);
    QFETCH(int, heartbeats);

    kxappframework::MainAppProtocolComm::setPresent(linkPresent);
    // Calls the slot directly, so the row tests its check for the link without the thread or the
    // queue.
    BaseControl::getInstance()->systemHeartbeatTimerSlot();
    QCOMPARE(standin::Record::count(QStringLiteral("mcu"), QStringLiteral("SendHeartbeattoMCU")), heartbeats);
    // Counted without a name as well, so that no other command can slip out beside the heartbeat,
    // or in its place when the link is gone.
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), heartbeats);
}

void TestBaseControl::threadTimerLoop()
{
    // A short interval shows the loop; the real 9000 ms one shows that stop()
    // does not wait for the next beat and that no beat follows it.
    // The beats are counted on the heartbeat thread itself (a direct
    // connection), so the count is an atomic, not a QSignalSpy's list.
    QObject context;
    // At 5 ms the three beats asked for below are due after about 15 ms.
    MThreadTimer fast(nullptr, 5);
    std::atomic<int> fastBeats{0};
    QVERIFY(connect(&fast, &MThreadTimer::sysHeartBeatSig, &context, [&fastBeats] { ++fastBeats; },
                    Qt::DirectConnection));
    fast.start(QThread::InheritPriority);
    QTRY_VERIFY(fastBeats.load() >= 3);
    fast.stop();
    // Checked straight after stop(), with no wait between, so stop() must return only once the
    // thread has ended.
    QVERIFY(fast.isFinished());
    const int afterStop = fastBeats.load();
    // 30 ms is six intervals of 5 ms, so a loop that had survived stop() would show up as a higher
    // count.
    QTest::qWait(30);
    QCOMPARE(fastBeats.load(), afterStop);

    MThreadTimer *slow = new MThreadTimer(nullptr);
    std::atomic<int> slowBeats{0};
    QVERIFY(connect(slow, &MThreadTimer::sysHeartBeatSig, &context, [&slowBeats] { ++slowBeats; },
                    Qt::DirectConnection));
    slow->start(QThread::InheritPriority);
    QVERIFY(slow->isRunning());
    slow->stop();
    QVERIFY(slow->isFinished());
    // No beat is given on starting or stopping; the first would come after the full interval. A
    // count of 1 here would mean that the MCU gets a beat nobody timed.
    QCOMPARE(slowBeats.load(), 0);

    // Destroying a running thread ends it first (a running QThread's
    // destruction would abort the process).
    MThreadTimer *running = new MThreadTimer(nullptr);
    running->start();
    QVERIFY(running->isRunning());
    // Deleted without a stop() before it, so the destructor has to end the thread on its own.
    delete running;
    // This thread was stopped above but has no parent to delete it, so the test does.
    delete slow;
}

// Turns the plain literals of a row into the column types. The order of the values must match the
// addColumn() calls in connections_data(), since a row is filled by position.
void TestBaseControl::addConnectionRow(const char *name, const char *sender, const char *signal,
                                       const char *receiver, const char *method, bool relayed,
                                       const QVariantList &args, int receivers, const char *observe)
{
    QTest::newRow(name) << QString::fromLatin1(sender) << QByteArray(signal) << QString::fromLatin1(receiver)
                        << QByteArray(method) << relayed << args << receivers << QString::fromLatin1(observe);
}

void TestBaseControl::connections_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("relayed");       // the method is a signal
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<int>("receivers");      // connections the controller made on that signal
    QTest::addColumn<QString>("observe");    // "source/name" of the record entry the slot makes

    // Names for the bool column, so that a row says what its receiving method is. A relay ends in
    // another signal, a slot in code.
    const bool slot = false;
    const bool sig = true;
    // Sample arguments for the map and the CAN structure. Types that QVariant has no constructor
    // for are wrapped with fromValue() in the rows.
    QMap<QString, int> volumes;
    volumes.insert(QStringLiteral("media"), 12);
    CAN_DATA_BUFFER can;
    can.word = 0x55AA;

    // The constructor's own connections.
    addConnectionRow("ctor source cycle", "mSwitchSrcTimer", "timeout()", "self", "switchSrc()", slot, {}, 1);
    // Two receivers: the controller's own handler here, and the relay to the module in #2.
    addConnectionRow("ctor mcuKeyPressed", "self", "mcuKeyPressed(int,int)", "self", "handleMcuKey(int,int)", slot,
                     {4660, 1}, 2);
    // The slot's effect can be seen from outside, so the row names the record entry to look for:
    // one SendDataToMcu call on the link.
    addConnectionRow("ctor SendDataToMcuSignal", "self", "SendDataToMcuSignal(uint,uint,uint)", "self",
                     "SendDataToMcu(uint,uint,uint)", slot, {12u, 128u, 1u}, 1, "mcu/SendDataToMcu");
    addConnectionRow("ctor promtMessageSgl", "self", "promtMessageSgl(QString)", "self", "showModuleDialog(QString)",
                     slot, {"hello"}, 1);
    addConnectionRow("ctor canMessageSgl", "self", "canMessageSgl(QString,int)", "self", "showCanDialog(QString,int)",
                     slot, {"can", 3}, 1);
    addConnectionRow("ctor acceptMessageSgl", "self", "acceptMessageSgl(QString,int)", "self",
                     "showAcceptDialog(QString,int)", slot, {"accept", 3000}, 1);
    addConnectionRow("ctor ResetfactoryMessageSgl", "self", "ResetfactoryMessageSgl(QString,int)", "self",
                     "showResetfactoryDialog(QString,int)", slot, {"reset", 3000}, 1);
    addConnectionRow("ctor sigHidePairInfo", "self", "sigHidePairInfo()", "self", "hidePairInfo()", slot, {}, 1);
    addConnectionRow("ctor app promtMessageSgl", "app", "promtMessageSgl(QString,int)", "self",
                     "showModuleDialog(QString,int)", slot, {"update", 3000}, 1);
    addConnectionRow("ctor app dabTAEnd", "app", "dabTAEnd()", "self", "dabTAEnd()", slot, {}, 1);
    addConnectionRow("ctor heartbeat", "heartbeat", "sysHeartBeatSig()", "self", "systemHeartbeatTimerSlot()", slot,
                     {}, 1, "mcu/SendHeartbeattoMCU");
    addConnectionRow("ctor beep request", "filter", "mcuPlayBeepSig()", "self", "mcuBeepSlot()", slot, {}, 1);
    addConnectionRow("ctor beep relay", "self", "mcuBeepSig()", "self", "NaviBeep()", slot, {}, 1);
    addConnectionRow("ctor screen touch", "filter", "screenTouchSig()", "self", "screenTouchSlot()", slot, {}, 1);
    addConnectionRow("ctor vehicle-module message", "self", "RecevieVEXMsgFromMcu(MCUSRV_TO_MAIN_APP_T)", "self",
                     "RecevieVEXMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T)", slot,
                     {QVariant::fromValue(patternedMessage())}, 1);
    addConnectionRow("ctor clock", "mClockTimer", "timeout()", "self", "updateTime()", slot, {}, 1);
    addConnectionRow("ctor temperature", "mTemperatureTimer", "timeout()", "self", "getPlatformCoreTemperatureSlot()",
                     slot, {}, 1);
    addConnectionRow("ctor temperature self-test", "mTemperatureTestTimer", "timeout()", "self",
                     "getPlatformCoreTemperatureTestSlot()", slot, {}, 1);

    // The information-module connections, in the order they are made.
    addConnectionRow("#1 baseKeyEvent", "self", "baseKeyEvent(int,bool)", "info", "baseKeyEvent(int,bool)", slot,
                     {7, true}, 1);
    addConnectionRow("#2 mcuKeyPressed", "self", "mcuKeyPressed(int,int)", "info", "mcuKeyPressed(int,int)", sig,
                     {4660, 1}, 2);
    addConnectionRow("#3 volumeChanged", "info", "volumeChanged(QString,int,bool)", "self",
                     "volumeChanged(QString,int,bool)", slot, {"media", 12, false}, 1);
    addConnectionRow("#4 streamTypeVolumeChanged", "info", "streamTypeVolumeChanged(QMap<QString,int>,bool,bool)",
                     "self", "streamTypeVolumeChanged(QMap<QString,int>,bool,bool)", slot,
                     {QVariant::fromValue(volumes), false, false}, 1);
    addConnectionRow("#5 refreshStreamTypeVolumes", "info", "refreshStreamTypeVolumes(QMap<QString,int>)", "self",
                     "refreshStreamTypeVolumesSlot(QMap<QString,int>)", slot, {QVariant::fromValue(volumes)}, 1);
    addConnectionRow("#6 unsupportDevicePlugin", "info", "unsupportDevicePlugin()", "self",
                     "unsupportedDevicePlugin()", slot, {}, 1);
    addConnectionRow("#7 notifyUSBIFTest", "info", "notifyUSBIFTest(QString,int)", "self",
                     "notifyUSBIFTest(QString,int)", slot, {"usb", 1000}, 1);
    addConnectionRow("#8 notifyMFiTest", "info", "notifyMFiTest(QString,int)", "self", "notifyMFiTest(QString,int)",
                     slot, {"mfi", 1000}, 1);
    addConnectionRow("#9 enableCarplay", "self", "enableCarplay(bool)", "info", "enableCarplaySgl(bool)", sig, {true},
                     1);
    // The names differ on the two sides, here and in #9 and #11, so these rows fix which signal of
    // the module belongs to which one of the controller.
    addConnectionRow("#10 enableWirelessCarPlay", "self", "enableWirelessCarPlay(bool)", "info",
                     "enableCarplayWifiSgl(bool)", sig, {true}, 1);
    addConnectionRow("#11 enableWirelessAutolink", "self", "enableWirelessAutolink(bool)", "info",
                     "enableAutolinkWifiSgl(bool)", sig, {false}, 1);
    addConnectionRow("#12 refreshTopbarMuteBtnSig", "self", "refreshTopbarMuteBtnSig()", "info",
                     "refreshTopbarMuteBtnSig()", sig, {}, 1);
    // The value needs the full 64 bits, so a relay that cut it down to 32 would deliver 0x55667788
    // and fail the comparison.
    addConnectionRow("#13 changeAADeviceConnectState", "self", "changeAADeviceConnectState(unsigned long long int)",
                     "info", "changeAADeviceConnectState(unsigned long long int)", sig,
                     {QVariant::fromValue<qulonglong>(0x1122334455667788ULL)}, 1);
    addConnectionRow("#14 btSendPairInfo", "info", "btSendPairInfo(uint,QString,bool)", "self",
                     "showPairInfoInfo(uint,QString,bool)", slot, {123456u, "phone", false}, 1);
    addConnectionRow("#15 CallRequestInfo", "info", "CallRequestInfo()", "self", "ShowCallRequestInfo()", slot, {}, 1);
    addConnectionRow("#16 ShowCallRequestInfo_OKClicked", "self", "ShowCallRequestInfo_OKClicked()", "info",
                     "ShowCallRequestInfo_okbtnClicked()", sig, {}, 1);
    addConnectionRow("#17 ShowCallRequestInfo_NOClicked", "self", "ShowCallRequestInfo_NOClicked()", "info",
                     "ShowCallRequestInfo_nobtnClicked()", sig, {}, 1);
    addConnectionRow("#18 ShowCallRequestInfo_DialogInVisible", "info", "ShowCallRequestInfo_DialogInVisible()",
                     "self", "ShowCallRequestInfo_DialogInVisibleSlot()", slot, {}, 1);
    addConnectionRow("#19 moduleOnOffChanged", "info", "moduleOnOffChanged(bool)", "self", "moduleOnOffChanged(bool)",
                     slot, {true}, 1, "activity/applyModuleOnOff");
    addConnectionRow("#20 androidautoKeyDispatch", "self", "androidautoKeyDispatch(int,bool)", "info",
                     "androidautoKeyDispatch(int,bool)", sig, {0x1100250, true}, 1);
    addConnectionRow("#21 carplayKeyDispatch", "self", "carplayKeyDispatch(int,bool)", "info",
                     "carplayKeyDispatch(int,bool)", sig, {0x1100251, false}, 1);
    addConnectionRow("#22 changeMediaSrcSig", "info", "changeMediaSrcSig(int,int)", "self",
                     "changeMediaSrcSlot(int,int)", slot, {65535, 65535}, 1);
    addConnectionRow("#23 VechileStatusChanged", "self", "VechileStatusChanged(uint,int)", "info",
                     "VechileStatusChanged(uint,int)", slot, {2u, 1}, 1);
    addConnectionRow("#24 btCallStatesChange", "info", "btCallStatesChange(int)", "self",
                     "btPhoneCallStatesChangedSlot(int)", slot, {0}, 1);
    addConnectionRow("#25 cpPhoneCallSig", "info", "cpPhoneCallSig(int)", "self", "cpPhoneCallStatesChangedSlot(int)",
                     slot, {-1}, 1);
    addConnectionRow("#26 autoTestResponseSignal", "info", "autoTestResponseSignal(int,bool)", "self",
                     "SendBTAutoTestStateToMCU(int,bool)", slot, {0, false}, 1);
    addConnectionRow("#27 exitScreenSaver", "info", "exitScreenSaver()", "self", "exitScreenSaver()", slot, {}, 1);
    addConnectionRow("#28 btPhoneKeyDispatch", "self", "btPhoneKeyDispatch(int,int)", "info",
                     "btPhoneKeyDispatch(int,int)", sig, {3, 1}, 1);
    // Ends at the application control and not at the controller, as #42 does.
    addConnectionRow("#29 usbDeviceMounted", "info", "usbDeviceMounted(QString)", "app", "usbDeviceMountSlot(QString)",
                     slot, {"/media/usb0"}, 1);
    addConnectionRow("#30 canInfoUpdateSig", "info", "canInfoUpdateSig(int,CAN_DATA_BUFFER)", "self",
                     "CanInfoUpdateSlot(int,CAN_DATA_BUFFER)", slot, {4, QVariant::fromValue(can)}, 1);
    addConnectionRow("#31 SettingChangedSig", "self", "SettingChangedSig(QString,QVariant)", "info",
                     "SettingChangedSig(QString,QVariant)", sig, {"setupDimmer", 2}, 1);
    // One signal feeds two receivers, this slot and updateTime() in #33, so both rows count 2.
    addConnectionRow("#32 SendCPTimeCLKToMcu to its slot", "info", "SendCPTimeCLKToMcu(int,long)", "self",
                     "SendCPTimeCLKToMcuSlot(int,long)", slot, {1, QVariant::fromValue(long(1700000000))}, 2);
    // updateTime() takes no arguments. Qt allows a slot to take fewer than the signal carries, and
    // the two values are simply dropped.
    addConnectionRow("#33 SendCPTimeCLKToMcu to updateTime", "info", "SendCPTimeCLKToMcu(int,long)", "self",
                     "updateTime()", slot, {1, QVariant::fromValue(long(1700000000))}, 2);
    addConnectionRow("#34 keyDispatch", "self", "keyDispatch(int,bool)", "info", "keyDispatch(int,bool)", sig,
                     {5, true}, 1);
    addConnectionRow("#35 radioKeyDispatch", "self", "radioKeyDispatch(int,int)", "info", "radioKeyDispatch(int,int)",
                     sig, {69, 1}, 1);
    addConnectionRow("#36 usbsdKeyDispatch", "self", "usbsdKeyDispatch(int,int)", "info", "usbsdKeyDispatch(int,int)",
                     sig, {16, 0}, 1);
    // Ends in the module's mcuKeyPressed signal, as #2 does, but starts from a different signal,
    // which has this one receiver.
    addConnectionRow("#37 SiriusXMDispatch", "self", "SiriusXMDispatch(int,int)", "info", "mcuKeyPressed(int,int)",
                     sig, {17, 1}, 1);
    addConnectionRow("#38 btmusicKeyDispatch", "self", "btmusicKeyDispatch(int,int)", "info",
                     "btmusicKeyDispatch(int,int)", sig, {80, 1}, 1);
    addConnectionRow("#39 phoneScreenResourceStateReleseChanged", "self", "phoneScreenResourceStateReleseChanged()",
                     "info", "phoneScreenResourceStateReleseChanged()", sig, {}, 1);
    addConnectionRow("#40 phoneScreenResourceStateGetChanged", "self", "phoneScreenResourceStateGetChanged()", "info",
                     "phoneScreenResourceStateGetChanged()", sig, {}, 1);
    addConnectionRow("#41 mediaInfoChangedSig to the module", "self", "mediaInfoChangedSig(QString)", "info",
                     "mediaInfoChangedSig(QString)", sig, {"usb"}, 1);
    addConnectionRow("#42 refreshSplitStateAfterCpAaExitSig", "info", "refreshSplitStateAfterCpAaExitSig()", "app",
                     "refreshSplitStateAfterCpAaExitSlot()", slot, {}, 1);
    // #41 goes to the module and this one comes back, so firing #41 also sets off this relay. It
    // ends in a signal of another name, which stops it there. Connected back to
    // mediaInfoChangedSig, the two relays would call each other without end.
    addConnectionRow("#43 mediaInfoChangedSig to the bottom bar", "info", "mediaInfoChangedSig(QString)", "self",
                     "signalMediaInfoToBottomBar(QString)", sig, {"radio"}, 1);
}

void TestBaseControl::connections()
{
    QFETCH(QString, sender);
    QFETCH(QByteArray, signal);
    QFETCH(QString, receiver);
    QFETCH(QByteArray, method);
    QFETCH(bool, relayed);
    QFETCH(QVariantList, args);
    QFETCH(int, receivers);
    QFETCH(QString, observe);

    // The rows name their ends as text, because a data function should not hold pointers. An end
    // that cannot be found stops the row here.
    QObject *from = endObject(sender);
    QObject *to = endObject(receiver);
    QVERIFY(from);
    QVERIFY(to);

    // The exact pair is connected, and the controller connected that signal
    // as often as the table says (so no relay was made twice).
    QVERIFY(probe::isConnected(from, signal, to, method, relayed));
    QCOMPARE(receiversAddedSinceStart(from, signal), receivers);

    // Fired on one side, it arrives once on the other.
    QScopedPointer<QSignalSpy> spy;
    // Needed for a relay that ends outside the module, which is the case for #43. The module
    // records its own signals, so the other relays are checked through the record.
    if (relayed && receiver != QLatin1String("info")) {
        // A spy expects the form that the SIGNAL() macro produces, which is a code digit before
        // the signature. The signature is known only at run time here, so the digit is added by
        // hand.
        spy.reset(new QSignalSpy(to, (QByteArray::number(QSIGNAL_CODE) + method).constData()));
        QVERIFY(spy->isValid());
    }
    // Cleared just before the emission, so that the counts below belong to this one signal.
    standin::Record::clear();
    QVERIFY(probe::emitSignal(from, signal, args));

    if (receiver == QLatin1String("info")) {
        // The module records every call of its slots and every emission of its signals.
        const QString name = QString::fromLatin1(method.left(method.indexOf('(')));
        const QVector<standin::Call> calls = standin::Record::of(QStringLiteral("info"), name);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args, args);
    } else if (spy) {
        QCOMPARE(spy->count(), 1);
        QCOMPARE(spy->first(), args);
    }
    // "mcu/SendDataToMcu" is split into the record's source and name. A slot row with an empty
    // text that does not end at the module rests on the connection and the receiver count above.
    if (!observe.isEmpty()) {
        const QStringList where = observe.split(QLatin1Char('/'));
        QCOMPARE(standin::Record::count(where.at(0), where.at(1)), 1);
    }
}

void TestBaseControl::bootTicks()
{
    BaseControl *bc = BaseControl::getInstance();
    // Starts the boot sequence and returns the id of its timer. The ticks are then fired by hand,
    // so the test does not depend on the real interval.
    const int id = bc->createTouchKeySevice();
    QVERIFY(id > 0);
    QCOMPARE(bc->mBootTimerId, id);
    QCOMPARE(bc->mBootTick, quint8(0));
    QVERIFY(TouchKeyService::testExists());
    QCOMPARE(standin::Record::count(QStringLiteral("touchkey"), QStringLiteral("GetInstance")), 1);
    QVERIFY(timerRegistered(bc, id));

    AppData *data = AppData::GetInstance();
    // tick -> MCU commands it sends, as "sub,value" (the group is always 12)
    const QList<QStringList> expected{{}, {}, {"187,0"}, {}, {}, {}, {"198,1", "187,0"}};
    for (int tick = 1; tick <= 7; ++tick) {
        // Cleared before the tick, so the list below holds what this tick alone sent. The third
        // must send "187,0", and the seventh "198,1" followed by "187,0".
        standin::Record::clear();
        pk::fireTimer(bc, id);
        QStringList sent;
        for (const standin::Call &call : mcuCalls(QStringLiteral("SendDataToMcu"))) {
            QCOMPARE(call.args.value(0).toUInt(), 12u);
            sent << QStringLiteral("%1,%2").arg(call.args.value(1).toUInt()).arg(call.args.value(2).toUInt());
        }
        // The total on the link must equal the number of SendDataToMcu calls, so a command of
        // another kind would be noticed.
        QCOMPARE(standin::Record::count(QStringLiteral("mcu")), sent.size());
        // Compared as a whole list, so order counts. The message gives the tick number, which a
        // plain comparison inside the loop would not.
        QVERIFY2(sent == expected.at(tick - 1), qPrintable(QStringLiteral("tick %1: %2").arg(tick).arg(sent.join(' '))));
        QCOMPARE(int(bc->mBootTick), tick);
        // Auto-connect is refused from the third tick on.
        QCOMPARE(data->getCanBeAutoConnect(), tick < 3 ? 1 : 0);
        QCOMPARE(data->getCanBeAutoConnectAA(), tick < 3 ? 1 : 0);
    }
    // The seventh tick ends the sequence: the member goes back to 0 and the timer is taken off the
    // event loop.
    QCOMPARE(bc->mBootTimerId, 0);
    QVERIFY(!timerRegistered(bc, id));

    // The positioning signals are hooked up now.
    standin::Record::clear();
    // 42.5 can be held exactly in a float, so the value can be compared after the relay without
    // rounding trouble.
    emit CGNSS_CTRL::getInstance()->nmeaSpeedChanged(42.5f);
    const QVector<standin::Call> speed = standin::Record::of(QStringLiteral("info"), QStringLiteral("nmeaSpeedChanged"));
    QCOMPARE(speed.size(), 1);
    QCOMPARE(speed.first().args.value(0).toFloat(), 42.5f);
    QVERIFY(probe::isConnected(CGNSS_CTRL::getInstance(), "updateSysTime()", bc, "updateSysTimeSlot()"));

    // A late event of the old id does nothing.
    standin::Record::clear();
    // The stored id is 0 by now, so the old id no longer matches. The counter must stay at 7 and
    // the commands of the last tick must not be repeated.
    pk::fireTimer(bc, id);
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
    QCOMPARE(int(bc->mBootTick), 7);
}

// The boot service may be created again on the same controller. A repeat must replace the running
// timer and must not double the connections, or single events would be handled twice.
void TestBaseControl::secondCreateTouchKeySevice()
{
    BaseControl *bc = BaseControl::getInstance();
    const int first = bc->createTouchKeySevice();
    const int second = bc->createTouchKeySevice();
    QCOMPARE(bc->mBootTimerId, second);

    // One packet from the host is one command to the MCU.
    standin::Record::clear();
    // If the second creation had connected this signal again, one packet would send the command
    // twice.
    emit bc->beatHeartPacket();
    const QVector<standin::Call> sent = mcuCalls(QStringLiteral("SendDataToMcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().args, QVariantList({12u, 198u, 2u}));
    // Counts the connection directly as well, since the call count alone does not say how the
    // signal is wired.
    QCOMPARE(probe::receivers(bc, "beatHeartPacket()"), 1);

    // The first boot timer is gone, not left ticking into the hub.
    QVERIFY(timerRegistered(bc, second));
    // Qt may give the second timer the number that the first one just released. In that case the
    // first id is registered, but it belongs to the new timer.
    QVERIFY(first == second || !timerRegistered(bc, first));

    // A second boot sequence still relays each speed value once.
    for (int tick = 1; tick <= 7; ++tick)
        pk::fireTimer(bc, second);
    QCOMPARE(bc->mBootTimerId, 0);
    standin::Record::clear();
    // bootTicks() has already run a full sequence on this controller, so the positioning signals
    // have been hooked up before. One emission must still arrive once.
    emit CGNSS_CTRL::getInstance()->nmeaSpeedChanged(10.0f);
    QCOMPARE(standin::Record::count(QStringLiteral("info"), QStringLiteral("nmeaSpeedChanged")), 1);
    QCOMPARE(probe::receivers(CGNSS_CTRL::getInstance(), "updateSysTime()"), 1);
}

void TestBaseControl::backupPixmapCache()
{
    BaseControl *bc = BaseControl::getInstance();
    // A key without an entry gives a null pointer, so callers have to check before using the
    // pixmap.
    QVERIFY(bc->getBackupPixmap(QStringLiteral("homeBg")).isNull());

    QSharedPointer<QPixmap> first(new QPixmap(4, 4));
    QSharedPointer<QPixmap> second(new QPixmap(8, 8));
    // Watches the pixmap without keeping it alive, which makes it possible to see when the cache
    // lets go of it.
    QWeakPointer<QPixmap> firstWatch = first;
    bc->setBackupPixmap(first, QStringLiteral("homeBg"));
    bc->setBackupPixmap(QSharedPointer<QPixmap>(new QPixmap(2, 2)), QStringLiteral("other"));
    // Compares the pointers, so the cache must hand back the same pixmap and not a copy.
    QCOMPARE(bc->getBackupPixmap(QStringLiteral("homeBg")), first);
    QVERIFY(bc->getBackupPixmap(QStringLiteral("never set")).isNull());

    // One entry per key: the second pixmap replaces the first, which goes
    // once its last holder lets go.
    bc->setBackupPixmap(second, QStringLiteral("homeBg"));
    // The cache dropped its share when the key was overwritten, so this local pointer is the last
    // holder.
    first.reset();
    QVERIFY(firstWatch.isNull());
    QCOMPARE(bc->getBackupPixmap(QStringLiteral("homeBg")), second);

    bc->ResetBackupPixmap(QStringLiteral("homeBg"));
    // Resetting an unknown key is allowed and changes nothing: "other" is still there two lines
    // on.
    bc->ResetBackupPixmap(QStringLiteral("never set"));
    QVERIFY(bc->getBackupPixmap(QStringLiteral("homeBg")).isNull());
    QCOMPARE(bc->getBackupPixmap(QStringLiteral("other"))->size(), QSize(2, 2));
    // The controller outlives the test, and so would a pixmap left in its cache.
    bc->ResetBackupPixmap(QStringLiteral("other"));
}

void TestBaseControl::mcuCommands_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QByteArray>("bytes");

    // Static, because the lambdas below run after this function has returned. It also lets them
    // use the array without capturing it.
    static unsigned char frame[6] = {0x05, 0x03, 0x53, 0x01, 0x57, 0x30};

    QTest::newRow("SendDataToMcu passes all three values") << Action([](BaseControl *bc) { bc->SendDataToMcu(12, 161, 7); })
                                                            << "SendDataToMcu" << QVariantList{12u, 161u, 7u} << QByteArray();
    // Goes by way of SendDataToMcuSignal and its connection, unlike the row above. A doubled
    // connection would show as two calls.
    QTest::newRow("emitSendDataToMcuSignal reaches the link once")
        << Action([](BaseControl *bc) { bc->emitSendDataToMcuSignal(12, 128, 1); }) << "SendDataToMcu"
        << QVariantList{12u, 128u, 1u} << QByteArray();
    // The senders with a fixed meaning differ in the middle number alone. This and the rows after
    // it pin that number down, along with the value being passed on unchanged.
    QTest::newRow("setSystemVolume is (12, 14, volume)") << Action([](BaseControl *bc) { bc->setSystemVolume(25); })
                                                         << "SendDataToMcu" << QVariantList{12u, 14u, 25u} << QByteArray();
    QTest::newRow("setRadioRegion is (12, 64, region)") << Action([](BaseControl *bc) { bc->setRadioRegion(5); })
                                                        << "SendDataToMcu" << QVariantList{12u, 64u, 5u} << QByteArray();
    QTest::newRow("Reset9288chip is (12, 199, value)") << Action([](BaseControl *bc) { bc->Reset9288chip(3); })
                                                       << "SendDataToMcu" << QVariantList{12u, 199u, 3u} << QByteArray();
    QTest::newRow("RequestDigitalAmplifierInfo is (12, 203, value)")
        << Action([](BaseControl *bc) { bc->RequestDigitalAmplifierInfo(9); }) << "SendDataToMcu"
        << QVariantList{12u, 203u, 9u} << QByteArray();
    // The record keeps id and length as arguments and the buffer's contents separately, so both
    // columns are filled.
    QTest::newRow("SendLongDataToMcu passes id, bytes and length")
        << Action([](BaseControl *bc) { bc->SendLongDataToMcu(0xEB, frame, 6); }) << "SendLongDataToMcu"
        << QVariantList{0xEBu, 6} << QByteArray::fromHex("050353015730");
    // The length limits what is sent: 3 of the six bytes give 05 03 53.
    QTest::newRow("SendLongDataToCAN passes id, bytes and length")
        << Action([](BaseControl *bc) { bc->SendLongDataToCAN(7, frame, 3); }) << "SendLongDataToCAN"
        << QVariantList{7u, 3} << QByteArray::fromHex("050353");
    // The first value is sent as one byte: 0x1FF is 511 and its low byte is 0xFF, or 255. The
    // second value, 7, goes through unchanged.
    QTest::newRow("SendTimeClockToMcu keeps the low byte of the first value")
        << Action([](BaseControl *bc) { bc->SendTimeClockToMcu(0x1FF, 7); }) << "SendTimeClockToMcu"
        << QVariantList{0xFFu, 7u} << QByteArray();
    QTest::newRow("SendMediaPlayInfoToMcu passes bytes and length")
        << Action([](BaseControl *bc) { bc->SendMediaPlayInfoToMcu(frame, 4); }) << "SendMediaPlayInfoToMcu"
        << QVariantList{4} << QByteArray::fromHex("05035301");
    QTest::newRow("SendKeyColorToMcu passes three values")
        << Action([](BaseControl *bc) { bc->SendKeyColorToMcu(1, 2, 3); }) << "SendKeyColorToMcu"
        << QVariantList{1u, 2u, 3u} << QByteArray();
    QTest::newRow("SendKeyStudyCmdToMcu passes command and value")
        << Action([](BaseControl *bc) { bc->SendKeyStudyCmdToMcu(STEER_KEY_STUDY_CMD_TYPE(2), 9); })
        << "SendKeyStudyCmdToMcu" << QVariantList{2, 9u} << QByteArray();
    QTest::newRow("sendAppReadyToMcu") << Action([](BaseControl *bc) { bc->sendAppReadyToMcu(); }) << "AppReady"
                                       << QVariantList{} << QByteArray();
    // Called without an argument, so this also fixes the default reason as 0.
    QTest::newRow("SystemReset with reason 0") << Action([](BaseControl *bc) { bc->SystemReset(); }) << "SystemReset"
                                               << QVariantList{0} << QByteArray();
    QTest::newRow("ACCReset") << Action([](BaseControl *bc) { bc->ACCReset(); }) << "AccReset" << QVariantList{}
                              << QByteArray();
    QTest::newRow("SendBeatHeartOnOff passes the byte") << Action([](BaseControl *bc) { bc->SendBeatHeartOnOff(1); })
                                                        << "SendBeatHeartOnOff" << QVariantList{1u} << QByteArray();
    // The packet signal is connected by createTouchKeySevice(), so that call has to come first. It
    // must not send anything itself, since one command in total is expected.
    QTest::newRow("host heartbeat packet is (12, 198, 2)") << Action([](BaseControl *bc) {
        bc->createTouchKeySevice();
        emit bc->beatHeartPacket();
    }) << "SendDataToMcu" << QVariantList{12u, 198u, 2u} << QByteArray();
}

void TestBaseControl::mcuCommands()
{
    QFETCH(Action, action);
    QFETCH(QString, call);
    QFETCH(QVariantList, args);
    QFETCH(QByteArray, bytes);

    BaseControl *bc = BaseControl::getInstance();
    action(bc);
    // Fetches the link's calls without naming one, so the size of 1 also rules out a second
    // command of another kind.
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().name, call);
    QCOMPARE(sent.first().args, args);
    // Commands without a buffer have empty bytes on both sides, so the same comparison serves them
    // too.
    QCOMPARE(sent.first().bytes, bytes);
}

void TestBaseControl::withoutTheMcuLink_data()
{
    // Every sender of the table above, and the controller's other ways to the link.
    mcuCommands_data();
    // withoutTheMcuLink() reads the action alone, but the table has four columns from
    // mcuCommands_data() and a row must fill them, hence the empty values.
    const auto row = [](const char *name, const Action &action) {
        QTest::newRow(name) << action << QString() << QVariantList() << QByteArray();
    };
    row("the display key", [](BaseControl *bc) { bc->handleMcuKey(15, 1); });
    row("brightness", [](BaseControl *bc) { bc->setBrightness(7); });
    row("factory default", [](BaseControl *bc) { bc->setFactoryDefault(); });
    row("shutdown", [](BaseControl *bc) { bc->shutdownSlot(); });
    // Setting the time must send nothing, and reading it back gives 0 when there is no link to
    // ask.
    row("the clock", [](BaseControl *bc) {
        long long seconds = 1000;
        bc->setTime(&seconds);
        QCOMPARE(bc->getCurrentTime(), 0u);
    });
    row("a projection's source", [](BaseControl *bc) { bc->changeMediaSrcSlot(10, 53); });
    row("the CAN frame", [](BaseControl *bc) { bc->CanTxDataSlot(CAN_TX_DATA_BUFFER()); });
}

// Without a link every command is dropped, wherever it starts.
void TestBaseControl::withoutTheMcuLink()
{
    QFETCH(Action, action);
    // The link is taken away before the action runs. The rows taken from mcuCommands_data() send
    // exactly one command with the link present, so a count of 0 is due to its absence.
    kxappframework::MainAppProtocolComm::setPresent(false);
    action(BaseControl::getInstance());
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
}

void TestBaseControl::radioRegionSentBeforeSignal()
{
    BaseControl *bc = BaseControl::getInstance();
    QObject context;
    // -1 tells a signal that did not come apart from one that came before the command, which would
    // leave 0.
    int sentWhenSignalled = -1;
    // The context object ends the connection when it is destroyed. The controller lives on, and
    // the lambda refers to a local variable, so a connection that stayed would write to dead
    // memory.
    QVERIFY(connect(bc, &BaseControl::sigRadioRegionChanged, &context, [&sentWhenSignalled](int region) {
        QCOMPARE(region, 5);
        // The count is taken inside the handler, at the moment of the signal. Looked at after
        // setRadioRegion(), it would be 1 in either order.
        sentWhenSignalled = standin::Record::count(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu"));
    }));
    bc->setRadioRegion(5);
    QCOMPARE(sentWhenSignalled, 1);
}

// The tail is made of the count's low byte followed by the low bytes of the items in use. Items
// beyond the count leave zeros.
void TestBaseControl::canTxFrame_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<quint32>("item0");
    QTest::addColumn<quint32>("item1");
    QTest::addColumn<QByteArray>("tail");   // bytes 8, 9 and 10
    QTest::addColumn<bool>("queued");

    QTest::newRow("no items") << 0u << 0x11u << 0x22u << QByteArray::fromHex("000000") << false;
    // 0x1234 is cut to 0x34. The second item is set to 0x56 but lies beyond the count of 1, so its
    // byte stays 00.
    QTest::newRow("one item, low byte only") << 1u << 0x1234u << 0x56u << QByteArray::fromHex("013400") << false;
    QTest::newRow("two items") << 2u << 0x2A7u << 0x56u << QByteArray::fromHex("02a756") << false;
    // There is room for two items, so copying stops at 11 and 22 while the count byte still says
    // 05. A loop up to the raw count would read past the array.
    QTest::newRow("count above two: two items, count byte unchanged")
        << 5u << 0x11u << 0x22u << QByteArray::fromHex("051122") << false;
    // The limit has to work on the full count, 511, and the byte sent is 0xFF. Both items are
    // copied, as in the row above.
    QTest::newRow("count above 255: its low byte") << 0x1FFu << 0xABu << 0xCDu << QByteArray::fromHex("ffabcd") << false;
    QTest::newRow("through a queued connection") << 2u << 0x01u << 0x02u << QByteArray::fromHex("020102") << true;
}

void TestBaseControl::canTxFrame()
{
    QFETCH(quint32, count);
    QFETCH(quint32, item0);
    QFETCH(quint32, item1);
    QFETCH(QByteArray, tail);
    QFETCH(bool, queued);

    CAN_TX_DATA_BUFFER tx;
    tx.count = count;
    tx.item[0] = item0;
    tx.item[1] = item1;
    BaseControl *bc = BaseControl::getInstance();
    if (queued) {
        // By the registered name, as the reverse view's signal carries it.
        QVERIFY(QMetaObject::invokeMethod(bc, "CanTxDataSlot", Qt::QueuedConnection, Q_ARG(CAN_TX_DATA_BUFFER, tx)));
        // Nothing may be sent yet. The frame goes out when processEvents() delivers the call.
        QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
        QCoreApplication::processEvents();
    } else {
        bc->CanTxDataSlot(tx);
    }

    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().name, QStringLiteral("SendData"));
    QCOMPARE(sent.first().args, QVariantList{264});
    // The whole frame of 264 bytes is compared: eight fixed bytes, the three of the tail, and
    // zeros up to the end. Leftover memory in the unused part would therefore be noticed.
    QByteArray expected(264, '\0');
    expected.replace(0, 8, QByteArray::fromHex("030000001f000000"));
    expected.replace(8, 3, tail);
    // Compared as hex text, so a failure shows readable bytes.
    QCOMPARE(sent.first().bytes.toHex(), expected.toHex());
}

void TestBaseControl::messageRelays()
{
    BaseControl *bc = BaseControl::getInstance();
    MessageSink sink;
    // A queued connection copies the message, so its type must be registered under exactly the
    // name used in these strings.
    QVERIFY(connect(bc, SIGNAL(sigReceiveMcuMsg(MCUSRV_TO_MAIN_APP_T)), &sink, SLOT(take(MCUSRV_TO_MAIN_APP_T)),
                    Qt::QueuedConnection));
    const MCUSRV_TO_MAIN_APP_T message = patternedMessage();
    bc->RecevieMsgFromMcu(message);
    // Still empty right after the call, which shows that delivery waits for the event loop that
    // the next line runs.
    QVERIFY(sink.messages.isEmpty());
    QTRY_COMPARE(sink.messages.size(), 1);
    // Whole and unchanged, head and payload.
    QCOMPARE(std::memcmp(&sink.messages.first(), &message, sizeof message), 0);
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
}

// The three sources share one expected result: the relay must not depend on which source is
// current.
void TestBaseControl::keyStudyRelay_data()
{
    QTest::addColumn<int>("source");
    QTest::newRow("in setup") << 21;
    QTest::newRow("in USB") << 10;
    QTest::newRow("no source") << 65535;
}

void TestBaseControl::keyStudyRelay()
{
    QFETCH(int, source);

    AppData::GetInstance()->setCurSource(source);
    BaseControl *bc = BaseControl::getInstance();
    // The spy keeps the argument as a QVariant, from which the structure is taken back below.
    QSignalSpy spy(bc, SIGNAL(sigReceiveKeyStudyMsg(MCU_STEER_KEY_STUDY_DATA)));
    QVERIFY(spy.isValid());
    MCU_STEER_KEY_STUDY_DATA study;
    // The bytes run from 0xA0 to 0xBF with no value repeated, so a shifted or shortened copy
    // cannot pass the comparison.
    for (int i = 0; i < 32; ++i)
        study.data[i] = static_cast<uint8_t>(0xA0 + i);
    bc->ReceiveKeyStudyMsgFromMcu(study);
    QCOMPARE(spy.count(), 1);
    const auto relayed = spy.first().first().value<MCU_STEER_KEY_STUDY_DATA>();
    QCOMPARE(std::memcmp(&relayed, &study, sizeof study), 0);
    // Study data travels from the MCU to the listeners. Relaying it must not send a command back.
    QCOMPARE(standin::Record::count(QStringLiteral("mcu")), 0);
}

// The moc code generated for MessageSink and TestBaseControl is included below this line, since
// both classes are defined in this .cpp file.
PK_TEST_MAIN(TestBaseControl)
#include "tst_basecontrol.moc"
