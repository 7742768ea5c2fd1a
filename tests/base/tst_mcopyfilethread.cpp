/*
 * Runs the file copy thread, and the replicator that puts a progress dialog around it, on real
 * files, and checks both what they report and what is left on disk. Each test works in a temporary
 * folder made fresh by init(). The thread tests go through runThread(), which waits for the end
 * and hands back logs, statuses and percentages; status 1 ends a good job, 2 a failed one, and 4
 * marks a single failed file. The replicator tests instead turn the event loop, since the thread's
 * signals reach the replicator through it. Listing the destination folder afterwards shows whether
 * a temporary file was left behind.
 */
#include "pktest.h"
#include "smalldisk.h"
#include "testfiles.h"

#include "base/mapputils/mcopyfilethread.h"
#include "base/mapputils/mfilereplicator.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using pk::readAll;
using pk::writeFile;

// Repeatable test data: byte i is (131 * i + 17 * seed + i / 509) mod 256, so with seed 1 the
// first bytes are 17, 148 and 23. Without the last term it would repeat every 256 bytes, and a
// copy with two blocks swapped would look right; with it, byte 512 is 18 where byte 0 is 17.
QByteArray pattern(int size, int seed = 1)
{
    QByteArray b(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        b[i] = char((unsigned(i) * 131u + unsigned(seed) * 17u + unsigned(i) / 509u) & 0xffu);
    return b;
}

// Every file under dir, hidden ones included: a temporary left behind shows.
QStringList filesUnder(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(dir).relativeFilePath(it.next());
    // The iterator gives no fixed order, and the tests compare whole lists.
    out.sort();
    return out;
}

// Type and permission bits together. lstat() does not follow a link, so a link at the destination
// is seen as a link; 0, which is no file type, means the path could not be read.
mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// The other end of a fifo: open for reading and writing, so that it is there
// before the copy opens the fifo and never sees an end of file; reads
// `limit` bytes on its own thread, then closes.
struct FifoReader
{
    int fd = -1;
    // Filled by the reading thread without a lock, so take it through join() and not while the
    // thread runs.
    QByteArray got;
    std::thread thread;

    bool open(const QString &path, int limit)
    {
        fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        // Ends after limit bytes or a failed read. As an end of file never comes, limit must not
        // be more than the copy will write, or join() would wait for ever.
        thread = std::thread([this, limit]() {
            char buf[65536];
            while (got.size() < limit) {
                // Never asks for more than is still missing: with a limit of 100000 and a first
                // read of 65536, the next one takes at most 34464.
                const ssize_t n = ::read(fd, buf, size_t(qMin<int>(int(sizeof buf), limit - got.size())));
                if (n <= 0)
                    break;
                got.append(buf, int(n));
            }
            ::close(fd);
        });
        return true;
    }
    // The bytes read, once the reading has ended.
    QByteArray join()
    {
        // Not joinable if open() was never called or join() has already run, so the destructor can
        // call it again.
        if (thread.joinable())
            thread.join();
        return got;
    }
    // Destroying a std::thread that is still joinable ends the process, so a test that returns
    // early has to join here.
    ~FifoReader() { join(); }
};

// The process's umask for one scope.
struct Umask
{
    explicit Umask(mode_t mask)
        : saved(::umask(mask))
    {
    }
    ~Umask() { ::umask(saved); }
    // The umask belongs to the whole process, the copy thread included, so the old value has to
    // come back even when a check fails.
    mode_t saved;
};

// Null when no such dialog exists. A dialog released with deleteLater() is still found until its
// deferred delete event has been delivered.
ComProgressBarDialog *openDialog()
{
    return kxappframework::UIManager::getUIHerarchy(0)->findChild<ComProgressBarDialog *>();
}

// Runs a copy thread to its end and collects what it said, in order.
struct Run
{
    QStringList logs;
    QList<int> statuses;
    QList<float> progress;
};

// The thread object lives in the calling thread, so what the copy emits is queued there and the
// lambdas fill r without a lock. Order is kept within each of the three lists but not between
// them. Use it once per thread object, as the connections refer to this local r.
Run runThread(MCopyFileThread &thread)
{
    Run r;
    QObject::connect(&thread, &MCopyFileThread::handleLog, &thread, [&r](const QString &s) { r.logs << s; });
    QObject::connect(&thread, &MCopyFileThread::handleStatus, &thread,
                     [&r](MFileCopyDownloadStatus s) { r.statuses << int(s); });
    QObject::connect(&thread, &MCopyFileThread::handleProgress, &thread, [&r](float v) { r.progress << v; });
    thread.start();
    thread.wait();
    // wait() delivers no events. Without this call the queued signals would still be pending and
    // the lists empty.
    QCoreApplication::sendPostedEvents();
    return r;
}

} // namespace

