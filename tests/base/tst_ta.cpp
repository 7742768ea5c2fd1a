// Radio traffic announcements: the radio in front while one is read out,
// the return afterwards, the retry while it cannot return, and the resume
// of a phone projection.

#include "pktest.h"
#include "sourcesfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "controllerfixture.h"

#include "appframework/modulemanager.h"

#include <QSignalSpy>

using kxappframework::ModuleManager;
using sources::outcome;
using sources::setWorld;

namespace {

// Code under which both ends of an announcement arrive: value 0 begins one, value 1 ends it.
constexpr int TAKey = 109;
constexpr int FwPlay = 0x1100230;

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// Counts by key code alone and ignores the signal's bool, so a code sent once with true and once
// with false adds 2.
int playKeys(const QSignalSpy &spy)
{
    int n = 0;
    for (const QList<QVariant> &key : spy)
        n += key.first().toInt() == FwPlay;
    return n;
}

} // namespace

// The tests share the one controller instance, so its timer ids and saved source outlive a test.
// init() puts them back, and cleanup() insists that the test has brought both timers to an end.
class TestTA : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void usbToRadioAndBack();
    void stickPulledMeanwhile();
    void radioAlreadyInFront();
    void endDuringReverseIsRetried();
    void noActivityReturnsToRadio_data();
    void noActivityReturnsToRadio();
    void returnToCarPlayResumesTwice();
    void resumeSkippedWhenCarPlayPlays();
    void newMessageCancelsTheResume();
    void everyMessageForwardedOnceLast();
};

void TestTA::init()
{
    pk::resetWorld();
    ModuleManager::self()->addModule(QStringLiteral("carplay"));
    ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    BaseControl *bc = ctrl();
    bc->checkspInfo();
    // Going through the members' addresses lets one loop stop each timer and zero its id. The kill
    // has to come first, because it needs the id.
    for (int *id : {&bc->mTARetryTimerId, &bc->mTAResumeTimerId}) {
        if (*id)
            bc->killTimer(*id);
        *id = 0;
    }
    bc->mLastTAAudioSrc = 0;
    bc->mCpCallActive = false;
    setWorld(QStringLiteral("call=1"));
    // Cleared last, so that outcome() does not list calls made by the setup above.
    standin::Record::clear();
}

