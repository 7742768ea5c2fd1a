#include "base/mapputils/mcopyfilethread.h"

#include "util/logging.h"
#include "util/siblingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Large blocks keep a copy near the speed of cp; progress is reported per
// whole percent and Cancel is seen after each block.
constexpr qint64 MinBlock = 256 * 1024;
// Reached when the list totals 800 MiB or more.
constexpr qint64 MaxBlock = 4 * 1024 * 1024;

// Device and inode together identify a file, whatever path led to it.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The source must still be the file read, at the size copied.
bool sourceIntact(const QByteArray &path, const struct stat &before)
{
    struct stat now;
    return ::stat(path.constData(), &now) == 0 && sameFile(before, now) && now.st_size == before.st_size
           && now.st_mtim.tv_sec == before.st_mtim.tv_sec && now.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
}

// While alive, SIGPIPE is held back on this thread: a fifo whose reader went
// away fails the write (EPIPE) instead of ending the process. One raised
// meanwhile is taken before the mask is restored.
class PipeSignalHeld
{
public:
    PipeSignalHeld()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_saved);
    }
    ~PipeSignalHeld()
    {
        sigset_t pending;
        if (!sigismember(&m_saved, SIGPIPE) && sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE)) {
            const timespec now{0, 0};
            sigtimedwait(&m_pipe, nullptr, &now);
        }
        pthread_sigmask(SIG_SETMASK, &m_saved, nullptr);
    }
    PipeSignalHeld(const PipeSignalHeld &) = delete;
    PipeSignalHeld &operator=(const PipeSignalHeld &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_saved;
};

} // namespace

// Source and destination belong together by index; run refuses lists of different length.
MCopyFileThread::MCopyFileThread(const QStringList &sources, const QStringList &destinations, QObject *parent)
    : QThread(parent)
    , m_sources(sources)
    , m_destinations(destinations)
{
}

MCopyFileThread::~MCopyFileThread() = default;

// Only sets the flag and returns at once; the thread may still finish the block it is on.
void MCopyFileThread::requestStop()
{
    m_stop = true;
}

void MCopyFileThread::run()
{
    if (m_sources.size() != m_destinations.size()) {
        emit handleLog(QStringLiteral("Copy error: different file count."));
        emit handleStatus(MFileCopyDownloadFailed);
        return;
    }
    m_totalBytes = 0;
    m_copiedBytes = 0;
    m_lastPercent = -1;
    // A source that cannot be examined adds nothing to the total and fails later in doCopyFile.
    for (const QString &source : qAsConst(m_sources)) {
        struct stat st;
        if (::stat(QFile::encodeName(source).constData(), &st) == 0 && S_ISREG(st.st_mode))
            m_totalBytes += st.st_size;
    }
    bool allCopied = true;
    for (int i = 0; i < m_sources.size(); ++i) {
        const QString &source = m_sources.at(i);
        const QString &destination = m_destinations.at(i);
        emit handleLog(QStringLiteral("Copying ") + source + QStringLiteral(" to ") + destination
                       + QStringLiteral(" ."));
        // One failed file does not end the job; the others are still copied, and the final status
        // is then a failure.
        if (!doCopyFile(source, destination)) {
            allCopied = false;
            emit handleLog(QStringLiteral("Copy ") + source + QStringLiteral(" failed!"));
            emit handleStatus(MFileCopyDownloadFileFailed);
        }
        if (m_stop) {
            emit handleLog(QStringLiteral("Cancelled by user."));
            return;
        }
    }
    if (allCopied) {
        emit handleLog(QStringLiteral("Copy complete."));
        emit handleStatus(MFileCopyDownloadFinished);
    } else {
        emit handleLog(QStringLiteral("Copy failed."));
        emit handleStatus(MFileCopyDownloadFailed);
    }
}

bool MCopyFileThread::doCopyFile(QString source, QString destination)
{
    const QByteArray src = QFile::encodeName(source);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat before;
    if (::fstat(in, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(in);
        return false;
    }
    const QString target = QFileInfo(destination).absoluteFilePath();
    struct stat existing;
    const bool exists = ::lstat(QFile::encodeName(target).constData(), &existing) == 0;
    // A device or fifo is written where it is; a folder, a link or a socket
    // is not replaced by a file.
    bool inPlace = false;
    bool refused = false;
    if (exists) {
        inPlace = S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode) || S_ISFIFO(existing.st_mode);
        refused = !inPlace && !S_ISREG(existing.st_mode);
    }
    bool ok = false;
    if (exists && sameFile(before, existing))
        qCWarning(lcTransfer) << "copy:" << source << "is its own destination";  // copying would destroy it
    else if (refused)
        qCWarning(lcTransfer) << "copy:" << target << "is not a file; left as it is";
    else
        ok = inPlace ? copyInPlace(in, src, before, target, existing) : copyReplacing(in, src, before, target);
    ::close(in);
    return ok;
}

