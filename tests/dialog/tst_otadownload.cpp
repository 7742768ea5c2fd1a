// The OTA list end to end: the stand-in download agent fetches the list and
// the files from an HTTP server on 127.0.0.1 through the real program
// runner, and the list verifies and hands the set over.

#include "pktest.h"
#include "recordingrunner.h"
#include "smalldisk.h"
#include "targetprogram.h"
#include "testhttpserver.h"
#include "updatefixture.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/mapputils/mfiledownloader.h"
#include "base/mapputils/mmtcpserverthread.h"
#include "dialog/comdetailsmsgdialog/comdetailsmsgdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "settings/setupstridconst.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

#include <memory>

using kxappframework::UIManager;

namespace {

// Doubles as the directory laid out under the test root and as the store's updateDir, so a file
// the program downloads can be read back through m_root under the same path.
const QString OtaDir = QStringLiteral("/media/flash/userdata");

// Programs run for real, except ping: the probe must not reach the internet.
class LocalRunner : public panekit::ProgramRunner
{
public:
    panekit::ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs) override
    {
        return runner(program).run(program, arguments, timeoutMs);
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return runner(program).startDetached(program, arguments);
    }
    panekit::ProgramHandle *start(const QString &program, const QStringList &arguments, QObject *parent) override
    {
        // Counts agents started with a handle, which run() and startDetached() do not touch. The
        // list costs one agent and each file one more, so a full run of three files ends at 4.
        if (program == QLatin1String("downloadclient"))
            ++agents;
        return runner(program).start(program, arguments, parent);
    }
    int agents = 0;

private:
    // The choice goes by program name alone. A ping gets the canned result a test stored in the
    // recording runner, and any other name starts a real process.
    panekit::ProgramRunner &runner(const QString &program)
    {
        if (program == QLatin1String(panekit::programs::Ping))
            return RecordingRunner::global();
        return m_real;
    }
    panekit::ProcessRunner m_real;
};

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, Qt::Uninitialized);
    // Writes each byte of the uninitialised buffer. The i / 251 term keeps the data from repeating
    // every 256 bytes: with seed 1, byte 0 is 1 but byte 256 is 2, so a lost or swapped block
    // changes the content.
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + seed + i / 251) & 0xff);
    return b;
}

QString md5(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Gives an empty string while there is no prompt or it is hidden, so the retrying comparisons can
// poll it before the dialog exists.
QString promptText()
{
    ComDialog *dialog = BaseControl::getInstance()->mModuleDialog;
    return dialog && !dialog->isHidden() ? dialog->findChild<QLabel *>("message")->text() : QString();
}

} // namespace

class TestOtaDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listThenThreeFilesHandedOver();
    void wrongDigestStaysOnTheList();
    void brokenSecondFile_data();
    void brokenSecondFile();
    void killedAgentEndsTheSequence();
    void failedListRunsTheProbe();
    void fullUpdateDirectory();

private:
    void serveEntry(const QString &digestOfPack, bool serveInfo = true);
    void openAndWaitForList();
    void choose(int row);
    // The hand-over is recognised by its result: a confirmation dialog that has appeared on layer
    // 0.
    bool handedOver() const { return !UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>().isEmpty(); }

    std::unique_ptr<update::Root> m_root;
    std::unique_ptr<TestHttpServer> m_http;
    std::unique_ptr<LocalRunner> m_runner;
    // A guarded pointer, because the list deletes itself after a hand-over. It then reads as null,
    // and the delete in cleanup() does nothing.
    QPointer<OtaAvailableSwList> m_view;
    QByteArray m_pack, m_info, m_mcu;
};

