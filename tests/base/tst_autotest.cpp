// The factory auto-test: the tester's requests and the answer frames.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "util/clock.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "services/wificontrol.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QSignalSpy>

#include <functional>

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// The long frames sent, as "id:hex".
QStringList frames()
{
    // The first recorded argument is the frame's id and the payload travels in call.bytes, so id
    // 240 with the bytes 03 10 20 cc reads "240:031020cc".
    QStringList sent;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendLongDataToMcu")))
        sent << call.args.value(0).toString() + QLatin1Char(':') + QString::fromLatin1(call.bytes.toHex());
    return sent;
}

// Names of the started activities in order; the other arguments of startActivity are left out and
// so are not compared.
QStringList activities()
{
    QStringList started;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("activity"), QStringLiteral("startActivity")))
        started << call.args.value(0).toString();
    return started;
}

// Takes every call recorded for the module, not chosen ones, so an unexpected extra call makes a
// comparison fail.
QStringList infoCalls()
{
    QStringList names;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("info")))
        names << call.name;
    return names;
}

// A payload of 256 bytes whose first bytes are given.
QByteArray payload(const QByteArray &head)
{
    // The replacement covers exactly head.size() bytes, so the length stays 256 and everything
    // after the head is zero. An empty head gives an all-zero request.
    QByteArray bytes(256, '\0');
    bytes.replace(0, head.size(), head);
    return bytes;
}

// The pointer is valid only while the array lives and is not changed, which is why the tests keep
// each request in a named local variable.
unsigned char *bytesOf(QByteArray &bytes)
{
    return reinterpret_cast<unsigned char *>(bytes.data());
}

} // namespace

using Action = std::function<void(BaseControl *)>;
// Needed so that a std::function can be stored in a QVariant, and with that in a test data column.
Q_DECLARE_METATYPE(Action)

class TestAutoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void answerFrames_data();
    void answerFrames();
    void bluetooth_data();
    void bluetooth();
    void microphone();
    void screen_data();
    void screen();
    void data_data();
    void data();
    void wifiText_data();
    void wifiText();
    void wifiOpenClose();
    void changeWifiSwitch();
    void nullRequests();
};

// The clock gets a fixed value so that wifiOpenClose can compare elapsed time exactly. The record
// is cleared last: installing the module and checkspInfo may leave calls behind, and the tests
// compare complete lists.
void TestAutoTest::init()
{
    pk::resetWorld();
    panekit::Clock::setCurrentMSecsSinceEpoch(1000000);
    InfoModuleStandin::install();
    ctrl()->checkspInfo();
    standin::Record::clear();
}

void TestAutoTest::cleanup()
{
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

// Frames with id 240 start with the number of bytes that follow and end in a check byte. Frames
// with id 236 carry no check byte: they are 03, the type and the flag.
void TestAutoTest::answerFrames_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("frame");

    // The check byte is the inverted low byte of the sum before it: 03 + 10 + 20 = 33 in hex, and
    // its complement is cc.
    QTest::newRow("data, two values") << Action([](BaseControl *bc) { bc->SendAutoTestDataToMCU(0x10u, 0x20u); })
                                      << "240:031020cc";
    QTest::newRow("data, three values") << Action([](BaseControl *bc) { bc->SendAutoTestDataToMCU(1u, 2u, 3u); })
                                        << "240:04010203f5";
    // 0x1FF is sent as ff and 0x302 as 02. The sum 03 + ff + 02 is 0x104, of which only 04 counts,
    // so the check byte is fb.
    QTest::newRow("data, low bytes only") << Action([](BaseControl *bc) { bc->SendAutoTestDataToMCU(0x1FFu, 0x302u); })
                                          << "240:03ff02fb";
    // The type is replaced by 0, but the frame still goes out and keeps its flag.
    QTest::newRow("Bluetooth state outside 1..8 is type 0")
        << Action([](BaseControl *bc) { bc->SendBTAutoTestStateToMCU(9, true); }) << "236:030001";
    QTest::newRow("Bluetooth state 8") << Action([](BaseControl *bc) { bc->SendBTAutoTestStateToMCU(8, false); })
                                       << "236:030800";
    QTest::newRow("factory key 127") << Action([](BaseControl *bc) { bc->SendAutoTestStateToMCU(127, true); })
                                     << "236:037f01";
    // 177 is 0xb1. Going through handleMcuKey shows that the key dispatch reaches the same answer
    // frame as the direct call above.
    QTest::newRow("factory key through the dispatch")
        << Action([](BaseControl *bc) { bc->handleMcuKey(177, 1); }) << "236:03b101";
}

// Comparing with a one-element list also proves that the action sends no second frame.
void TestAutoTest::answerFrames()
{
    QFETCH(Action, action);
    QFETCH(QString, frame);
    action(ctrl());
    QCOMPARE(frames(), QStringList{frame});
}

