/*
 * Hashes a list of files in blocks on a worker thread and compares each result with the expected
 * digest. run() emits the outcome of check(), which goes through the list in order and stops at
 * the first failure. A callback given to md5Hex() links the two: it counts bytes for the progress
 * signal and carries the stop request back into the read loop.
 */
#include "base/mapputils/mmd5verifythread.h"

#include "util/logging.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {
// Small enough that a few megabytes show a moving bar.
constexpr size_t BlockBytes = 256 * 1024;
// Used by both loops in check(), so the total covers only files that are really hashed.
constexpr int MinDigestChars = 6;

// Lets unique_ptr free the OpenSSL context on each way out of md5Hex().
struct MdCtxFree
{
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
};
} // namespace

MMd5VerifyThread::MMd5VerifyThread(const QList<Item> &items, QObject *parent)
    : QThread(parent)
    , m_items(items)
{
    connect(this, SIGNAL(finished()), this, SLOT(deleteLater()));
}

MMd5VerifyThread::~MMd5VerifyThread() = default;

QByteArray MMd5VerifyThread::md5Hex(const QString &path, const std::function<bool(qint64)> &onBytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    bool ok = ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1;
    std::vector<unsigned char> buffer(BlockBytes);
    while (ok) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // A false from the callback ends the loop like a read error, so the caller gets an empty
        // digest.
        ok = EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(n)) == 1 && (!onBytes || onBytes(n));
    }
    ::close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!ok || EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(digest), int(length)).toHex();
}

void MMd5VerifyThread::run()
{
    emit verifyFinished(check());
}

int MMd5VerifyThread::check()
{
    qint64 total = 0;
    for (const Item &item : m_items) {
        if (item.md5sum.size() >= MinDigestChars)
            total += qMax<qint64>(0, QFileInfo(item.path).size());
    }
    qint64 done = 0;
    int shown = -1;
    const auto onBytes = [&](qint64 n) {
        done += n;
        // Percent of the whole set: with files of 1 MiB and 3 MiB, the first file's four blocks
        // give 6, 12, 18 and 25. The signal goes out only when the number changes.
        const int percent = total > 0 ? int(done * 100 / total) : 100;
        if (percent != shown) {
            shown = percent;
            emit verifyProgress(percent);
        }
        return !m_stop.load();
    };
    for (const Item &item : m_items) {
        if (m_stop)
            return Cancelled;
        if (!QFileInfo(item.path).isFile()) {
            qCWarning(lcUpdate) << "verification: missing" << item.path;
            return Failed;
        }
        if (item.md5sum.size() < MinDigestChars)
            continue;
        const QByteArray digest = md5Hex(item.path, onBytes);
        // Must come before the digest is judged: a stop also leaves it empty and would otherwise
        // be reported as Failed.
        if (m_stop)
            return Cancelled;
        // A digest that cannot be computed proves nothing: the file fails.
        if (digest.isEmpty() || QString::fromLatin1(digest).compare(item.md5sum, Qt::CaseInsensitive) != 0) {
            qCWarning(lcUpdate) << "verification: digest differs for" << item.path;
            return Failed;
        }
    }
    // An empty list ends here too.
    return Verified;
}
