// The controller's framework events, user events to other modules, the timer
// hub, the first-frame notice and the "mcm" relay.
//
// The controller is a process singleton; init() puts back the state these
// tests touch (flags, the remembered camera source, the timer members).

#include "pktest.h"

#include "connectionprobe.h"
#include "controllerfixture.h"
#include "recordingrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "util/clock.h"

#include "appdata/appdata.h"
#include "appframework/eventprivatedata.h"
#include "appframework/eventtypes.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/moduleobject.h"
#include "appframework/sysevent.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"

#include <QSignalSpy>

#include <algorithm>
#include <cstring>

using fixture::patternedMessage;
using fixture::timerRegistered;

using kxappframework::EventPrivateData;
using kxappframework::Module;
using kxappframework::ModuleManager;
using kxappframework::ModuleObject;
using kxappframework::SysEvent;

// The framework's event types are values registered at load time; the tables
// carry them by name.
namespace {

// Looks the type up by its registered name at each call, so a table row can carry "BaseType" as
// text while the number is settled only at run time. A name that matches none of the five gives
// QEvent::None, so a misspelt row would send an event of type None and not fail by itself.
QEvent::Type eventType(const QString &name)
{
    const QEvent::Type types[] = {kxappframework::UserType, kxappframework::CBKType, kxappframework::BaseType,
                                  kxappframework::NotifyType, kxappframework::SplitScreenType};
    for (QEvent::Type type : types) {
        if (kxappframework::eventTypeName(type) == name)
            return type;
    }
    return QEvent::None;
}

// Uses sendEvent, so the controller has finished handling the event when this returns and the
// tests can check the effects on the next line. sendEvent does not take ownership, which is why
// the event can live on the stack; a posted event would have to come from the heap.
void sendSysEvent(const QString &type, int idx, const QVariant &param = QVariant(),
                  const QSharedPointer<EventPrivateData> &priv = QSharedPointer<EventPrivateData>())
{
    SysEvent event(eventType(type), idx, param, -1, priv);
    QCoreApplication::sendEvent(BaseControl::getInstance(), &event);
}

// The timer members of the hub, in its order.
enum class Hub { PowerOff, TARetry, TAResume, FactoryDefault };

// Gives a pointer to member, not a value, so one helper can both read and write the chosen timer
// id through bc->*hubMember(hub). The boot timer has no entry here; unknownTimerIds() looks at
// mBootTimerId directly.
int BaseControl::*hubMember(Hub hub)
{
    switch (hub) {
    case Hub::PowerOff:
        return &BaseControl::mPowerOffTimerId;
    case Hub::TARetry:
        return &BaseControl::mTARetryTimerId;
    case Hub::TAResume:
        return &BaseControl::mTAResumeTimerId;
    case Hub::FactoryDefault:
        return &BaseControl::mFactoryDefaultTimerId;
    }
    return nullptr;
}

// cleanup() and unknownTimerIds() walk this list. A new Hub value has to be added here as well as
// in hubMember(), or its one-hour timer would outlive the test that armed it.
const Hub allHubs[] = {Hub::PowerOff, Hub::TARetry, Hub::TAResume, Hub::FactoryDefault};

// A running timer that never fires within a test, held in the member.
int armHub(Hub hub)
{
    BaseControl *bc = BaseControl::getInstance();
    // A real Qt timer of one hour (3600 * 1000 ms), so the id is one that Qt knows and
    // timerRegistered() can later tell whether the controller killed it.
    const int id = bc->startTimer(3600 * 1000);
    // Overwrites whatever id the member held without killing that timer, so arm a hub only while
    // its member is 0, as it is after cleanup().
    bc->*hubMember(hub) = id;
    return id;
}

// Delivers the tick for an id directly, so no test waits for the hour to pass. The id need not
// belong to a running timer: unknownTimerIds() passes ids that no member holds.
void fireTimer(int id)
{
    pk::fireTimer(BaseControl::getInstance(), id);
}

int recordCount(const char *source, const char *name)
{
    return standin::Record::count(QLatin1String(source), QLatin1String(name));
}

} // namespace

// Needed for addColumn<Hub>() and QFETCH(Hub, ...), which carry the value through QVariant. The
// macro specialises a Qt template and so has to stand outside the unnamed namespace that declares
// Hub.
Q_DECLARE_METATYPE(Hub)