class TestMCopyFileThread : public QObject
{
    Q_OBJECT

private slots:
    // Registers the status type by name, so that queued signals and the signal spies can carry it.
    void initTestCase() { qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus"); }
    void init();
    void cleanup();

    void jobs_data();
    void jobs();
    void largeCopyIsExactAndMoves();
    void stoppedCopyKeepsTheOld();
    void sameFileIsLeftAlone();
    void sourceChangedMidCopy_data();
    void sourceChangedMidCopy();
    void fullDiskKeepsTheOld();
    void destinationKeepsWhatItWas_data();
    void destinationKeepsWhatItWas();
    void fifoReaderGoneMidCopy();
    void earlierTemporariesRemoved();
    void replicatorRelaysTheEnd();
    void replicatorWithUnequalListsDoesNothing();
    void replicatorFollowsLogsInFactoryMode_data();
    void replicatorFollowsLogsInFactoryMode();
    void replicatorCancel();
    void replicatorGoneWhileCopying();

private:
    // Replaced in init(), which deletes the folder of the test before with all it holds.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestMCopyFileThread::init()
{
    pk::resetWorld();
    m_dir = std::make_unique<QTemporaryDir>();
}

// No event loop runs between tests, so objects given to deleteLater() are deleted by hand before
// the dialog and leak checks look for them.
void TestMCopyFileThread::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
    PK_VERIFY_NO_LEAKS();
}

void TestMCopyFileThread::jobs_data()
{
    QTest::addColumn<QStringList>("sources");      // names under src/; "-" for a missing one
    QTest::addColumn<QStringList>("destinations"); // names under the temporary folder
    QTest::addColumn<QStringList>("logs");
    QTest::addColumn<QList<int>>("statuses");

    QTest::newRow("empty lists") << QStringList{} << QStringList{} << QStringList{"Copy complete."} << QList<int>{1};
    // The counts are compared before anything is copied: no "Copying" line appears, although the
    // first pair would have worked.
    QTest::newRow("different counts")
        << QStringList{"a", "b"} << QStringList{"out/a"} << QStringList{"Copy error: different file count."}
        << QList<int>{2};
    QTest::newRow("two files, one in a new folder chain")
        << QStringList{"a", "b"} << QStringList{"out/a", "out/deep/er/b"}
        << QStringList{"Copying SRC/a to DST/out/a .", "Copying SRC/b to DST/out/deep/er/b .", "Copy complete."}
        << QList<int>{1};
    QTest::newRow("zero-length file") << QStringList{"empty"} << QStringList{"out/empty"}
                                      << QStringList{"Copying SRC/empty to DST/out/empty .", "Copy complete."}
                                      << QList<int>{1};
    // One file's failure does not stop the job: b is still copied. Status 4 is sent for the
    // missing file and 2 at the end for the job.
    QTest::newRow("missing second of three")
        << QStringList{"a", "-", "b"} << QStringList{"out/a", "out/m", "out/b"}
        << QStringList{"Copying SRC/a to DST/out/a .", "Copying SRC/missing to DST/out/m .",
                       "Copy SRC/missing failed!", "Copying SRC/b to DST/out/b .", "Copy failed."}
        << QList<int>{4, 2};
}

void TestMCopyFileThread::jobs()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, destinations);
    QFETCH(QStringList, logs);
    QFETCH(QList<int>, statuses);

    // The sources lie inside the destination root, so the search for ".part" files at the end
    // covers both folders.
    const QString src = path("src");
    const QString dst = m_dir->path();
    writeFile(src + "/a", pattern(70000, 1));
    writeFile(src + "/b", pattern(5000, 2));
    writeFile(src + "/empty", QByteArray());
    QStringList from;
    QStringList to;
    for (const QString &s : sources)
        from << src + '/' + (s == "-" ? "missing" : s);
    for (const QString &d : destinations)
        to << dst + '/' + d;

    MCopyFileThread thread(from, to);
    const Run r = runThread(thread);
    QStringList expected;
    // A copy of each line, since replace() changes the string in place.
    for (QString line : logs)
        expected << line.replace("SRC", src).replace("DST", dst);
    QCOMPARE(r.logs, expected);
    QCOMPARE(r.statuses, statuses);
    if (from.size() == to.size()) {
        // A source that does not exist must leave nothing at its destination, not even an empty
        // file.
        for (int i = 0; i < from.size(); ++i) {
            if (QFile::exists(from.at(i)))
                QCOMPARE(readAll(to.at(i)), readAll(from.at(i)));
            else
                QVERIFY(!QFile::exists(to.at(i)));
        }
    }
    // Zero bytes have no percentage, so no progress may be sent.
    if (sources == QStringList{"empty"})
        QVERIFY(r.progress.isEmpty());
    QVERIFY(!filesUnder(dst).join(' ').contains(".part"));
}

