// Factory reset, its confirmation and the settings push.

#include "pktest.h"
#include "recordingrunner.h"

#include "base/TFTStandby/tftstandby.h"
#include "base/basecontrol/basecontrol.h"
#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "util/clock.h"
#include "util/paths.h"

#include "appdata/appdata.h"
#include "appframework/modulemanager.h"
#include "record/standinrecord.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

using kxappframework::ModuleManager;

namespace {

// The tests share this one instance, so a timer or dialog that one test leaves behind is still
// there for the next, unless init or cleanup clears it.
BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// deleteLater merely posts an event, and a test body does not go back to the event loop by itself.
// The null receiver delivers the pending deletions of all objects, so that a QPointer check right
// after sees the dialog gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

bool standbyShown()
{
    return !TFTStandby::instanceIsNull() && !TFTStandby::getInstance()->isHidden();
}

// Where a call stands in the record, -1 when it is not there.
int indexOf(const QString &source, const QString &name)
{
    const QVector<standin::Call> calls = standin::Record::all();
    for (int i = 0; i < calls.size(); ++i) {
        if (calls.at(i).source == source && calls.at(i).name == name)
            return i;
    }
    return -1;
}

// Joins the arguments of each recorded SendDataToMcu call with commas, so a call with 12, 158 and
// 0 becomes "12,158,0" and whole sequences compare as string lists.
QStringList shortCommands()
{
    QStringList sent;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu"))) {
        QStringList values;
        for (const QVariant &value : call.args)
            values << value.toString();
        sent << values.join(QLatin1Char(','));
    }
    return sent;
}

} // namespace

// Reads BaseControl's timer ids and dialog pointers directly and fires its timers by hand, so the
// tests need not wait real seconds. init and cleanup run around every data row as well as every
// plain test.
class TestFactory : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void resetRunsItsStepsInOrder();
    void resetTellsBluetoothOncePerConnection();
    void confirmationClosesWithTheDialogTimer();
    void confirmationOkPowersOffAndShutsDown();
    void confirmationCancel();
    void shutdownSlotCold();
    void settingsPush_data();
    void settingsPush();
    void radioRegion_data();
    void radioRegion();

private:
    // One directory serves the whole run, so a file written by one test is still there in the
    // later ones.
    QTemporaryDir m_root;
};

void TestFactory::init()
{
    pk::resetWorld();
    QVERIFY(m_root.isValid());
    panekit::Paths::setRoot(m_root.path());
    panekit::Clock::setCurrentMSecsSinceEpoch(1000000);
    BaseControl *bc = ctrl();
    // Calling the two timeout slots directly ends a dialog or shutdown that is still pending.
    // shutdownSlot reports AccReset to the MCU even with nothing pending, so the record has to be
    // cleared after it.
    bc->dialogTimeSlot();
    bc->shutdownSlot();
    if (bc->mFactoryDefaultTimerId) {
        bc->killTimer(bc->mFactoryDefaultTimerId);
        bc->mFactoryDefaultTimerId = 0;
    }
    if (bc->mPowerOffTimerId) {
        bc->killTimer(bc->mPowerOffTimerId);
        bc->mPowerOffTimerId = 0;
    }
    flushDeletes();
    standin::Record::clear();
}

