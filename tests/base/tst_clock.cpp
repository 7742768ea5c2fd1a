// The controller's clock: the minute-aligned timer, the time text, the
// CarPlay time and the build stamp. The local time zone is fixed to UTC.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"

#include <QSignalSpy>
#include <QTimer>

using kxappframework::MainAppProtocolComm;

namespace {

// Converts ISO text without a zone to seconds since 1970. It is read as local time, which
// initTestCase() has fixed to UTC.
uint secondsOf(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate).toTime_t();
}

QStringList mcuCalls()
{
    QStringList calls;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu")))
        calls << call.toString();
    return calls;
}

} // namespace

// The tests put a time into MainAppProtocolComm, run the controller's update directly, through its
// timer or through the information module, and then check the published text and the timer's new
// interval. No test waits for real time to pass.
class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextMinute_data();
    void nextMinute();
    void tickPublishesAndRearms_data();
    void tickPublishesAndRearms();
    void unsetClock();
    void lastSecondPublishesTwice();
    void carPlayTime();
    void dateVersion_data();
    void dateVersion();
};

void TestClock::initTestCase()
{
    qputenv("TZ", "UTC");
    BaseControl::getInstance();
}

void TestClock::init()
{
    pk::resetWorld();
}

void TestClock::cleanup()
{
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestClock::nextMinute_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("ms");

    // The wait is 60 minus the seconds, in milliseconds: at 10:58:30 that is 30 * 1000. The rows
    // at the end of an hour, day, month and year show that nothing but the seconds counts.
    QTest::newRow("10:58:30") << "2026-07-03T10:58:30" << 30000;
    QTest::newRow("10:59:20 to the next hour") << "2026-07-03T10:59:20" << 40000;
    // On the minute the result is a full minute and not 0, which would make the timer fire again
    // straight away.
    QTest::newRow("on the minute") << "2026-07-03T11:00:00" << 60000;
    QTest::newRow("23:59:30 to midnight") << "2026-07-03T23:59:30" << 30000;
    QTest::newRow("last of the month") << "2026-02-28T23:59:45" << 15000;
    QTest::newRow("31 Dec 23:59:30") << "2026-12-31T23:59:30" << 30000;
    // A year of 1970 means that the clock is not set yet. By the seconds alone this row would give
    // 60000; the short retry of 100 ms replaces it.
    QTest::newRow("1970 retries") << "1970-01-01T00:10:00" << 100;
}

void TestClock::nextMinute()
{
    QFETCH(QString, now);
    QFETCH(int, ms);
    QCOMPARE(BaseControl::msecsToNextMinute(QDateTime::fromTime_t(secondsOf(now))), ms);
}

void TestClock::tickPublishesAndRearms_data()
{
    QTest::addColumn<bool>("twentyFourHours");
    QTest::addColumn<QString>("text");

    QTest::newRow("24-hour") << true << "13:05";
    QTest::newRow("12-hour") << false << "01:05 PM";
}

void TestClock::tickPublishesAndRearms()
{
    QFETCH(bool, twentyFourHours);
    QFETCH(QString, text);

    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(twentyFourHours);
    MainAppProtocolComm::setCurrentTime(secondsOf(QStringLiteral("2026-07-03T13:05:10")));
    QSignalSpy spy(bc, SIGNAL(Sync_time_Sig(QString)));
    QVERIFY(spy.isValid());

    // Fires the timer by hand, so the slot runs inside this call. Ten seconds into the minute it
    // must publish the text and set the timer to 60 - 10 = 50 seconds.
    QVERIFY(pk::fireTimer(bc->mClockTimer));

    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), text);
    // One single-shot pending, for the next whole minute.
    QVERIFY(bc->mClockTimer->isSingleShot());
    QVERIFY(bc->mClockTimer->isActive());
    QCOMPARE(bc->mClockTimer->interval(), 50000);
    QCOMPARE(bc->mClockTimer->timerType(), Qt::PreciseTimer);
}

