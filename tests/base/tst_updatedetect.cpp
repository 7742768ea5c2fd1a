// USB update detection on the controller's application-control object: the
// update files and their mask, the port rule, the questions, the file-system
// refusal, the pack verification and hostile media.

#include "pktest.h"
#include "recordingrunner.h"
#include "updatefixture.h"

#include "connectionprobe.h"
#include "tests/dialog/formcheck.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "services/filedeviceparser.h"
#include "services/platformcontrol.h"
#include "services/usbcontrol.h"
#include "util/clock.h"

#include <QLabel>
#include <QPointer>

#include <unistd.h>

using kxappframework::UIManager;

namespace {

const QString Dev = QStringLiteral("/media/sda1");
// Question for an application, MCU or large pack update. The texts are compared character for
// character.
const QString Form = QStringLiteral("Are you sure to upgrade the software immediately?");
// Both files are needed for mask 1; the rows with one of them alone find nothing.
const QStringList App = {QStringLiteral("ISP_UPDATE_PU.BIN"), QStringLiteral("ISPBOOOT.BIN")};
// Counts as mask 2, also when it is there only with .enc appended.
const QString Mcu = QStringLiteral("kxpf_PU_STM32F103.img");

MAppControl &app()
{
    return BaseControl::getInstance()->mAppControl;
}

// Files for mask 16. "NAME=size" asks for a file of that many bytes and "NAME:text" for one with
// that content. The list goes along because a pack without it is not taken as an update.
QStringList pack(qint64 size)
{
    return {QStringLiteral("VELMAR_PACK.BIN=%1").arg(size), QStringLiteral("SOFTWARE_INFO.BIN")};
}

// Replaces the table set before, so a test may call it again after init(), but has to do so before
// the detection. An empty type leaves sda1 out while mount itself still succeeds.
void mountAs(const QString &type)
{
    panekit::ProgramResult mount;
    mount.started = true;
    mount.exitCode = 0;
    mount.output = "/dev/root on / type ext4 (rw)\n";
    if (!type.isEmpty())
        mount.output += QStringLiteral("/dev/sda1 on /tmp/kx/mnt/sda1 type %1 (rw,relatime)\n").arg(type).toUtf8();
    RecordingRunner::global().setResult(QLatin1String(panekit::programs::Mount), mount);
}

// Returns the first visible label that does not sit directly in an update dialog, so the dialog's
// own question is not mistaken for the port prompt. Empty if there is none.
QString shownPrompt()
{
    for (QLabel *l : UIManager::getUIHerarchy(0)->findChildren<QLabel *>()) {
        if (l->isVisible() && !qobject_cast<SystemUpdateCheck *>(l->parentWidget()))
            return l->text();
    }
    return QString();
}

} // namespace

class TestUpdateDetect : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void detection_data();
    void detection();
    void mountAfterBoot_data();
    void mountAfterBoot();
    void portPrompt();
    void portRuleStartsOnlyThePack();
    void refusedMediumRemoved();
    void verification_data();
    void verification();
    void verificationAndAutoConfirm_data();
    void verificationAndAutoConfirm();
    void autoConfirmAfterFileSystem_data();
    void autoConfirmAfterFileSystem();
    void answerReachesOnlyTheAsker();
    void noPlatformService();
    void translatedTexts_data();
    void translatedTexts();
    void hostileMedia_data();
    void hostileMedia();
    void linkedUpdateFiles();

private:
    // File tree of the current row, made in init() and dropped in cleanup() once the dialog that
    // may use it is gone.
    std::unique_ptr<update::Root> m_root;
};

void TestUpdateDetect::init()
{
    pk::resetWorld();
    m_root = std::make_unique<update::Root>();
    // Widgets inside the window report themselves visible only while the window is shown, and
    // detection() and shownPrompt() both ask for that.
    UIManager::screenWindow()->show();
    mountAs(QStringLiteral("vfat"));
}

