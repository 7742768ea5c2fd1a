/*
 * Drives MFileDownloader against a recorded agent run or, in the last three tests, against the
 * real agent and a local HTTP server. The constructor starts the agent with the URL, a temporary
 * path beside the save path and a fresh id; progress and outcome come back over TCP under that id.
 * FakeAgent plays the agent's connection and RecordedHandle the end of its process, so a test can
 * order the two freely. A finished record replaces the saved file only after the agent has ended,
 * while a failed one decides at once.
 */
#include "pktest.h"
#include "tests/dialog/formcheck.h"
#include "progresswire.h"
#include "recordingrunner.h"
#include "smalldisk.h"
#include "targetprogram.h"
#include "testfiles.h"
#include "testhttpserver.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mapputils/mfiledownloader.h"
#include "base/mapputils/mmtcpserverthread.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "util/programrunner.h"
#include "widgets/mprogressbar.h"

#include "appframework/uimanager.h"

#include <QDir>
#include <QHostAddress>
#include <QLabel>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

using pk::readAll;
using pk::writeFile;

// Test body whose bytes depend on their position: 0, 131, 6 and so on. The i / 251 term keeps it
// from repeating every 256 bytes: byte 256 is 1 where byte 0 is 0, so a block that is lost or out
// of place shows up in a comparison.
QByteArray pattern(int size)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 131 + i / 251) & 0xff);
    return b;
}

// Null when no progress dialog is left in layer 0. A dialog released with deleteLater() is still
// found until its deferred delete has been handled, which is why the tests send those events
// before they expect null.
ComProgressBarDialog *openDialog()
{
    return kxappframework::UIManager::getUIHerarchy(0)->findChild<ComProgressBarDialog *>();
}

// A missing and a hidden prompt both read as an empty string, so comparing with QString() checks
// that the user sees no message.
QString promptText()
{
    ComDialog *dialog = BaseControl::getInstance()->mModuleDialog;
    return dialog && !dialog->isHidden() ? dialog->findChild<QLabel *>("message")->text() : QString();
}

// The test in the agent's place: connects with the id it was given.
struct FakeAgent
{
    QTcpSocket socket;
    bool connect(const QString &id)
    {
        // The port has to be asked for, since initTestCase() lets the system choose it.
        socket.connectToHost(QHostAddress::LocalHost, MMTcpServerThread::getInstance()->listeningPort());
        if (!socket.waitForConnected(3000))
            return false;
        // The header with the id goes out before any record; it is what ties this connection to
        // one download.
        send(wire::header(1, id.toLatin1()));
        return true;
    }
    // Does nothing on a closed connection, so a test may send a late record after the downloader's
    // side has hung up.
    void send(const QByteArray &bytes)
    {
        if (socket.state() != QAbstractSocket::ConnectedState)
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(1000);
    }
};

} // namespace

class TestMFileDownloader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsTheAgent();
    void refusedBeforeTheAgent_data();
    void refusedBeforeTheAgent();
    void progressAndInfo();
    void longIdAndTranslations();
    void finishedOnceTheAgentEnded();
    void secondConnectionFails_data();
    void secondConnectionFails();
    void failedKeepsTheOldFile();
    void agentEndsWithoutRecord();
    void afterTheAgentEnded_data();
    void afterTheAgentEnded();
    void earlierTemporariesRemoved();
    void cancelStopsEverything();
    void sizeToString_data();
    void sizeToString();
    void endToEnd_data();
    void endToEnd();
    void agentKilled();
    void fullDisk();

private:
    std::unique_ptr<MFileDownloader> make(const QString &url, bool dialog = true,
                                          const QString &downloadId = QStringLiteral("otaFile1"));
    RecordedHandle *agentHandle() const;
    QString agentArg(int i) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_save;
};