void TestClock::unsetClock()
{
    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(true);
    // 120 seconds after the epoch is 00:02 on 1 January 1970, so the clock counts as unset:
    // updateTime() publishes nothing and only arms the 100 ms retry.
    MainAppProtocolComm::setCurrentTime(120);
    QSignalSpy spy(bc, SIGNAL(Sync_time_Sig(QString)));
    QVERIFY(spy.isValid());

    bc->updateTime();
    QCOMPARE(spy.size(), 0);
    QCOMPARE(bc->mClockTimer->interval(), 100);

    // Once the link has a time, the next retry publishes it.
    MainAppProtocolComm::setCurrentTime(secondsOf(QStringLiteral("2026-07-03T08:15:40")));
    QVERIFY(pk::fireTimer(bc->mClockTimer));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("08:15"));
    QCOMPARE(bc->mClockTimer->interval(), 20000);
}

void TestClock::lastSecondPublishesTwice()
{
    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(true);
    MainAppProtocolComm::setCurrentTime(secondsOf(QStringLiteral("2026-07-03T09:41:59")));
    QSignalSpy spy(bc, SIGNAL(Sync_time_Sig(QString)));
    QVERIFY(spy.isValid());

    bc->updateTime();

    // At second 59 a single updateTime() call publishes twice before it returns. The second text
    // is still 09:41, not the coming minute, and the timer gets the one second that is left.
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1).first().toString(), QStringLiteral("09:41"));
    QCOMPARE(bc->mClockTimer->interval(), 1000);
}

void TestClock::carPlayTime()
{
    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(true);
    const uint when = secondsOf(QStringLiteral("2026-07-03T17:30:05"));
    MainAppProtocolComm::setCurrentTime(when);
    QSignalSpy spy(bc, SIGNAL(Sync_time_Sig(QString)));
    QVERIFY(spy.isValid());

    // Through the information module, as CarPlay sends it.
    QVERIFY(QMetaObject::invokeMethod(InfoModuleStandin::infoModule(), "SendCPTimeCLKToMcu", Qt::DirectConnection,
                                      Q_ARG(int, 0x1C3), Q_ARG(long, long(when))));

    // The time is set first and the clock message follows. Only the low byte of the first argument
    // goes out: 0x1C3 is 451, and 451 - 256 leaves 195.
    QCOMPARE(mcuCalls(), QStringList({QStringLiteral("mcu setTime(%1)").arg(when),
                                      QStringLiteral("mcu SendTimeClockToMcu(195, %1)").arg(when)}));
    // Published at once, without waiting for the minute.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), QStringLiteral("17:30"));
    // The CarPlay path rearms the minute timer as well: 60 - 5 seconds remain.
    QCOMPARE(bc->mClockTimer->interval(), 55000);
}

void TestClock::dateVersion_data()
{
    QTest::addColumn<QByteArray>("date");
    QTest::addColumn<QByteArray>("time");
    QTest::addColumn<QString>("stamp");

    // The inputs have the form of the compiler's __DATE__ and __TIME__, where a day below 10 is
    // padded with a space. The stamp pads it with a zero instead and drops the seconds.
    QTest::newRow("3 July") << QByteArray("Jul  3 2026") << QByteArray("11:11:05") << "20260703_1111";
    QTest::newRow("31 December") << QByteArray("Dec 31 2025") << QByteArray("23:59:59") << "20251231_2359";
    // A month name that is not recognised becomes 01 and does not spoil the rest: day 9 still
    // gives 09.
    QTest::newRow("unknown month counts as January") << QByteArray("Xyz  9 2026") << QByteArray("07:04:00")
                                                     << "20260109_0704";
}

void TestClock::dateVersion()
{
    QFETCH(QByteArray, date);
    QFETCH(QByteArray, time);
    QFETCH(QString, stamp);
    QCOMPARE(BaseControl::dateVersionOf(date.constData(), time.constData()), stamp);
}

PK_TEST_MAIN(TestClock)
#include "tst_clock.moc"