// The "mcm" module's object as the framework would give it.
class McmObject : public ModuleObject
{
    Q_OBJECT

public:
    McmObject()
        : ModuleObject(QStringLiteral("mcm"))
    {
    }

    // Each relayed message is kept as a copy in order of arrival, so a doubled relay would show up
    // as two entries for one emit.
    QVector<MCUSRV_TO_MAIN_APP_T> messages;

public slots:
    // Nothing in these tests connects this slot; BaseControl::initMCMConnection() does, and
    // mcmRelay() depends on it. Renaming the slot or changing its parameter type would break that
    // test.
    void recvMcmMsgSlot(MCUSRV_TO_MAIN_APP_T data) { messages.append(data); }
};

// Qt Test runs the private slots in the order declared, with init() and cleanup() around each data
// row and not just around each function. A slot ending in _data supplies the rows for the slot of
// the same name without the suffix.
class TestEvents : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sendUserEvent_data();
    void sendUserEvent();
    void postedUserEvent();

    void wifiTestItem_data();
    void wifiTestItem();
    void reverseEngaged_data();
    void reverseEngaged();
    void reverseReleased_data();
    void reverseReleased();
    void unhandledEvents_data();
    void unhandledEvents();

    void timerTicks_data();
    void timerTicks();
    void failedStartIsLogged_data();
    void failedStartIsLogged();
    void trafficResume_data();
    void trafficResume();
    void unknownTimerIds_data();
    void unknownTimerIds();

    void otherNativeEvents_data();
    void otherNativeEvents();
    void firstFrame();

    void mcmRelay();
    void mcmWithoutModule_data();
    void mcmWithoutModule();
};

void TestEvents::initTestCase()
{
    // The first getInstance() call falls here, ahead of the first init(), so the controller
    // already exists whenever pk::resetWorld() runs.
    BaseControl::getInstance();
}

void TestEvents::init()
{
    pk::resetWorld();
    BaseControl *bc = BaseControl::getInstance();
    // The controller lives on from row to row, so what one row leaves would be the start state of
    // the next. reverseEngaged(), for one, ends with mCameraRaised true.
    bc->mCpCallActive = false;
    bc->mCameraRaised = false;
    bc->mPrivate->camLastSource.clear();
    bc->mPrivate->mVexCameraState = 0;
}

void TestEvents::cleanup()
{
    BaseControl *bc = BaseControl::getInstance();
    for (Hub hub : allHubs) {
        // A reference, so that the assignment below clears the controller's own member and not a
        // copy. An id can still be held here when a test failed midway, or when the tick is meant
        // to keep the timer going, as in the "traffic retry" row.
        int &id = bc->*hubMember(hub);
        if (id != 0)
            bc->killTimer(id);
        id = 0;
    }
    // Done ahead of the leak check, so that a registered McmObject is already gone when leaks are
    // looked for. mcmRelay() removes the module itself, so the name may be absent by now.
    ModuleManager::self()->removeModule(QStringLiteral("mcm"));
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

// --- User events to other modules

void TestEvents::sendUserEvent_data()
{
    QTest::addColumn<QString>("module");     // what the framework has: "none", "no object", "plain", "answers 5"
    QTest::addColumn<int>("expected");
    // The return value alone cannot tell the cases apart: -1 stands both for "nobody to send to"
    // and for "delivered, but no answer". This column separates them.
    QTest::addColumn<bool>("delivered");

    QTest::newRow("module unknown") << "none" << -1 << false;
    QTest::newRow("module without object") << "no object" << -1 << false;
    QTest::newRow("module gives no answer") << "plain" << -1 << true;
    QTest::newRow("module answers") << "answers 5" << 5 << true;
}

void TestEvents::sendUserEvent()
{
    QFETCH(QString, module);
    QFETCH(int, expected);
    QFETCH(bool, delivered);

    const QString name = QStringLiteral("carplay");
    if (module == QLatin1String("no object")) {
        // A module can be registered and still have a null object. To the caller it must look just
        // like an unknown module: -1, and nothing recorded.
        ModuleManager::self()->registerModule(QSharedPointer<Module>(new Module(name, nullptr)));
    } else if (module != QLatin1String("none")) {
        // addModule() supplies a module whose object records the events it gets. The answer 5 is
        // tied to UserType with index 17, the same index that is sent below; another index would
        // not test it.
        const QSharedPointer<Module> m = ModuleManager::self()->addModule(name);
        if (module == QLatin1String("answers 5"))
            qobject_cast<ModuleObject *>(m->getModuleObj())->setAnswer(kxappframework::UserType, 17, 5);
    }

    // Both values come back as the last two entries of the recorded call, which shows that the
    // private data reached the receiver along with the event.
    const QSharedPointer<EventPrivateData> priv(new EventPrivateData(QStringLiteral("media"), 12));
    QCOMPARE(BaseControl::getInstance()->sendUserEvent(name, 17, QStringLiteral("yes"), true, priv), expected);

    // A sent event is handled within the call: nothing is left to deliver.
    QCoreApplication::sendPostedEvents();
    const QVector<standin::Call> events = standin::Record::of(QStringLiteral("module"), QStringLiteral("event"));
    if (!delivered) {
        // Checks the whole record and not just the module's events, so an undeliverable event may
        // not leave a trace anywhere else either.
        QVERIFY(standin::Record::all().isEmpty());
        return;
    }
    // The posted queue was flushed just before the record was read, so an event both sent and
    // posted would count as 2 here.
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().args,
             QVariantList({name, QStringLiteral("UserType"), 17, QStringLiteral("yes"), QStringLiteral("media"), 12}));

    // The callers' usual form: parameter true, synchronous, no private data.
    standin::Record::clear();
    QCOMPARE(BaseControl::getInstance()->sendUserEvent(name, 17), expected);
    // The left-out arguments appear as true for the parameter, and as an empty string and an
    // invalid QVariant where the private data would be. first() is this second event only because
    // the record was cleared before the call.
    QCOMPARE(standin::Record::of(QStringLiteral("module"), QStringLiteral("event")).first().args,
             QVariantList({name, QStringLiteral("UserType"), 17, true, QString(), QVariant()}));
}