// Takes down whatever a row left behind, since the application-control object and the window
// outlive it. The leak check has to stay last, after the dialog, the backgrounds and the file tree
// are gone.
void TestUpdateDetect::cleanup()
{
    // Deleting the dialog must by itself clear the pointer and the instance flag, which the next
    // two checks confirm. A flag left set would make the next detection believe that a dialog is
    // open.
    delete app().mSystemUpdateCheck;
    QVERIFY(!app().mSystemUpdateCheck);
    QVERIFY(!SystemUpdateCheck::bIsHaveInstance);
    // Rows refused because of their port leave this timer running; it must not go off in a later
    // test.
    if (app().mUsbPortTimerId) {
        app().killTimer(app().mUsbPortTimerId);
        app().mUsbPortTimerId = 0;
    }
    // Requests nobody answered would otherwise take the answer meant for the next test.
    app().mPendingChecksums.clear();
    BaseControl::getInstance()->dialogTimeSlot();
    qDeleteAll(UIManager::getUIHerarchy(0)->findChildren<QWidget *>(QStringLiteral("kxMaskBackground")));
    m_root.reset();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

// The mask adds 1 for the application image, 2 for the MCU image and 16 for the pack, so 19 is all
// three. "result" and "mask" are separate because a refusal can show a dialog and still return
// false, and a find can return true without one.
void TestUpdateDetect::detection_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("fs");      // the medium's type in the mount table, empty: not listed
    QTest::addColumn<QString>("state");   // "", "auto", "reversing", "dialog", "updating"
    QTest::addColumn<int>("mask");        // the dialog's mask, -1: no dialog
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("buttons");

    const QString vfat = "vfat";
    const QString refused = "The file system format of the device does not support.";
    const QString goOn = "File system format does not support, contiune to upgrade?";
    const QString verifying = "Performing file verification.";
    const QString logo = "Are you sure to upgrade the logo immediately?";
    const QString notice = "Loading upgrade file, black screen will appear for about 12 seconds, please wait.";

    QTest::newRow("application image") << App << 0 << vfat << "" << 1 << true << Form << "OK Cancel";
    QTest::newRow("ISP_UPDATE_PU.BIN alone") << QStringList{"ISP_UPDATE_PU.BIN"} << 0 << vfat << "" << -1 << false << "" << "";
    QTest::newRow("ISPBOOOT.BIN alone") << QStringList{"ISPBOOOT.BIN"} << 0 << vfat << "" << -1 << false << "" << "";
    QTest::newRow("pack without its list") << QStringList{"VELMAR_PACK.BIN=10"} << 0 << vfat << "" << -1 << false << "" << "";
    QTest::newRow("only <mcu>.enc") << QStringList{Mcu + ".enc"} << 0 << vfat << "" << 2 << true << Form << "OK Cancel";
    // The file system matters only to the application image, so an MCU image goes ahead on exFAT.
    QTest::newRow("MCU alone, on exFAT: no check") << QStringList{Mcu} << 0 << "exfat" << "" << 2 << true << Form << "OK Cancel";
    QTest::newRow("set-aside MCU image: nothing") << QStringList{Mcu + ".bak"} << 0 << vfat << "" << -1 << false << "" << "";
    QTest::newRow("port 1, application") << App << 1 << vfat << "" << 1 << true << Form << "OK Cancel";
    QTest::newRow("port 2, mask 1: refused") << App << 2 << vfat << "" << -1 << false << "" << "";
    // The MCU image does not go alone here: with an application image beside it and no pack, the
    // whole medium is refused. By itself, in the next row, it is accepted.
    QTest::newRow("port 2, mask 3: refused") << (App + QStringList{Mcu}) << 2 << vfat << "" << -1 << false << "" << "";
    QTest::newRow("port 2, mask 2: MCU goes") << QStringList{Mcu} << 2 << vfat << "" << 2 << true << Form << "OK Cancel";
    // Beside a pack the image is dropped: the pack is verified and goes alone.
    QTest::newRow("port 2, mask 17: the pack, verified") << (App + pack(20000000)) << 2 << vfat << "" << 16 << true
                                                         << verifying << "";
    // The same step with an MCU image: 19 - 1 = 18, and the MCU image stays in.
    QTest::newRow("port 2, mask 19: pack and MCU, verified") << (App + pack(20000000) + QStringList{Mcu}) << 2 << vfat
                                                             << "" << 18 << true << verifying << "";
    QTest::newRow("port 2, mask 17, auto update: the pack") << (App + pack(20000000)) << 2 << vfat << "auto" << 16
                                                            << true << notice << "";
    // There are no buttons yet; they come with the answer to the checksum request.
    QTest::newRow("pack alone: verified first") << pack(20000000) << 0 << vfat << "" << 16 << true << verifying << "";
    // With an application image beside the pack the question comes at once, without verification.
    // Below 16,000,000 bytes the pack is called a logo, from that size on software.
    QTest::newRow("mask 17, 15,999,999 bytes: logo") << (App + pack(15999999)) << 0 << vfat << "" << 17 << true << logo
                                                     << "OK Cancel";
    QTest::newRow("mask 17, 16,000,000 bytes: software") << (App + pack(16000000)) << 0 << vfat << "" << 17 << true << Form
                                                         << "OK Cancel";
    // Size 0 is below the limit but does not count as a logo.
    QTest::newRow("mask 17, empty pack: software") << (App + pack(0)) << 0 << vfat << "" << 17 << true << Form << "OK Cancel";
    // The dialog opens to tell the user why, but Cancel is the sole button and the call returns
    // false.
    QTest::newRow("exFAT: refused") << App << 0 << "exfat" << "" << 1 << false << "(exfat)" + refused << "Cancel";
    // The NOT_CHECK_FS file turns the refusal into a question that OK can answer.
    QTest::newRow("exFAT with NOT_CHECK_FS") << (App + QStringList{"NOT_CHECK_FS"}) << 0 << "exfat" << "" << 1 << true
                                             << "(exfat)" + goOn << "OK Cancel";
    QTest::newRow("ntfs: refused") << App << 0 << "ntfs" << "" << 1 << false << "(ntfs)" + refused << "Cancel";
    QTest::newRow("fuseblk: refused") << App << 0 << "fuseblk" << "" << 1 << false << "(unkown)" + refused << "Cancel";
    QTest::newRow("fuseblk with NOT_CHECK_FS") << (App + QStringList{"NOT_CHECK_FS"}) << 0 << "fuseblk" << "" << 1 << true
                                               << "(unkown)" + goOn << "OK Cancel";
    // A medium missing from the mount table is treated like vfat, so the check does not stop it.
    QTest::newRow("not in the mount table: goes on") << App << 0 << "" << "" << 1 << true << Form << "OK Cancel";
    QTest::newRow("auto update: confirmed") << App << 0 << vfat << "auto" << 1 << true << notice << "";
    // Automatic confirmation skips the verification, so no checksum is requested for this pack.
    QTest::newRow("auto update, pack: not verified") << pack(20000000) << 0 << vfat << "auto" << 16 << true << notice << "";
    // True means that update files were found, even though reversing keeps the dialog away. An
    // update already running, in the last row, gives false.
    QTest::newRow("reversing: found, nothing shown") << App << 0 << vfat << "reversing" << -1 << true << "" << "";
    QTest::newRow("a dialog open: found, nothing new") << App << 0 << vfat << "dialog" << -1 << true << "" << "";
    QTest::newRow("an update running") << App << 0 << vfat << "updating" << -1 << false << "" << "";
}