// An empty "sent" list is an expectation of its own: that request must not be answered directly.
// With the module present this holds for types 1, 8 and 9.
void TestAutoTest::bluetooth_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withInfo");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<QStringList>("info");
    QTest::addColumn<QStringList>("sent");

    QTest::newRow("1: phone view, connect") << 1 << true << QStringList{"btphone"}
                                            << QStringList{"signalBtAutoTestConnection"} << QStringList{};
    QTest::newRow("1 without the module") << 1 << false << QStringList{"btphone"} << QStringList{} << QStringList{};
    QTest::newRow("2: forget every device") << 2 << true << QStringList{}
                                            << QStringList{"signalBtDisConnectAll", "signalATDeleteParedDevice"}
                                            << QStringList{"236:030201"};
    // Type 2 stays silent without the module, whereas type 4 below is answered all the same. The
    // tester therefore never hears of a deletion that did not take place.
    QTest::newRow("2 without the module: no answer") << 2 << false << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("3: hang up") << 3 << true << QStringList{} << QStringList{} << QStringList{"236:030301"};
    QTest::newRow("4: phone view") << 4 << false << QStringList{"btphone"} << QStringList{} << QStringList{"236:030401"};
    QTest::newRow("5: Bluetooth music") << 5 << true << QStringList{"btMusicMode"} << QStringList{}
                                        << QStringList{"236:030501"};
    QTest::newRow("8: check the connection") << 8 << true << QStringList{}
                                             << QStringList{"signalCheckBtAutoTestConnected"} << QStringList{};
    QTest::newRow("9: nothing") << 9 << true << QStringList{} << QStringList{} << QStringList{};
}

void TestAutoTest::bluetooth()
{
    QFETCH(int, type);
    QFETCH(bool, withInfo);
    QFETCH(QStringList, started);
    QFETCH(QStringList, info);
    QFETCH(QStringList, sent);

    BaseControl *bc = ctrl();
    // Both steps are needed, because the controller holds its own pointer next to the installed
    // module.
    if (!withInfo) {
        InfoModuleStandin::remove();
        bc->mInfoModule.reset();
    }
    // The six address bytes a1 to a6 lie at offsets 2 to 7 of the request.
    QByteArray request = payload(QByteArray::fromHex("0000a1a2a3a4a5a6"));
    bc->ReceiveAutoTestFromMcu(type, bytesOf(request));

    QCOMPARE(activities(), started);
    QCOMPARE(infoCalls(), info);
    QCOMPARE(frames(), sent);
    // The address goes on byte 7 first.
    for (const standin::Call &call : standin::Record::of(QStringLiteral("info"))) {
        // The text matches the calls of type 1 and of type 8, so the reversed address is checked
        // for both; calls such as signalBtDisConnectAll are passed over.
        if (call.name.contains(QLatin1String("AutoTestConnect")))
            QCOMPARE(call.args.value(0).toByteArray(), QByteArray::fromHex("a6a5a4a3a2a1"));
    }
}

// The steps build on each other: each request starts from the microphone setting that the one
// before it left, so they cannot be reordered freely.
void TestAutoTest::microphone()
{
    BaseControl *bc = ctrl();
    QByteArray request = payload(QByteArray());
    // Queries the record anew at each use, so the counts grow as the test goes on.
    const auto micCalls = [] { return standin::Record::of(QStringLiteral("audio"), QStringLiteral("setFrontBackMic")); };

    bc->ReceiveAutoTestFromMcu(6, bytesOf(request));
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupMicroMode).toBool(), true);
    QCOMPARE(micCalls().size(), 1);
    QCOMPARE(micCalls().first().args, QVariantList{true});
    bc->ReceiveAutoTestFromMcu(6, bytesOf(request));   // already front: no change, still answered
    QCOMPARE(micCalls().size(), 1);
    bc->ReceiveAutoTestFromMcu(7, bytesOf(request));
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupMicroMode).toBool(), false);
    QCOMPARE(micCalls().size(), 2);
    QCOMPARE(micCalls().last().args, QVariantList{false});
    QCOMPARE(frames(), (QStringList{"236:030601", "236:030601", "236:030701"}));

    // No audio service: the setting stays, the tester still hears back.
    AudioControl::testSetAvailable(false);
    // Drops the three frames from above. The setting is false at this point, left so by type 7, so
    // a request 6 that still wrote it would show as true.
    standin::Record::clear();
    bc->ReceiveAutoTestFromMcu(6, bytesOf(request));
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupMicroMode).toBool(), false);
    QCOMPARE(frames(), QStringList{"236:030601"});
}

