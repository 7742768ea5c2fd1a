/*
 * Drives a downloader against a local test HTTP server and checks what it leaves on disk.
 * Construction is enough to start a transfer: the tests attach their spies afterwards and then let
 * the event loop run until finished(bool) arrives. A good transfer replaces the file already at
 * the target, a failed one leaves it as it was.
 */
#include "pktest.h"
#include "testhttpserver.h"

#include "base/mapputils/mhttpdownloader.h"

#include <QDir>
#include <QTemporaryDir>

class TestMHttpDownloader : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void download_data();
    void download();
    void refusedUrl();
};

void TestMHttpDownloader::download_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("success");

    QTest::newRow("whole") << int(TestHttpServer::Mode::Whole) << "/f" << true;
    QTest::newRow("slow") << int(TestHttpServer::Mode::Slow) << "/f" << true;
    QTest::newRow("body cut short") << int(TestHttpServer::Mode::CutShort) << "/f" << false;
    QTest::newRow("404") << int(TestHttpServer::Mode::Whole) << "/none" << false;
}

void TestMHttpDownloader::download()
{
    QFETCH(int, mode);
    QFETCH(QString, path);
    QFETCH(bool, success);

    QTemporaryDir dir;
    const QString save = dir.filePath("sub/file.bin");
    QDir().mkpath(dir.filePath("sub"));
    QFile old(save);
    // An earlier file stands at the target, so a failed row can show that its three bytes survive.
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    TestHttpServer http;
    QVERIFY(http.listen());
    const QByteArray body = QByteArray("0123456789").repeated(30000);
    http.setRoute("/f", body, TestHttpServer::Mode(mode), 10, 10);
    MHttpDownloader dl(http.url(path), save);
    QSignalSpy finished(&dl, SIGNAL(finished(bool)));
    QSignalSpy progress(&dl, SIGNAL(progress(qlonglong,qlonglong)));
    QVERIFY(finished.isValid() && progress.isValid());
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.at(0).at(0).toBool(), success);
    QFile f(save);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), success ? body : QByteArray("old"));
    // Hidden files are listed too, so a partial download left beside the target fails the test,
    // whether or not the transfer succeeded.
    QCOMPARE(QDir(dir.filePath("sub")).entryList(QDir::Files | QDir::Hidden), QStringList{"file.bin"});
    if (success)
        QCOMPARE(progress.last().at(0).toLongLong(), qlonglong(body.size()));
}

void TestMHttpDownloader::refusedUrl()
{
    QTemporaryDir dir;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused url"));
    MHttpDownloader dl("-o /etc/x", dir.filePath("f"));
    QSignalSpy finished(&dl, SIGNAL(finished(bool)));
    // The refusal has to come from the event loop: a signal sent inside the constructor would
    // precede the spy, and this wait would time out.
    QVERIFY(finished.wait(3000));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
}

PK_TEST_MAIN(TestMHttpDownloader)
#include "tst_mhttpdownloader.moc"