void TestMFileDownloader::initTestCase()
{
    // Port 0 lets the system pick a free port, so test programs running side by side don't
    // collide. The real number is known only once the server listens.
    MMTcpServerThread::setPort(0);
    QVERIFY(MMTcpServerThread::getInstance()->listeningPort() != 0);
    // Programs started later inherit both variables: the port to report to, and a PATH that finds
    // the agent's folder before any other.
    qputenv("PANEKIT_PROGRESS_PORT", QByteArray::number(MMTcpServerThread::getInstance()->listeningPort()));
    qputenv("PATH", QFile::encodeName(pk::targetProgramDir(QStringLiteral(PANEKIT_AGENT_DIR))) + ':' + qgetenv("PATH"));
    BaseControl::getInstance();
}

void TestMFileDownloader::init()
{
    pk::resetWorld();
    // A new folder for each row; the assignment destroys the one before, which removes its files.
    m_dir = std::make_unique<QTemporaryDir>();
    // Neither ota nor sub exists yet. The downloader has to create them, and a test that wants an
    // old file there calls mkpath() first.
    m_save = m_dir->filePath("ota/sub/pack.bin");
}

void TestMFileDownloader::cleanup()
{
    BaseControl::getInstance()->dialogTimeSlot();
    // Objects released with deleteLater() go only when these events are handled; without this the
    // dialog would still be found below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
    PK_VERIFY_NO_LEAKS();
}

// Builds a download that starts at once, with the save path m_save has at this moment, so a test
// that wants another path sets it before the call. With dialog false a failure raises no prompt.
// The caller owns the result, and spies declared after it are destroyed before it.
std::unique_ptr<MFileDownloader> TestMFileDownloader::make(const QString &url, bool dialog, const QString &downloadId)
{
    QString u = url;
    QString id = downloadId;
    QString msg = QStringLiteral("Downloading");
    return std::make_unique<MFileDownloader>(u, m_save, id, dialog, msg);
}

// Handle of the latest agent run, or null when none was recorded. With two downloads alive it
// belongs to the second.
RecordedHandle *TestMFileDownloader::agentHandle() const
{
    const auto runs = RecordingRunner::global().runsOf("downloadclient");
    return runs.isEmpty() ? nullptr : runs.last().handle.data();
}

// Argument of the latest run: 0 is the URL, 1 the temporary path, 2 the id used on the wire. At
// least one run must exist, because last() may not be called on an empty list; an index out of
// range gives an empty string.
QString TestMFileDownloader::agentArg(int i) const
{
    return RecordingRunner::global().runsOf("downloadclient").last().arguments.value(i);
}

void TestMFileDownloader::startsTheAgent()
{
    // The space, quotes and semicolon would split or change the command if a shell or a joined
    // string stood between the downloader and the agent.
    const QString url = QStringLiteral("http://127.0.0.1/a b/\"q\";rm -rf x");
    auto dl = make(url);
    const auto runs = RecordingRunner::global().runsOf("downloadclient");
    QCOMPARE(runs.size(), 1);
    QVERIFY(runs.at(0).handle);
    QCOMPARE(runs.at(0).arguments.size(), 3);
    QCOMPARE(runs.at(0).arguments.at(0), url);  // one argument, unchanged
    // The agent writes beside the save path, in the folder made for it.
    const QFileInfo temp(runs.at(0).arguments.at(1));
    QVERIFY(QFileInfo(m_save).dir().exists());
    QCOMPARE(temp.absolutePath(), QFileInfo(m_save).absolutePath());
    QVERIFY(temp.absoluteFilePath() != QFileInfo(m_save).absoluteFilePath());
    QVERIFY(temp.exists());
    // 32 hex digits, thus 128 bits, and not the id the caller gave.
    QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(runs.at(0).arguments.at(2)).hasMatch());

    // runs is a copy taken before this second download, so it still holds the first id while
    // agentArg() now reads the second.
    auto other = make(url);
    QVERIFY(agentArg(2) != runs.at(0).arguments.at(2));  // a fresh id per download

    ComProgressBarDialog *dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(!dialog->isHidden());
    QCOMPARE(dialog->geometry(), kxappframework::UIManager::getMainAreaRect());
    QCOMPARE(dialog->findChild<QLabel *>("msgLabel")->text(), QStringLiteral("Downloading"));
}