void TestMCopyFileThread::largeCopyIsExactAndMoves()
{
    // The odd 123 bytes keep the size from being a multiple of a usual block size, so the last
    // block is a short one.
    const QByteArray big = pattern(24 * 1024 * 1024 + 123);
    writeFile(path("big.bin"), big);
    writeFile(path("out/big.bin"), "an old copy");
    MCopyFileThread thread({path("big.bin")}, {path("out/big.bin")});
    const Run r = runThread(thread);
    QCOMPARE(r.statuses, QList<int>{1});
    QVERIFY(readAll(path("out/big.bin")) == big);
    // A lower bound that shows progress comes during the copy and not just at its end.
    QVERIFY2(r.progress.size() >= 20, qPrintable(QString::number(r.progress.size())));
    for (int i = 1; i < r.progress.size(); ++i)
        QVERIFY(int(r.progress.at(i)) > int(r.progress.at(i - 1)));  // one signal per whole percent
    QCOMPARE(r.progress.last(), 100.0f);
    QCOMPARE(filesUnder(path("out")), QStringList{"big.bin"});
}

void TestMCopyFileThread::stoppedCopyKeepsTheOld()
{
    writeFile(path("a"), pattern(300000));
    writeFile(path("b"), pattern(1000));
    writeFile(path("out/a"), "old a");
    MCopyFileThread thread({path("a"), path("b")}, {path("out/a"), path("out/b")});
    // Asked for before start(), so the request has to survive the start. The first file is still
    // announced and fails with 4, the second is never mentioned, and no closing 2 follows, as
    // cancelling is not a failed job.
    thread.requestStop();
    const Run r = runThread(thread);
    QCOMPARE(r.logs, QStringList({"Copying " + path("a") + " to " + path("out/a") + " .", "Copy " + path("a") + " failed!",
                                  "Cancelled by user."}));
    QCOMPARE(r.statuses, QList<int>{4});
    QCOMPARE(readAll(path("out/a")), QByteArray("old a"));
    QCOMPARE(filesUnder(path("out")), QStringList{"a"});
}

// The destination is the source itself, once by its own name and once through a link. Opening it
// for writing would empty the file before it was read, so both are refused.
void TestMCopyFileThread::sameFileIsLeftAlone()
{
    writeFile(path("one"), "precious");
    QVERIFY(QFile::link(path("one"), path("alias")));
    MCopyFileThread thread({path("one"), path("one")}, {path("one"), path("alias")});
    const Run r = runThread(thread);
    QCOMPARE(r.statuses, QList<int>({4, 4, 2}));
    QCOMPARE(readAll(path("one")), QByteArray("precious"));
}

