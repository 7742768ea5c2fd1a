/*
 * Drives a VEXMainControl through two entrances, its receive slot for incoming frames and
 * saveheadsenddata for outgoing ones, and compares what vex::sentFrames() reports with the frames
 * expected. The tests fire the controller's timer themselves, so time is counted in ticks. Queued
 * frames stay put until a heartbeat has started that timer, which is why the order of queue(),
 * heartbeat() and tick() matters in every case. init() builds a new controller for each test and
 * data row, so queue, timer and heartbeat count start fresh.
 */
#include "pktest.h"
#include "vexfixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "appframework/uimanager.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

using vex::frame;

// The controller's link: the outgoing queue, the 200 ms tick and the
// heartbeat watchdog.
class TestVexLink : public QObject
{
    Q_OBJECT

signals:
    // As the generator and RV views hand their frames over.
    void saveheadsenddatasig(unsigned char *data, long len);

private:
    // Turns null when the controller is deleted, so cleanup() can tell whether there is one to
    // close, even after an init() that failed early.
    QPointer<VEXMainControl> ctl;

    void feed(const QByteArray &f) { ctl->ReceiveMcuVEXMsgSlot(vex::record(f)); }
    void heartbeat() { feed(frame(0x20, {1})); }
    bool tick() { return pk::fireTimer(ctl->tickTimer()); }
    // The pointer handed over dies with f on return. That works because sender and receiver share
    // a thread: the slot runs inside the emit and has to take its own copy of the bytes there.
    void queue(QByteArray f) { emit saveheadsenddatasig(reinterpret_cast<unsigned char *>(f.data()), f.size()); }
    // Frames the queue keeps one by one (RV control frames replace each
    // other; see below).
    static QByteArray request(int k) { return frame(0x53, {k}); }
    // Half-open range: requests(1, 10) gives the nine frames 1 to 9.
    static QVector<QByteArray> requests(int from, int to)
    {
        QVector<QByteArray> frames;
        for (int k = from; k < to; ++k)
            frames << request(k);
        return frames;
    }
    static QByteArray rvControl(int c1) { return frame(0x51, {c1, 0}); }

private slots:
    void init()
    {
        pk::resetWorld();
        kxappframework::UIManager::screenWindow()->show();
        ctl = new VEXMainControl;
        // A signature given as a string is matched at run time, so a mismatch shows up only as a
        // false return. Without the check, later tests would queue into nothing.
        QVERIFY(connect(this, SIGNAL(saveheadsenddatasig(unsigned char*,long)), ctl, SLOT(saveheadsenddata(unsigned char*,long))));
    }

    void cleanup()
    {
        // Also runs after a failed check, when a view may still be open, so views are closed
        // before the controller goes.
        if (ctl) {
            ctl->showHideView(0, false);
            ctl->deleteLater();
        }
        PK_VERIFY_NO_LEAKS();
    }

    void queuedFramesLeaveOnePerTickInOrder()
    {
        for (int k = 0; k < 3; ++k)
            queue(request(k));
        // Queueing alone does not start the tick; the heartbeat below does.
        QVERIFY(!ctl->tickTimer()->isActive());
        QVERIFY(vex::sentFrames().isEmpty());

        heartbeat();
        QVERIFY(ctl->tickTimer()->isActive());
        QCOMPARE(ctl->tickTimer()->interval(), 200);
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(tick());
            QCOMPARE(vex::sentFrames(), requests(0, n));
        }
        // A tick on the emptied queue must not send the last frame again.
        QVERIFY(tick());
        QCOMPARE(vex::sentFrames().size(), 3);