void TestEvents::postedUserEvent()
{
    const QSharedPointer<Module> m = ModuleManager::self()->addModule(QStringLiteral("setupmodule"));
    QObject *object = m->getModuleObj();
    // The answer 9 is set so that the -1 below means something: a posted call returns before the
    // receiver has run, so the answer cannot travel back even though there is one.
    qobject_cast<ModuleObject *>(object)->setAnswer(kxappframework::UserType, 25, 9);

    // The event shares ownership of this data through the QSharedPointer, which matters for a
    // queued event since it is read only at delivery.
    const QSharedPointer<EventPrivateData> priv(new EventPrivateData(QString(), 23));
    QCOMPARE(BaseControl::getInstance()->sendUserEvent(QStringLiteral("setupmodule"), 25, QStringLiteral("media"),
                                                       false, priv),
             -1);
    // Queued, not yet delivered.
    QCOMPARE(recordCount("module", "event"), 0);

    // Flushes only what is queued for this one object, so the event can be delivered without
    // running an event loop.
    QCoreApplication::sendPostedEvents(object);
    const QVector<standin::Call> events = standin::Record::of(QStringLiteral("module"), QStringLiteral("event"));
    QCOMPARE(events.size(), 1);
    QCOMPARE(events.first().args, QVariantList({QStringLiteral("setupmodule"), QStringLiteral("UserType"), 25,
                                                QStringLiteral("media"), QString(), 23}));
}

// --- Framework events

void TestEvents::wifiTestItem_data()
{
    QTest::addColumn<bool>("haveAndroidAuto");
    QTest::newRow("android auto connected") << true;
    QTest::newRow("no android auto") << false;
}

void TestEvents::wifiTestItem()
{
    QFETCH(bool, haveAndroidAuto);
    // The event carries no parameter, so the bool in the signal can only come from this flag.
    // Running both values rules out a constant.
    AppData::GetInstance()->setIsHaveAndroidAuto(haveAndroidAuto);
    QSignalSpy spy(BaseControl::getInstance(), SIGNAL(refreshSetupWiFiTestItemStatus(bool)));
    // A spy on a mistyped signal never counts anything, so a later check for size 0 would pass for
    // the wrong reason. That is why the spies are checked for validity before use.
    QVERIFY(spy.isValid());

    sendSysEvent(QStringLiteral("CBKType"), 19);

    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toBool(), haveAndroidAuto);
}

