// The controller's OTA entries: opening the software list behind the Wi-Fi
// checks, choosing the update directory, and the hand-over of downloaded
// files to the confirmation dialog.

#include "pktest.h"
#include "recordingrunner.h"
#include "smalldisk.h"
#include "updatefixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "services/filedeviceparser.h"
#include "services/platformcontrol.h"
#include "services/usbcontrol.h"
#include "services/wificontrol.h"

#include <QLabel>
#include <QPointer>

#include <memory>

using kxappframework::UIManager;

namespace {

const QString Internal = QStringLiteral("/media/flash/userdata");
const QString Mcu = QStringLiteral("kxpf_PU_STM32F103.img");
const QString Verifying = QStringLiteral("Performing file verification.");

// The controller belongs to a singleton and keeps its state between tests, which is why cleanup()
// resets its members one by one.
MAppControl &app()
{
    return BaseControl::getInstance()->mAppControl;
}

// Empty when there is no prompt or it is hidden, so comparing with QString() means that the user
// sees none.
QString promptText()
{
    ComDialog *dialog = BaseControl::getInstance()->mModuleDialog;
    return dialog && !dialog->isHidden() ? dialog->findChild<QLabel *>("message")->text() : QString();
}

// "df" with the root, the internal storage and two sticks, free blocks as
// given; a stick with -1 is not listed.
void answerDf(int internal, int sda1, int sdb1)
{
    panekit::ProgramResult df;
    df.started = true;
    df.exitCode = 0;
    df.output = QStringLiteral("Filesystem 1K-blocks Used Available Use% Mounted on\n"
                               "/dev/root 9000000 1 8000000 1% /\n"
                               "/dev/mtdblock9 900000 1 %1 1% /media/flash/userdata\n")
                    .arg(internal)
                    .toUtf8();
    if (sda1 >= 0)
        df.output += QStringLiteral("/dev/sda1 900000 1 %1 1% /tmp/kx/mnt/sda1\n").arg(sda1).toUtf8();
    if (sdb1 >= 0)
        df.output += QStringLiteral("/dev/sdb1 900000 1 %1 1% /tmp/kx/mnt/sdb1\n").arg(sdb1).toUtf8();
    RecordingRunner::global().setResult(panekit::programs::Df, df);
}

void mountAs(const QString &type)
{
    panekit::ProgramResult mount;
    mount.started = true;
    mount.exitCode = 0;
    mount.output = QStringLiteral("/dev/sda1 on /tmp/kx/mnt/sda1 type %1 (rw)\n").arg(type).toUtf8();
    RecordingRunner::global().setResult(panekit::programs::Mount, mount);
}

} // namespace

class TestOtaUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openList_data();
    void openList();
    void listReusedAndForgotten();
    void reverseClosesTheListOnly();
    void storage_data();
    void storage();
    void storageWhileUpdating();
    void handOver_data();
    void handOver();
    void refusedFileSystemClosesOnRemoval();
    void handOverUnusableDirectory_data();
    void handOverUnusableDirectory();
    void stickUnderOtaQuestion();
    void handOverUnderUsbQuestion();

private:
    std::unique_ptr<update::Root> m_root;
    // The part after "=" is not in the file's name. The first three are what clearing removes;
    // SOFTWARE_INFO.BIN and ISPBOOOT.BIN stay.
    const QStringList oldFiles{"VELMAR_PACK.BIN=10", Mcu, Mcu + ".enc", "SOFTWARE_INFO.BIN", "ISPBOOOT.BIN"};
};

void TestOtaUpdate::init()
{
    pk::resetWorld();
    m_root = std::make_unique<update::Root>();
    UIManager::screenWindow()->show();
    // By default a test starts connected to a hotspot, so the Wi-Fi checks let the list open;
    // openList() sets its own values.
    WifiControl::testSetAvailable(true);
    WifiControl::testSetWifiState(4);
    WifiControl::testSetConnectedHotspot(true);
}

