// The controller's clock: the minute-aligned timer, the time text, the
// CarPlay time and the build stamp. The local time zone is UTC, and the
// cases that read the local calendar run west of UTC as well, where the
// link's unset time 0 is still 1969.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"

#include <QSignalSpy>
#include <QTimer>

#include <ctime>

using kxappframework::MainAppProtocolComm;

namespace {

// Local time in ISO form, or "@N" for N seconds since 1970 (UTC).
uint secondsOf(const QString &when)
{
    if (when.startsWith(QLatin1Char('@')))
        return when.mid(1).toUInt();
    return QDateTime::fromString(when, Qt::ISODate).toTime_t();
}

const char *const Utc = "UTC";
// New York's rules, written out so that no zone database is needed.
const char *const WestOfUtc = "EST5EDT,M3.2.0,M11.1.0";

void useZone(const QByteArray &zone)
{
    qputenv("TZ", zone);
    tzset();
}

// Each row once in UTC and once west of it.
template <class AddRow>
void inBothZones(AddRow addRow)
{
    addRow(QByteArray(Utc), QStringLiteral("UTC"));
    addRow(QByteArray(WestOfUtc), QStringLiteral("UTC-5"));
}

QStringList mcuCalls()
{
    QStringList calls;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu")))
        calls << call.toString();
    return calls;
}

} // namespace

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
    void unsetClock_data();
    void unsetClock();
    void lastSecondPublishesTwice();
    void carPlayTime();
    void dateVersion_data();
    void dateVersion();
};

void TestClock::initTestCase()
{
    useZone(Utc);
    BaseControl::getInstance();
}

void TestClock::init()
{
    pk::resetWorld();
}

void TestClock::cleanup()
{
    useZone(Utc);
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestClock::nextMinute_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("now");
    QTest::addColumn<int>("ms");

    inBothZones([](const QByteArray &zone, const QString &name) {
        auto row = [&](const char *what, const char *now, int ms) {
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, QLatin1String(what)))) << zone << now << ms;
        };
        row("10:58:30", "2026-07-03T10:58:30", 30000);
        row("10:59:20 to the next hour", "2026-07-03T10:59:20", 40000);
        row("on the minute", "2026-07-03T11:00:00", 60000);
        row("23:59:30 to midnight", "2026-07-03T23:59:30", 30000);
        row("last of the month", "2026-02-28T23:59:45", 15000);
        row("31 Dec 23:59:30", "2026-12-31T23:59:30", 30000);
        row("the link's 0 retries", "@0", 100);
        row("1970 retries", "@600", 100);
    });
}

void TestClock::nextMinute()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, now);
    QFETCH(int, ms);
    useZone(zone);
    QCOMPARE(BaseControl::msecsToNextMinute(QDateTime::fromTime_t(secondsOf(now))), ms);
}

void TestClock::tickPublishesAndRearms_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<bool>("twentyFourHours");
    QTest::addColumn<QString>("text");

    inBothZones([](const QByteArray &zone, const QString &name) {
        QTest::newRow(qPrintable(name + QStringLiteral(", 24-hour"))) << zone << true << "13:05";
        QTest::newRow(qPrintable(name + QStringLiteral(", 12-hour"))) << zone << false << "01:05 PM";
    });
}

void TestClock::tickPublishesAndRearms()
{
    QFETCH(QByteArray, zone);
    QFETCH(bool, twentyFourHours);
    QFETCH(QString, text);
    useZone(zone);

    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(twentyFourHours);
    MainAppProtocolComm::setCurrentTime(secondsOf(QStringLiteral("2026-07-03T13:05:10")));
    QSignalSpy spy(bc, SIGNAL(Sync_time_Sig(QString)));
    QVERIFY(spy.isValid());

    QVERIFY(pk::fireTimer(bc->mClockTimer));

    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), text);
    // One single-shot pending, for the next whole minute.
    QVERIFY(bc->mClockTimer->isSingleShot());
    QVERIFY(bc->mClockTimer->isActive());
    QCOMPARE(bc->mClockTimer->interval(), 50000);
    QCOMPARE(bc->mClockTimer->timerType(), Qt::PreciseTimer);
}

void TestClock::unsetClock_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<uint>("unset");

    inBothZones([](const QByteArray &zone, const QString &name) {
        QTest::newRow(qPrintable(name + QStringLiteral(", the link's 0"))) << zone << 0u;
        QTest::newRow(qPrintable(name + QStringLiteral(", two minutes in"))) << zone << 120u;
    });
}

void TestClock::unsetClock()
{
    QFETCH(QByteArray, zone);
    QFETCH(uint, unset);
    useZone(zone);
    BaseControl *bc = BaseControl::getInstance();
    AppData::GetInstance()->setTimeMode(true);
    MainAppProtocolComm::setCurrentTime(unset);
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