void TestEvents::reverseEngaged_data()
{
    // The phone screen is let go when there is a call, by status 4 or by the carplay flag, and
    // audio is both initialised and available. The last two rows keep status 4 and take away one
    // audio condition each, so 4 with audioInit false must give no release.
    QTest::addColumn<bool>("audioInit");
    QTest::addColumn<bool>("audioService");
    QTest::addColumn<int>("callStatus");
    QTest::addColumn<bool>("carplayCall");
    QTest::addColumn<bool>("releasesPhoneScreen");

    QTest::newRow("no call") << true << true << 1 << false << false;
    QTest::newRow("bluetooth call") << true << true << 4 << false << true;
    QTest::newRow("carplay call") << true << true << 1 << true << true;
    QTest::newRow("call before audio is up") << false << true << 4 << false << false;
    QTest::newRow("call without audio service") << true << false << 4 << false << false;
}

void TestEvents::reverseEngaged()
{
    QFETCH(bool, audioInit);
    QFETCH(bool, audioService);
    QFETCH(int, callStatus);
    QFETCH(bool, carplayCall);
    QFETCH(bool, releasesPhoneScreen);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    data->setAudioInitOK(audioInit);
    AudioControl::testSetAvailable(audioService);
    data->setPhoneCallStatus(callStatus);
    // Starts at 2 so that the 0 expected afterwards proves a write. With 0 from the start, a
    // handler that did nothing would pass.
    data->setVex2CameraState(2);
    bc->mCpCallActive = carplayCall;

    // Created after the setup and before the event, so that signals raised while the state is
    // being set are not counted.
    QSignalSpy started(bc, SIGNAL(reverseStartSig()));
    QSignalSpy changed(bc, SIGNAL(signalReverseStateChange()));
    QVERIFY(started.isValid());
    QVERIFY(changed.isValid());

    sendSysEvent(QStringLiteral("BaseType"), 2);

    QVERIFY(data->getIsReversing());
    QVERIFY(bc->mCameraRaised);
    QCOMPARE(int(data->getVex2CameraState()), 0);
    QCOMPARE(started.size(), 1);
    QCOMPARE(changed.size(), 1);
    // The relay to the information module shows the phone screen let go.
    QCOMPARE(recordCount("info", "phoneScreenResourceStateReleseChanged"), releasesPhoneScreen ? 1 : 0);
    const QVector<standin::Call> vex = standin::Record::of(QStringLiteral("info"), QStringLiteral("vexEventChange"));
    // The setup's own change to 2 adds no entry here. The single entry comes from handling the
    // event and carries the new state 0.
    QCOMPARE(vex.size(), 1);
    QCOMPARE(vex.first().args, QVariantList({0}));
}

void TestEvents::reverseReleased_data()
{
    QTest::addColumn<int>("turnlight");
    QTest::addColumn<QString>("lastSource");
    // In each row the value before is the opposite of the value after, so the handler has to write
    // the member for the row to pass. Turn light 1, for example, starts at false and must end at
    // true.
    QTest::addColumn<bool>("raisedBefore");
    QTest::addColumn<bool>("raisedAfter");

    QTest::newRow("back to the source") << 0 << "usb" << true << false;
    QTest::newRow("left turn light keeps the camera") << 1 << "usb" << false << true;
    QTest::newRow("right turn light keeps the camera") << 2 << "radio" << false << true;
    QTest::newRow("turn light 3 is no turn light") << 3 << "usb" << true << false;
    QTest::newRow("module camera takes over") << 0 << "camera" << true << false;
}

void TestEvents::reverseReleased()
{
    QFETCH(int, turnlight);
    QFETCH(QString, lastSource);
    QFETCH(bool, raisedBefore);
    QFETCH(bool, raisedAfter);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    // All three reversing flags start out set, so that each one is seen to be cleared by the
    // release event and not merely found clear.
    data->setIsReversing(true);
    data->setBootIsReversing(1);
    data->setIsFastReversing(true);
    data->set_turnlightState(turnlight);
    bc->mPrivate->camLastSource = lastSource;
    bc->mCameraRaised = raisedBefore;

    QSignalSpy bar(bc, SIGNAL(adjustBaseBarByReverseSig(bool)));
    QVERIFY(bar.isValid());

    sendSysEvent(QStringLiteral("BaseType"), 3);

    QVERIFY(!data->getIsReversing());
    QCOMPARE(data->getBootIsReversing(), 0);
    QVERIFY(!data->getIsFastReversing());
    QCOMPARE(bc->mCameraRaised, raisedAfter);
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar.first().first().toBool(), false);
    // The standby view is not up: nothing goes to the MCU.
    QCOMPARE(standin::Record::of(QStringLiteral("mcu")).size(), 0);
}