void TestUpdateDetect::detection()
{
    QFETCH(QStringList, files);
    QFETCH(int, port);
    QFETCH(QString, fs);
    QFETCH(QString, state);
    QFETCH(int, mask);
    QFETCH(bool, result);
    QFETCH(QString, question);
    QFETCH(QString, buttons);

    m_root->medium(Dev, files);
    mountAs(fs);
    UsbControl::testSetHwCtrlId(Dev, port);
    AppData *data = AppData::GetInstance();
    // Set to 1 beforehand, so that the check below can tell whether the detection cleared it.
    data->otaFlag = 1;
    data->setIsReversing(state == "reversing");
    data->setIsUpdating(state == "updating");
    // Created outside the application control, so its own dialog pointer stays null and the
    // expected mask is -1.
    QPointer<SystemUpdateCheck> other;
    if (state == "dialog")
        other = new SystemUpdateCheck(UIManager::getUIHerarchy(0));

    QCOMPARE(app().checkUpdateFile(Dev, state == "auto"), result);

    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    QCOMPARE(dialog ? dialog->updateType() : -1, mask);
    // Only a medium taken up ends an OTA update being prepared.
    QCOMPARE(data->otaFlag, dialog ? 0 : 1);
    if (dialog) {
        // The stored type, the stored folder and the dialog have to agree, because the later
        // update steps read them from different places.
        QCOMPARE(data->getUpdateType(), mask);
        QCOMPARE(data->updateDir, Dev);
        QCOMPARE(dialog->devName(), Dev);
        QCOMPARE(update::question(dialog), question);
        QCOMPARE(update::buttons(dialog), buttons);
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    }
    // The question tells whether this row waits for a checksum. If so, exactly one request for
    // this medium is pending, otherwise none.
    const bool verifying = dialog && question == "Performing file verification.";
    QCOMPARE(PlatformControl::testPendingChecksums(), verifying ? QStringList{Dev} : QStringList());
    // The mount table is read only for an application image.
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Mount).size(), dialog && (mask & 1) ? 1 : 0);
    // Must be gone before cleanup() checks the instance flag. Deleting a null pointer in the other
    // rows does nothing.
    delete other;
}

