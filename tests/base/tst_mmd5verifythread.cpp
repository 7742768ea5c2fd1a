/*
 * Checks a worker thread that compares files with their expected MD5 digests. The tests write
 * files into a temporary directory, hand the thread a list of path and digest pairs, attach spies
 * and start it. The thread deletes itself when done, so a QPointer turning null marks the end, and
 * the results are then read from the spies, which outlive it.
 */
#include "pktest.h"

#include "base/mapputils/mmd5verifythread.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTemporaryDir>

namespace {

// Returns the full path, ready for a digest pair. The data is flushed when f is destroyed on
// return, so callers can read the file at once.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return f.fileName();
}

} // namespace

class TestMMd5VerifyThread : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void md5Hex();
    void verify_data();
    void verify();
    void progressMovesOverTheSet();
    void stopCancels();
};

void TestMMd5VerifyThread::md5Hex()
{
    QTemporaryDir dir;
    // 3 MiB plus 5 bytes, 3145733 in all, leaves a short tail after any power-of-two block size.
    // The space and semicolon in the name would split the path if it went through a shell
    // unquoted.
    const QByteArray data(3 * 1024 * 1024 + 5, 'q');
    const QString path = writeFile(dir, "a b;c.bin", data);
    QCOMPARE(MMd5VerifyThread::md5Hex(path), QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
    // An empty file has a real digest, which keeps it apart from the empty result for a path that
    // cannot be read.
    QCOMPARE(MMd5VerifyThread::md5Hex(writeFile(dir, "empty", QByteArray())),
             QByteArray("d41d8cd98f00b204e9800998ecf8427e"));
    QVERIFY(MMd5VerifyThread::md5Hex(dir.filePath("missing")).isEmpty());
    QVERIFY(MMd5VerifyThread::md5Hex(dir.path()).isEmpty());  // a directory reads nothing
}

void TestMMd5VerifyThread::verify_data()
{
    QTest::addColumn<QString>("digest");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<int>("result");

    const QString good = QCryptographicHash::hash("payload", QCryptographicHash::Md5).toHex();
    QTest::newRow("lower case") << good << true << false << int(MMd5VerifyThread::Verified);
    QTest::newRow("upper case") << good.toUpper() << true << false << int(MMd5VerifyThread::Verified);
    QTest::newRow("5 characters: not checked") << "abcde" << true << false << int(MMd5VerifyThread::Verified);
    QTest::newRow("empty digest: not checked") << "" << true << false << int(MMd5VerifyThread::Verified);
    QTest::newRow("wrong") << QString(32, 'a') << true << false << int(MMd5VerifyThread::Failed);
    QTest::newRow("missing file") << good << false << false << int(MMd5VerifyThread::Failed);
    // A digest that is not compared does not excuse a missing file: existence is still required.
    QTest::newRow("missing, unchecked digest") << "abc" << false << false << int(MMd5VerifyThread::Failed);
    QTest::newRow("digest cannot be computed") << good << true << true << int(MMd5VerifyThread::Failed);
}

void TestMMd5VerifyThread::verify()
{
    QFETCH(QString, digest);
    QFETCH(bool, exists);
    QFETCH(bool, unreadable);
    QFETCH(int, result);

    QTemporaryDir dir;
    const QString first = writeFile(dir, "first.bin", "first");
    QString path = dir.filePath("pack.bin");
    if (exists)
        writeFile(dir, "pack.bin", "payload");
    if (unreadable) {
        // Write-only permission makes the file exist but not open for reading. Accounts such as
        // root ignore the mode, hence the trial open and the skip.
        QFile::setPermissions(path, QFileDevice::WriteOwner);
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("running with rights that read any file");
    }
    // The first pair has a null digest and an existing file, so it passes and the second pair
    // alone decides the result.
    QPointer<MMd5VerifyThread> thread = new MMd5VerifyThread(
        {{first, QString()}, {path, digest}});
    QSignalSpy finished(thread.data(), SIGNAL(verifyFinished(int)));
    QVERIFY(finished.isValid());
    thread->start();
    QTRY_VERIFY(!thread);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
}

void TestMMd5VerifyThread::progressMovesOverTheSet()
{
    QTemporaryDir dir;
    const QByteArray a(2 * 1024 * 1024, 'a');
    const QByteArray b(3 * 1024 * 1024, 'b');
    const QString pa = writeFile(dir, "a", a);
    const QString pb = writeFile(dir, "b", b);
    QPointer<MMd5VerifyThread> thread = new MMd5VerifyThread(
        {{pa, QCryptographicHash::hash(a, QCryptographicHash::Md5).toHex()},
         {pb, QCryptographicHash::hash(b, QCryptographicHash::Md5).toHex()}});
    QSignalSpy progress(thread.data(), SIGNAL(verifyProgress(int)));
    QSignalSpy finished(thread.data(), SIGNAL(verifyFinished(int)));
    thread->start();
    QTRY_VERIFY(!thread);
    QCOMPARE(finished.at(0).at(0).toInt(), int(MMd5VerifyThread::Verified));
    QList<int> values;
    for (const auto &args : progress)
        values << args.at(0).toInt();
    // The set holds 5 MiB, so ten values mean at least one per 512 KiB on average.
    QVERIFY2(values.size() >= 10, qPrintable(QString::number(values.size())));
    // Repeated values are allowed, but a count that started again at 0 for the second file would
    // break the order.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY(values.first() < 50);
    QCOMPARE(values.last(), 100);
}

void TestMMd5VerifyThread::stopCancels()
{
    QTemporaryDir dir;
    const QString path = writeFile(dir, "a", QByteArray(1024 * 1024, 'a'));
    QPointer<MMd5VerifyThread> thread = new MMd5VerifyThread({{path, QString(32, 'f')}});
    QSignalSpy finished(thread.data(), SIGNAL(verifyFinished(int)));
    // Stopping before start() leaves no race with the hashing, and start() must not clear the
    // request. The digest is wrong on purpose: a thread that ignored the stop would answer Failed,
    // not Cancelled.
    thread->requestStop();
    thread->start();
    QTRY_VERIFY(!thread);
    QCOMPARE(finished.at(0).at(0).toInt(), int(MMd5VerifyThread::Cancelled));
}

PK_TEST_MAIN(TestMMd5VerifyThread)
#include "tst_mmd5verifythread.moc"