void TestEvents::unhandledEvents_data()
{
    // The handled pairs tested above are CBKType 19, BaseType 2 and BaseType 3. These rows vary
    // one half of a pair at a time: UserType 19 has the right index under another type, BaseType 4
    // the right type with the next index.
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("idx");

    // The reverse and callback indexes under the wrong type, and indexes
    // next to handled ones.
    QTest::newRow("UserType 2") << "UserType" << 2;
    QTest::newRow("UserType 19") << "UserType" << 19;
    QTest::newRow("UserType 40") << "UserType" << 40;
    QTest::newRow("CBKType 2") << "CBKType" << 2;
    QTest::newRow("CBKType 20") << "CBKType" << 20;
    QTest::newRow("CBKType 41") << "CBKType" << 41;
    QTest::newRow("BaseType 1") << "BaseType" << 1;
    QTest::newRow("BaseType 4") << "BaseType" << 4;
    QTest::newRow("BaseType 19") << "BaseType" << 19;
    QTest::newRow("NotifyType 2") << "NotifyType" << 2;
    QTest::newRow("SplitScreenType 3") << "SplitScreenType" << 3;
    // The empty type selects a bare QEvent numbered QEvent::User + 2, that is 1002, which is no
    // SysEvent at all. The controller must not treat it as one just because it lies in the user
    // range.
    QTest::newRow("plain user event") << "" << 2;
}

void TestEvents::unhandledEvents()
{
    QFETCH(QString, type);
    QFETCH(int, idx);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    // The state is chosen so that a wrongly taken branch shows. BaseType 3 would clear the
    // reversing flag, BaseType 2 would set the camera state from 2 to 0, and a call status of 4
    // with audio up would release the phone screen.
    data->setIsReversing(true);
    data->setVex2CameraState(2);
    data->setAudioInitOK(true);
    data->setPhoneCallStatus(4);
    bc->mCameraRaised = true;

    const char *signalNames[] = {SIGNAL(reverseStartSig()), SIGNAL(signalReverseStateChange()),
                                 SIGNAL(adjustBaseBarByReverseSig(bool)), SIGNAL(refreshSetupWiFiTestItemStatus(bool)),
                                 SIGNAL(phoneScreenResourceStateReleseChanged())};
    // QSignalSpy is a QObject and cannot be copied, so the vector holds shared pointers. They also
    // free the spies when a check returns early.
    QVector<QSharedPointer<QSignalSpy>> spies;
    for (const char *signal : signalNames) {
        spies.append(QSharedPointer<QSignalSpy>::create(bc, signal));
        QVERIFY(spies.last()->isValid());
    }

    if (type.isEmpty()) {
        QEvent event(QEvent::Type(QEvent::User + idx));
        QCoreApplication::sendEvent(bc, &event);
    } else {
        sendSysEvent(type, idx, QStringLiteral("text"));
    }

    QVERIFY(data->getIsReversing());
    QCOMPARE(int(data->getVex2CameraState()), 2);
    QVERIFY(bc->mCameraRaised);
    for (const auto &spy : spies)
        QCOMPARE(spy->size(), 0);
    QVERIFY(standin::Record::all().isEmpty());
    QVERIFY(RecordingRunner::global().runs().isEmpty());
}

// --- The timer hub

void TestEvents::timerTicks_data()
{
    // TAResume has no row here because what its tick does depends on calls, reversing and the
    // connected phone; trafficResume() covers it.
    QTest::addColumn<Hub>("hub");
    QTest::addColumn<bool>("keepsRunning");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("taKeys");
    QTest::addColumn<qint64>("waitedMs");

    QTest::newRow("power-off") << Hub::PowerOff << false << "/sbin/poweroff" << QStringList{"-f"} << 0 << qint64(0);
    QTest::newRow("traffic retry") << Hub::TARetry << true << QString() << QStringList() << 1 << qint64(0);
    // Same program as the power-off row but without "-f", and only after a wait: the clock must
    // end 2500 ms past its start.
    QTest::newRow("factory default") << Hub::FactoryDefault << false << "/sbin/poweroff" << QStringList() << 0
                                     << qint64(2500);
}

