/*
 * Receives fixed 64-byte records from a stream socket and turns them into Qt signals, emitted on
 * the reader's own thread. run() polls, collects bytes until a record is whole and passes it to
 * handleRecord(), which decodes the little-endian fields and emits progress or a final status. The
 * stop flag is tested between polls, and the socket is closed once, by run() or by the destructor.
 */
#include "base/mapputils/mmdownloadprocessthread.h"

#include "util/logging.h"

#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int RecordSize = 64;
constexpr int SpeedOffset = 28;
// The text fills the record to its end: 28 + 36 = 64.
constexpr int SpeedSize = 36;
constexpr int PollMs = 100;
// Byte counts beyond this are not exact in a double, and no download is
// that large: such a record is garbage.
constexpr double MaxBytes = 9007199254740992.0;  // 2^53

double readDouble(const unsigned char *p)
{
    // Swapped as an integer, because a double with its bytes in the wrong order is no usable
    // value; memcpy also allows any alignment.
    quint64 bits;
    memcpy(&bits, p, 8);
    bits = qFromLittleEndian(bits);
    double value;
    memcpy(&value, &bits, 8);
    return value;
}

bool validCount(double v)
{
    return std::isfinite(v) && v >= 0.0 && v <= MaxBytes;
}

} // namespace

MMDownloadProcessThread::MMDownloadProcessThread(int socket, QObject *parent)
    : QThread(parent)
    , m_socket(socket)
{
    connect(this, SIGNAL(finished()), this, SLOT(deleteLater()));
}

MMDownloadProcessThread::~MMDownloadProcessThread()
{
    // A reader that never ran still owns its socket.
    if (m_socket >= 0)
        ::close(m_socket);
}

void MMDownloadProcessThread::requestStop()
{
    m_stop = true;
}

void MMDownloadProcessThread::run()
{
    unsigned char record[RecordSize];
    int got = 0;
    while (!m_stop) {
        pollfd pfd{m_socket, POLLIN, 0};
        const int ready = ::poll(&pfd, 1, PollMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        // Never reads past the current record: after 40 bytes it asks for 24, so the next record
        // starts at offset 0.
        const ssize_t n = ::recv(m_socket, record + got, size_t(RecordSize - got), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;  // closed or failed; a partial record is dropped
        got += int(n);
        if (got < RecordSize)
            continue;
        got = 0;
        // A record completed after a stop request is dropped.
        if (!m_stop)
            handleRecord(record);
    }
    ::close(m_socket);
    // Tells the destructor that nothing is left to close.
    m_socket = -1;
}

void MMDownloadProcessThread::handleRecord(const unsigned char *record)
{
    qint32 status;
    memcpy(&status, record + 24, 4);
    status = qFromLittleEndian(status);
    switch (status) {
    case MFileCopyDownloadProgress: {
        const double percent = readDouble(record);
        const double downed = readDouble(record + 8);
        const double total = readDouble(record + 16);
        // Checked before any conversion: a NaN or huge value cast to an
        // integer is undefined.
        if (!std::isfinite(percent) || percent < 0.0 || percent > 100.0 || !validCount(downed)
            || !validCount(total)) {
            qCDebug(lcTransfer) << "progress record out of range dropped";
            return;
        }
        const char *speed = reinterpret_cast<const char *>(record + SpeedOffset);
        emit handleProgress(float(percent));
        // The text may fill all 36 bytes without a terminator, hence strnlen.
        emit handleInfo(QString::fromLatin1(speed, int(strnlen(speed, SpeedSize))), downed, total);
        break;
    }
    case MFileCopyDownloadFinished:
    case MFileCopyDownloadFailed:
        emit handleStatus(MFileCopyDownloadStatus(status));
        break;
    default:
        break;
    }
}