// The limit itself belongs to the accepted side: 23,999 ms is ignored, 24,000 ms is examined.
void TestUpdateDetect::mountAfterBoot_data()
{
    QTest::addColumn<qint64>("uptime");
    QTest::addColumn<bool>("examined");
    QTest::newRow("23.999 s: ignored") << qint64(23999) << false;
    QTest::newRow("24 s: examined") << qint64(24000) << true;
}

void TestUpdateDetect::mountAfterBoot()
{
    QFETCH(qint64, uptime);
    QFETCH(bool, examined);
    m_root->medium(Dev, App);
    panekit::Clock::setUptimeMSecs(uptime);
    // The connection the controller makes from the information module.
    QTest::ignoreMessage(QtInfoMsg, "========>>>> ENABLE_UPDATE_HINT");
    QVERIFY(probe::emitSignal(InfoModuleStandin::infoModule(), "usbDeviceMounted(QString)", {Dev}));
    QCOMPARE(app().mSystemUpdateCheck != nullptr, examined);
    // An ignored mount stops before the port is even asked for.
    QCOMPARE(standin::Record::count("usb", "getHwCtrlId"), examined ? 1 : 0);
}

void TestUpdateDetect::portPrompt()
{
    m_root->medium(Dev, App);
    UsbControl::testSetHwCtrlId(Dev, 2);
    QVERIFY(!app().checkUpdateFile(Dev, false));
    // Refusing the port shows nothing yet; it starts a 1500 ms timer that will bring up the
    // prompt.
    const int first = app().mUsbPortTimerId;
    QVERIFY(first);
    QVERIFY(update::timerWithInterval(&app(), 1500));
    // Mounted again within 1.5 s: one prompt, from one timer.
    QVERIFY(!app().checkUpdateFile(Dev, false));
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&app());
    // std::count_if returns a signed difference type and QCOMPARE wants both sides of one type,
    // hence the 1L.
    QCOMPARE(std::count_if(timers.begin(), timers.end(), [](const auto &t) { return t.interval == 1500; }), 1L);
    QVERIFY(!app().mSystemUpdateCheck);
    QCOMPARE(shownPrompt(), QString());

    // Reads the id from the member and not from "first", since the second mount may have replaced
    // the timer.
    pk::fireTimer(&app(), app().mUsbPortTimerId);
    QCOMPARE(app().mUsbPortTimerId, 0);
    QVERIFY(!update::timerWithInterval(&app(), 1500));
    QCOMPARE(shownPrompt(), QStringLiteral("This USB port cannot be used for upgrading, please try other USB port."));
    // For 3 s.
    const auto prompts = BaseControl::getInstance()->findChildren<QTimer *>();
    // The prompt's own timer is found among the controller's children by its interval, because no
    // member here gives access to it.
    QVERIFY(std::any_of(prompts.begin(), prompts.end(), [](QTimer *t) { return t->isActive() && t->interval() == 3000; }));
    // Other timers of the object are not the prompt's.
    pk::fireTimer(&app(), first + 1000);
}