// The factory timer is not handled here: the tests that start it fire or kill it themselves, and
// init ends one left over from a test that failed midway.
void TestFactory::cleanup()
{
    BaseControl *bc = ctrl();
    bc->dialogTimeSlot();
    bc->shutdownSlot();
    if (bc->mPowerOffTimerId) {
        bc->killTimer(bc->mPowerOffTimerId);
        bc->mPowerOffTimerId = 0;
    }
    if (!TFTStandby::instanceIsNull())
        TFTStandby::getInstance()->hideTFTStandby();
    PK_VERIFY_NO_LEAKS();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

void TestFactory::resetRunsItsStepsInOrder()
{
    ModuleManager::self()->addModule(QStringLiteral("bluetooth"));
    const QString favourites = panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/RadioFavorList"));
    const QString dab = panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/DABListDataBase.xml"));
    const QString kept = panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/kept"));
    touch(favourites);
    touch(kept);   // DABListDataBase.xml is missing: no error

    // The dark screen is up before the sound goes.
    bool darkAtMute = false;
    // The listener looks at the screen during the setMute call itself; a check after the reset
    // could not tell which of the two came first.
    standin::Record::setListener([&darkAtMute](const standin::Call &call) {
        if (call.source == QLatin1String("audio") && call.name == QLatin1String("setMute"))
            darkAtMute = standbyShown();
    });
    BaseControl *bc = ctrl();
    bc->resetFactoryDefault();
    // The listener writes to a local variable by reference, so it is removed before the first
    // check that could return early.
    standin::Record::setListener({});
    QVERIFY(darkAtMute);
    QVERIFY(standbyShown());

    const int reset = indexOf(QStringLiteral("module"), QStringLiteral("btFactoryReset"));
    const int cleared = indexOf(QStringLiteral("settings"), QStringLiteral("clearSettingData"));
    const int muted = indexOf(QStringLiteral("audio"), QStringLiteral("setMute"));
    // A missing call has index -1, so this check is needed: with reset at 0 or more, the two
    // comparisons below also prove that the other calls were recorded.
    QVERIFY(reset >= 0);
    QVERIFY(cleared > reset);
    QVERIFY(muted > cleared);
    QCOMPARE(standin::Record::all().at(muted).args, (QVariantList{true, false}));
    QVERIFY(!QFile::exists(favourites));
    QVERIFY(!QFile::exists(dab));
    QVERIFY(QFile::exists(kept));

    const QVector<RecordingRunner::Run> runs = RecordingRunner::global().runs();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.first().program, QStringLiteral("/bin/sync"));
    QVERIFY(runs.first().arguments.isEmpty());
    QVERIFY(bc->mFactoryDefaultTimerId != 0);
    QVERIFY(shortCommands().isEmpty());

    // The tick: the MCU is told after the settle wait, then the unit goes down.
    const qint64 before = panekit::Clock::currentMSecsSinceEpoch();
    pk::fireTimer(bc, bc->mFactoryDefaultTimerId);
    QCOMPARE(bc->mFactoryDefaultTimerId, 0);
    // The test sets the clock itself, so the settle wait shows up as exactly 2500 ms, however fast
    // the machine is.
    QCOMPARE(panekit::Clock::currentMSecsSinceEpoch() - before, qint64(2500));
    QCOMPARE(shortCommands(), QStringList{QStringLiteral("12,158,0")});
    const QVector<RecordingRunner::Run> powerOff = RecordingRunner::global().runsOf(QStringLiteral("/sbin/poweroff"));
    QCOMPARE(powerOff.size(), 1);
    QVERIFY(powerOff.first().arguments.isEmpty());
    QVERIFY(!bc->mTFTStandby);
}

// The notifications add up: the first reset gives one btFactoryReset and the second gives two by
// itself, since the record is cleared in between. Without that clear the second count would be 3.
void TestFactory::resetTellsBluetoothOncePerConnection()
{
    ModuleManager::self()->addModule(QStringLiteral("bluetooth"));
    BaseControl *bc = ctrl();
    bc->resetFactoryDefault();
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("btFactoryReset")), 1);
    standin::Record::clear();
    bc->resetFactoryDefault();
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("btFactoryReset")), 2);
    // Without the module the rest still runs.
    ModuleManager::self()->removeModule(QStringLiteral("bluetooth"));
    standin::Record::clear();
    bc->resetFactoryDefault();
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("btFactoryReset")), 0);
    QCOMPARE(standin::Record::count(QStringLiteral("settings"), QStringLiteral("clearSettingData")), 1);
    // The tick of this timer powers the unit off, so it is ended here and not left for a later
    // test.
    bc->killTimer(bc->mFactoryDefaultTimerId);
    bc->mFactoryDefaultTimerId = 0;
}