void TestOtaUpdate::cleanup()
{
    delete app().mOtaSwList;
    delete app().mSystemUpdateCheck;
    // A pack on a stick at port 2 leaves this timer running. The id goes back to 0 because 0
    // stands for no timer.
    if (app().mUsbPortTimerId) {
        app().killTimer(app().mUsbPortTimerId);
        app().mUsbPortTimerId = 0;
    }
    app().mPendingChecksums.clear();
    BaseControl::getInstance()->dialogTimeSlot();
    // Objects released with deleteLater() go only when their event is delivered, and no event loop
    // runs here to do it. They must be gone before the leak check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!app().mOtaSwList);
    // The directory tree goes after the views and dialogs that work on it.
    m_root.reset();
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestOtaUpdate::openList_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("hotspot");
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<QString>("prompt");

    const QString connect = "Please enter the settings view and connect to the WiFi hotspot.";
    QTest::newRow("connected to a hotspot") << true << 4 << true << false << QString();
    // Without a service neither the state nor the hotspot matters, and the list opens all the
    // same.
    QTest::newRow("no Wi-Fi service") << false << 0 << false << false << QString();
    QTest::newRow("state 3") << true << 3 << true << false << connect;
    QTest::newRow("state 4 without hotspot") << true << 4 << false << false << "Please connect a WiFi hotspot.";
    QTest::newRow("reversing") << true << 4 << true << true << QString();
}

void TestOtaUpdate::openList()
{
    QFETCH(bool, service);
    QFETCH(int, state);
    QFETCH(bool, hotspot);
    QFETCH(bool, reversing);
    QFETCH(QString, prompt);

    WifiControl::testSetAvailable(service);
    WifiControl::testSetWifiState(state);
    WifiControl::testSetConnectedHotspot(hotspot);
    AppData::GetInstance()->setIsReversing(reversing);
    // The result is false in every row, also when the list opens, so success is read from
    // mOtaSwList.
    QVERIFY(!app().checkOTAUpdateFile());
    // Reversing gives neither list nor prompt, so an empty prompt is not enough to expect a list.
    const bool opens = prompt.isEmpty() && !reversing;
    QCOMPARE(app().mOtaSwList != nullptr, opens);
    if (opens) {
        QCOMPARE(app().mOtaSwList->parentWidget(), UIManager::getUIHerarchy(0));
        QVERIFY(app().mOtaSwList->isVisible());
    }
    QCOMPARE(promptText(), prompt);
}

void TestOtaUpdate::listReusedAndForgotten()
{
    app().checkOTAUpdateFile();
    QPointer<OtaAvailableSwList> list = app().mOtaSwList;
    // Hiding leaves the list alive. The next call has to show the same object and not build a
    // second one under the same parent.
    list->hide();
    app().checkOTAUpdateFile();
    QCOMPARE(app().mOtaSwList, list.data());
    QVERIFY(list->isVisible());
    QCOMPARE(UIManager::getUIHerarchy(0)->findChildren<OtaAvailableSwList *>().size(), 1);
    list->exitSwList();
    // Leaving the list only schedules its deletion; this delivers it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);
    QVERIFY(!app().mOtaSwList);  // exitView() reached OtaListViewExit()
}

void TestOtaUpdate::reverseClosesTheListOnly()
{
    m_root->medium(Internal, {"VELMAR_PACK.BIN=500000", "SOFTWARE_INFO.BIN"});
    AppData::GetInstance()->updateDir = Internal;
    app().requestOTAUpdate(false);
    // Held through a QPointer so that the last check notices if reversing deleted the confirmation
    // dialog along with the list.
    QPointer<SystemUpdateCheck> dialog = app().mSystemUpdateCheck;
    QVERIFY(dialog);
    app().hideDialogWhenReverse();  // no list: nothing happens
    app().checkOTAUpdateFile();
    QPointer<OtaAvailableSwList> list = app().mOtaSwList;
    QVERIFY(list);
    app().hideDialogWhenReverse();
    // The controller drops its pointer at once, while the widget itself lives until the deferred
    // deletion below.
    QVERIFY(!app().mOtaSwList);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!list);
    QVERIFY(dialog);
}