        // The emptied queue starts again from its first slot.
        queue(request(7));
        QVERIFY(tick());
        QCOMPARE(vex::sentFrames().last(), request(7));
    }

    void fullQueueRefusesFramesAndKeepsItsCount()
    {
        // Each call covers one message and fails the test if it does not come. Twelve frames for
        // ten slots give two refusals, frames 10 and 11.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("queue full .* frame refused"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("queue full .* frame refused"));
        for (int k = 0; k < 12; ++k)
            queue(request(k));
        heartbeat();
        // Four ticks more than the ten frames need: a refused frame that was counted all the same
        // would show up here.
        for (int n = 0; n < 14; ++n)
            QVERIFY(tick());
        QCOMPARE(vex::sentFrames(), requests(0, 10));
    }

    void fullQueueMakesRoomFromSentFrames()
    {
        for (int k = 0; k < 10; ++k)
            queue(request(k));
        heartbeat();
        for (int n = 0; n < 3; ++n)
            QVERIFY(tick());
        // Three slots hold sent frames: three more fit, behind the unsent.
        for (int k = 10; k < 13; ++k)
            queue(request(k));
        // Seven frames were left and three joined them, so ten ticks empty the queue and two run
        // idle. With the three sent before, that makes thirteen.
        for (int n = 0; n < 12; ++n)
            QVERIFY(tick());
        QCOMPARE(vex::sentFrames(), requests(0, 13));
    }

    // Each RV control frame carries the whole panel: it takes the place of
    // the control frames still waiting, and a sent one stays sent.
    void controlFrameReplacesTheWaitingOnes()
    {
        queue(rvControl(0x01));
        heartbeat();
        QVERIFY(tick());
        queue(request(1));
        queue(rvControl(0x11));
        queue(request(2));
        // Replaces 0x11 but joins at the back instead of taking over its slot, so request(2)
        // leaves before it.
        queue(rvControl(0x10));
        for (int n = 0; n < 5; ++n)
            QVERIFY(tick());
        QCOMPARE(vex::sentFrames(), (QVector<QByteArray>{rvControl(0x01), request(1), request(2), rvControl(0x10)}));
    }

    // Ten frames waiting: a control frame that stops every slide and the
    // emergency output still goes (the oldest waiting frame gives way);
    // one that starts a hold is refused like any other.
    void fullQueueNeverRefusesTheEndOfAHold()
    {
        // Sent before the queue fills, so the full queue below holds requests alone and has no
        // waiting control frame to replace.
        queue(rvControl(0x01));
        heartbeat();
        QVERIFY(tick());
        for (int k = 0; k < 10; ++k)
            queue(request(k));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("queue full .* frame refused"));
        queue(rvControl(0x84));
        // The 53 is the command byte of request(0), the oldest frame waiting.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("queue full .* frame 53 dropped for the end of a hold"));
        queue(rvControl(0x70));
        for (int n = 0; n < 12; ++n)
            QVERIFY(tick());
        // Of the ten requests the first gave way, leaving 1 to 9, with 0x70 behind them. The
        // refused 0x84 does not appear.
        QCOMPARE(vex::sentFrames(), QVector<QByteArray>{rvControl(0x01)} + requests(1, 10) + QVector<QByteArray>{rvControl(0x70)});
    }

    void frameLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("taken");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("a request, 6 bytes") << 6 << true;
        QTest::newRow("a full slot, 16 bytes") << 16 << true;
        QTest::newRow("longer than a slot, 17 bytes") << 17 << false;
    }

    void frameLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, taken);
        // Filler instead of a real frame: the queue judges by length and passes the content on
        // unchanged.
        QByteArray bytes(length, char(0x42));
        if (!taken)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frame of .* refused"));
        queue(bytes);
        heartbeat();
        QVERIFY(tick());
        QCOMPARE(vex::sentFrames(), taken ? QVector<QByteArray>{bytes} : QVector<QByteArray>());
    }

    void nullFrameRefused()
    {
        // Six bytes is a length the queue accepts, so the refusal here comes from the null
        // pointer.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("frame of 6 bytes refused"));
        emit saveheadsenddatasig(nullptr, 6);
        heartbeat();
        QVERIFY(tick());
        QVERIFY(vex::sentFrames().isEmpty());
    }

    void watchdogClosesEverythingAfterTwentySilentTicks()
    {
        QSignalSpy link(BaseControl::getInstance(), SIGNAL(agsrvhomeiconenable_sign(bool)));
        QVERIFY(link.isValid());
        ctl->showHideView(1, true);
        heartbeat();
        QCOMPARE(link.last().first().toBool(), true);
        QVERIFY(tick()); // sees the heartbeat
        // The tick above saw a new count, so silence is counted from there: 19 ticks keep the
        // link, the next one is the twentieth and drops it. At 200 ms that is 4 s.
        for (int n = 0; n < 19; ++n)
            QVERIFY(tick());
        QVERIFY(ctl->tickTimer()->isActive());
        QVERIFY(ctl->bsdView());

        QVERIFY(tick());
        QVERIFY(!ctl->tickTimer()->isActive());
        QVERIFY(!ctl->bsdView());
        QVERIFY(!ctl->openedByUser());
        QCOMPARE(link.last().first().toBool(), false);
        // The count goes back to 0 as well, so the next heartbeat makes it 1 and is seen as new.
        QCOMPARE(ctl->heartbeatCount(), 0);

        // Frames queued meanwhile wait for the next heartbeat.
        queue(rvControl(1));
        heartbeat();
        QVERIFY(tick());
        QCOMPARE(vex::sentFrames(), QVector<QByteArray>{rvControl(1)});
    }

    void heartbeatsKeepTheLinkUp()
    {
        heartbeat();
        // The beats come ten ticks apart, half of what the watchdog allows, over five times its
        // limit.
        for (int n = 0; n < 100; ++n) {
            QVERIFY(tick());
            if (n % 10 == 9)
                heartbeat();
        }
        QVERIFY(ctl->tickTimer()->isActive());
    }

    void watchdogAfterTheCountWraps()
    {
        for (int n = 0; n < 99; ++n) {
            heartbeat();
            QVERIFY(tick());
        }
        QCOMPARE(ctl->heartbeatCount(), 99);
        // The hundredth heartbeat takes the count from 99 to 0; it runs from 0 to 99.
        heartbeat();
        QCOMPARE(ctl->heartbeatCount(), 0);
        // The wrapped count is no new heartbeat, but the silence after it
        // still counts.
        for (int n = 0; n < 19; ++n)
            QVERIFY(tick());
        QVERIFY(ctl->tickTimer()->isActive());
        // The twentieth tick since the one that saw 99: the wrapped beat bought no extra time.
        QVERIFY(tick());
        QVERIFY(!ctl->tickTimer()->isActive());
    }

    void heartbeatsGoOnOverTheWrap()
    {
        for (int n = 0; n < 100; ++n) {
            heartbeat();
            QVERIFY(tick());
        }
        QCOMPARE(ctl->heartbeatCount(), 0);
        // The tick that met the count of 0 was already silent, so these ten make eleven.
        for (int n = 0; n < 10; ++n)
            QVERIFY(tick());
        heartbeat();
        QCOMPARE(ctl->heartbeatCount(), 1);
        QVERIFY(tick());
        // Had the count of 1 not ended the silence, it would have reached twenty within this loop.
        for (int n = 0; n < 19; ++n)
            QVERIFY(tick());
        QVERIFY(ctl->tickTimer()->isActive());
    }

    void linkDownClosesEverything_data()
    {
        QTest::addColumn<bool>("linkWasUp");
        QTest::newRow("tick running") << true;
        QTest::newRow("tick stopped") << false;
    }

    // A heartbeat frame carrying 0 closes everything at once, without the twenty silent ticks, and
    // does so even if the timer was never started.
    void linkDownClosesEverything()
    {
        QFETCH(bool, linkWasUp);
        QSignalSpy link(BaseControl::getInstance(), SIGNAL(agsrvhomeiconenable_sign(bool)));
        QVERIFY(link.isValid());
        if (linkWasUp) {
            heartbeat();
            QVERIFY(tick());
        }
        ctl->showHideView(1, true);
        feed(frame(0x20, {0}));
        QVERIFY(!ctl->tickTimer()->isActive());
        QVERIFY(!ctl->bsdView());
        QCOMPARE(link.last().first().toBool(), false);
        QCOMPARE(ctl->heartbeatCount(), 0);
    }

    // A value of 2 must neither start the tick nor be counted.
    void heartbeatValueAboveOneIsDropped()
    {
        feed(frame(0x20, {2}));
        QVERIFY(!ctl->tickTimer()->isActive());
        QCOMPARE(ctl->heartbeatCount(), 0);
    }
};

// A Q_OBJECT class defined in a .cpp file needs its moc output included in that same file, after
// the class, or the program does not link.
PK_TEST_MAIN(TestVexLink)
#include "tst_vexlink.moc"