void TestFactory::confirmationClosesWithTheDialogTimer()
{
    BaseControl *bc = ctrl();
    emit bc->ResetfactoryMessageSgl(QStringLiteral("Restore factory settings?"), 0);
    // QPointer becomes null when the dialog is destroyed, which lets the test tell a hidden dialog
    // from a deleted one.
    QPointer<ComConfirmDialog> dialog = bc->mResetFactoryDialog;
    QVERIFY(dialog);
    QVERIFY(!dialog->isHidden());
    QVERIFY(bc->mDialogTimer && bc->mDialogTimer->isActive());
    // A timeout of 0 gives the default of 3000 ms; the 5000 passed further down is used as given.
    QCOMPARE(bc->mDialogTimer->interval(), 3000);

    // A second prompt replaces the first.
    bc->showResetfactoryDialog(QStringLiteral("Again?"), 5000);
    flushDeletes();
    QVERIFY(!dialog);
    dialog = bc->mResetFactoryDialog;
    QCOMPARE(bc->mDialogTimer->interval(), 5000);

    // Closing just hides the dialog; the object lives on until the slot of the dialog timer has it
    // deleted.
    bc->closeResetfactoryDialog();
    QVERIFY(dialog && dialog->isHidden());

    QVERIFY(pk::fireTimer(bc->mDialogTimer));
    flushDeletes();
    QVERIFY(!dialog);
    QVERIFY(!bc->mResetFactoryDialog);
}

void TestFactory::confirmationOkPowersOffAndShutsDown()
{
    BaseControl *bc = ctrl();
    bc->showResetfactoryDialog(QStringLiteral("Restore factory settings?"), 0);
    QPointer<ComConfirmDialog> dialog = bc->mResetFactoryDialog;
    standin::Record::clear();
    emit dialog->btnClicked(ComConfirmDialog::BtnOk);
    QVERIFY(bc->mShutdownTimer && bc->mShutdownTimer->isActive());
    QCOMPARE(bc->mShutdownTimer->interval(), 3000);
    QVERIFY(dialog);   // it stays up until the shutdown
    // The power path is armed at once: the modules hear it, and 3000 ms
    // later the unit goes down.
    QCOMPARE(standin::Record::count(QStringLiteral("module"), QStringLiteral("onPowerOff")), 1);
    QVERIFY(bc->mPowerOffTimerId != 0);

    // The shared dialog timer runs out first and takes the dialog with it;
    // the shutdown that follows must not trip over it.
    QVERIFY(pk::fireTimer(bc->mDialogTimer));
    flushDeletes();
    QVERIFY(!dialog);
    QVERIFY(pk::fireTimer(bc->mShutdownTimer));
    flushDeletes();
    QVERIFY(!bc->mShutdownTimer);
    QCOMPARE(standin::Record::count(QStringLiteral("mcu"), QStringLiteral("AccReset")), 1);
    pk::fireTimer(bc, bc->mPowerOffTimerId);
    const QVector<RecordingRunner::Run> powerOff = RecordingRunner::global().runsOf(QStringLiteral("/sbin/poweroff"));
    QCOMPARE(powerOff.size(), 1);
    // This path passes -f, unlike the power-off that ends a factory reset, which has no arguments.
    QCOMPARE(powerOff.first().arguments, QStringList{"-f"});
}