void TestOtaDownload::initTestCase()
{
    // Port 0 leaves the choice of a free port to the system. The real number is therefore read
    // back and put into the environment, which has to happen before the first agent starts, as a
    // child process inherits it at its start.
    MMTcpServerThread::setPort(0);
    QVERIFY(MMTcpServerThread::getInstance()->listeningPort() != 0);
    qputenv("PANEKIT_PROGRESS_PORT", QByteArray::number(MMTcpServerThread::getInstance()->listeningPort()));
    // Under the cross build's emulator the agent starts through a wrapper.
    qputenv("PATH", QFile::encodeName(pk::targetProgramDir(QStringLiteral(PANEKIT_AGENT_DIR))) + ':' + qgetenv("PATH"));
    BaseControl::getInstance();
}

void TestOtaDownload::init()
{
    pk::resetWorld();
    m_runner = std::make_unique<LocalRunner>();
    // The global instance is a bare pointer and m_runner keeps the ownership. A new runner for
    // each test also brings the agent count back to 0.
    panekit::ProgramRunner::setInstance(m_runner.get());
    m_root = std::make_unique<update::Root>();
    m_root->medium(OtaDir);
    AppData::GetInstance()->updateDir = OtaDir;
    m_http = std::make_unique<TestHttpServer>();
    QVERIFY(m_http->listen());
    panekit::control::saveSetting(SetupStrIdConst::otaListUrl, m_http->url("/list.json"));
    UIManager::screenWindow()->show();
    m_pack = pattern(700 * 1024, 1);
    m_info = "rootfs 0x100\n";
    m_mcu = pattern(64 * 1024, 2);
}

void TestOtaDownload::cleanup()
{
    delete m_view;
    qDeleteAll(UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>());
    BaseControl::getInstance()->mAppControl.mPendingChecksums.clear();
    BaseControl::getInstance()->dialogTimeSlot();
    // Objects given to deleteLater() are still children of the layer until their deferred delete
    // is delivered, so this must come before the progress dialogs are counted and the leaks are
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(UIManager::getUIHerarchy(0)->findChildren<ComProgressBarDialog *>().size(), 0);
    // Unhooked here because the next init() destroys the old runner when it assigns a new one.
    panekit::ProgramRunner::setInstance(nullptr);
    m_http.reset();
    m_root.reset();
    PK_VERIFY_NO_LEAKS();
}

void TestOtaDownload::serveEntry(const QString &digestOfPack, bool serveInfo)
{
    // The addresses contain the server's port, so the list can be built only after listen() has
    // succeeded.
    auto fileObj = [this](const QString &name, const QString &path, const QString &digest) {
        return QJsonObject{{"filename", name}, {"url", m_http->url(path)}, {"md5sum", digest}};
    };
    // Three entries are offered and the test expects two rows, as the beta one is left out.
    // "12345" cannot be an MD5 of the info file, yet the set is still handed over, so a digest
    // that does not fit this file must not stop it.
    const QJsonArray list{
        QJsonObject{{"source", "Cloud"}, {"version", "2.0"}, {"releaseDate", "2026-12-20"}, {"changelog", "all"},
                    {"fileList", QJsonArray{fileObj("VELMAR_PACK.BIN", "/pack", digestOfPack),
                                            fileObj("SOFTWARE_INFO.BIN", "/info", "12345"),
                                            fileObj("kxpf_PU_STM32F103.img", "/mcu", md5(m_mcu))}}},
        QJsonObject{{"source", "Cloud"}, {"version", "1.9"}, {"fileList", QJsonArray{fileObj("x.bin", "/x", "")}}},
        QJsonObject{{"source", "Cloud"}, {"version", "3.0"}, {"isBeta", true},
                    {"fileList", QJsonArray{fileObj("y.bin", "/y", "")}}}};
    m_http->setRoute("/list.json", QJsonDocument(list).toJson());
    m_http->setRoute("/pack", m_pack, TestHttpServer::Mode::Slow, 12, 10);
    // Without this route the info file's address answers with 404, while the list still names it.
    if (serveInfo)
        m_http->setRoute("/info", m_info);
    m_http->setRoute("/mcu", m_mcu);
}