// A colour of -1 means that no colour signal is expected. The current source 21 stands for setup
// already being in front.
void TestAutoTest::screen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("onByte");
    QTest::addColumn<int>("curSource");
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("screenOn");
    QTest::addColumn<bool>("colorOn");
    QTest::addColumn<int>("color");
    QTest::addColumn<int>("testViews");

    QTest::newRow("1 on: setup opened") << 1 << 1 << 0 << QStringList{"setup"} << true << true << -1 << 0;
    // Setup is not started a second time, yet both flags are switched on as in the row above.
    QTest::newRow("1 on with setup in front") << 1 << 1 << 21 << QStringList{} << true << true << -1 << 0;
    QTest::newRow("1 off: home") << 1 << 0 << 0 << QStringList{"home"} << false << false << -1 << 0;
    // The number sent with the colour signal is the request type itself, here 3; the on byte is 0
    // and does not matter.
    QTest::newRow("3: a colour") << 3 << 0 << 0 << QStringList{} << false << false << 3 << 0;
    QTest::newRow("7 on: the test view") << 7 << 1 << 0 << QStringList{"setup"} << true << false << -1 << 1;
    // The on byte is 2 here, which shows that for type 7 a value other than zero is not enough to
    // count as on.
    QTest::newRow("7 off: home") << 7 << 2 << 0 << QStringList{"home"} << false << false << -1 << 0;
    QTest::newRow("8: nothing") << 8 << 1 << 0 << QStringList{} << false << false << -1 << 0;
}

void TestAutoTest::screen()
{
    QFETCH(int, type);
    QFETCH(int, onByte);
    QFETCH(int, curSource);
    QFETCH(QStringList, started);
    QFETCH(bool, screenOn);
    QFETCH(bool, colorOn);
    QFETCH(int, color);
    QFETCH(int, testViews);

    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();
    data->setCurSource(curSource);
    // Starts from 0 so that a 251 found afterwards must have been written by the request.
    data->setStartActivityParam(0);
    QSignalSpy colours(bc, SIGNAL(autoTestScreenShowColor(int)));
    QSignalSpy views(bc, SIGNAL(testViewInit()));
    QVERIFY(colours.isValid() && views.isValid());

    // Appending one char puts the on byte at offset 2, behind two zero bytes.
    QByteArray request = payload(QByteArray::fromHex("0000") + char(onByte));
    bc->ReceiveScreenAutoTestFromMcu(type, bytesOf(request));

    QCOMPARE(activities(), started);
    // The parameter 251 goes together with opening setup. When setup is already in front, or home
    // is opened, it stays 0.
    QCOMPARE(data->getStartActivityParam(), started.contains(QLatin1String("setup")) ? 251 : 0);
    QCOMPARE(data->getIsAutoTestScreenOn(), screenOn);
    QCOMPARE(data->getIsAutoTestColorOn(), colorOn);
    // Only the first emission is read, with -1 standing for none.
    QCOMPARE(colours.isEmpty() ? -1 : colours.first().first().toInt(), color);
    QCOMPARE(views.size(), testViews);
    QVERIFY(frames().isEmpty());
}

// The first byte of a record is its length, counting itself. An invalid QVariant in "saved" means
// that no setting may be written.
void TestAutoTest::data_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QVariant>("saved");

    QTest::newRow("03 02 05 switches on") << QByteArray::fromHex("030205") << QVariant(1);
    QTest::newRow("03 02 04 switches off") << QByteArray::fromHex("030204") << QVariant(0);
    // The declared length of 2 ends before offset 2, where the value would be, so the zero found
    // there must not be taken for one.
    QTest::newRow("02 02: too short for a value") << QByteArray::fromHex("0202") << QVariant();
    QTest::newRow("01 xx") << QByteArray::fromHex("0102") << QVariant();
    QTest::newRow("another sub-command") << QByteArray::fromHex("030305") << QVariant();
}

void TestAutoTest::data()
{
    QFETCH(QByteArray, record);
    QFETCH(QVariant, saved);

    QByteArray request = payload(record);
    ctrl()->ReceiveAutoTestDataFromMcu(bytesOf(request));
    const QVector<standin::Call> handed = standin::Record::of(QStringLiteral("info"), QStringLiteral("signalReceiveAutoTestData"));
    QCOMPARE(handed.size(), 1);
    // The module receives as many bytes as the first byte says: all three for 03 02 05, but a
    // single byte for 01 02. This happens for each record, whether or not a setting is written.
    QCOMPARE(handed.first().args.value(0).toByteArray(), request.left(record.at(0)));
    const QVector<standin::Call> writes = standin::Record::of(QStringLiteral("settings"), QStringLiteral("saveSettingData"));
    // Compares the value of the first write only; the key it was saved under is not looked at.
    QCOMPARE(writes.isEmpty() ? QVariant() : writes.first().args.value(1), saved);
}

