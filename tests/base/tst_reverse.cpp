// Reverse gear and cameras on the controller's side: the source to return
// to, the ways back, the delayed return, turn lights, the camera key, the
// 360-degree camera command and the host's reverse-view entry.

#include "pktest.h"
#include "sourcesfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/reverseview/reverseview.h"
#include "base/screensaver/screensaver.h"
#include "base/volumeview/comvolumewidget.h"
#include "util/clock.h"

#include "appframework/modulemanager.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"

#include <QSignalSpy>
#include <QTimer>

using kxappframework::ModuleManager;
using sources::outcome;
using sources::setWorld;

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// The tests reach into the controller's private half to plant state, such as camLastSource, and to
// call showReverseView directly. The pointer is borrowed from the controller, so nothing here
// deletes it.
BaseControlPrivate *priv()
{
    return ctrl()->mPrivate;
}

// sendEvent delivers synchronously, so the event can live on the stack and its effects can be
// checked on the next line. The tests send index 2 to engage reverse and 3 to end it.
void sendBaseEvent(int idx)
{
    kxappframework::SysEvent event(kxappframework::BaseType, idx, QVariant(), -1);
    QCoreApplication::sendEvent(ctrl(), &event);
}

// The test bodies don't return to the event loop, so an object released with deleteLater stays
// alive until this is called. The null receiver means pending deletions of all objects are carried
// out. A QPointer check that an object is gone has to come after it.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Turns each recorded SendDataToMcu call into one string of its first three arguments, in call
// order. A missing argument reads as 0, because value() gives an empty QVariant past the end.
// SendLongDataToMcu calls are not covered.
QStringList shortCommands()
{
    QStringList sent;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu")))
        sent << QStringLiteral("%1 %2 %3").arg(call.args.value(0).toUInt()).arg(call.args.value(1).toUInt())
                    .arg(call.args.value(2).toUInt());
    return sent;
}

} // namespace

// Qt Test runs init and cleanup around every row of a data-driven slot, not just once per
// function. The slots with a _data partner take their rows from it.
class TestReverse : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lastSourceLadder_data();
    void lastSourceLadder();
    void waysBack_data();
    void waysBack();
    void stopReverseLogic_data();
    void stopReverseLogic();
    void delayedReturnPostponedBySiri();
    void turnLights_data();
    void turnLights();
    void cameraKey_data();
    void cameraKey();
    void camera360Frame();
    void hostEntryKeepsOneView();
    void hostEntryHidesAndRestoresTheSaver();
    void engagedClosesPrompts();
    void volumeDuringReverse();
    void overlayStaysUnderTheView();
    void callingReverseSlot();
    void parkingBrake();
};

// The controller is a shared instance, so what an earlier row left in it is put back by hand
// before the next one starts.
void TestReverse::init()
{
    pk::resetWorld();
    ModuleManager::self()->addModule(QStringLiteral("carplay"));
    ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    BaseControl *bc = ctrl();
    bc->checkspInfo();
    bc->mCameraRaised = false;
    bc->StartDelayCamLastSrc(false);
    priv()->camLastSource.clear();
    // With false as second argument showReverseView takes the host's path, which deals with the
    // view itself. With the argument left out it takes the controller's path, which starts the
    // camera or goes back to a source.
    priv()->showReverseView(false, false);
    flushDeletes();
    AppData::GetInstance()->setSrcCanbeStarted(true);
    AppData::GetInstance()->setAudioInitOK(true);
    setWorld(QStringLiteral("call=1"));
    AppData::GetInstance()->setCpPhoneCallStatus(1);
    // Cleared last, so that calls made by the resets above don't show up in the outcome a test
    // compares.
    standin::Record::clear();
}

