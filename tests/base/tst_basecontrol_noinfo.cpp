// The controller built while the framework has no "info" module: a program
// of its own, since the controller is built once per process.

#include "pktest.h"

#include "connectionprobe.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/mthreadtimer.h"

#include "gnss/cgnss_ctrl.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"

#include <algorithm>

class TestBaseControlNoInfo : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void constructionWithoutModule();
    void bootWithoutModule();
    void checkspInfoFetchesLater();
};

void TestBaseControlNoInfo::init()
{
    pk::resetWorld();
    // The reset registers "info" again; these tests run without it.
    InfoModuleStandin::remove();
}

void TestBaseControlNoInfo::cleanup()
{
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestBaseControlNoInfo::constructionWithoutModule()
{
    QVERIFY(!BaseControl::baseCtrl);
    QObject *info = InfoModuleStandin::infoModule();
    const int volumeReceivers = probe::receivers(info, "volumeChanged(QString,int,bool)");
    const int mountReceivers = probe::receivers(info, "usbDeviceMounted(QString)");

    BaseControl *bc = BaseControl::getInstance();
    QVERIFY(bc);
    QVERIFY(bc->mInfoModule.isNull());
    QVERIFY(bc->mAppControl.mInfoModule.isNull());
    QVERIFY(bc->mHeartbeatThread->isRunning());
    QVERIFY(bc->mTemperatureTimer->isActive());
    // No connection was made to the module's object.
    QCOMPARE(probe::receivers(info, "volumeChanged(QString,int,bool)"), volumeReceivers);
    QCOMPARE(probe::receivers(info, "usbDeviceMounted(QString)"), mountReceivers);
    QVERIFY(!bc->checkspInfo());
}

void TestBaseControlNoInfo::bootWithoutModule()
{
    BaseControl *bc = BaseControl::getInstance();
    QVERIFY(bc->mInfoModule.isNull());
    const int id = bc->createTouchKeySevice();
    for (int tick = 1; tick <= 7; ++tick)
        pk::fireTimer(bc, id);
    // The speed relay is skipped quietly; the other steps still run.
    QCOMPARE(bc->mBootTimerId, 0);
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu"));
    QCOMPARE(std::count_if(sent.begin(), sent.end(),
                           [](const standin::Call &call) { return call.args == QVariantList({12u, 198u, 1u}); }),
             1);
    QVERIFY(probe::isConnected(CGNSS_CTRL::getInstance(), "updateSysTime()", bc, "updateSysTimeSlot()"));
    standin::Record::clear();
    emit CGNSS_CTRL::getInstance()->nmeaSpeedChanged(30.0f);
    QCOMPARE(standin::Record::count(QStringLiteral("info"), QStringLiteral("nmeaSpeedChanged")), 0);
}

void TestBaseControlNoInfo::checkspInfoFetchesLater()
{
    BaseControl *bc = BaseControl::getInstance();
    QVERIFY(!bc->checkspInfo());

    // A plugin without an information module is no module.
    InfoModuleStandin::installWithoutInfoModule();
    QVERIFY(!bc->checkspInfo());
    QVERIFY(bc->mInfoModule.isNull());

    // Once the module is there, the next call fetches it and keeps it.
    InfoModuleStandin::install();
    QVERIFY(bc->checkspInfo());
    QCOMPARE(bc->mInfoModule.data(), InfoModuleStandin::infoModule());
    InfoModuleStandin::remove();
    QVERIFY(bc->checkspInfo());
}

PK_TEST_MAIN(TestBaseControlNoInfo)
#include "tst_basecontrol_noinfo.moc"
