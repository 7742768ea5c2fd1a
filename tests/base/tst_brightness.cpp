// Brightness and dimmer: the MCU setters, the day/night switch by the
// illumination input and by the time of day. The local time zone is UTC.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "record/standinrecord.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QSignalSpy>

using kxappframework::MainAppProtocolComm;

namespace {

// Turns the recorded MCU calls into text in the order they were made. Comparing the whole list
// also proves that nothing else went to the MCU since the last clear.
QStringList mcuCalls()
{
    QStringList calls;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu")))
        calls << call.toString();
    return calls;
}

// Stores the mode with two different levels, 18 for day and 6 for night, so the number that is
// sent tells which one was chosen. The record is cleared last, so that a test sees only what comes
// after the set-up.
void setDimmer(int mode)
{
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmer, mode);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDayBrightNess, 18);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupNightBrightNess, 6);
    standin::Record::clear();
}

// The text carries no zone, so Qt reads it as local time; it means UTC only because initTestCase()
// has set TZ. The date is fixed and plays no part in the tests.
void setTimeOfDay(const QString &hhmm)
{
    MainAppProtocolComm::setCurrentTime(
        QDateTime::fromString(QStringLiteral("2026-07-03T") + hhmm + QStringLiteral(":00"), Qt::ISODate).toTime_t());
}

} // namespace

// The tests share one controller, made in initTestCase(). Each prepares the stored settings,
// AppData and the clock, calls one controller entry, and then compares the MCU calls, the stored
// state and the VechileStatusChanged signals.
class TestBrightness : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void setters_data();
    void setters();
    void illumination_data();
    void illumination();
    void byIlluminationEntry();
    void timeWindow_data();
    void timeWindow();
    void fromApplyNextTick();
    void timeSwitchOff_data();
    void timeSwitchOff();
};

void TestBrightness::initTestCase()
{
    // Set before the controller is made and before the first time conversion, so that no local
    // time is worked out in the machine's own zone.
    qputenv("TZ", "UTC");
    BaseControl::getInstance();
}

void TestBrightness::init()
{
    pk::resetWorld();
}

void TestBrightness::cleanup()
{
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestBrightness::setters_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<int>("stepAfter");

    QTest::newRow("brightness") << "setBrightness" << "mcu SendDataToMcu(12, 161, 7)" << 0;
    QTest::newRow("backlight type") << "setBacklightType" << "mcu SendDataToMcu(12, 185, 7)" << 0;
    QTest::newRow("dimmer auto mode keeps the key step") << "setDimmerAutoModeCtrl" << "mcu SendDataToMcu(12, 194, 7)"
                                                         << 2;
}

void TestBrightness::setters()
{
    QFETCH(QString, setter);
    QFETCH(QString, sent);
    QFETCH(int, stepAfter);

    BaseControl *bc = BaseControl::getInstance();
    // Starts from a value other than 0, so that a setter which resets the step (expected 0) can be
    // told from one which leaves it alone (expected 2).
    bc->mDispKeyStep = 2;
    if (setter == QLatin1String("setBrightness"))
        bc->setBrightness(7);
    else if (setter == QLatin1String("setBacklightType"))
        bc->setBacklightType(7);
    else
        bc->setDimmerAutoModeCtrl(7);

    QCOMPARE(mcuCalls(), QStringList({sent}));
    QCOMPARE(bc->mDispKeyStep, stepAfter);
}

void TestBrightness::illumination_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("illumi");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("illuminationOn");   // -1: left alone
    QTest::addColumn<int>("savedLevel");       // -1: nothing saved
    QTest::addColumn<int>("statusValue");      // -1: no VechileStatusChanged

    const QString night = QStringLiteral("mcu SendDataToMcu(12, 161, 6)");
    const QString day = QStringLiteral("mcu SendDataToMcu(12, 161, 18)");
    QTest::newRow("follow, lights on") << 0 << true << QStringList{night} << 1 << 6 << 1;
    QTest::newRow("follow, lights off") << 0 << false << QStringList{day} << 0 << 18 << 0;
    // In the fixed modes the input contradicts the mode: lights on for fixed day, lights off for
    // fixed night. The flag must follow the mode, and nothing is sent, saved or announced.
    QTest::newRow("fixed day") << 1 << true << QStringList() << 0 << -1 << -1;
    QTest::newRow("fixed night") << 2 << false << QStringList() << 1 << -1 << -1;
    // In mode 3 the input still picks the level, which is sent and saved, but the illumination
    // flag stays as it was and no status goes out.
    QTest::newRow("by time, night") << 3 << true << QStringList{night} << -1 << 6 << -1;
    QTest::newRow("by time, day") << 3 << false << QStringList{day} << -1 << 18 << -1;
    QTest::newRow("unknown mode") << 7 << true << QStringList() << -1 << -1 << -1;
}

