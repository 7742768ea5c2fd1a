// The core temperature watchdog and its self-test.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"

#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "services/platformcontrol.h"

#include <QSignalSpy>
#include <QTimer>

namespace {

// What the watchdog did, one entry per reaction, in order.
QStringList reactions()
{
    QStringList out;
    for (const standin::Call &call : standin::Record::all()) {
        // Other recorded calls are dropped, so the expected lists hold resets and mutes alone.
        if (call.name == QLatin1String("SystemReset") || call.name == QLatin1String("setMute"))
            out << call.toString();
    }
    return out;
}

} // namespace

class TestTemperature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void watchdog_data();
    void watchdog();
    void noPlatformService();
    void selfTest();
};

void TestTemperature::initTestCase()
{
    BaseControl::getInstance();
}

void TestTemperature::init()
{
    pk::resetWorld();
    BaseControl *bc = BaseControl::getInstance();
    // The counters live in the shared instance and would carry over into the next row: with 2 left
    // in mOver115Count, a single reading of 115 would already reset the unit.
    bc->mOver110Count = 0;
    bc->mOver115Count = 0;
    BaseControl::resetTemperatureTest();
}

void TestTemperature::cleanup()
{
    // The last self-test tick stops this timer itself; the call is for a selfTest() that fails
    // before it gets there.
    BaseControl::getInstance()->mTemperatureTestTimer->stop();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestTemperature::watchdog_data()
{
    QTest::addColumn<QList<int>>("samples");
    QTest::addColumn<bool>("mutedBefore");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("refreshes");
    QTest::addColumn<int>("over110");
    QTest::addColumn<int>("over115");

    const QString reset = QStringLiteral("mcu SystemReset(30)");
    const QString mute = QStringLiteral("audio setMute(true, false)");
    QTest::newRow("115 x3 resets") << QList<int>{115, 115, 115} << false << QStringList{reset} << 0 << 0 << 0;
    // The counts over 110 and over 115 run 1/1, 2/0, 3/1, 4/2. The 114 clears the upper one, and
    // although the lower one reaches 3 on the third reading, no mute follows because that reading
    // is itself 115.
    QTest::newRow("114 between starts again") << QList<int>{115, 114, 115, 115} << false << QStringList() << 0 << 4 << 2;
    // The third reading mutes and puts the lower count back to 2, not 0.
    QTest::newRow("112 x3 mutes") << QList<int>{112, 112, 112} << false << QStringList{mute} << 1 << 2 << 0;
    // With the sound off already there is no call and no refresh, and the count stays at 3.
    QTest::newRow("112 x3 muted already") << QList<int>{112, 112, 112} << true << QStringList() << 0 << 3 << 0;
    // Readings from 115 up count towards the mute as well: 1, 2, and the 112 makes it 3.
    QTest::newRow("116, 116, 112 mutes") << QList<int>{116, 116, 112} << false << QStringList{mute} << 1 << 2 << 0;
    QTest::newRow("109 clears") << QList<int>{116, 112, 109} << false << QStringList() << 0 << 0 << 0;
    // As a mute leaves the count at 2, the fourth reading brings it to 3 again and mutes a second
    // time.
    QTest::newRow("mute re-arms") << QList<int>{112, 112, 112, 112} << false << QStringList{mute, mute} << 2 << 2 << 0;
}

void TestTemperature::watchdog()
{
    QFETCH(QList<int>, samples);
    QFETCH(bool, mutedBefore);
    QFETCH(QStringList, expected);
    QFETCH(int, refreshes);
    QFETCH(int, over110);
    QFETCH(int, over115);

    BaseControl *bc = BaseControl::getInstance();
    AudioControl::testSetMute(mutedBefore);
    QSignalSpy refresh(bc, SIGNAL(refreshTopbarMuteBtnSig()));
    QVERIFY(refresh.isValid());

    for (int t : samples) {
        PlatformControl::testSetCoreTemperature(t);
        // The row "mute re-arms": the user unmutes after each mute.
        AudioControl::testSetMute(mutedBefore);
        // Fired through the timer rather than by calling the slot, so a lost connection between
        // the two would show.
        QVERIFY(pk::fireTimer(bc->mTemperatureTimer));
    }

    QCOMPARE(reactions(), expected);
    QCOMPARE(refresh.size(), refreshes);
    QCOMPARE(bc->mOver110Count, over110);
    QCOMPARE(bc->mOver115Count, over115);
    QCOMPARE(bc->mCoreTemperature, samples.last());
}

void TestTemperature::noPlatformService()
{
    BaseControl *bc = BaseControl::getInstance();
    // One short of a reset. A missing service taken for a hot reading would reset the unit, and
    // taken for a cool one would clear the count.
    bc->mOver115Count = 2;
    PlatformControl::testSetAvailable(false);

    bc->getPlatformCoreTemperatureSlot();

    QCOMPARE(reactions(), QStringList());
    QCOMPARE(bc->mOver115Count, 2);
}

void TestTemperature::selfTest()
{
    BaseControl *bc = BaseControl::getInstance();
    // The ticks below are direct slot calls. The timer is started so that the check at the end can
    // see the last tick stop it.
    bc->mTemperatureTestTimer->start();

    QStringList perTick;
    for (int tick = 0; tick < 6; ++tick) {
        // Cleared per tick, so that each entry of perTick holds the reactions to one temperature.
        standin::Record::clear();
        bc->getPlatformCoreTemperatureTestSlot();
        perTick << reactions().join(QLatin1Char(';'));
    }
    // 70 to 100 quiet, 110 mutes, 120 resets and stops the timer.
    QCOMPARE(perTick, QStringList({QString(), QString(), QString(), QString(),
                                   QStringLiteral("audio setMute(true, false)"), QStringLiteral("mcu SystemReset(1)")}));
    QVERIFY(!bc->mTemperatureTestTimer->isActive());
}

PK_TEST_MAIN(TestTemperature)
#include "tst_temperature.moc"