void TestEvents::timerTicks()
{
    QFETCH(Hub, hub);
    QFETCH(bool, keepsRunning);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, taKeys);
    QFETCH(qint64, waitedMs);

    BaseControl *bc = BaseControl::getInstance();
    const qint64 start = 1700000000000;
    // The wait is measured on this set clock. The base value itself does not matter, since only
    // the difference is compared at the end.
    panekit::Clock::setCurrentMSecsSinceEpoch(start);
    const int id = armHub(hub);
    if (hub == Hub::TARetry) {
        // An announcement that cannot end yet: the tick's key, handled
        // again, keeps the retry going.
        AppData::GetInstance()->setRdsTaFlag(true);
        AppData::GetInstance()->setIsReversing(true);
        bc->mLastTAAudioSrc = 10;
    }

    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    QVERIFY(keys.isValid());

    fireTimer(id);

    // Compares with the very same id, so stopping the timer and starting a new one would not count
    // as keeping it running.
    QCOMPARE(bc->*hubMember(hub), keepsRunning ? id : 0);
    // The member alone is not enough: a handler could zero it and leave the Qt timer alive, to
    // tick again with an id nobody holds.
    QCOMPARE(timerRegistered(bc, id), keepsRunning);

    const QVector<RecordingRunner::Run> runs = RecordingRunner::global().runs();
    if (program.isEmpty()) {
        QVERIFY(runs.isEmpty());
    } else {
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().program, program);
        QCOMPARE(runs.first().arguments, arguments);
        // The program must be started detached, so it does not depend on this process staying
        // alive.
        QVERIFY(runs.first().detached);
    }

    QCOMPARE(keys.size(), taKeys);
    for (const QList<QVariant> &key : keys)
        QCOMPARE(key, QVariantList({109, 1}));
    QCOMPARE(panekit::Clock::currentMSecsSinceEpoch() - start, waitedMs);
}

void TestEvents::failedStartIsLogged_data()
{
    QTest::addColumn<Hub>("hub");
    QTest::addColumn<QString>("warning");

    QTest::newRow("power-off") << Hub::PowerOff << "timerEvent: /sbin/poweroff -f could not be started";
    QTest::newRow("factory default") << Hub::FactoryDefault << "timerEvent: /sbin/poweroff could not be started";
}

void TestEvents::failedStartIsLogged()
{
    QFETCH(Hub, hub);
    QFETCH(QString, warning);

    // The factory default's settle wait runs on the set clock.
    panekit::Clock::setCurrentMSecsSinceEpoch(1700000000000);
    // A default-constructed result stands for a program that did not start, which is what makes
    // the controller log the warning.
    RecordingRunner::global().setResult(QStringLiteral("/sbin/poweroff"), panekit::ProgramResult());
    // This is the real check of the test: Qt Test fails the function if the announced message
    // never arrives. It has to come before the tick, because the warning is logged while the tick
    // is handled.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    fireTimer(armHub(hub));
    // Exactly one run, so a failed start is logged and not tried again.
    QCOMPARE(RecordingRunner::global().runsOf(QStringLiteral("/sbin/poweroff")).size(), 1);
}

void TestEvents::trafficResume_data()
{
    // Reversing or either kind of call blocks everything. Otherwise carplay comes before android
    // auto, and source 53 means there is nothing to bring back. The three blocking rows have both
    // phones connected, so that a missed block would show whichever branch is then taken.
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<bool>("carplayCall");
    QTest::addColumn<int>("callStatus");
    QTest::addColumn<bool>("haveCarplay");
    QTest::addColumn<int>("audioSource");
    QTest::addColumn<bool>("haveAndroidAuto");
    QTest::addColumn<QString>("expected");   // "carplay keys", "android auto play" or "nothing"

    QTest::newRow("carplay, radio still heard") << false << false << 1 << true << 0 << false << "carplay keys";
    QTest::newRow("carplay and android auto") << false << false << 1 << true << 0 << true << "carplay keys";
    QTest::newRow("carplay already heard") << false << false << 1 << true << 53 << false << "nothing";
    QTest::newRow("android auto only") << false << false << 1 << false << 0 << true << "android auto play";
    QTest::newRow("no phone projection") << false << false << 1 << false << 0 << false << "nothing";
    QTest::newRow("reversing") << true << false << 1 << true << 0 << true << "nothing";
    QTest::newRow("carplay call") << false << true << 1 << true << 0 << true << "nothing";
    QTest::newRow("bluetooth call") << false << false << 4 << true << 0 << true << "nothing";
}