void TestBrightness::illumination()
{
    QFETCH(int, mode);
    QFETCH(bool, illumi);
    QFETCH(QStringList, sent);
    QFETCH(int, illuminationOn);
    QFETCH(int, savedLevel);
    QFETCH(int, statusValue);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    setDimmer(mode);
    // A value no row writes, so that "left alone" shows.
    data->setIsIlluminationOn(!illumi);
    const bool before = data->getIsIlluminationOn();
    QSignalSpy status(bc, SIGNAL(VechileStatusChanged(uint,int)));
    QVERIFY(status.isValid());

    bc->HandleIllumiChange(illumi);

    QCOMPARE(mcuCalls(), sent);
    QCOMPARE(data->getIsIlluminationOn(), illuminationOn < 0 ? before : illuminationOn == 1);
    // The default of -1 doubles as the mark for "nothing saved", so the brightness setting must
    // not be stored before the call; setDimmer() writes the day and night levels but not this one.
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupBrightNess, -1).toInt(), savedLevel);
    if (statusValue < 0) {
        QCOMPARE(status.size(), 0);
    } else {
        QCOMPARE(status.size(), 1);
        QCOMPARE(status.first(), QVariantList({1u, statusValue}));
    }
}

void TestBrightness::byIlluminationEntry()
{
    BaseControl *bc = BaseControl::getInstance();
    // The same mode and input as the row "by time, night" above. HandleIllumiChange stays silent
    // there, while this entry sends the same level and also announces status 1.
    setDimmer(3);
    QSignalSpy status(bc, SIGNAL(VechileStatusChanged(uint,int)));
    QVERIFY(status.isValid());

    bc->adjustBrightnessByIllu(true);

    QCOMPARE(mcuCalls(), QStringList({QStringLiteral("mcu SendDataToMcu(12, 161, 6)")}));
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first(), QVariantList({1u, 1}));
}

void TestBrightness::timeWindow_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("day");

    // Day 14, night 13: slots 14 to 36, 07:00 to 18:29.
    QTest::newRow("06:59 night") << "06:59" << false;
    // Slots are half hours counted from midnight: 07:00 is slot 14, the first of the day, and
    // 06:59 is still slot 13. 18:29 lies in slot 36, the last one, and 18:30 opens slot 37, which
    // is night.
    QTest::newRow("07:00 day") << "07:00" << true;
    QTest::newRow("18:29 day") << "18:29" << true;
    QTest::newRow("18:30 night") << "18:30" << false;
}

void TestBrightness::timeWindow()
{
    QFETCH(QString, time);
    QFETCH(bool, day);

    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    setDimmer(3);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDurationDay, 14);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDurationNight, 13);
    standin::Record::clear();
    setTimeOfDay(time);
    // Settled in the other window: the change applies at once.
    data->setDimmerTimeState(day ? 3 : 4);

    bc->adjustBrightnessByTime();
    QCOMPARE(mcuCalls(), QStringList({QStringLiteral("mcu SendDataToMcu(12, 161, %1)").arg(day ? 18 : 6)}));
    // State 4 means settled in the day and 3 settled in the night. At 07:00 the test starts from
    // 3, sends level 18 and ends at 4; the second call then finds the state matching the window
    // and sends nothing.
    QCOMPARE(int(data->dimmerTimeState()), day ? 4 : 3);

    // Settled: the next tick in the same window sends nothing.
    standin::Record::clear();
    bc->adjustBrightnessByTime();
    QCOMPARE(mcuCalls(), QStringList());
}

void TestBrightness::fromApplyNextTick()
{
    BaseControl *bc = BaseControl::getInstance();
    AppData *data = AppData::GetInstance();
    setDimmer(3);
    setTimeOfDay(QStringLiteral("12:00"));
    // State 1 sends the level whatever the window and moves to the state of the opposite one, here
    // 3. The second tick takes that for a change of window, sends again and settles at 4; the
    // third does nothing, so two status signals are expected.
    data->setDimmerTimeState(1);
    QSignalSpy status(bc, SIGNAL(VechileStatusChanged(uint,int)));
    QVERIFY(status.isValid());

    const QString day = QStringLiteral("mcu SendDataToMcu(12, 161, 18)");
    QStringList states;
    QStringList sent;
    for (int tick = 0; tick < 3; ++tick) {
        standin::Record::clear();
        bc->adjustBrightnessByTime();
        states << QString::number(data->dimmerTimeState());
        sent << mcuCalls().join(QLatin1Char(';'));
    }
    // Sends, sends, settles.
    QCOMPARE(states, QStringList({"3", "4", "4"}));
    QCOMPARE(sent, QStringList({day, day, QString()}));
    QCOMPARE(status.size(), 2);
    QCOMPARE(status.last(), QVariantList({1u, 0}));
}

void TestBrightness::timeSwitchOff_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("state");

    // Two separate reasons to do nothing: state 0 stops the time switch even in mode 3, and mode 0
    // stops it even in state 1, which would send in mode 3. The state must come out unchanged in
    // both.
    QTest::newRow("time state 0") << 3 << 0;
    QTest::newRow("dimmer follows the lights") << 0 << 1;
}

void TestBrightness::timeSwitchOff()
{
    QFETCH(int, mode);
    QFETCH(int, state);

    AppData *data = AppData::GetInstance();
    setDimmer(mode);
    setTimeOfDay(QStringLiteral("12:00"));
    data->setDimmerTimeState(static_cast<unsigned char>(state));

    BaseControl::getInstance()->adjustBrightnessByTime();

    QCOMPARE(mcuCalls(), QStringList());
    QCOMPARE(int(data->dimmerTimeState()), state);
}

PK_TEST_MAIN(TestBrightness)
#include "tst_brightness.moc"