// In each case the source can no longer be taken as one consistent file, so the copy must fail and
// the old destination stay. "removed" and "replaced" are the subtle ones: on Unix the open file
// can still be read to its end, and the replacement has the same bytes, so reading alone would not
// notice.
void TestMCopyFileThread::sourceChangedMidCopy_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("truncated") << "truncate";
    QTest::newRow("removed") << "remove";
    QTest::newRow("grown") << "grow";
    QTest::newRow("replaced") << "replace";
}

void TestMCopyFileThread::sourceChangedMidCopy()
{
    QFETCH(QString, change);
    const QString src = path("src.bin");
    // Large enough for progress to be reported long before the end is reached.
    writeFile(src, pattern(8 * 1024 * 1024));
    writeFile(path("out/dst.bin"), "old destination");
    MCopyFileThread thread({src}, {path("out/dst.bin")});
    // Run on the copy thread between two blocks, once.
    bool done = false;
    // The direct connection is what makes this work: the lambda runs on the copy thread inside the
    // emit, while the copy waits. A queued one would run after the thread had ended. It also means
    // done is read below only after runThread() has waited for the thread.
    QObject::connect(&thread, &MCopyFileThread::handleProgress, &thread, [&, change](float) {
        if (done)
            return;
        done = true;
        if (change == "truncate")
            QFile(src).resize(1024 * 1024);
        else if (change == "remove")
            QFile::remove(src);
        else if (change == "grow") {
            QFile f(src);
            f.open(QIODevice::Append);
            f.write("more");
        } else {
            QFile::remove(src);
            writeFile(src, pattern(8 * 1024 * 1024));
        }
    }, Qt::DirectConnection);
    const Run r = runThread(thread);
    QVERIFY(done);
    QCOMPARE(r.statuses, QList<int>({4, 2}));
    QCOMPARE(readAll(path("out/dst.bin")), QByteArray("old destination"));
    QCOMPARE(filesUnder(path("out")), QStringList{"dst.bin"});
}

void TestMCopyFileThread::fullDiskKeepsTheOld()
{
    SmallDisk disk(512);
    PK_NEED_SMALL_DISK(disk);
    writeFile(disk.filePath("out/a"), "old on the small disk");
    // The new file cannot fit. The old contents survive only if they stay untouched until the new
    // file is complete, and the folder listing shows that the partial one is removed.
    writeFile(path("a"), pattern(1024 * 1024));
    MCopyFileThread thread({path("a")}, {disk.filePath("out/a")});
    const Run r = runThread(thread);
    QCOMPARE(r.statuses, QList<int>({4, 2}));
    QCOMPARE(readAll(disk.filePath("out/a")), QByteArray("old on the small disk"));
    QCOMPARE(filesUnder(disk.filePath("out")), QStringList{"a"});
}

void TestMCopyFileThread::destinationKeepsWhatItWas_data()
{
    QTest::addColumn<QString>("kind");  // what is at the destination beforehand
    QTest::addColumn<int>("oldMode");
    QTest::addColumn<int>("newMode");   // the destination's type and mode afterwards
    QTest::addColumn<bool>("copied");

    QTest::newRow("private file stays 0600") << "file" << 0600 << int(S_IFREG | 0600) << true;
    QTest::newRow("script keeps its execute bits") << "file" << 0755 << int(S_IFREG | 0755) << true;
    QTest::newRow("set-group-id file keeps it") << "file" << 02750 << int(S_IFREG | 02750) << true;
    // 0666 without the bits of 027 leaves 0640: the group loses write, others lose everything.
    QTest::newRow("new file: 0666 less the umask 027") << "none" << 0 << int(S_IFREG | 0640) << true;
    QTest::newRow("fifo written in place") << "fifo" << 0600 << int(S_IFIFO | 0600) << true;
    // Opening a fifo for writing normally waits for a reader, so this row would hang if the copy
    // did that; it has to fail instead.
    QTest::newRow("fifo without a reader fails") << "lonely fifo" << 0600 << int(S_IFIFO | 0600) << false;
    QTest::newRow("folder is left alone") << "folder" << 0755 << int(S_IFDIR | 0755) << false;
    QTest::newRow("link is left alone") << "link" << 0777 << int(S_IFLNK | 0777) << false;
}