void TestTA::cleanup()
{
    BaseControl *bc = ctrl();
    QCOMPARE(bc->mTARetryTimerId, 0);
    QCOMPARE(bc->mTAResumeTimerId, 0);
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

// This round trip enters through handleMcuKey(); the other tests call handleRadioTAEvent()
// directly.
void TestTA::usbToRadioAndBack()
{
    setWorld(QStringLiteral("usb front=10 audio=10"));
    BaseControl *bc = ctrl();
    bc->handleMcuKey(TAKey, 0);
    QCOMPARE(outcome(), QStringList{"start radio"});
    QVERIFY(AppData::GetInstance()->RdsTaFlag());
    // The audio source heard at the start is remembered as the place to return to, here 10 for
    // USB. The end uses it up and leaves 0.
    QCOMPARE(bc->mLastTAAudioSrc, 10);

    setWorld(QStringLiteral("front=0 audio=0"));
    standin::Record::clear();
    bc->handleMcuKey(TAKey, 1);
    QCOMPARE(outcome(), QStringList{"start usb"});
    QVERIFY(!AppData::GetInstance()->RdsTaFlag());
    QCOMPARE(bc->mLastTAAudioSrc, 0);
}

// The saved source is still 10, but the USB flag is off by the time the message ends, so the radio
// is started instead.
void TestTA::stickPulledMeanwhile()
{
    setWorld(QStringLiteral("usb front=10 audio=10"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    AppData::GetInstance()->setIsHaveUSB(false);
    setWorld(QStringLiteral("audio=0"));
    standin::Record::clear();
    bc->handleRadioTAEvent(TAKey, 1);
    QCOMPARE(outcome(), QStringList{"start radio"});
}

// With source 0 already in front there is nothing to interrupt. RdsTaFlag stays off, and the end
// that follows has nothing to undo.
void TestTA::radioAlreadyInFront()
{
    setWorld(QStringLiteral("front=0 audio=0"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    QVERIFY(outcome().isEmpty());
    QVERIFY(!AppData::GetInstance()->RdsTaFlag());
    bc->handleRadioTAEvent(TAKey, 1);
    QVERIFY(outcome().isEmpty());
}

void TestTA::endDuringReverseIsRetried()
{
    setWorld(QStringLiteral("usb front=10 audio=10"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    setWorld(QStringLiteral("reversing front=11 audio=0"));
    standin::Record::clear();
    bc->handleRadioTAEvent(TAKey, 1);
    // Kept to show further down that the ticks reuse this timer and do not start another.
    const int retry = bc->mTARetryTimerId;
    QVERIFY(retry != 0);
    QVERIFY(outcome().isEmpty());

    // Each tick sends the end again through the key path; still reversing,
    // the same timer keeps running.
    // The tick's key reaches the TA handling through the controller's own
    // connection: one tick, one retry.
    QSignalSpy keys(bc, SIGNAL(mcuKeyPressed(int,int)));
    QSignalSpy forwarded(bc, SIGNAL(mcyKeyToCurSource(int,int)));
    pk::fireTimer(bc, retry);
    QCOMPARE(keys.size(), 1);
    QCOMPARE(keys.first(), (QList<QVariant>{TAKey, 1}));
    QCOMPARE(forwarded.size(), 1);
    QCOMPARE(bc->mTARetryTimerId, retry);
    // The registration is checked as well, since the member could still hold the id of a dead
    // timer.
    QVERIFY(fixture::timerRegistered(bc, retry));

    // Only the reversing flag changes here. The next tick's end then gets through, returns to USB
    // and drops the timer.
    AppData::GetInstance()->setIsReversing(false);
    pk::fireTimer(bc, retry);
    QCOMPARE(outcome(), QStringList{"start usb"});
    QCOMPARE(bc->mTARetryTimerId, 0);
    QVERIFY(!fixture::timerRegistered(bc, retry));
}

void TestTA::noActivityReturnsToRadio_data()
{
    QTest::addColumn<int>("saved");
    QTest::newRow("SiriusXM") << 8;
    QTest::newRow("DTV") << 6;
    QTest::newRow("none") << 65535;
}

// A saved source without an activity of its own goes back to the radio.
void TestTA::noActivityReturnsToRadio()
{
    QFETCH(int, saved);
    // arg() fills both %1 markers at once: saved 8 gives "front=8 audio=8".
    setWorld(QStringLiteral("front=%1 audio=%1").arg(saved));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    QCOMPARE(bc->mLastTAAudioSrc, saved);
    setWorld(QStringLiteral("front=0 audio=0"));
    standin::Record::clear();
    bc->handleRadioTAEvent(TAKey, 1);
    QCOMPARE(outcome(), QStringList{"start radio"});
}

// The play keys go out in two rounds: 2 at the return itself and 2 more when the resume timer
// fires, which makes 4.
void TestTA::returnToCarPlayResumesTwice()
{
    setWorld(QStringLiteral("cp front=53 audio=53"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    setWorld(QStringLiteral("front=0 audio=0"));
    standin::Record::clear();
    QSignalSpy keys(bc, SIGNAL(carplayKeyDispatch(int,bool)));
    bc->handleRadioTAEvent(TAKey, 1);
    QCOMPARE(outcome(), (QStringList{"start carplay", "event carplay 7"}));
    QCOMPARE(playKeys(keys), 2);
    QVERIFY(bc->mTAResumeTimerId != 0);

    pk::fireTimer(bc, bc->mTAResumeTimerId);
    QCOMPARE(bc->mTAResumeTimerId, 0);
    QCOMPARE(playKeys(keys), 4);
}

void TestTA::resumeSkippedWhenCarPlayPlays()
{
    setWorld(QStringLiteral("cp front=53 audio=53"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    setWorld(QStringLiteral("audio=0"));
    bc->handleRadioTAEvent(TAKey, 1);
    // Attached after the end was handled, so the keys of the first round are not counted and 0
    // means that the tick sent none.
    QSignalSpy keys(bc, SIGNAL(carplayKeyDispatch(int,bool)));
    // Source 53 is heard again before the tick, which makes the second round needless.
    setWorld(QStringLiteral("audio=53"));
    pk::fireTimer(bc, bc->mTAResumeTimerId);
    QCOMPARE(playKeys(keys), 0);
}

void TestTA::newMessageCancelsTheResume()
{
    setWorld(QStringLiteral("aa front=52 audio=52"));
    BaseControl *bc = ctrl();
    bc->handleRadioTAEvent(TAKey, 0);
    setWorld(QStringLiteral("audio=0"));
    bc->handleRadioTAEvent(TAKey, 1);
    // The member is zeroed by the next start, so the id is copied to check that the timer itself
    // is gone too.
    const int resume = bc->mTAResumeTimerId;
    QVERIFY(resume != 0);
    bc->handleRadioTAEvent(TAKey, 0);
    QCOMPARE(bc->mTAResumeTimerId, 0);
    QVERIFY(!fixture::timerRegistered(bc, resume));
    // The new announcement took the radio again: end it cleanly.
    setWorld(QStringLiteral("audio=52"));
    // Source 52 is already heard at this end, so no new resume timer is left behind for cleanup()
    // to trip over.
    bc->handleRadioTAEvent(TAKey, 1);
    QCOMPARE(bc->mTAResumeTimerId, 0);
}

void TestTA::everyMessageForwardedOnceLast()
{
    setWorld(QStringLiteral("usb front=10 audio=10"));
    BaseControl *bc = ctrl();
    QStringList order;
    // Bounds the connection to this test: the controller lives on, while the lambda refers to the
    // local list. Declared after the list, it is destroyed first.
    QObject context;
    connect(bc, &BaseControl::mcyKeyToCurSource, &context, [&order](int key, int val) {
        order << QStringLiteral("forward %1 %2").arg(key).arg(val);
    });
    bc->handleRadioTAEvent(TAKey, 0);
    QCOMPARE(order, QStringList{"forward 109 0"});
    QVERIFY(AppData::GetInstance()->RdsTaFlag());   // handled before the forward
    setWorld(QStringLiteral("audio=0"));
    bc->handleRadioTAEvent(TAKey, 1);
    QCOMPARE(order, (QStringList{"forward 109 0", "forward 109 1"}));
}

PK_TEST_MAIN(TestTA)
#include "tst_ta.moc"