void TestOtaDownload::openAndWaitForList()
{
    m_view = new OtaAvailableSwList(UIManager::getUIHerarchy(0));
    QLabel *message = m_view->findChild<QLabel *>("msgLabel");
    // Ends on whatever text replaces the first one, an error included, so the callers check what
    // came. A timeout here leaves only this helper; the calling test runs on.
    QTRY_VERIFY_WITH_TIMEOUT(message->text() != QStringLiteral("Updating software list..."), 15000);
}

void TestOtaDownload::choose(int row)
{
    // Column 3 holds the row's button, which opens the details dialog, and OK there starts the
    // download. The row must exist, because the lookups are not checked for null.
    auto *table = m_view->findChild<QTableWidget *>("swList");
    tap(table->cellWidget(row, 3)->findChild<KxHorStrButton *>("detailBtn"));
    tap(m_view->findChild<ComDetailsMsgDialog *>()->findChild<KxIconButton *>("okButton"));
}

void TestOtaDownload::listThenThreeFilesHandedOver()
{
    // The digest is served in upper case while toHex() gives lower case, so the comparison has to
    // ignore case.
    serveEntry(md5(m_pack).toUpper());
    openAndWaitForList();
    QCOMPARE(m_view->findChild<QLabel *>("msgLabel")->text(),
             QStringLiteral("Please click the \"Upgrade >\" button on the right side to select software for upgrade."));
    QCOMPARE(m_view->findChild<QTableWidget *>("swList")->rowCount(), 2);

    choose(0);
    QStringList prefixes;
    QStringList infos;
    // Follow the counters of each file's downloader and progress dialog.
    while (m_view && !handedOver()) {
        // Looked up anew in each round, since the wait below runs the event loop and may delete a
        // downloader, a progress dialog or the view itself.
        for (MFileDownloader *d : m_view->findChildren<MFileDownloader *>()) {
            if (!d->infoPrefix.isEmpty() && !prefixes.contains(d->infoPrefix))
                prefixes << d->infoPrefix;
        }
        for (ComProgressBarDialog *p : UIManager::getUIHerarchy(0)->findChildren<ComProgressBarDialog *>()) {
            const QString info = p->findChild<QLabel *>("infoLabel")->text();
            if (info.startsWith("Downloading[1/3], ") && !infos.contains("1/3"))
                infos << "1/3";
        }
        QTest::qWait(5);
        QVERIFY(m_runner->agents <= 4);
    }
    QCOMPARE(prefixes, (QStringList{"Downloading[1/3], ", "Downloading[2/3], ", "Downloading[3/3], "}));
    QCOMPARE(infos, QStringList{"1/3"});  // the slow pack shows its speed line behind the counter
    QTRY_VERIFY(!m_view);
    QCOMPARE(UIManager::getUIHerarchy(0)->findChildren<SystemUpdateCheck *>().size(), 1);  // one hand-over
    QCOMPARE(m_root->read(OtaDir + "/VELMAR_PACK.BIN"), m_pack);
    QCOMPARE(m_root->read(OtaDir + "/kxpf_PU_STM32F103.img"), m_mcu);
    // 18 is 16 + 2: the bit for the pack and the bit for the MCU image.
    QCOMPARE(AppData::GetInstance()->getUpdateType(), 18);
    QCOMPARE(m_runner->agents, 4);
}

void TestOtaDownload::wrongDigestStaysOnTheList()
{
    // Has the length and alphabet of an MD5 but does not fit the pack. The count of 4 below shows
    // that the other two files are still fetched before the error appears.
    serveEntry(QString(32, 'a'));
    openAndWaitForList();
    choose(0);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("Upgrade File verification error!"), 15000);
    QVERIFY(m_view);
    QVERIFY(!handedOver());
    QCOMPARE(m_runner->agents, 4);
}

void TestOtaDownload::brokenSecondFile_data()
{
    QTest::addColumn<int>("mode");  // -1: no such path (404)
    QTest::newRow("cut short") << int(TestHttpServer::Mode::CutShort);
    QTest::newRow("not found") << -1;
}