// Prepares one kind of destination, copies onto it and then checks type, mode, owner and contents,
// and that nothing else has appeared beside it.
void TestMCopyFileThread::destinationKeepsWhatItWas()
{
    QFETCH(QString, kind);
    QFETCH(int, oldMode);
    QFETCH(int, newMode);
    QFETCH(bool, copied);

    const Umask umask(027);
    // Several blocks: a fifo's reader takes them as they come.
    const QByteArray data = pattern(1024 * 1024 + 77);
    writeFile(path("src.bin"), data);
    const QString dst = path("out/dst");
    QDir().mkpath(path("out"));
    const QByteArray dstName = QFile::encodeName(dst);
    // Another user's file stays theirs where the copy may give it (root).
    const bool asRoot = ::geteuid() == 0;
    if (kind == "file") {
        writeFile(dst, "old contents");
        if (asRoot)
            QVERIFY(::chown(dstName.constData(), 65534, 65534) == 0);
        // Comes after chown(), which on Linux clears the set-group-id bit of an executable file
        // even for root. The other way round, the 02750 row would start without its bit.
        QVERIFY(::chmod(dstName.constData(), mode_t(oldMode)) == 0);
    } else if (kind.endsWith("fifo")) {
        QVERIFY(::mkfifo(dstName.constData(), mode_t(oldMode)) == 0);
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(dst));
        // Under the umask 027 mkpath() makes the folder 0750, so the mode the row expects is set
        // here.
        QVERIFY(::chmod(dstName.constData(), mode_t(oldMode)) == 0);
        writeFile(dst + "/inside", "kept");
    } else if (kind == "link") {
        writeFile(path("victim"), "victim");
        QVERIFY(QFile::link(path("victim"), dst));
    }
    FifoReader reader;
    // Opened before the copy starts. The "lonely fifo" row gets no reader on purpose.
    if (kind == "fifo")
        QVERIFY(reader.open(dst, data.size()));

    MCopyFileThread thread({path("src.bin")}, {dst});
    const Run r = runThread(thread);
    QCOMPARE(r.statuses, copied ? QList<int>{1} : QList<int>({4, 2}));
    QCOMPARE(int(modeOf(dst)), newMode);
    if (kind == "file" && asRoot)
        QCOMPARE(QFileInfo(dst).ownerId(), uint(65534));
    // Joined after the copy has ended; bytes still in the pipe are kept, as the reader holds it
    // open until it has them all.
    if (kind == "fifo")
        QVERIFY(reader.join() == data);
    else if (S_ISREG(mode_t(newMode)))
        QVERIFY(readAll(dst) == data);
    if (kind == "folder")
        QCOMPARE(filesUnder(dst), QStringList{"inside"});
    if (kind == "link") {
        QCOMPARE(QFileInfo(dst).symLinkTarget(), path("victim"));
        QCOMPARE(readAll(path("victim")), QByteArray("victim"));
    }
    // Uses the System filter because filesUnder() does not list a fifo.
    QCOMPARE(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"dst"});
}

// The reader takes 100000 of 2 MiB and closes, far more than a pipe can hold back, so the copy is
// sure to be still writing when its reader goes.
void TestMCopyFileThread::fifoReaderGoneMidCopy()
{
    // The write fails (EPIPE); the process lives on, also in a host that
    // leaves SIGPIPE at its default (CTest starts tests with it ignored).
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    struct sigaction saved;
    QVERIFY(::sigaction(SIGPIPE, &deflt, &saved) == 0);
    // A scope guard: the old handler comes back even if a check below returns early. saved is
    // declared first, so it is still there when the guard uses it.
    const std::unique_ptr<struct sigaction, void (*)(struct sigaction *)> restore(
        &saved, [](struct sigaction *old) { ::sigaction(SIGPIPE, old, nullptr); });
    writeFile(path("src.bin"), pattern(2 * 1024 * 1024));
    const QString dst = path("fifo");
    QVERIFY(::mkfifo(QFile::encodeName(dst).constData(), 0600) == 0);
    FifoReader reader;
    QVERIFY(reader.open(dst, 100000));
    // The second pair shows that a broken fifo counts as one failed file and does not end the job.
    MCopyFileThread thread({path("src.bin"), path("src.bin")}, {dst, path("after")});
    const Run r = runThread(thread);
    QCOMPARE(r.statuses, QList<int>({4, 2}));
    QCOMPARE(reader.join().size(), 100000);
    QVERIFY(S_ISFIFO(modeOf(dst)));
    QCOMPARE(readAll(path("after")), pattern(2 * 1024 * 1024));  // the job went on
}