// Also runs after a failed check, so a test that returned early still has its view and timer
// cleared. The deletions are flushed before the leak check, since an object merely waiting for
// deletion would otherwise still be there.
void TestReverse::cleanup()
{
    ctrl()->dialogTimeSlot();
    ctrl()->StartDelayCamLastSrc(false);
    priv()->showReverseView(false, false);
    if (!ScreenSaver::instanceIsNull())
        ScreenSaver::getInstance()->hideScreenSaver();
    flushDeletes();
    PK_VERIFY_NO_LEAKS();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

// "front" is the current source name and "before" is the remembered source when reverse begins;
// "after" is what must be remembered then. For example, with front "camera" and before "carplay"
// while a return is pending, "carplay" must survive, or the camera would become its own way back.
void TestReverse::lastSourceLadder_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("cameraStarted");

    QTest::newRow("USB in front") << "" << "usb" << "" << false << false << "usb" << true;
    QTest::newRow("home screen") << "home" << "usb" << "radio" << false << false << "home" << true;
    QTest::newRow("no name: home") << "" << "" << "radio" << false << false << "home" << true;
    // The one row in which reverse starts nothing: the remembered source stays "radio" and no
    // camera is started.
    QTest::newRow("avm: nothing") << "" << "avm" << "radio" << false << false << "radio" << false;
    QTest::newRow("restore to CarPlay pending") << "" << "camera" << "carplay" << false << true << "carplay" << true;
    // A pending return protects the remembered source only if that is a projection. Here it is
    // "usb", so the front source "dab" replaces it.
    QTest::newRow("restore pending, not a projection") << "" << "dab" << "usb" << false << true << "dab" << true;
    QTest::newRow("camera already raised") << "" << "camera" << "usb" << true << false << "usb" << true;
}

void TestReverse::lastSourceLadder()
{
    QFETCH(QString, world);
    QFETCH(QString, front);
    QFETCH(QString, before);
    QFETCH(bool, raised);
    QFETCH(bool, pending);
    QFETCH(QString, after);
    QFETCH(bool, cameraStarted);

    setWorld(world);
    AppData::GetInstance()->setCurSourceName(front);
    priv()->camLastSource = before;
    ctrl()->mCameraRaised = raised;
    // Starting the delayed return is how the row gets into the pending state; the record is
    // cleared afterwards so that only showReverseView is measured.
    if (pending)
        ctrl()->StartDelayCamLastSrc(true);
    standin::Record::clear();

    priv()->showReverseView(true);
    QCOMPARE(priv()->camLastSource, after);
    QCOMPARE(outcome(), cameraStarted ? QStringList{"start camera true"} : QStringList{});
}

// Without a call the way back is the remembered source, or home if that is no longer available.
// During a call the phone side wins over the remembered "usb": Android Auto, CarPlay or the
// Bluetooth phone. Split screen is the exception and still returns to "usb".
void TestReverse::waysBack_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<QString>("last");
    QTest::addColumn<QStringList>("effect");

    QTest::newRow("no call: USB at once") << "usb" << "usb" << QStringList{"start usb"};
    QTest::newRow("no call: the stick went") << "" << "usb" << QStringList{"start home"};
    QTest::newRow("no call: CarPlay at once") << "cp" << "carplay" << QStringList{"start carplay", "event carplay 7"};
    QTest::newRow("split screen during a call") << "split call=4 usb" << "usb" << QStringList{"start usb"};
    QTest::newRow("call with Android Auto") << "call=4 aa" << "usb" << QStringList{"event androidauto 6"};
    QTest::newRow("call with CarPlay") << "call=4 cp" << "usb" << QStringList{"start carplay true", "event carplay 7"};
    QTest::newRow("Bluetooth call alone") << "call=4" << "usb" << QStringList{"start btphone"};
}

void TestReverse::waysBack()
{
    QFETCH(QString, world);
    QFETCH(QString, last);
    QFETCH(QStringList, effect);

    setWorld(world);
    priv()->camLastSource = last;
    priv()->showReverseView(false);
    QCOMPARE(outcome(), effect);
    // None of these ways back may leave a delayed return behind.
    QVERIFY(!ctrl()->mLastSrcDelayTimer);
}

// "now" is expected straight after the call and "later" once the delay timer fires. The number
// matters for projections: CarPlay returns at once with 10 but waits with 3, while "can" returns
// at once even with 3.
void TestReverse::stopReverseLogic_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("now");
    QTest::addColumn<QStringList>("later");

    QTest::newRow("CarPlay, 10: at once") << "carplay" << 10 << QStringList{"start carplay", "event carplay 7"}
                                          << QStringList{};
    QTest::newRow("CarPlay, 3: after 3000 ms") << "carplay" << 3 << QStringList{}
                                               << QStringList{"start carplay", "event carplay 7"};
    QTest::newRow("Android Auto, 3: after 3000 ms") << "AndroidAuto" << 3 << QStringList{}
                                                    << QStringList{"event androidauto 6"};
    QTest::newRow("any other: at once") << "can" << 3 << QStringList{"start can"} << QStringList{};
    QTest::newRow("one letter: nothing") << "x" << 10 << QStringList{} << QStringList{};
}

