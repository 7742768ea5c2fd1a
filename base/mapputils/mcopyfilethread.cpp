/*
 * Copies a list of files in a worker thread and reports log lines, progress and status by signals.
 * run adds up the sizes, then passes each pair of paths to doCopyFile, which writes to a temporary
 * file and commits it only if the source stayed unchanged. copyData moves the blocks and addCopied
 * turns the byte count into progress over the whole list. The stop flag is looked at between
 * blocks and between files.
 */
#include "base/mapputils/mcopyfilethread.h"

#include "util/logging.h"
#include "util/siblingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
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

bool unchanged(const struct stat &a, const struct stat &b)
{
    return sameFile(a, b) && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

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
    // Checked on the open descriptor, so the answer is about the very file that will be read.
    if (::fstat(in, &before) != 0 || !S_ISREG(before.st_mode)) {
        ::close(in);
        return false;
    }
    // One file as both ends: copying would destroy it.
    struct stat existing;
    // stat follows links, so a symlink or hard link to the source is recognised too. A destination
    // that does not exist yet passes.
    if (::stat(QFile::encodeName(destination).constData(), &existing) == 0 && sameFile(before, existing)) {
        qCWarning(lcTransfer) << "copy:" << source << "is its own destination";
        ::close(in);
        return false;
    }
    const QFileInfo target(destination);
    QDir().mkpath(target.absolutePath());
    QString tempPath;
    const int out = panekit::createSibling(target.absoluteFilePath(), &tempPath);
    if (out < 0) {
        qCDebug(lcTransfer).nospace() << "can't open dest file: " << QString::fromLocal8Bit(strerror(errno));
        ::close(in);
        return false;
    }
    bool ok = copyData(in, out, before.st_size);
    struct stat after;
    struct stat written;
    // The source must still be the file we read, at the size we copied.
    ok = ok && ::fstat(out, &written) == 0 && written.st_size == before.st_size
         && ::stat(src.constData(), &after) == 0 && unchanged(before, after);
    ::close(in);
    if (!ok) {
        ::close(out);
        ::unlink(QFile::encodeName(tempPath).constData());
        return false;
    }
    // The descriptor is handed on open; only the failure paths close it here.
    return panekit::commitSibling(out, tempPath, target.absoluteFilePath());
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