void TestUpdateDetect::portRuleStartsOnlyThePack()
{
    // An image beside a pack on a port that takes no image, confirmed by the
    // medium itself: the pack is verified, then only the pack starts.
    m_root->medium(Dev, App + QStringList{"VELMAR_PACK.BIN=20000000", "SOFTWARE_INFO.BIN:rootfs 0x0/0x100 0123456789\n",
                                          "DEFAULT_AUTO_UPDATE.BIN"});
    // 0x100 equals the size in the medium's list, so the partition check after the checksum
    // passes.
    m_root->medium("/application", {"MTDPARTS:rootfs 0x100\n"});
    UsbControl::testSetHwCtrlId(Dev, 2);
    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeUsb, "usb!");
    QVERIFY(app().checkUpdateFile(Dev, false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    // The countdown must not run during the verification, or the pack could be confirmed before
    // its answer.
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    QVERIFY(PlatformControl::testAnswerChecksum(0));
    // Two timers follow each other: the 10 s one confirms in the user's place, then the 3 s one
    // starts the update. Each is looked up just before it is fired, since the second exists only
    // after the first.
    pk::fireTimer(dialog, update::timerWithInterval(dialog, 10000));
    pk::fireTimer(dialog, update::timerWithInterval(dialog, 3000));
    // No MCU image is on the medium, so nothing may be sent there. The platform is asked for its
    // update data once and resets once.
    QCOMPARE(standin::Record::count("mcu", "SendDataToMcu"), 0);
    QCOMPARE(update::calls({"platform"}).filter("getUserUpdateData").size(), 1);
    QCOMPARE(standin::Record::count("platform", "softWareReset"), 1);
    QVERIFY(!m_root->exists(Dev + "/_NO_MCU_UPDATE_FLAG.img"));
}

void TestUpdateDetect::refusedMediumRemoved()
{
    m_root->medium(Dev, App);
    mountAs(QStringLiteral("exfat"));
    QVERIFY(!app().checkUpdateFile(Dev, false));
    // A guarded pointer turns null on deletion, so the check after the unmount does not touch
    // freed memory.
    QPointer<SystemUpdateCheck> dialog = app().mSystemUpdateCheck;
    QVERIFY(dialog);
    FileDeviceParser::testUnmount(AppMediaUsb, Dev);
    // Deferred deletions wait for the event loop, which does not run inside a test function, so
    // they are carried out here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QVERIFY(!app().mSystemUpdateCheck);
}

// Two checks have to succeed: the checksum answer must be 0 and the partition sizes must match.
// After that, the pack size chooses logo or software, and the OTA flag chooses the wording.
void TestUpdateDetect::verification_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("ota");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("buttons");

    const QString same = "rootfs 0x100\n";
    const QString differs = "rootfs 0x200\n";
    const QString failed = "Upgrade file verification failed!";
    QTest::newRow("good: software") << 0 << qint64(20000000) << 0 << same << Form << "OK Cancel";
    QTest::newRow("good: logo") << 0 << qint64(1000000) << 0 << same << "Are you sure to upgrade the logo immediately?"
                                << "OK Cancel";
    QTest::newRow("good over the air: logo") << 0 << qint64(1000000) << 1 << same
                                             << "Are you sure to OTA upgrade the logo immediately?" << "OK Cancel";
    QTest::newRow("good over the air: software") << 0 << qint64(16000000) << 1 << same
                                                 << "Are you sure to OTA upgrade the software immediately?" << "OK Cancel";
    QTest::newRow("bad checksum") << 3 << qint64(20000000) << 0 << same << failed << "Cancel";
    // The checksum is good, but 0x100 in the list meets 0x200 in the table, so the pack still
    // fails.
    QTest::newRow("partition size differs") << 0 << qint64(20000000) << 0 << differs << failed << "Cancel";
}