void TestReverse::stopReverseLogic()
{
    QFETCH(QString, last);
    QFETCH(int, n);
    QFETCH(QStringList, now);
    QFETCH(QStringList, later);

    setWorld(QStringLiteral("cp aa"));
    priv()->camLastSource = last;
    priv()->stopReverseLogic(ulong(n));
    QCOMPARE(outcome(), now);
    // An empty "later" also means that no timer may exist, so a return that is both immediate and
    // delayed fails here.
    QCOMPARE(ctrl()->mLastSrcDelayTimer != nullptr, !later.isEmpty());
    if (later.isEmpty())
        return;
    // Drops the immediate calls, so that the second comparison sees only what the timer caused.
    standin::Record::clear();
    QVERIFY(pk::fireTimer(ctrl()->mLastSrcDelayTimer));
    QCOMPARE(outcome(), later);
    QVERIFY(!ctrl()->mLastSrcDelayTimer);
}

// A delayed return that comes due while the Siri status is 1 must start nothing and arm itself for
// another 3000 ms. This holds even though the source to return to is "usb". Once the status is 0,
// the next firing starts "usb" and drops the timer.
void TestReverse::delayedReturnPostponedBySiri()
{
    setWorld(QStringLiteral("cp usb"));
    AppData::GetInstance()->setSiriStatus(1);
    priv()->camLastSource = QStringLiteral("usb");
    BaseControl *bc = ctrl();
    bc->StartDelayCamLastSrc(true);
    QPointer<QTimer> timer = bc->mLastSrcDelayTimer;
    QVERIFY(pk::fireTimer(timer));
    // Flushed before the member is examined, so that what it points to is a timer that lasts and
    // not one already queued for deletion.
    flushDeletes();
    QVERIFY(outcome().isEmpty());
    QVERIFY(bc->mLastSrcDelayTimer && bc->mLastSrcDelayTimer->isActive());
    QCOMPARE(bc->mLastSrcDelayTimer->interval(), 3000);

    AppData::GetInstance()->setSiriStatus(0);
    QVERIFY(pk::fireTimer(bc->mLastSrcDelayTimer));
    QCOMPARE(outcome(), QStringList{"start usb"});
    QVERIFY(!bc->mLastSrcDelayTimer);
}

// Value 1 raises the camera and 0 takes it back to the remembered "radio". Value 3 ends in the
// same camera state as 0, but starts nothing because the camera was not raised before.
void TestReverse::turnLights_data()
{
    QTest::addColumn<int>("val");
    QTest::addColumn<bool>("raisedBefore");
    QTest::addColumn<QStringList>("effect");
    QTest::addColumn<int>("cameraState");
    QTest::addColumn<bool>("raisedAfter");

    QTest::newRow("1: the left camera") << 1 << false << QStringList{"start camera true"} << 1 << true;
    QTest::newRow("0: back as after reverse") << 0 << true << QStringList{"start radio"} << 2 << false;
    QTest::newRow("3 counts as off") << 3 << false << QStringList{} << 2 << false;
}

void TestReverse::turnLights()
{
    QFETCH(int, val);
    QFETCH(bool, raisedBefore);
    QFETCH(QStringList, effect);
    QFETCH(int, cameraState);
    QFETCH(bool, raisedAfter);

    setWorld(QStringLiteral("front=0 audio=0"));
    AppData::GetInstance()->setUserCamera(2);
    priv()->camLastSource = QStringLiteral("radio");
    ctrl()->mCameraRaised = raisedBefore;
    QSignalSpy turned(InfoModuleStandin::infoModule(), SIGNAL(sigTurnlightChanged(int)));
    QSignalSpy vexEvents(InfoModuleStandin::infoModule(), SIGNAL(vexEventChange(int)));
    ctrl()->handleTurnlight(val);

    QCOMPARE(outcome(), effect);
    QCOMPARE(int(AppData::GetInstance()->getVex2CameraState()), cameraState);
    QCOMPARE(ctrl()->mCameraRaised, raisedAfter);
    // Both signals are expected exactly once in every row, including the row for 3, where no
    // source changes.
    QCOMPARE(turned.size(), 1);
    QCOMPARE(vexEvents.size(), 1);
}