bool MCopyFileThread::copyReplacing(int in, const QByteArray &src, const struct stat &before, const QString &target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    QString tempPath;
    const int out = panekit::createSibling(target, &tempPath);
    if (out < 0) {
        qCDebug(lcTransfer).nospace() << "can't open dest file: " << QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    bool ok = copyData(in, out, before.st_size);
    struct stat written;
    ok = ok && ::fstat(out, &written) == 0 && written.st_size == before.st_size && sourceIntact(src, before);
    if (!ok) {
        ::close(out);
        ::unlink(QFile::encodeName(tempPath).constData());
        return false;
    }
    return panekit::commitSibling(out, tempPath, target);
}

bool MCopyFileThread::copyInPlace(int in, const QByteArray &src, const struct stat &before, const QString &target,
                                  const struct stat &node)
{
    // Written where it is, as an open for writing would; a fifo without a
    // reader fails at once instead of waiting for one. The node opened must
    // be the one looked at: never a file swapped in meanwhile.
    const int out = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat opened;
    if (out < 0 || ::fstat(out, &opened) != 0 || !sameFile(opened, node)
        || ::fcntl(out, F_SETFL, ::fcntl(out, F_GETFL) & ~O_NONBLOCK) != 0) {
        qCDebug(lcTransfer).nospace() << "can't open dest file: " << QString::fromLocal8Bit(strerror(errno));
        if (out >= 0)
            ::close(out);
        return false;
    }
    bool ok;
    {
        const PipeSignalHeld held;
        ok = copyData(in, out, before.st_size);
    }
    // A fifo or a character device has nothing to sync.
    ok = (::fsync(out) == 0 || errno == EINVAL || errno == EROFS) && ok;
    ok = ::close(out) == 0 && ok;
    return ok && sourceIntact(src, before);
}

bool MCopyFileThread::copyData(int in, int out, qint64 size)
{
    // About half a percent of the total per block: 100 MiB gives 512 KiB, while 10 MiB would give
    // some 51 KiB and is raised to 256 KiB.
    const qint64 block = std::clamp(m_totalBytes / 200, MinBlock, MaxBlock);
    std::vector<char> buffer;
    bool useRange = true;
    qint64 done = 0;
    while (done < size) {
        if (m_stop)
            return false;
        const size_t want = size_t(std::min(block, size - done));
        ssize_t n = -1;
        if (useRange) {
            // With null offsets the call moves the file positions of both descriptors, so if a
            // later block falls back to read and write, it continues at the right place.
            n = ::copy_file_range(in, nullptr, out, nullptr, want, 0);
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                // The kernel or file system cannot copy this pair directly; the same block is
                // tried again with read and write.
                useRange = false;
                continue;
            }
        } else {
            // Allocates on the first pass only, so a direct copy needs no buffer.
            buffer.resize(size_t(block));
            n = ::read(in, buffer.data(), want);
            if (n > 0) {
                // write may take less than offered; the rest is offered again until the block is
                // out.
                for (ssize_t off = 0; off < n;) {
                    const ssize_t w = ::write(out, buffer.data() + off, size_t(n - off));
                    if (w < 0 && errno == EINTR)
                        continue;
                    if (w <= 0)
                        return false;
                    off += w;
                }
            }
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // an error, or the source shrank under us
        done += n;
        addCopied(n);
    }
    // Grown meanwhile: not the file whose size was measured.
    char probe;
    // Reading at the measured size must hit the end of the file; a byte or an error there fails
    // the copy. An empty source goes straight to this test.
    return ::pread(in, &probe, 1, size) == 0;
}

void MCopyFileThread::addCopied(qint64 bytes)
{
    m_copiedBytes += bytes;
    // An empty total counts as complete, which avoids a division by zero.
    const float val = m_totalBytes > 0 ? float(m_copiedBytes) / float(m_totalBytes) * 100.0f : 100.0f;
    const int percent = int(val);
    // One signal per whole percent; the start value of -1 lets 0 percent through as well.
    if (percent == m_lastPercent)
        return;
    m_lastPercent = percent;
    emit handleProgress(val);
}