void TestOtaUpdate::storage_data()
{
    QTest::addColumn<int>("internal");
    QTest::addColumn<int>("sda1");
    QTest::addColumn<int>("sdb1");
    QTest::addColumn<QStringList>("onSda1");   // beside the files deleteOTAUpdateFile removes
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QStringList>("cleared");  // directories whose old files went

    const QStringList none;
    const QStringList users{"SOFTWARE_INFO.BIN", "ISPBOOOT.BIN"};
    QTest::newRow("internal 200000") << 200000 << 900000 << 900000 << none << Internal << QStringList{Internal};
    QTest::newRow("internal 199999: first stick") << 199999 << 200000 << 900000 << none << "/media/sda1"
                                                  << QStringList{Internal, "/media/sda1"};
    QTest::newRow("first stick 199999: second") << 1 << 199999 << 200000 << none << "/media/sdb1"
                                                << QStringList{Internal, "/media/sdb1"};
    QTest::newRow("none fits") << 1 << 2 << 3 << none << QString() << QStringList{Internal};
    // Not on the root's free space either.
    QTest::newRow("a stick missing from df: not chosen") << 1 << -1 << 3 << none << QString() << QStringList{Internal};
    // A stick with an update of the user's own has no room for one.
    QTest::newRow("the user's update files: second stick") << 1 << 900000 << 900000 << users << "/media/sdb1"
                                                           << QStringList{Internal, "/media/sdb1"};
    const QStringList controls{"DEFAULT_AUTO_UPDATE.BIN", "NOT_CHECK_FS", "SHOW_CHECKBOX.BIN",
                               "_NO_MCU_UPDATE_FLAG.img", Mcu + ".bak", Mcu + ".enc.bak", "ISP_UPDATE_PU.BIN"};
    for (const QString &name : controls)
        QTest::newRow(qPrintable("the user's " + name + ": second stick")) << 1 << 900000 << 900000 << QStringList{name}
                                                                           << "/media/sdb1"
                                                                           << QStringList{Internal, "/media/sdb1"};
    QTest::newRow("the only stick with room skipped: none") << 1 << 900000 << 3 << users << QString()
                                                            << QStringList{Internal};
}

void TestOtaUpdate::storage()
{
    QFETCH(int, internal);
    QFETCH(int, sda1);
    QFETCH(int, sdb1);
    QFETCH(QStringList, onSda1);
    QFETCH(QString, dir);
    QFETCH(QStringList, cleared);

    const QStringList removable{"VELMAR_PACK.BIN=10", Mcu, Mcu + ".enc"};
    const QStringList dirs{Internal, "/media/sda1", "/media/sdb1"};
    m_root->medium(Internal, removable + QStringList{"SOFTWARE_INFO.BIN", "ISPBOOOT.BIN"});
    m_root->medium("/media/sda1", removable + onSda1);
    m_root->medium("/media/sdb1", removable);
    FileDeviceParser::testSetMountedDevices(AppMediaUsb, {"/media/sda1", "/media/sdb1"});
    answerDf(internal, sda1, sdb1);
    AppData::GetInstance()->updateDir = "/media/old";

    QCOMPARE(app().checkOTAStorageSpace(), !dir.isEmpty());
    QCOMPARE(AppData::GetInstance()->updateDir, dir);
    QCOMPARE(AppData::GetInstance()->otaFlag, 1);
    QCOMPARE(promptText(), dir.isEmpty() ? QStringLiteral("OTA upgrade is not supported due to insufficient storage space.")
                                         : QString());
    const QStringList removed{"VELMAR_PACK.BIN", Mcu, Mcu + ".enc"};
    for (const QString &d : dirs) {
        const QStringList left = m_root->files(d);
        for (const QString &name : removed)
            QVERIFY2(left.contains(name) != cleared.contains(d), qPrintable(d + "/" + name));
    }
    // The user's own files stay where they are.
    for (const QString &name : onSda1)
        QVERIFY(m_root->exists("/media/sda1/" + name));
    QVERIFY(m_root->exists(Internal + "/SOFTWARE_INFO.BIN"));
}

void TestOtaUpdate::storageWhileUpdating()
{
    m_root->medium(Internal, oldFiles);
    AppData::GetInstance()->setIsUpdating(true);
    QVERIFY(!app().checkOTAStorageSpace());
    QCOMPARE(promptText(), QStringLiteral("Software updating."));
    QCOMPARE(m_root->files(Internal).size(), oldFiles.size());
    QVERIFY(RecordingRunner::global().runsOf(panekit::programs::Df).isEmpty());
}