// With the camera in front, 7 only switches the type to 1, whereas 1 returns to "usb". With
// another source in front, 4 and 7 both raise the camera and differ only in the type. While
// reversing the key is ignored altogether, so even 7 leaves the type at 0.
void TestReverse::cameraKey_data()
{
    QTest::addColumn<QString>("world");
    QTest::addColumn<int>("val");
    QTest::addColumn<QStringList>("effect");
    QTest::addColumn<int>("cameraType");

    QTest::newRow("in front, 7: only the type") << "front=11 camera=0" << 7 << QStringList{} << 1;
    QTest::newRow("in front: back to the source") << "front=11 camera=2 audio=10 usb" << 1
                                                 << QStringList{"start usb"} << 0;
    QTest::newRow("not in front, 4: raised, type 0") << "front=10 camera=2" << 4 << QStringList{"start camera"} << 0;
    QTest::newRow("not in front, 7: raised, type 1") << "front=10" << 7 << QStringList{"start camera"} << 1;
    QTest::newRow("reversing: nothing") << "front=10 reversing" << 7 << QStringList{} << 0;
}

void TestReverse::cameraKey()
{
    QFETCH(QString, world);
    QFETCH(int, val);
    QFETCH(QStringList, effect);
    QFETCH(int, cameraType);

    setWorld(world);
    ctrl()->handleCameraKey(val);
    QCOMPARE(outcome(), effect);
    QCOMPARE(int(AppData::GetInstance()->VEXCameraType()), cameraType);
}

void TestReverse::camera360Frame()
{
    ctrl()->Send360CameraCmdToMCU(5, 1, 2, 3);
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendLongDataToMcu"));
    // Must precede first(), which needs a non-empty list; a failed QCOMPARE returns from the test.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().args.value(0).toUInt(), 32u);
    // The whole frame is compared, so a change to any byte or to the byte order fails.
    QCOMPARE(sent.first().bytes, QByteArray::fromHex("082e840301020372"));
}

// On the host's path showReverseView returns true only when it makes a new view. A second request
// while one is up returns false and keeps the same object.
void TestReverse::hostEntryKeepsOneView()
{
    QVERIFY(priv()->showReverseView(true, false));
    QPointer<ReverseView> first = priv()->mReverseView.data();
    QVERIFY(first && !first->isHidden());
    QCOMPARE(first->geometry(), kxappframework::UIManager::getDeskTopRect());
    QVERIFY(!priv()->showReverseView(true, false));
    QCOMPARE(priv()->mReverseView.data(), first.data());

    // Released and asked for again before the loop runs: a new view.
    QVERIFY(!priv()->showReverseView(false, false));
    QVERIFY(priv()->showReverseView(true, false));
    QPointer<ReverseView> second = priv()->mReverseView.data();
    // The released view is still alive here, because its deletion is only queued. The second
    // request must not pick up that dying view, or the flush below would destroy the one in use.
    QVERIFY(second && second != first);
    flushDeletes();
    QVERIFY(!first);
    QVERIFY(second);
}

void TestReverse::hostEntryHidesAndRestoresTheSaver()
{
    ScreenSaver *saver = ScreenSaver::getInstance();
    saver->showScreenSaver(0);
    QVERIFY(!saver->isHidden());
    priv()->showReverseView(true, false);
    // The saver may be either hidden or gone while reversing, so it is looked up afresh from here
    // on instead of through the pointer taken earlier.
    QVERIFY(ScreenSaver::instanceIsNull() || ScreenSaver::getInstance()->isHidden());
    // This flag carries the fact that the saver was showing across the reverse, and it must be
    // cleared once the saver is back.
    QVERIFY(AppData::GetInstance()->getIsClockPageBeforeReverse());
    priv()->showReverseView(false, false);
    QVERIFY(!ScreenSaver::getInstance()->isHidden());
    QVERIFY(!AppData::GetInstance()->getIsClockPageBeforeReverse());
}