void TestEvents::trafficResume()
{
    QFETCH(bool, reversing);
    QFETCH(bool, carplayCall);
    QFETCH(int, callStatus);
    QFETCH(bool, haveCarplay);
    QFETCH(int, audioSource);
    QFETCH(bool, haveAndroidAuto);
    QFETCH(QString, expected);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    data->setIsReversing(reversing);
    data->setPhoneCallStatus(callStatus);
    data->setIsHaveCarplay(haveCarplay);
    data->setCurAudioSource(audioSource);
    data->setIsHaveAndroidAuto(haveAndroidAuto);
    bc->mCpCallActive = carplayCall;
    const int id = armHub(Hub::TAResume);

    QSignalSpy carplayKeys(bc, SIGNAL(carplayKeyDispatch(int,bool)));
    QVERIFY(carplayKeys.isValid());

    fireTimer(id);

    // Single run, whatever it then does.
    QCOMPARE(bc->mTAResumeTimerId, 0);
    // The timer is gone even in the rows that expect "nothing", so a blocked resume is dropped and
    // not retried on a later tick.
    QVERIFY(!timerRegistered(bc, id));

    // Stays empty for the other outcomes, so the comparison below also proves that no carplay key
    // was sent. For carplay the order counts: the same code with true first, then with false.
    QList<QVariantList> expectedKeys;
    if (expected == QLatin1String("carplay keys"))
        expectedKeys = {{0x1100230, true}, {0x1100230, false}};
    QCOMPARE(QList<QVariantList>(carplayKeys.begin(), carplayKeys.end()), expectedKeys);
    QCOMPARE(recordCount("info", "autoPlayAAMedia"), expected == QLatin1String("android auto play") ? 1 : 0);
}

void TestEvents::unknownTimerIds_data()
{
    QTest::addColumn<bool>("timersRunning");
    QTest::addColumn<int>("idOffset");  // added to the highest id held; 0 with no timer means id 0

    QTest::newRow("id none of the members holds") << true << 1000;
    // An idle member holds 0, so a tick with id 0 equals every idle member. The controller must
    // not take that match for a real timer, or it would run the power-off branch among others.
    QTest::newRow("id 0 while no timer runs") << false << 0;
}

void TestEvents::unknownTimerIds()
{
    QFETCH(bool, timersRunning);
    QFETCH(int, idOffset);

    BaseControl *bc = BaseControl::getInstance();
    // The boot timer is not in allHubs, so it is checked on its own: the row means "no timer runs"
    // only if this member is 0 too.
    if (!timersRunning)
        QCOMPARE(bc->mBootTimerId, 0);
    panekit::Clock::setCurrentMSecsSinceEpoch(1700000000000);
    int highest = 0;
    if (timersRunning) {
        // Arms all four hubs and keeps the highest id. Adding 1000 to it gives an id above each of
        // theirs, so it cannot match by accident.
        for (Hub h : allHubs)
            highest = std::max(highest, armHub(h));
    }
    QHash<int, int> before;
    for (Hub h : allHubs)
        before.insert(int(h), bc->*hubMember(h));
    // Remembered to show that the stray tick was not counted as a boot tick either.
    const quint8 bootTick = bc->mBootTick;

    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    QSignalSpy carplayKeys(bc, SIGNAL(carplayKeyDispatch(int,bool)));
    QVERIFY(keys.isValid());
    QVERIFY(carplayKeys.isValid());

    fireTimer(highest + idOffset);

    for (Hub h : allHubs) {
        QCOMPARE(bc->*hubMember(h), before.value(int(h)));
        if (timersRunning)
            QVERIFY(timerRegistered(bc, before.value(int(h))));
    }
    QCOMPARE(bc->mBootTick, bootTick);
    QCOMPARE(keys.size(), 0);
    QCOMPARE(carplayKeys.size(), 0);
    QVERIFY(RecordingRunner::global().runs().isEmpty());
    QVERIFY(standin::Record::all().isEmpty());
    // The factory default's wait moves this clock on by 2500 ms, so an unchanged time shows that
    // this branch was not entered.
    QCOMPARE(panekit::Clock::currentMSecsSinceEpoch(), qint64(1700000000000));
}

// --- Native events

void TestEvents::otherNativeEvents_data()
{
    // Only the exact bytes "FLIP" count. The rows cover another case and a longer name that begins
    // with it, which a case-blind or prefix comparison would let through.
    QTest::addColumn<QByteArray>("eventType");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("lower case") << QByteArray("flip");
    QTest::newRow("window system") << QByteArray("xcb_generic_event_t");
    QTest::newRow("longer") << QByteArray("FLIP2");
}

