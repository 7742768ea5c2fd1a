// The application-control core: its two objects, the MCU version check, the
// heartbeat packet, the Bluetooth-not-ready prompt and its meta-types.

#include "pktest.h"

#include "connectionprobe.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"

#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/platformcontrol.h"

#include <QSignalSpy>

// Checks the application-control object in both places it lives: the shared one from getInstance()
// and the one embedded in BaseControl. What it does is read from the recorded MCU commands, from
// signal spies and from the number of receivers on a signal. The meta-type test has to stay first,
// because a type once registered stays registered for the process and any earlier MAppControl
// would have done it already.
class TestMAppControl : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void metaTypesRegisteredByConstructor();
    void twoObjects();
    void checkMcuVersion_data();
    void checkMcuVersion();
    void beatHeartPacket();
    void btDeviceNotReady_data();
    void btDeviceNotReady();
    void withoutInfoModule();
};

// If the names were known already, the constructor test would pass without proving anything.
void TestMAppControl::initTestCase()
{
    // Before any MAppControl exists (metaTypesRegisteredByConstructor).
    QCOMPARE(QMetaType::type("MFileCopyDownloadStatus"), int(QMetaType::UnknownType));
    QCOMPARE(QMetaType::type("MTcpConnectType"), int(QMetaType::UnknownType));
}

void TestMAppControl::init()
{
    pk::resetWorld();
}

void TestMAppControl::cleanup()
{
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestMAppControl::metaTypesRegisteredByConstructor()
{
    MAppControl control(nullptr);
    // Both names are looked up before qMetaTypeId() is used, since that call registers the type
    // itself and would hide a constructor that does not.
    const int status = QMetaType::type("MFileCopyDownloadStatus");
    const int connectType = QMetaType::type("MTcpConnectType");
    QCOMPARE(status, qMetaTypeId<MFileCopyDownloadStatus>());
    QCOMPARE(connectType, qMetaTypeId<MTcpConnectType>());
    QCOMPARE(QMetaType::sizeOf(status), 4);
    QCOMPARE(QMetaType::sizeOf(connectType), 4);
}

void TestMAppControl::twoObjects()
{
    MAppControl *shared = MAppControl::getInstance();
    QVERIFY(shared);
    QCOMPARE(MAppControl::getInstance(), shared);
    QCOMPARE(MAppControl::s_mApp_Ctrl, shared);
    // Neither object may have a parent. For the embedded one this is vital: it is a member of
    // BaseControl, and a parent would try to delete it as if it had been made with new.
    QVERIFY(!shared->parent());
    MAppControl *embedded = &BaseControl::getInstance()->mAppControl;
    QVERIFY(shared != embedded);
    QVERIFY(!embedded->parent());
    // Only the controller's own object has its prompts shown.
    QCOMPARE(probe::receivers(embedded, "promtMessageSgl(QString,int)"), 1);
    QCOMPARE(probe::receivers(shared, "promtMessageSgl(QString,int)"), 0);
}

void TestMAppControl::checkMcuVersion_data()
{
    QTest::addColumn<bool>("platform");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("requests");

    QTest::newRow("no version yet: ask") << true << QString() << 1;
    QTest::newRow("version known: nothing") << true << "MCU_V1.02" << 0;
    QTest::newRow("no platform service: nothing") << false << QString() << 0;
}

// One request goes out, and only when the platform service is there and has no version yet.
void TestMAppControl::checkMcuVersion()
{
    QFETCH(bool, platform);
    QFETCH(QString, version);
    QFETCH(int, requests);

    BaseControl *bc = BaseControl::getInstance();
    PlatformControl::testSetAvailable(platform);
    PlatformControl::testSetMcuVersion(version);
    // Cleared after the setup, so that commands sent while the controller and the platform are
    // prepared are not counted.
    standin::Record::clear();
    bc->mAppControl.checkMcuVersion();
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"));
    QCOMPARE(sent.size(), requests);
    if (requests)
        QCOMPARE(sent.first().args, QVariantList({12u, 187u, 0u}));
}

// One call of the slot sends exactly one packet; the slot is called directly, without waiting for
// a timer.
void TestMAppControl::beatHeartPacket()
{
    MAppControl *embedded = &BaseControl::getInstance()->mAppControl;
    standin::Record::clear();
    embedded->beatHeartPacketSlot();
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().name, QStringLiteral("SendDataToMcu"));
    QCOMPARE(sent.first().args, QVariantList({12u, 198u, 2u}));
}

void TestMAppControl::btDeviceNotReady_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("prompts");

    QTest::newRow("0: startup failed, prompt") << 0 << 1;
    QTest::newRow("1: logged only") << 1 << 0;
    QTest::newRow("2: nothing") << 2 << 0;
}

void TestMAppControl::btDeviceNotReady()
{
    QFETCH(int, state);
    QFETCH(int, prompts);

    MAppControl *embedded = &BaseControl::getInstance()->mAppControl;
    MAppControl *shared = MAppControl::getInstance();
    QSignalSpy embeddedSpy(embedded, SIGNAL(promtMessageSgl(QString,int)));
    QSignalSpy sharedSpy(shared, SIGNAL(promtMessageSgl(QString,int)));
    QVERIFY(embeddedSpy.isValid());
    QVERIFY(sharedSpy.isValid());

    // Both objects listen to the module's signal.
    emit InfoModuleStandin::infoModule()->btDeviceNotReady(state);
    // The signal is delivered within the emit, so the counts are final without an event loop. Both
    // objects send the prompt, but just the embedded one has a receiver, so the user sees it once.
    QCOMPARE(embeddedSpy.count(), prompts);
    QCOMPARE(sharedSpy.count(), prompts);
    if (prompts) {
        QCOMPARE(embeddedSpy.first().at(0).toString(),
                 QStringLiteral("Bluetooth service startup failed, try to restart the system."));
        QCOMPARE(embeddedSpy.first().at(1).toInt(), 5000);
    }
}

// The module object can still be reached after remove(), which lets the test count its receivers.
// The count is compared with the one before, not with zero, because MAppControl objects from
// earlier tests may still be connected.
void TestMAppControl::withoutInfoModule()
{
    InfoModuleStandin::remove();
    QObject *info = InfoModuleStandin::infoModule();
    const int before = probe::receivers(info, "btDeviceNotReady(int)");
    MAppControl control(nullptr);
    QVERIFY(control.mInfoModule.isNull());
    QCOMPARE(probe::receivers(info, "btDeviceNotReady(int)"), before);
}

PK_TEST_MAIN(TestMAppControl)
#include "tst_mappcontrol.moc"