void TestReverse::engagedClosesPrompts()
{
    BaseControl *bc = ctrl();
    bc->showModuleDialog(QStringLiteral("a prompt"), 5000);
    QPointer<ComDialog> prompt = bc->mModuleDialog;
    QVERIFY(prompt);
    sendBaseEvent(2);
    flushDeletes();
    QVERIFY(!prompt);
    QVERIFY(!bc->mDialogTimer || !bc->mDialogTimer->isActive());
    // Only the first recorded effect is compared; others may follow it.
    QCOMPARE(outcome().value(0), QStringLiteral("start camera true"));
    // Neither init nor cleanup sends this event, so a test that engages reverse also has to end
    // it, or the next one would start in reverse.
    sendBaseEvent(3);
}

// While reverse is engaged a volume change makes no overlay, yet the command still goes to the
// MCU. The gear event is what suppresses it: overlayStaysUnderTheView makes the same call with
// only the host's view up, and there the overlay appears.
void TestReverse::volumeDuringReverse()
{
    sendBaseEvent(2);
    standin::Record::clear();
    ctrl()->volumeChanged(QStringLiteral("media"), 12, false);
    QVERIFY(!priv()->mVolumeWidget);
    QCOMPARE(shortCommands(), QStringList{"12 14 12"});
    sendBaseEvent(3);
}

void TestReverse::overlayStaysUnderTheView()
{
    // The view outlives reverse gear until the host lets it go; an overlay
    // made then goes under it.
    priv()->showReverseView(true, false);
    ctrl()->volumeChanged(QStringLiteral("media"), 12, false);
    QWidget *overlay = priv()->mVolumeWidget;
    QVERIFY(overlay);
    QWidget *layer = overlay->parentWidget();
    const QObjectList children = layer->children();
    // Qt keeps sibling widgets in stacking order, the later ones on top, so a lower index means
    // underneath. If the view had another parent, its index would be -1 and the check would fail.
    QVERIFY(children.indexOf(overlay) < children.indexOf(priv()->mReverseView.data()));
    // cleanup doesn't release the overlay, so the test does it itself.
    priv()->releaseVolumeOverlay();
}

void TestReverse::callingReverseSlot()
{
    BaseControl *bc = ctrl();
    bc->mCallEndTimer = new QTimer(bc);
    // A SIGNAL/SLOT connection is resolved by name at run time, so a renamed slot would show only
    // in this return value.
    QVERIFY(connect(bc->mCallEndTimer, SIGNAL(timeout()), bc, SLOT(CallingReverseSlot())));
    bc->mCallEndTimer->start(1000);
    QVERIFY(pk::fireTimer(bc->mCallEndTimer));
    // The slot must let go of the timer that called it, besides asking once for the volume step
    // with argument 1.
    QVERIFY(!bc->mCallEndTimer);
    const QVector<standin::Call> steps = standin::Record::of(QStringLiteral("audio"), QStringLiteral("refreshMainTrackStepVolume"));
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps.first().args, QVariantList{1});
    flushDeletes();
}

void TestReverse::parkingBrake()
{
    BaseControl *bc = ctrl();
    BaseControl::resetKeyFilter();
    // The clock is fixed and moved by hand, so the 50 ms gaps seen by the key filter are exact and
    // don't depend on how fast the test runs.
    panekit::Clock::setCurrentMSecsSinceEpoch(1700000000000);
    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    bc->parkingChangeByOtherWay(true);
    bc->parkingChangeByCAN(false);
    // The CAN's 0 comes at the same clock time as the other sensor's 1 and still gets through. It
    // is the value whose repeat is dropped below.
    QCOMPARE(keys.size(), 2);
    QCOMPARE(keys.at(0), (QList<QVariant>{0xFF0000, 1}));
    QCOMPARE(keys.at(1), (QList<QVariant>{0xFF0000, 0}));

    // The CAN's word goes through the key filter, which drops its repeat
    // 50 ms later; the other sensor's word goes straight to the dispatch.
    keys.clear();
    panekit::Clock::advance(50);
    bc->parkingChangeByCAN(false);
    QCOMPARE(keys.size(), 0);
    bc->parkingChangeByOtherWay(true);
    panekit::Clock::advance(50);
    bc->parkingChangeByOtherWay(true);
    // Both count although they carry the same value 50 ms apart, the very case that is dropped for
    // the CAN.
    QCOMPARE(keys.size(), 2);
}

PK_TEST_MAIN(TestReverse)
#include "tst_reverse.moc"