void TestOtaUpdate::handOver_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("fs");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("mask");  // -1: no dialog
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<bool>("portTimer");

    const QString stick = "/media/sda1";
    const QStringList pack{"VELMAR_PACK.BIN=20000000", "SOFTWARE_INFO.BIN"};
    // With no update file in the directory the mask is 0: the user gets a prompt and no dialog,
    // which the table writes as -1.
    QTest::newRow("mask 0") << Internal << QStringList() << 0 << "vfat" << false << -1 << QString()
                            << "No update file here!" << false;
    // The port and file system rules concern packs on a stick. The internal storage passes
    // although the row gives it port 2 and exFAT.
    QTest::newRow("internal pack on port 2, exFAT") << Internal << pack << 2 << "exfat" << true << 16 << Verifying
                                                    << QString() << false;
    // No dialog and no prompt at this point; the running timer is the only trace of the request.
    QTest::newRow("USB pack on port 2") << stick << pack << 2 << "vfat" << false << -1 << QString() << QString()
                                        << true;
    QTest::newRow("USB pack on port 1") << stick << pack << 1 << "vfat" << true << 16 << Verifying << QString()
                                        << false;
    // A refused file system still opens the dialog, to give the reason, but the call returns
    // false.
    QTest::newRow("USB pack on exFAT") << stick << pack << 1 << "exfat" << false << 16
                                       << "(exfat)The file system format of the device does not support."
                                       << QString() << false;
    // The image pair alone gives mask 1. It gets through on the same port and file system that
    // hold up a pack.
    QTest::newRow("USB image on port 2: no pack, no rule")
        << stick << QStringList{"ISP_UPDATE_PU.BIN", "ISPBOOOT.BIN"} << 2 << "exfat" << true << 1
        << "Are you sure to upgrade the software immediately?" << QString() << false;
    // Both kinds are present, so the mask is 16 + 1 = 17. The pack's verification wins over the
    // plain question asked for mask 1.
    QTest::newRow("mask 17 verifies") << Internal << (pack + QStringList{"ISP_UPDATE_PU.BIN", "ISPBOOOT.BIN"}) << 0
                                      << "vfat" << true << 17 << Verifying << QString() << false;
    QTest::newRow("no directory") << QString() << QStringList() << 0 << "vfat" << false << -1 << QString()
                                  << "No update file here!" << false;
}

void TestOtaUpdate::handOver()
{
    QFETCH(QString, dir);
    QFETCH(QStringList, files);
    QFETCH(int, port);
    QFETCH(QString, fs);
    QFETCH(bool, result);
    QFETCH(int, mask);
    QFETCH(QString, question);
    QFETCH(QString, prompt);
    QFETCH(bool, portTimer);

    if (!dir.isEmpty())
        m_root->medium(dir, files);
    AppData::GetInstance()->updateDir = dir;
    AppData::GetInstance()->otaFlag = 1;
    UsbControl::testSetHwCtrlId(dir, port);
    mountAs(fs);
    // Announced before the call and only for the row that logs it, since QTest fails a test whose
    // expected message does not appear.
    if (dir.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("requestOTAUpdate: no usable update directory"));

    QCOMPARE(app().requestOTAUpdate(false), result);
    QCOMPARE(promptText(), prompt);
    QCOMPARE(app().mUsbPortTimerId != 0, portTimer);
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    QCOMPARE(dialog != nullptr, mask >= 0);
    if (dialog) {
        QCOMPARE(AppData::GetInstance()->getUpdateType(), mask);
        QCOMPARE(update::question(dialog), question);
    }
    // The hand-over writes neither the flag nor the directory.
    QCOMPARE(AppData::GetInstance()->otaFlag, 1);
    QCOMPARE(AppData::GetInstance()->updateDir, dir);
}

void TestOtaUpdate::refusedFileSystemClosesOnRemoval()
{
    m_root->medium("/media/sda1", {"VELMAR_PACK.BIN=20000000", "SOFTWARE_INFO.BIN"});
    AppData::GetInstance()->updateDir = "/media/sda1";
    // A second unsupported type besides exFAT. The name in the question is taken from the mount
    // output.
    mountAs("ntfs");
    QVERIFY(!app().requestOTAUpdate(false));
    QPointer<SystemUpdateCheck> dialog = app().mSystemUpdateCheck;
    QVERIFY(dialog);
    QCOMPARE(update::question(dialog), QStringLiteral("(ntfs)The file system format of the device does not support."));
    // Cancel is the only button, so the refused update cannot be confirmed from here.
    QCOMPARE(update::buttons(dialog), QStringLiteral("Cancel"));
    // Pulling the stick makes the dialog pointless. It is closed through a deferred deletion,
    // delivered on the next line.
    FileDeviceParser::testUnmount(AppMediaUsb, "/media/sda1");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
}