void TestEvents::otherNativeEvents()
{
    QFETCH(QByteArray, eventType);
    long result = 0;
    // False leaves the event to Qt's normal handling. The message pointer is null, so the event
    // type alone has to decide.
    QVERIFY(!BaseControl::getInstance()->nativeEvent(eventType, nullptr, &result));
    QVERIFY(RecordingRunner::global().runs().isEmpty());
    QCOMPARE(recordCount("firstframe", "sendFlushDoneSignal"), 0);
}

void TestEvents::firstFrame()
{
    BaseControl *bc = BaseControl::getInstance();
    long result = 0;

    // No test declared before this one sends "FLIP", so this is the first flip the controller
    // sees. A test added ahead of it that sends one has to allow for the mark being made only
    // once.
    QVERIFY(bc->nativeEvent("FLIP", nullptr, &result));
    QVector<RecordingRunner::Run> runs = RecordingRunner::global().runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().program, QStringLiteral("/usr/local/bin/timestamp"));
    QCOMPARE(runs.first().arguments, QStringList({QStringLiteral(" --> APP 1st Frame[n]"), QStringLiteral("0")}));
    QCOMPARE(recordCount("firstframe", "sendFlushDoneSignal"), 1);

    // A later flip is told to the monitor, but the probe marks only the first.
    QVERIFY(bc->nativeEvent("FLIP", nullptr, &result));
    QCOMPARE(RecordingRunner::global().runs().size(), 1);
    QCOMPARE(recordCount("firstframe", "sendFlushDoneSignal"), 2);
}

// --- The "mcm" relay

void TestEvents::mcmRelay()
{
    BaseControl *bc = BaseControl::getInstance();
    // The module takes the object over, and it goes when the module is removed below. Read
    // mcm->messages before that point; afterwards the pointer dangles.
    auto *mcm = new McmObject;
    ModuleManager::self()->registerModule(QSharedPointer<Module>(new Module(QStringLiteral("mcm"), mcm)));

    // The host calls it once; a second call must not double the relay.
    bc->initMCMConnection();
    bc->initMCMConnection();
    QCOMPARE(probe::receivers(bc, "sigReceiveMcuMCMMsg(MCUSRV_TO_MAIN_APP_T)"), 1);

    const MCUSRV_TO_MAIN_APP_T message = patternedMessage();
    emit bc->sigReceiveMcuMCMMsg(message);

    // Read straight after the emit with no event loop in between, so the relay has to be a direct
    // call. A queued connection would leave the list empty here.
    QCOMPARE(mcm->messages.size(), 1);
    // Compares the whole structure as raw bytes, so a lost or altered field shows without the test
    // naming the fields.
    QCOMPARE(std::memcmp(&mcm->messages.first(), &message, sizeof message), 0);

    // The relay goes with the module's object.
    ModuleManager::self()->removeModule(QStringLiteral("mcm"));
    QCOMPARE(probe::receivers(bc, "sigReceiveMcuMCMMsg(MCUSRV_TO_MAIN_APP_T)"), 0);
}

void TestEvents::mcmWithoutModule_data()
{
    // initMCMConnection() can find no receiver in two ways: the name is unknown, or the module is
    // there with a null object. Both must leave the signal unconnected.
    QTest::addColumn<bool>("registered");
    QTest::newRow("no mcm module") << false;
    QTest::newRow("mcm module without object") << true;
}

void TestEvents::mcmWithoutModule()
{
    QFETCH(bool, registered);
    if (registered)
        ModuleManager::self()->registerModule(QSharedPointer<Module>(new Module(QStringLiteral("mcm"), nullptr)));

    BaseControl *bc = BaseControl::getInstance();
    bc->initMCMConnection();

    // No relay, and no connect warning (cleanup checks).
    QCOMPARE(probe::receivers(bc, "sigReceiveMcuMCMMsg(MCUSRV_TO_MAIN_APP_T)"), 0);
    // With nobody connected the emit must simply return; the controller may not count on a
    // receiver being there.
    emit bc->sigReceiveMcuMCMMsg(patternedMessage());
}

// The .moc file included below holds the meta-object code for McmObject and TestEvents. Both use
// Q_OBJECT inside a .cpp file, so without that include the program would not link.
PK_TEST_MAIN(TestEvents)
#include "tst_events.moc"