// Cancel deletes the dialog without waiting for the dialog timer, and arms neither the shutdown
// timer nor the power-off timer that OK starts.
void TestFactory::confirmationCancel()
{
    BaseControl *bc = ctrl();
    bc->showResetfactoryDialog(QStringLiteral("Restore factory settings?"), 0);
    QPointer<ComConfirmDialog> dialog = bc->mResetFactoryDialog;
    emit dialog->btnClicked(ComConfirmDialog::BtnCancel);
    flushDeletes();
    QVERIFY(!dialog);
    QVERIFY(!bc->mResetFactoryDialog);
    QCOMPARE(bc->mPowerOffTimerId, 0);
    QVERIFY(!bc->mShutdownTimer);
}

// init has already called shutdownSlot and then cleared the record, so the single AccReset counted
// here comes from this call.
void TestFactory::shutdownSlotCold()
{
    BaseControl *bc = ctrl();
    QVERIFY(!bc->mResetFactoryDialog && !bc->mShutdownTimer);
    bc->shutdownSlot();
    QCOMPARE(standin::Record::count(QStringLiteral("mcu"), QStringLiteral("AccReset")), 1);
}

// settingsPush saves the day, night and automatic values itself; the 20 is what the store holds
// after init. Mode 0 follows the lights, modes 1 and 2 fix day or night whatever the lights do,
// and mode 3 sends no 12,185 command.
void TestFactory::settingsPush_data()
{
    QTest::addColumn<int>("dimmer");
    QTest::addColumn<bool>("illumination");
    QTest::addColumn<QStringList>("sent");

    // Brightness 20, day 18, night 9, automatic mode 1.
    QTest::newRow("mode 0, lights on: night level") << 0 << true
        << QStringList{"12,185,0", "12,161,9", "12,194,1", "12,64,11"};
    QTest::newRow("mode 0, lights off: day level") << 0 << false
        << QStringList{"12,185,0", "12,161,18", "12,194,1", "12,64,11"};
    QTest::newRow("mode 1: day") << 1 << true << QStringList{"12,185,1", "12,161,18", "12,194,1", "12,64,11"};
    QTest::newRow("mode 2: night") << 2 << false << QStringList{"12,185,2", "12,161,9", "12,194,1", "12,64,11"};
    QTest::newRow("mode 3: the plain level only") << 3 << true << QStringList{"12,161,20", "12,194,1", "12,64,11"};
}

void TestFactory::settingsPush()
{
    QFETCH(int, dimmer);
    QFETCH(bool, illumination);
    QFETCH(QStringList, sent);

    DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmer, dimmer);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDayBrightNess, 18);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupNightBrightNess, 9);
    DataSaveControl::saveSettingData(SetupStrIdConst::setupDimmerAutoModeCtrl, 1);
    // Region 1 would go out as 12,64,2, as radioRegion_data shows. The expected 12,64,11 belongs
    // to index 0, so the push takes the default and writes it over the saved value.
    DataSaveControl::saveSettingData(SetupStrIdConst::setupRadioRegion, 1);
    AppData::GetInstance()->setIsIlluminationOn(illumination);
    standin::Record::clear();

    ctrl()->SendSettingsToMCU();
    QCOMPARE(shortCommands(), sent);
    // The user's region gives way to the store's default.
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupRadioRegion).toInt(), 0);
}

// Index 5 has no entry of its own, so the first entry's 11 is sent. The stored index stays 5 all
// the same, as radioRegion checks.
void TestFactory::radioRegion_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("sent");
    QTest::newRow("index 0") << 0 << "12,64,11";
    QTest::newRow("index 1") << 1 << "12,64,2";
    QTest::newRow("index 5: the first entry") << 5 << "12,64,11";
}

void TestFactory::radioRegion()
{
    QFETCH(int, region);
    QFETCH(QString, sent);
    // The default is set here and not the user's value, because the push overwrites the user's
    // value with the default.
    DataDefault::testSetDefault(SetupStrIdConst::setupRadioRegion, region);
    ctrl()->SendSettingsToMCU();
    QCOMPARE(shortCommands().constLast(), sent);
    QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupRadioRegion).toInt(), region);
}

PK_TEST_MAIN(TestFactory)
#include "tst_factory.moc"