void TestOtaDownload::brokenSecondFile()
{
    QFETCH(int, mode);
    serveEntry(md5(m_pack), mode >= 0);
    // Replaces the good route that serveEntry() has just set; -1 is no Mode value and skips this,
    // which leaves the path unserved.
    if (mode >= 0)
        m_http->setRoute("/info", QByteArray(4096, 'i'), TestHttpServer::Mode(mode));
    openAndWaitForList();
    choose(0);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("Download failed!"), 15000);
    // Time for a third agent to start by mistake; without the wait the count could be right merely
    // because it was read too early.
    QTest::qWait(100);
    QCOMPARE(m_runner->agents, 3);  // list, pack, info: no third file
    QVERIFY(m_view);
    QVERIFY(!handedOver());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(UIManager::getUIHerarchy(0)->findChildren<ComProgressBarDialog *>().size(), 0);
    QVERIFY(!m_root->exists(OtaDir + "/kxpf_PU_STM32F103.img"));
}

void TestOtaDownload::killedAgentEndsTheSequence()
{
    m_pack = pattern(256 * 1024, 4);
    serveEntry(md5(m_pack));
    // Overrides the route from serveEntry() with a slower one, so the pack is still on its way
    // when the agent is ended.
    m_http->setRoute("/pack", m_pack, TestHttpServer::Mode::Slow, 200, 20);
    openAndWaitForList();
    choose(0);
    panekit::ProgramHandle *agent = nullptr;
    // The handle is a child of the downloader, which is a child of the view. Either may not exist
    // yet, so the lookup is repeated until both do.
    QTRY_VERIFY((agent = m_view->findChild<MFileDownloader *>() ? m_view->findChild<MFileDownloader *>()
                                                                       ->findChild<panekit::ProgramHandle *>()
                                                                 : nullptr));
    QTRY_VERIFY(!UIManager::getUIHerarchy(0)
                     ->findChild<ComProgressBarDialog *>()
                     ->findChild<QLabel *>("infoLabel")
                     ->text()
                     .isEmpty());  // the agent reports
    agent->terminate();
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("Download failed!"), 15000);
    QTest::qWait(100);
    // The list and the pack: once the agent has died, neither of the remaining files is asked for.
    QCOMPARE(m_runner->agents, 2);
    QVERIFY(m_view);
    QVERIFY(!handedOver());
}

void TestOtaDownload::failedListRunsTheProbe()
{
    panekit::ProgramResult lost;
    lost.started = true;
    lost.exitCode = 1;
    lost.output = "100% packet loss";
    // Set before the list is opened, because the failed fetch leads to the probe without a further
    // step by the test.
    RecordingRunner::global().setResult(panekit::programs::Ping, lost);
    openAndWaitForList();  // nothing is served: 404
    QTRY_COMPARE(m_view->findChild<QLabel *>("msgLabel")->text(),
                 QStringLiteral("Network connection is abnormal, please check the network."));
    QCOMPARE(RecordingRunner::global().runsOf(panekit::programs::Ping).size(), 1);
}

void TestOtaDownload::fullUpdateDirectory()
{
    SmallDisk disk(512);
    PK_NEED_SMALL_DISK(disk);
    // Moves the program's root from the one made in init() to the small disk, so the update
    // directory has to be created again there. The 2 MiB pack then cannot be stored.
    panekit::Paths::setRoot(disk.path());
    QDir().mkpath(disk.filePath("media/flash/userdata"));
    m_pack = pattern(2 * 1024 * 1024, 3);
    serveEntry(md5(m_pack));
    openAndWaitForList();
    choose(0);
    QTRY_COMPARE_WITH_TIMEOUT(promptText(), QStringLiteral("Download failed!"), 15000);
    QVERIFY(m_view);
    QVERIFY(!handedOver());
    QCOMPARE(m_runner->agents, 2);
    panekit::Paths::setRoot(QString());
}

PK_TEST_MAIN(TestOtaDownload)
#include "tst_otadownload.moc"
