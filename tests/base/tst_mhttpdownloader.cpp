/*
 * Runs downloads against a local HTTP server and checks what is left on disk, what result is
 * signalled and how often. init() rebuilds the world before each test and data row: a temporary
 * directory whose target file already holds "old", and a server with routes for whole, slow, cut,
 * redirected and empty answers. download_data() pairs a route with the expected file content, and
 * download() runs one such row. "old" stands for failure throughout: a failed or abandoned
 * download must leave the previous file as it was.
 */
#include "pktest.h"
#include "testfiles.h"
#include "testhttpserver.h"

#include "base/mapputils/mhttpdownloader.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

using pk::readAll;
using pk::writeFile;

QByteArray location(const QString &url)
{
    return "Location: " + url.toLatin1() + "\r\nContent-Length: 0\r\n";
}

} // namespace

class TestMHttpDownloader : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void download_data();
    void download();
    void refusedUrl();
    void destroyedWhileRunningSaysNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestHttpServer> m_http;
    QString m_save;
    QByteArray m_body;
};

void TestMHttpDownloader::init()
{
    pk::resetWorld();
    m_dir = std::make_unique<QTemporaryDir>();
    m_save = m_dir->filePath("sub/file.bin");
    QDir().mkpath(m_dir->filePath("sub"));
    writeFile(m_save, "old");
    m_http = std::make_unique<TestHttpServer>();
    QVERIFY(m_http->listen());
    // 300,000 bytes, equal to the body download_data() builds; download() compares against it to
    // pick the rows whose final progress count it checks.
    m_body = QByteArray("0123456789").repeated(30000);
    TestHttpServer &http = *m_http;
    http.setRoute("/f", m_body, TestHttpServer::Mode::Whole);
    http.setRoute("/slow", m_body, TestHttpServer::Mode::Slow, 10, 10);
    http.setRoute("/cut", m_body, TestHttpServer::Mode::CutShort, 10, 10);
    http.setRoute("/crawl", m_body, TestHttpServer::Mode::Slow, 200, 20);
    http.setAnswer("/moved", "302 Found", "Location: /f\r\nContent-Length: 5\r\n", "Moved");
    // Hops to /f: r1 is one away, r6 six.
    http.setAnswer("/r1", "301 Moved Permanently", location(http.url("/f")));
    // Each route points at the one before: /r5 passes r4, r3, r2 and r1 to reach /f, five
    // redirects, and /r6 needs one more.
    for (int i = 2; i <= 6; ++i)
        http.setAnswer(QString("/r%1").arg(i), "302 Found", location(http.url(QString("/r%1").arg(i - 1))));
    http.setAnswer("/tofile", "302 Found", location("file://" + m_dir->filePath("secret")));
    http.setAnswer("/toftp", "302 Found", location("ftp://127.0.0.1/f"));
    http.setAnswer("/nocontent", "204 No Content", "Content-Length: 0\r\n");
    http.setAnswer("/error", "500 Internal Server Error", "Content-Length: 5\r\n", "oops!");
    http.setAnswer("/partial", "206 Partial Content", "Content-Length: 5\r\n", "01234");
    // Without a length, only the closing of the connection marks the end of the body.
    http.setAnswer("/nolength", "200 OK", "Connection: close\r\n", "no length given");
    http.setAnswer("/empty", "200 OK", "Content-Length: 0\r\n");
    // Gives /tofile a readable target: if that redirect were followed, "local file" would replace
    // "old" in the saved file.
    writeFile(m_dir->filePath("secret"), "local file");
}

void TestMHttpDownloader::download_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("saved");  // the file afterwards; "old" when the download failed

    // Built here because Qt Test calls a data function before init(), when m_body is still empty.
    const QByteArray body = QByteArray("0123456789").repeated(30000);
    QTest::newRow("whole") << "/f" << body;
    QTest::newRow("slow") << "/slow" << body;
    QTest::newRow("body cut short") << "/cut" << QByteArray("old");
    QTest::newRow("404") << "/none" << QByteArray("old");
    QTest::newRow("302 followed, its page not saved") << "/moved" << body;
    QTest::newRow("5 redirects followed") << "/r5" << body;
    QTest::newRow("6 redirects are too many") << "/r6" << QByteArray("old");
    QTest::newRow("redirect to a local file") << "/tofile" << QByteArray("old");
    QTest::newRow("redirect to ftp") << "/toftp" << QByteArray("old");
    QTest::newRow("204 no content") << "/nocontent" << QByteArray("old");
    QTest::newRow("500 with a body") << "/error" << QByteArray("old");
    QTest::newRow("206 partial content") << "/partial" << QByteArray("old");
    QTest::newRow("200 without a length") << "/nolength" << QByteArray("no length given");
    QTest::newRow("200 empty") << "/empty" << QByteArray("");
    QTest::newRow("nobody listening") << "closed" << QByteArray("old");
}

void TestMHttpDownloader::download()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, saved);

    // Left by an earlier download of the same file that was killed.
    writeFile(m_dir->filePath("sub/.file.bin.0123456789abcdef.part"), "stale");
    MHttpDownloader dl(path == "closed" ? QStringLiteral("http://127.0.0.1:1/f") : m_http->url(path), m_save);
    // The spies can only be attached once the constructor has returned, so a result signalled
    // inside it would be missed and the wait below would fail.
    QSignalSpy finished(&dl, SIGNAL(finished(bool)));
    QSignalSpy progress(&dl, SIGNAL(progress(qlonglong,qlonglong)));
    QVERIFY(finished.isValid() && progress.isValid());
    QVERIFY(finished.wait(10000));
    // Leaves time for a wrongly repeated finished() to be counted.
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
    // For the empty 200 answer saved is "", which differs from "old", so success is expected
    // there.
    QCOMPARE(finished.at(0).at(0).toBool(), saved != "old");
    QCOMPARE(readAll(m_save), saved);
    // Hidden files are listed too, so neither the stale part file nor one from this download may
    // remain, whether it succeeded or not.
    QCOMPARE(QDir(m_dir->filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"file.bin"});
    if (saved == m_body)
        QCOMPARE(progress.last().at(0).toLongLong(), qlonglong(m_body.size()));
}

void TestMHttpDownloader::refusedUrl()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused url"));
    MHttpDownloader dl("-o /etc/x", m_dir->filePath("f"));
    QSignalSpy finished(&dl, SIGNAL(finished(bool)));
    QVERIFY(finished.wait(3000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
}

void TestMHttpDownloader::destroyedWhileRunningSaysNothing()
{
    auto *dl = new MHttpDownloader(m_http->url("/crawl"), m_save);
    QSignalSpy finished(dl, SIGNAL(finished(bool)));
    QSignalSpy progress(dl, SIGNAL(progress(qlonglong,qlonglong)));
    QVERIFY(finished.isValid() && progress.isValid());
    // Waits until bytes have come in, so the delete below hits a running transfer and not one yet
    // to start.
    QTRY_VERIFY(!progress.isEmpty() && progress.last().at(0).toLongLong() > 0);
    delete dl;
    QCOMPARE(finished.count(), 0);
    // Runs the event loop once more, in case something left behind by the deleted object still
    // signals.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(readAll(m_save), QByteArray("old"));
    QCOMPARE(QDir(m_dir->filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"file.bin"});
}

PK_TEST_MAIN(TestMHttpDownloader)
#include "tst_mhttpdownloader.moc"