void TestAutoTest::wifiText_data()
{
    QTest::addColumn<int>("sub");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("name holds the MAC name") << 7 << "HU-A1B2C3" << QByteArray("HU-A1B2C3");
    QTest::newRow("MAC name appended") << 7 << "HU-" << QByteArray("HU-A1B2C3");
    // 34 letters and the six of the MAC name make 40 bytes. The cut to 29 then takes away the
    // whole MAC name and five of the letters.
    QTest::newRow("40 bytes cut to 29") << 7 << QString(34, QLatin1Char('n')) + "A1B2C3"
                                        << QByteArray(29, 'n');
    QTest::newRow("pass phrase") << 8 << "abc" << QByteArray("abc");
    QTest::newRow("empty pass phrase") << 8 << "" << QByteArray();
}

void TestAutoTest::wifiText()
{
    QFETCH(int, sub);
    QFETCH(QString, name);
    QFETCH(QByteArray, text);

    // Name and pass phrase get the same text, so one column serves both sub-commands: 7 asks for
    // the name, 8 for the pass phrase.
    WifiControl::testSetWifiName(name);
    WifiControl::testSetWifiPassword(name);
    QByteArray request = payload(QByteArray::fromHex("00") + char(sub));
    ctrl()->ReceiveAutoTestWifiFromMcu(bytesOf(request));

    // The answer is always 32 bytes (0x20): three leading bytes and a text field of 29 (0x1D). The
    // field length does not follow the text, so "abc" is sent as 20 08 1d 61 62 63 and then 26
    // zeros.
    QByteArray expected(32, '\0');
    expected[0] = 0x20;
    expected[1] = char(sub);
    expected[2] = 0x1D;
    expected.replace(3, text.size(), text);
    QCOMPARE(frames(), QStringList{"239:" + QString::fromLatin1(expected.toHex())});
}

void TestAutoTest::wifiOpenClose()
{
    BaseControl *bc = ctrl();
    QByteArray request = payload(QByteArray::fromHex("0003"));
    bc->ReceiveAutoTestWifiFromMcu(bytesOf(request));
    QCOMPARE(standin::Record::of(QStringLiteral("wifi"), QStringLiteral("enable")).size(), 1);
    QCOMPARE(standin::Record::of(QStringLiteral("wifi"), QStringLiteral("enable")).first().args,
             (QVariantList{QStringLiteral("wlan0"), 1}));

    // Closing waits for the radio to settle before Bluetooth is told.
    const qint64 before = panekit::Clock::currentMSecsSinceEpoch();
    request = payload(QByteArray::fromHex("0004"));
    bc->ReceiveAutoTestWifiFromMcu(bytesOf(request));
    // The wait has to move the settable clock by exactly 2000 ms; a wait on another clock would
    // leave the difference at 0.
    QCOMPARE(panekit::Clock::currentMSecsSinceEpoch() - before, qint64(2000));
    QCOMPARE(standin::Record::count(QStringLiteral("wifi"), QStringLiteral("disable")), 1);
    QCOMPARE(standin::Record::count(QStringLiteral("info"), QStringLiteral("signalBluetoothACCHandler")), 1);
    QVERIFY(frames().isEmpty());

    // These sub-commands must go unanswered, just as opening and closing do.
    for (const char *sub : {"0005", "0006", "0009"}) {
        request = payload(QByteArray::fromHex(sub));
        bc->ReceiveAutoTestWifiFromMcu(bytesOf(request));
    }
    QVERIFY(frames().isEmpty());
}

// The final counts cover both calls, so switching on must enable once without also disabling, and
// the reverse.
void TestAutoTest::changeWifiSwitch()
{
    BaseControl *bc = ctrl();
    bc->changeWifiSwitch(true);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::SetupWifiSwitch).toBool(), true);
    bc->changeWifiSwitch(false);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::SetupWifiSwitch).toBool(), false);
    QCOMPARE(standin::Record::count(QStringLiteral("wifi"), QStringLiteral("enable")), 1);
    QCOMPARE(standin::Record::count(QStringLiteral("wifi"), QStringLiteral("disable")), 1);
}

void TestAutoTest::nullRequests()
{
    BaseControl *bc = ctrl();
    // Each ignoreMessage covers one warning, and Qt Test fails the test when an announced warning
    // does not come. Four registrations therefore demand a warning from each of the four calls
    // below.
    for (int i = 0; i < 4; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("without a request"));
    bc->ReceiveAutoTestFromMcu(4, nullptr);
    bc->ReceiveScreenAutoTestFromMcu(1, nullptr);
    bc->ReceiveAutoTestDataFromMcu(nullptr);
    bc->ReceiveAutoTestWifiFromMcu(nullptr);
    // An entirely empty record shows that each handler gave up before it reached any service.
    QVERIFY(standin::Record::all().isEmpty());
}

PK_TEST_MAIN(TestAutoTest)
#include "tst_autotest.moc"