void TestMCopyFileThread::earlierTemporariesRemoved()
{
    // What two killed copies of out/a.bin left, beside what is not theirs.
    const QString out = path("out");
    writeFile(out + "/a.bin", "old");
    // The names a copy of a.bin may clear away: a dot, the file name, 16 lower-case hex digits and
    // ".part".
    const QStringList stale{".a.bin.0123456789abcdef.part", ".a.bin.fedcba9876543210.part"};
    // Each differs in one point and has to stay: something after ".part", too few digits, another
    // file's name, no leading dot, upper-case digits.
    const QStringList kept{".a.bin.0123456789abcdef.part.keep", ".a.bin.0123.part", ".b.bin.0123456789abcdef.part",
                           "a.bin.0123456789abcdef.part", ".a.bin.0123456789ABCDEF.part"};
    for (const QString &name : stale + kept)
        writeFile(out + '/' + name, "someone's");
    writeFile(path("victim"), "victim");
    // A link and a folder whose names do match must stay too, since a copy leaves plain files
    // behind.
    QVERIFY(QFile::link(path("victim"), out + "/.a.bin.1111111111111111.part"));
    QVERIFY(QDir().mkpath(out + "/.a.bin.2222222222222222.part"));
    writeFile(path("a.bin"), "new");

    MCopyFileThread thread({path("a.bin")}, {out + "/a.bin"});
    QCOMPARE(runThread(thread).statuses, QList<int>{1});
    QStringList expected = kept + QStringList{"a.bin", ".a.bin.1111111111111111.part", ".a.bin.2222222222222222.part"};
    expected.sort();
    QStringList left = QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, expected);
    QCOMPARE(readAll(out + "/a.bin"), QByteArray("new"));
    QCOMPARE(readAll(path("victim")), QByteArray("victim"));
    QVERIFY(QFileInfo(out + "/.a.bin.1111111111111111.part").isSymLink());
}

void TestMCopyFileThread::replicatorRelaysTheEnd()
{
    writeFile(path("a"), pattern(200000));
    QStringList from{path("a"), path("missing")};
    QStringList to{path("out/a"), path("out/m")};
    QString id = "job1";
    QString msg = "Copying files";
    MFileReplicator rep(from, to, id, true, msg);
    // The copy may already be running, but its signals wait in the event queue, so a spy attached
    // before the loop turns misses nothing.
    QSignalSpy status(&rep, SIGNAL(copyStatus(QString,MFileCopyDownloadStatus)));
    QSignalSpy progress(&rep, SIGNAL(copyProgress(QString,float)));
    QVERIFY(status.isValid() && progress.isValid());
    ComProgressBarDialog *dialog = openDialog();
    QVERIFY(dialog && !dialog->isHidden());
    QCOMPARE(dialog->findChild<QLabel *>("msgLabel")->text(), msg);

    QVERIFY(status.wait(5000));
    // Gives a second status time to arrive, so that the count of 1 means something.
    QTest::qWait(20);
    // The one-file failure (4) is not relayed; the job's end is.
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(0).toString(), id);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadFailed);
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last().at(0).toString(), id);
    // The dialog goes through deleteLater(), so it is still found until this event is delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(openDialog(), nullptr);
}

// Unlike the bare thread, which reports status 2 for unequal lists, the replicator starts no
// thread, opens no dialog and stays silent.
void TestMCopyFileThread::replicatorWithUnequalListsDoesNothing()
{
    writeFile(path("a"), "a");
    QStringList from{path("a"), path("a")};
    QStringList to{path("out/a")};
    QString id = "job";
    QString msg = "m";
    MFileReplicator rep(from, to, id, true, msg);
    QSignalSpy status(&rep, SIGNAL(copyStatus(QString,MFileCopyDownloadStatus)));
    QTest::qWait(50);
    QCOMPARE(status.count(), 0);
    QCOMPARE(rep.findChild<MCopyFileThread *>(), nullptr);
    QCOMPARE(openDialog(), nullptr);
}