void TestOtaUpdate::handOverUnusableDirectory_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("a file") << "file";
    QTest::newRow("not writable") << "read-only";
    QTest::newRow("not clean") << "unclean";
}

void TestOtaUpdate::handOverUnusableDirectory()
{
    QFETCH(QString, kind);
    QString dir = "/media/sda1";
    std::unique_ptr<SmallDisk> disk;
    if (kind == "file") {
        m_root->medium("/media");
        m_root->put("/media", "sda1:not a directory");
    } else if (kind == "read-only") {
        // Root writes into any folder: only a read-only file system refuses it.
        disk = std::make_unique<SmallDisk>(16, SmallDisk::ReadOnly);
        PK_NEED_SMALL_DISK(*disk);
        panekit::Paths::setRoot(QFileInfo(disk->path()).path());
        dir = QLatin1Char('/') + QFileInfo(disk->path()).fileName();
    } else if (kind == "unclean") {
        m_root->medium(dir, {"VELMAR_PACK.BIN=20000000", "SOFTWARE_INFO.BIN"});
        dir += "/../sda1";
    }
    AppData::GetInstance()->updateDir = dir;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("requestOTAUpdate: no usable update directory"));
    QVERIFY(!app().requestOTAUpdate(false));
    QVERIFY(!app().mSystemUpdateCheck);
    QCOMPARE(promptText(),
             QStringLiteral("The storage for the upgrade files is not available, please check it and try again."));
}

void TestOtaUpdate::stickUnderOtaQuestion()
{
    // The OTA question is open when a stick with an image is mounted: the
    // question stays an OTA one, in its words and its kind of update data.
    m_root->medium(Internal, {"VELMAR_PACK.BIN=500000", "SOFTWARE_INFO.BIN:rootfs 0x0/0x100 0123456789\n"});
    m_root->medium("/application", {"MTDPARTS:rootfs 0x100\n"});
    m_root->medium("/media/sda1", {"ISP_UPDATE_PU.BIN", "ISPBOOOT.BIN"});
    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeUsb, "usb!");
    PlatformControl::testSetUserUpdateData(PlatformControl::DevTypeOta, "ota!");
    AppData::GetInstance()->updateDir = Internal;
    AppData::GetInstance()->otaFlag = 1;
    QVERIFY(app().requestOTAUpdate(false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;

    QVERIFY(app().checkUpdateFile("/media/sda1", false));
    QCOMPARE(app().mSystemUpdateCheck, dialog);
    QCOMPARE(AppData::GetInstance()->otaFlag, 1);
    QCOMPARE(AppData::GetInstance()->updateDir, Internal);
    QVERIFY(PlatformControl::testAnswerChecksum(0));
    QCOMPARE(update::question(dialog), QStringLiteral("Are you sure to OTA upgrade the logo immediately?"));
    standin::Record::clear();
    dialog->startUpdate();
    pk::fireTimer(dialog, update::timerWithInterval(dialog, 3000));
    QCOMPARE(update::calls({"platform"}).filter("getUserUpdateData"),
             QStringList{"platform getUserUpdateData(5, English)"});
}

void TestOtaUpdate::handOverUnderUsbQuestion()
{
    // A downloaded logo pack handed over while a stick's software pack is
    // verified: the stick's question keeps the words of its own pack.
    m_root->medium("/media/sda1", {"VELMAR_PACK.BIN=20000000", "SOFTWARE_INFO.BIN:rootfs 0x0/0x100 0123456789\n"});
    m_root->medium("/application", {"MTDPARTS:rootfs 0x100\n"});
    m_root->medium(Internal, {"VELMAR_PACK.BIN=500000", "SOFTWARE_INFO.BIN"});
    QVERIFY(app().checkUpdateFile("/media/sda1", false));
    SystemUpdateCheck *dialog = app().mSystemUpdateCheck;
    AppData::GetInstance()->updateDir = Internal;
    QVERIFY(app().requestOTAUpdate(false));
    QCOMPARE(app().mSystemUpdateCheck, dialog);
    AppData::GetInstance()->updateDir = "/media/sda1";
    QVERIFY(PlatformControl::testAnswerChecksum(0));
    QCOMPARE(update::question(dialog), QStringLiteral("Are you sure to upgrade the software immediately?"));
}

PK_TEST_MAIN(TestOtaUpdate)
#include "tst_otaupdate.moc"