void TestMFileDownloader::refusedBeforeTheAgent_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("agentStarts");

    // A URL with a leading dash could be read as an option by the agent, so it is turned down
    // before any program starts.
    QTest::newRow("url taken for an option") << "-o/etc/passwd" << true;
    QTest::newRow("empty url") << "" << true;
    QTest::newRow("agent cannot start") << "http://127.0.0.1/x" << false;
}

void TestMFileDownloader::refusedBeforeTheAgent()
{
    QFETCH(QString, url);
    QFETCH(bool, agentStarts);

    writeFile(QDir(m_dir->path()).filePath("ota/sub/pack.bin").isEmpty() ? QString() : m_dir->filePath("old"), "x");
    // A default result stands for a program that could not be started.
    if (!agentStarts)
        RecordingRunner::global().setResult("downloadclient", panekit::ProgramResult{});
    auto dl = make(url);
    // Delivered queued: a caller connecting after the constructor hears it.
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QVERIFY(status.isValid());
    // Only the URL rows forbid a run; in the third row the start itself is what fails.
    if (agentStarts)
        QCOMPARE(RecordingRunner::global().runsOf("downloadclient").size(), 0);
    // The failure arrives through the event loop, which this check keeps running until the count
    // is 1.
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), QStringLiteral("otaFile1"));
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QCOMPARE(promptText(), QStringLiteral("Download failed!"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
    // QDir::Hidden is needed because the temporaries begin with a dot and would otherwise be
    // missed.
    QCOMPARE(QDir(QFileInfo(m_save).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestMFileDownloader::progressAndInfo()
{
    auto dl = make("http://127.0.0.1/p");
    dl->infoPrefix = QStringLiteral("Downloading[1/3], ");
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    // The arguments are percent, bytes done, bytes in all, status and speed text. Status 0 is
    // progress, 1 finished and 2 failed.
    agent.send(wire::record(99.9, 1048577, 2097152, 0, "<b>12KB/s</b>"));
    QTRY_COMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(1).toFloat(), 99.9f);
    ComProgressBarDialog *dialog = openDialog();
    // The bar takes whole numbers and cuts the fraction: 99.9 shows as 99, so it doesn't look
    // complete too early.
    QCOMPARE(dialog->findChild<MProgressBar *>("progressBar")->currentValue(), 99);
    // 1048577 bytes is just over 1 MiB and shows as 1MB, 2097152 as 2MB. The speed text is passed
    // on as it came, markup included.
    QCOMPARE(dialog->findChild<QLabel *>("infoLabel")->text(),
             QStringLiteral("Downloading[1/3], download speed:<b>12KB/s</b>, download size:1MB/2MB"));
}

void TestMFileDownloader::longIdAndTranslations()
{
    // The id the caller chose is not the one on the wire: any length works.
    const QString longId = QStringLiteral("ota-update-pack-for-the-head-unit-v2.bin");
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto dl = make("http://127.0.0.1/l", true, longId);
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    // Both records go out in one write, so the reader has to separate them itself. The second has
    // status 2 and settles the download while the agent still runs.
    agent.send(wire::record(50, 2048, 4096, 0, "1KB/s") + wire::record(0, 0, 0, 2));
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), longId);
    // The translator puts the context before the source text, so the prefix shows that the prompt
    // was looked up under QObject.
    QCOMPARE(promptText(), QStringLiteral("QObject|Download failed!"));
    QCoreApplication::removeTranslator(&translator);
}

void TestMFileDownloader::finishedOnceTheAgentEnded()
{
    QDir().mkpath(QFileInfo(m_save).absolutePath());
    writeFile(m_save, "old contents");
    auto dl = make("http://127.0.0.1/f");
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    // Until the agent reports the file complete, the old one stays.
    writeFile(agentArg(1), "new contents");
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    // The progress record behind it shows the "finished" one was read.
    agent.send(wire::record(0, 0, 0, 1) + wire::record(100, 12, 12, 0));
    QTRY_COMPARE(progress.count(), 1);
    // Anyone may have sent it: it counts once the agent has ended.
    QCOMPARE(status.count(), 0);
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
    agent.socket.disconnectFromHost();
    // This is the second half of the condition: with the finished record already read, the end of
    // the process lets the temporary take the place of the old file.
    agentHandle()->end(0);
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFinished);
    QCOMPARE(readAll(m_save), QByteArray("new contents"));
    QVERIFY(!QFile::exists(agentArg(1)));
    QCOMPARE(promptText(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
}

void TestMFileDownloader::secondConnectionFails_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("the agent's own while it runs") << "running";
    // Its connection reached the server, which has not read it yet.
    QTest::newRow("the agent's own, the agent ended at once") << "ended";
    // The forger's record comes in between the agent's end and the server's
    // answer.
    QTest::newRow("the forged record after the agent's end") << "late record";
}

// Two connections with the same id make the download fail, whichever of them reported success,
// because the downloader can't tell which one is its agent. The old file stays and the temporary
// goes in all three orders of events.
void TestMFileDownloader::secondConnectionFails()
{
    QFETCH(QString, when);

    QDir().mkpath(QFileInfo(m_save).absolutePath());
    writeFile(m_save, "old contents");
    auto dl = make("http://127.0.0.1/f");
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    // A process that read the id from the agent's command line comes first.
    writeFile(agentArg(1), "");
    FakeAgent forger;
    QVERIFY(forger.connect(agentArg(2)));
    // In the late record row the first connection sends progress only; its finished record is
    // delivered below, after the agent's end.
    forger.send((when == "late record" ? QByteArray() : wire::record(0, 0, 0, 1)) + wire::record(100, 0, 0, 0));
    QTRY_COMPARE(progress.count(), 1);

    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    // No event loop has run since the second connection was made, so in these rows the downloader
    // learns of the agent's end before it learns of that connection.
    if (when != "running")
        agentHandle()->end(0);
    if (when == "late record") {
        // As the forger's reader delivers it, before any answer of the server.
        QVERIFY(QMetaObject::invokeMethod(dl.get(), "downloadStatusSlot",
                                          Q_ARG(MFileCopyDownloadStatus, MFileCopyDownloadFinished)));
        // A finished record and an ended agent are not enough yet: the downloader still waits to
        // hear whether another connection came in.
        QCOMPARE(status.count(), 0);
    }
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QCOMPARE(promptText(), QStringLiteral("Download failed!"));
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
    QCOMPARE(QDir(QFileInfo(m_save).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.bin"});
    // The state is tested first because waitForDisconnected() returns false on a socket that is
    // already closed.
    QVERIFY(agent.socket.state() == QAbstractSocket::UnconnectedState || agent.socket.waitForDisconnected(3000));

    // Nothing later changes the outcome.
    forger.send(wire::record(0, 0, 0, 1));
    // The other rows have reported the end of the process above.
    if (when == "running")
        agentHandle()->end(0);
    QTest::qWait(50);
    QCOMPARE(status.count(), 1);
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
}

void TestMFileDownloader::afterTheAgentEnded_data()
{
    QTest::addColumn<int>("lateRecord");  // the final record's status after the end; 0 for none
    QTest::addColumn<int>("outcome");

    // The two numbers use the values of the wire status, and the outcome column is also compared
    // with the downloader's enum: 1 is finished, 2 is failed.
    QTest::newRow("finished record within the 5 s") << 1 << 1;
    QTest::newRow("failed record within the 5 s") << 2 << 2;
    QTest::newRow("no record: failed after 5 s") << 0 << 2;
}

// When the process ends but its connection stays open, the downloader gives a final record 5 s to
// arrive. A record in that time decides the outcome as usual; without one the download fails.
// Either way the outcome is reported once and the timer stops.
void TestMFileDownloader::afterTheAgentEnded()
{
    QFETCH(int, lateRecord);
    QFETCH(int, outcome);

    QDir().mkpath(QFileInfo(m_save).absolutePath());
    writeFile(m_save, "old contents");
    auto dl = make("http://127.0.0.1/a");
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    writeFile(agentArg(1), "new contents");
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    agent.send(wire::record(10, 1, 10, 0));
    QTRY_COMPARE(progress.count(), 1);

    // The agent ends; a child of it keeps the connection open.
    agentHandle()->end(0);
    // The timer is found by its object name, so renaming it in the downloader breaks this test.
    auto *timer = dl->findChild<QTimer *>("finalRecordTimer");
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);
    QTest::qWait(50);
    // The end of the process alone must not settle anything while the connection is open.
    QCOMPARE(status.count(), 0);
    if (lateRecord != 0)
        agent.send(wire::record(0, 0, 0, lateRecord));
    else
        QVERIFY(pk::fireTimer(timer));
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(int(status.at(0).at(1).value<MFileCopyDownloadStatus>()), outcome);
    QCOMPARE(readAll(m_save), outcome == 1 ? QByteArray("new contents") : QByteArray("old contents"));
    QCOMPARE(QDir(QFileInfo(m_save).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.bin"});
    QCOMPARE(promptText(), outcome == 1 ? QString() : QStringLiteral("Download failed!"));
    // A timer still running here could report a second outcome later.
    QVERIFY(!timer->isActive());
}

void TestMFileDownloader::earlierTemporariesRemoved()
{
    const QString folder = QFileInfo(m_save).absolutePath();
    QDir().mkpath(folder);
    // Same save name as this download, so it counts as a leftover and is removed when the new one
    // starts.
    writeFile(folder + "/.pack.bin.00112233aabbccdd.part", "left by a killed agent");
    // Belongs to another save name in the same folder, perhaps to a download still under way, and
    // must stay.
    writeFile(folder + "/.other.bin.00112233aabbccdd.part", "another download's");
    auto dl = make("http://127.0.0.1/t");
    // Checked right after construction, without an event loop, so the removal has to happen inside
    // the constructor. The list is sorted by name, hence .other before the new temporary.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({".other.bin.00112233aabbccdd.part", QFileInfo(agentArg(1)).fileName()}));
}

void TestMFileDownloader::failedKeepsTheOldFile()
{
    QDir().mkpath(QFileInfo(m_save).absolutePath());
    writeFile(m_save, "old contents");
    auto dl = make("http://127.0.0.1/f", false);
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    writeFile(agentArg(1), "half");
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    // The agent's end is never reported here: a failed record is enough by itself, unlike a
    // finished one.
    agent.send(wire::record(0, 0, 0, 2));
    QTRY_COMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
    QVERIFY(!QFile::exists(agentArg(1)));
    QCOMPARE(promptText(), QString());  // no dialog flag, no prompt
}

void TestMFileDownloader::agentEndsWithoutRecord()
{
    // Without a connection, and with one that closes before a final record.
    for (bool connects : {false, true}) {
        auto dl = make("http://127.0.0.1/e");
        QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
        FakeAgent agent;
        if (connects) {
            QVERIFY(agent.connect(agentArg(2)));
            agent.send(wire::record(10, 1, 10, 0));
            QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
            QVERIFY(progress.wait(3000));
        }
        // Without a connection this leads to failure; with one, the downloader holds back until
        // the connection closes.
        agentHandle()->end(-1);
        QTest::qWait(100);
        if (connects) {
            // Its connection still open: a final record may come yet.
            QCOMPARE(status.count(), 0);
            // Once the connection is closed no final record can come, so the failure is reported.
            agent.socket.disconnectFromHost();
        }
        QTRY_COMPARE(status.count(), 1);
        QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
        QCOMPARE(promptText(), QStringLiteral("Download failed!"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(openDialog(), nullptr);
        BaseControl::getInstance()->dialogTimeSlot();
    }
}

void TestMFileDownloader::cancelStopsEverything()
{
    auto dl = make("http://127.0.0.1/c");
    QSignalSpy status(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    FakeAgent agent;
    QVERIFY(agent.connect(agentArg(2)));
    agent.send(wire::record(5, 1, 20, 0));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    QVERIFY(progress.wait(3000));

    // The slot is called by name as the cancel button would do it. It runs directly, so the status
    // must be there in the next line without waiting.
    QVERIFY(QMetaObject::invokeMethod(openDialog(), "btnClickedSlot", Q_ARG(QString, "ID_cancel")));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadCancelled);
    QVERIFY(agentHandle()->terminated());
    QVERIFY(!QFile::exists(agentArg(1)));
    // The reader is stopped: its connection closes, a late record is lost.
    QVERIFY(agent.socket.state() == QAbstractSocket::UnconnectedState || agent.socket.waitForDisconnected(3000));
    // Even a finished record changes nothing after a cancel: no second status, and no file at the
    // save path.
    agent.send(wire::record(0, 0, 0, 1));
    QTest::qWait(100);
    QCOMPARE(status.count(), 1);
    QVERIFY(!QFile::exists(m_save));
}

void TestMFileDownloader::sizeToString_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<QString>("text");

    QTest::newRow("0") << 0.0 << "0B";
    // The limits are strict: exactly 1024 stays in bytes, and exactly 1048576 stays in KB as
    // 1024KB. One byte more moves on to 1MB.
    QTest::newRow("1024") << 1024.0 << "1024B";
    QTest::newRow("1536") << 1536.0 << "1KB";
    QTest::newRow("1048576") << 1048576.0 << "1024KB";
    QTest::newRow("1048577") << 1048577.0 << "1MB";
    // 4089446 / 1048576 is about 3.9; the fraction is cut, not rounded, which gives 3MB.
    QTest::newRow("3.9 MiB truncates") << 4089446.0 << "3MB";
}

void TestMFileDownloader::sizeToString()
{
    QFETCH(double, size);
    QFETCH(QString, text);
    auto dl = make("http://127.0.0.1/s", false);
    QString result;
    // A return value can be fetched this way only because the call runs directly in the same
    // thread.
    QVERIFY(QMetaObject::invokeMethod(dl.get(), "sizeToString", Q_RETURN_ARG(QString, result), Q_ARG(double, size)));
    QCOMPARE(result, text);
}

void TestMFileDownloader::endToEnd_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");

    QTest::newRow("whole file") << int(TestHttpServer::Mode::Whole) << "/pack.bin" << 1;
    QTest::newRow("slow file") << int(TestHttpServer::Mode::Slow) << "/pack.bin" << 1;
    QTest::newRow("body cut short") << int(TestHttpServer::Mode::CutShort) << "/pack.bin" << 2;
    QTest::newRow("404") << int(TestHttpServer::Mode::Whole) << "/missing.bin" << 2;
}

void TestMFileDownloader::endToEnd()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(int, status);

    panekit::ProcessRunner real;
    // Swaps the recorder for a runner that starts real processes. It lives on the stack, so it is
    // taken out again at the end, and being declared before the downloader it also outlives it.
    panekit::ProgramRunner::setInstance(&real);
    TestHttpServer http;
    QVERIFY(http.listen());
    // 3 MiB and 17 bytes, 3145745 in all: the odd rest checks that a short last piece is written
    // too.
    const QByteArray body = pattern(3 * 1024 * 1024 + 17);
    http.setRoute("/pack.bin", body, TestHttpServer::Mode(mode), 25, 15);
    QDir().mkpath(QFileInfo(m_save).absolutePath());
    writeFile(m_save, "old contents");

    auto dl = make(http.url(path));
    QSignalSpy statusSpy(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    // wait() only notices a signal that arrives during the call; the second half covers one that
    // came before it.
    QVERIFY(statusSpy.wait(20000) || !statusSpy.isEmpty());
    // Gives a wrong second status time to arrive before the count is checked.
    QTest::qWait(50);
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(int(statusSpy.at(0).at(1).value<MFileCopyDownloadStatus>()), status);
    QCOMPARE(readAll(m_save), status == 1 ? body : QByteArray("old contents"));
    QCOMPARE(QDir(QFileInfo(m_save).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.bin"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
    if (TestHttpServer::Mode(mode) == TestHttpServer::Mode::Slow) {
        // The download follows the agent's records, never 0 to 100 at once.
        QString seen;
        // Collects the percentages so that a failed check prints them.
        for (const QList<QVariant> &args : progress)
            seen += QString::number(args.at(1).toFloat()) + QLatin1Char(' ');
        QVERIFY2(progress.count() >= 10, qPrintable(seen));
        // Starts below 0 so that a first value of 0 passes. Equal values in a row are allowed, a
        // step back is not.
        float last = -1;
        for (const QList<QVariant> &args : progress) {
            QVERIFY(args.at(1).toFloat() >= last);
            last = args.at(1).toFloat();
        }
    }
    panekit::ProgramRunner::setInstance(nullptr);
}

void TestMFileDownloader::agentKilled()
{
    panekit::ProcessRunner real;
    panekit::ProgramRunner::setInstance(&real);
    TestHttpServer http;
    QVERIFY(http.listen());
    http.setRoute("/slow.bin", pattern(1024 * 1024), TestHttpServer::Mode::Slow, 200, 20);

    auto dl = make(http.url("/slow.bin"));
    QSignalSpy statusSpy(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(dl.get(), SIGNAL(downloadProgress(QString,float)));
    // The first progress proves that the real agent is running and connected, so it is ended in
    // the middle of the transfer.
    QVERIFY(progress.wait(10000));
    auto *agent = dl->findChild<panekit::ProgramHandle *>();
    QVERIFY(agent);
    // Ends the process directly and not through the dialog, so the outcome has to be failed and
    // not cancelled.
    agent->terminate();
    QVERIFY(statusSpy.wait(10000));
    QCOMPARE(statusSpy.count(), 1);
    QCOMPARE(statusSpy.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QVERIFY(!QFile::exists(m_save));
    QCOMPARE(QDir(QFileInfo(m_save).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList());
    panekit::ProgramRunner::setInstance(nullptr);
}

void TestMFileDownloader::fullDisk()
{
    SmallDisk disk(256);
    PK_NEED_SMALL_DISK(disk);
    panekit::ProcessRunner real;
    panekit::ProgramRunner::setInstance(&real);
    TestHttpServer http;
    QVERIFY(http.listen());
    http.setRoute("/big.bin", pattern(1024 * 1024));
    // Set before make(), which reads it. The temporary lies beside the save path, so it fills the
    // small disk too.
    m_save = disk.filePath("pack.bin");
    writeFile(m_save, "old contents");

    auto dl = make(http.url("/big.bin"));
    QSignalSpy statusSpy(dl.get(), SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)));
    QVERIFY(statusSpy.wait(20000));
    QCOMPARE(statusSpy.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QCOMPARE(readAll(m_save), QByteArray("old contents"));
    // The partial temporary has to go as well, or it would keep the disk full; only the old file
    // remains.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pack.bin"});
    panekit::ProgramRunner::setInstance(nullptr);
}

PK_TEST_MAIN(TestMFileDownloader)
#include "tst_mfiledownloader.moc"