void TestMCopyFileThread::replicatorFollowsLogsInFactoryMode_data()
{
    QTest::addColumn<int>("factoryMode");
    QTest::addColumn<bool>("follows");
    QTest::newRow("factory mode 4") << 4 << true;
    QTest::newRow("normal") << 0 << false;
}

// Empty lists make a job that succeeds without touching a file, so the test can send a log line
// itself and look at the label.
void TestMCopyFileThread::replicatorFollowsLogsInFactoryMode()
{
    QFETCH(int, factoryMode);
    QFETCH(bool, follows);
    // Set before the replicator is made, so it holds from the start.
    AppData::GetInstance()->setFactoryMode(AppData::MM_FactoryMode(factoryMode));
    QStringList from;
    QStringList to;
    QString id = "job";
    QString msg = "Copying";
    MFileReplicator rep(from, to, id, true, msg);
    QPointer<ComProgressBarDialog> dialog = openDialog();
    QVERIFY(dialog);
    QVERIFY(QMetaObject::invokeMethod(&rep, "msgUpdate", Q_ARG(QString, "Copying x to y .")));
    QCOMPARE(dialog->findChild<QLabel *>("msgLabel")->text(), follows ? QStringLiteral("Copying x to y .") : msg);
    // Still in time for the end of the job: nothing since the constructor has let the event loop
    // run.
    QSignalSpy status(&rep, SIGNAL(copyStatus(QString,MFileCopyDownloadStatus)));
    QVERIFY(status.wait(3000));
}

void TestMCopyFileThread::replicatorCancel()
{
    writeFile(path("a"), pattern(1000));
    QStringList from{path("a")};
    QStringList to{path("out/a")};
    QString id = "job";
    QString msg = "m";
    auto rep = std::make_unique<MFileReplicator>(from, to, id, true, msg);
    QSignalSpy status(rep.get(), SIGNAL(copyStatus(QString,MFileCopyDownloadStatus)));
    QPointer<MCopyFileThread> thread = rep->findChild<MCopyFileThread *>();
    QVERIFY(thread);
    // Called by name in the same thread, so the slot has finished when this returns and the status
    // can be checked at once, without waiting.
    QVERIFY(QMetaObject::invokeMethod(openDialog(), "btnClickedSlot", Q_ARG(QString, "ID_cancel")));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.at(0).at(1).value<MFileCopyDownloadStatus>(), MFileCopyDownloadCancelled);
    QCOMPARE(rep->findChild<MCopyFileThread *>(), nullptr);  // handed over for release
    // The thread object is deleted later from the event loop, which this check keeps turning until
    // the pointer is null.
    QTRY_VERIFY(!thread);
}

// Destroying a QThread that is still running ends the process, so the replicator has to let go of
// its thread and leave it to finish and be deleted by itself.
void TestMCopyFileThread::replicatorGoneWhileCopying()
{
    writeFile(path("big"), pattern(16 * 1024 * 1024));
    writeFile(path("out/big"), "old");
    QStringList from{path("big")};
    QStringList to{path("out/big")};
    QString id = "job";
    QString msg = "m";
    auto rep = std::make_unique<MFileReplicator>(from, to, id, false, msg);
    QPointer<MCopyFileThread> thread = rep->findChild<MCopyFileThread *>();
    QVERIFY(thread);
    rep.reset();  // must neither crash nor destroy the running thread
    QTRY_VERIFY(!thread);
    const QByteArray out = readAll(path("out/big"));
    // How far the copy got depends on timing, so both the old and the complete new file are right;
    // a mixture or a shortened file is not.
    QVERIFY(out == "old" || out == pattern(16 * 1024 * 1024));
    QCOMPARE(filesUnder(path("out")), QStringList{"big"});
}

PK_TEST_MAIN(TestMCopyFileThread)
#include "tst_mcopyfilethread.moc"