void TestUpdateDetect::verification()
{
    QFETCH(int, state);
    QFETCH(qint64, size);
    QFETCH(int, ota);
    QFETCH(QString, table);
    QFETCH(QString, question);
    QFETCH(QString, buttons);

    m_root->medium(Dev, {QStringLiteral("VELMAR_PACK.BIN=%1").arg(size),
                         QStringLiteral("SOFTWARE_INFO.BIN:rootfs 0x0/0x100 0123456789\n")});
    m_root->medium("/application", {"MTDPARTS:" + table});
    PlatformControl::testSetPackVersions(Dev, "C1.2", "S3.4");
    // The debug stream quotes the string and writes its newlines as a backslash and an n, so the
    // expected text has them escaped.
    QTest::ignoreMessage(QtInfoMsg, "[SystemUpdate] ver is: \"NewCUSTVer:C1.2\\nNewSDKVer:S3.4\\n\"");
    QVERIFY(app().checkUpdateFile(Dev, false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    QCOMPARE(update::buttons(dialog), QString());
    // Set only now because taking up the medium resets the flag to 0. The wording is therefore
    // chosen when the answer arrives, not at detection.
    AppData::GetInstance()->otaFlag = ota;
    QVERIFY(PlatformControl::testAnswerChecksum(state));
    QCOMPARE(update::question(dialog), question);
    QCOMPARE(update::buttons(dialog), buttons);
}

void TestUpdateDetect::verificationAndAutoConfirm_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("countdown");
    QTest::newRow("good: a fresh 10 s") << 0 << true;
    QTest::newRow("failed: none") << 1 << false;
}

// A medium may ask for its own confirmation through DEFAULT_AUTO_UPDATE.BIN. For a pack the 10 s
// begin with the good answer; a failed one starts no countdown.
void TestUpdateDetect::verificationAndAutoConfirm()
{
    QFETCH(int, state);
    QFETCH(bool, countdown);
    m_root->medium(Dev, pack(20000000) + QStringList{"DEFAULT_AUTO_UPDATE.BIN"});
    // Both the pack's list and this table are empty, which counts as a match, so the outcome rests
    // on the checksum state.
    m_root->medium("/application", {"MTDPARTS:"});
    QVERIFY(app().checkUpdateFile(Dev, false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    // Never confirmed while the pack is checked.
    QVERIFY(!update::timerWithInterval(dialog, 10000));
    PlatformControl::testAnswerChecksum(state);
    QCOMPARE(update::timerWithInterval(dialog, 10000) != 0, countdown);
}

// The countdown runs only where nothing speaks against the update. A refusal has nothing to
// confirm, and the NOT_CHECK_FS question is left to the user.
void TestUpdateDetect::autoConfirmAfterFileSystem_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fs");
    QTest::addColumn<bool>("countdown");
    QTest::newRow("mask 1 on FAT: counts down") << App << "vfat" << true;
    QTest::newRow("mask 2 on exFAT: counts down") << QStringList{Mcu} << "exfat" << true;
    QTest::newRow("exFAT refused: stopped") << App << "exfat" << false;
    QTest::newRow("exFAT with NOT_CHECK_FS: the user answers") << (App + QStringList{"NOT_CHECK_FS"}) << "exfat" << false;
}

void TestUpdateDetect::autoConfirmAfterFileSystem()
{
    QFETCH(QStringList, files);
    QFETCH(QString, fs);
    QFETCH(bool, countdown);
    m_root->medium(Dev, files + QStringList{"DEFAULT_AUTO_UPDATE.BIN"});
    mountAs(fs);
    // The result is not checked, because it is false in the refused row; a dialog is expected in
    // every row.
    app().checkUpdateFile(Dev, false);
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    QVERIFY(dialog);
    QCOMPARE(update::timerWithInterval(dialog, 10000) != 0, countdown);
}

// Answers come back in the order of the requests, not by medium. Each one has to reach the dialog
// that asked, or no dialog at all if that one is closed.
void TestUpdateDetect::answerReachesOnlyTheAsker()
{
    m_root->medium(Dev, pack(20000000));
    m_root->medium("/media/sdb1", pack(20000000));
    m_root->medium("/application", {"MTDPARTS:"});
    QVERIFY(app().checkUpdateFile(Dev, false));
    // Closes the dialog but leaves its request pending, so the next answer still belongs to this
    // medium.
    delete app().mSystemUpdateCheck;
    QVERIFY(app().checkUpdateFile("/media/sdb1", false));
    SystemUpdateCheck *second = app().mSystemUpdateCheck;
    // One receiver: the connection of the deleted dialog went with it, and the new dialog
    // connected once.
    QCOMPARE(probe::receivers(PlatformControl::getInstance(), "ChecksumVerified(int)"), 1);

    // The first medium's answer finds its dialog gone.
    PlatformControl::testAnswerChecksum(0);
    // Were the first answer taken by the second dialog, the question would already have changed
    // here.
    QCOMPARE(update::question(second), QStringLiteral("Performing file verification."));
    PlatformControl::testAnswerChecksum(0);
    QCOMPARE(update::question(second), Form);
    QCOMPARE(update::buttons(second), QStringLiteral("OK Cancel"));
    // A stray answer afterwards changes nothing.
    second->setPromptMsg(QStringLiteral("kept"));
    // State 1 would put up the failure text if the dialog were still listening after its own
    // answer.
    PlatformControl::testAnswerChecksum(1);
    QCOMPARE(update::question(second), QStringLiteral("kept"));
}

// Without the service no answer will come, so the dialog stays at the verification text without
// buttons, and the 60 s timer is its way out.
void TestUpdateDetect::noPlatformService()
{
    m_root->medium(Dev, pack(20000000));
    PlatformControl::testSetAvailable(false);
    QVERIFY(app().checkUpdateFile(Dev, false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    QCOMPARE(update::question(dialog), QStringLiteral("Performing file verification."));
    QCOMPARE(update::buttons(dialog), QString());
    // Its close timer still ends it.
    QVERIFY(update::timerWithInterval(dialog, 60000));
}

// The translator puts the context name and a bar before each text it is asked for, so the prefix
// shows which texts pass through translation and under which context.
void TestUpdateDetect::translatedTexts_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fs");
    QTest::addColumn<int>("checksum"); // -1: no answer
    QTest::addColumn<QString>("question");

    QTest::newRow("refusal") << App << "exfat" << -1
                             << "(exfat)MAppControl|The file system format of the device does not support.";
    QTest::newRow("question on NOT_CHECK_FS") << (App + QStringList{"NOT_CHECK_FS"}) << "ntfs" << -1
                                              << "(ntfs)MAppControl|File system format does not support, contiune to upgrade?";
    // The logo question carries no prefix at detection, while the same words after a verification
    // do. The two come from different places in the code.
    QTest::newRow("logo at detection: untranslated") << (App + pack(10)) << "vfat" << -1
                                                     << "Are you sure to upgrade the logo immediately?";
    QTest::newRow("software at detection") << (App + pack(16000000)) << "vfat" << -1
                                           << "MAppControl|Are you sure to upgrade the software immediately?";
    QTest::newRow("verifying") << pack(10) << "vfat" << -1 << "MAppControl|Performing file verification.";
    QTest::newRow("logo after verification") << pack(10) << "vfat" << 0
                                             << "MAppControl|Are you sure to upgrade the logo immediately?";
    QTest::newRow("verification failed") << pack(10) << "vfat" << 1 << "MAppControl|Upgrade file verification failed!";
}

void TestUpdateDetect::translatedTexts()
{
    QFETCH(QStringList, files);
    QFETCH(QString, fs);
    QFETCH(int, checksum);
    QFETCH(QString, question);
    m_root->medium(Dev, files);
    m_root->medium("/application", {"MTDPARTS:"});
    mountAs(fs);
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    app().checkUpdateFile(Dev, false);
    // The translator stays installed over this step too, since the text that follows a
    // verification is made only when the answer arrives.
    if (checksum >= 0)
        PlatformControl::testAnswerChecksum(checksum);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(update::question(app().mSystemUpdateCheck), question);
}

// Paths that must be turned away for their form alone, before anything on them is looked at.
void TestUpdateDetect::hostileMedia_data()
{
    QTest::addColumn<QString>("dev");
    // Leads to /application, where the test also puts update files, so it would succeed if the
    // path were followed.
    QTest::newRow("dot-dot") << "/media/../application";
    QTest::newRow("relative") << "media/sda1";
    QTest::newRow("trailing slash") << "/media/sda1/";
    // "/media/" has 7 characters, so 4993 more make 5000.
    QTest::newRow("5000 characters") << "/media/" + QString(4993, QLatin1Char('a'));
    // U+FFFD is what decoding leaves in place of bytes that are not UTF-8, so such a name no
    // longer identifies the folder it came from.
    QTest::newRow("not UTF-8") << "/media/sda1" + QString(QChar::ReplacementCharacter);
    // Half of a surrogate pair has no valid UTF-8 form and cannot be turned into a proper file
    // name.
    QTest::newRow("a lone surrogate") << "/media/sda1" + QString(QChar(0xd800));
    QTest::newRow("a newline") << "/media/sda1\n";
    QTest::newRow("the root") << "/";
    QTest::newRow("empty") << "";
}

void TestUpdateDetect::hostileMedia()
{
    QFETCH(QString, dev);
    m_root->medium(Dev, App);
    m_root->medium("/application", App);
    QVERIFY(!app().checkUpdateFile(dev, false));
    QVERIFY(!app().mSystemUpdateCheck);
    // The refusal comes before any service or program is involved: the port is not asked for and
    // mount is not run.
    QCOMPARE(standin::Record::count("usb"), 0);
    QVERIFY(RecordingRunner::global().runs().isEmpty());
}

// The link targets exist and would make mask 3, so a plain existence check would accept them. A
// link on the medium must not bring in files from elsewhere.
void TestUpdateDetect::linkedUpdateFiles()
{
    // Update files linked to elsewhere are not the medium's.
    m_root->medium("/outside", App + QStringList{Mcu});
    m_root->medium(Dev);
    for (const QString &name : App + QStringList{Mcu})
        QVERIFY(::symlink(qPrintable(m_root->path("/outside/" + name)), qPrintable(m_root->path(Dev + "/" + name))) == 0);
    bool found = false;
    // Starts at -1 to show that the call itself writes 0 when the pack is absent.
    qint64 size = -1;
    QCOMPARE(app().getUpdateFileType(Dev, "/VELMAR_PACK.BIN", size, found, true), 0);
    QVERIFY(!found);
    QCOMPARE(size, qint64(0));
    QVERIFY(!app().checkUpdateFile(Dev, false));
    QVERIFY(!app().mSystemUpdateCheck);
}

PK_TEST_MAIN(TestUpdateDetect)
#include "tst_updatedetect.moc"
