#include "base/mapputils/mmtcpserverthread.h"

#include "util/logging.h"

#include <QHash>
#include <QMutexLocker>
#include <QStringList>
#include <QtEndian>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

MMTcpServerThread *MMTcpServerThread::g_MMTcpServerThread = nullptr;

namespace {

constexpr int Backlog = 6;
constexpr int HeaderSize = 36;
constexpr int IdFieldSize = 32;
constexpr int PollMs = 200;
constexpr int ReadyWaitMs = 2000;
// Connections whose header is still being read; a new one beyond these
// takes the place of the oldest.
constexpr size_t MaxPending = 32;

using Clock = std::chrono::steady_clock;

QMutex g_instanceLock;
quint16 g_port = 8888;
std::atomic<int> g_headerTimeoutMs{2000};

// Downloads waiting for their connection: Waiting, then the socket once one
// was handed out, then Taken once its downloader has it.
constexpr int Waiting = -1;
constexpr int Taken = -2;

// Downloads waiting for their connection: -1 while waiting, the socket once
// one was handed out and not yet taken.
struct Claims
{
    QMutex lock;
    // An entry starts at -1, becomes for example 17 when socket 17 is handed out, and is removed
    // when taken, forgotten or settled without a connection.
    QHash<QString, int> ids;
    QStringList settleRequests;
};

// Never destroyed: the server thread runs until the process ends and may
// still take the lock while static objects are destroyed at exit.
Claims &claims()
{
    static Claims *c = new Claims;
    return *c;
}

enum class Claim { HandedOut, Repeated, Unknown };

// HandedOut: fd is now id's (the caller announces it). Repeated: id already
// has its connection.
Claim claim(const QString &id, int fd)
{
    Claims &c = claims();
    QMutexLocker locker(&c.lock);
    auto it = c.ids.find(id);
    if (it == c.ids.end())
        return Claim::Unknown;
    if (it.value() != Waiting)
        return Claim::Repeated;
    it.value() = fd;
    return Claim::HandedOut;
}

struct Pending
{
    int fd;
    int got;
    unsigned char header[HeaderSize];
    Clock::time_point deadline;
};

enum class HeaderState { Incomplete, Complete, Dead };

// Reads what has arrived without blocking; p.got carries the position over to the next pass.
HeaderState readHeader(Pending &p)
{
    while (p.got < HeaderSize) {
        // Asks only for what the header lacks: with 20 bytes read it asks for 16, so progress
        // records sent right behind it stay in the socket for their reader. MSG_DONTWAIT is needed
        // because accept4() does not pass on the listener's non-blocking mode.
        const ssize_t n = ::recv(p.fd, p.header + p.got, size_t(HeaderSize - p.got), MSG_DONTWAIT);
        if (n > 0) {
            p.got += int(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return HeaderState::Incomplete;
        return HeaderState::Dead;
    }
    return HeaderState::Complete;
}

} // namespace

MMTcpServerThread::MMTcpServerThread()
    : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    // The object belongs to the thread that first called getInstance(), so the deletion runs in
    // that thread's event loop.
    connect(this, SIGNAL(finished()), this, SLOT(deleteLater()));
}

MMTcpServerThread::~MMTcpServerThread()
{
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void MMTcpServerThread::wake()
{
    // Adds to the eventfd counter, which keeps the wake-up even when the server is not in poll at
    // that moment.
    const quint64 one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0)
        qCDebug(lcTransfer) << "progress server: wake-up lost";
}

MMTcpServerThread *MMTcpServerThread::getInstance()
{
    MMTcpServerThread *server;
    {
        QMutexLocker locker(&g_instanceLock);
        if (!g_MMTcpServerThread) {
            g_MMTcpServerThread = new MMTcpServerThread;
            g_MMTcpServerThread->start(QThread::InheritPriority);
        }
        // The instance lock ends with this block: openSocket() needs it to read the port, and
        // holding it through the wait below would stall the server.
        server = g_MMTcpServerThread;
    }
    // The agent must find the socket listening once this returns.
    QMutexLocker locker(&server->m_readyLock);
    // A failed start also sets m_ready, so callers are released early and can tell by
    // listeningPort() being 0.
    if (!server->m_ready)
        server->m_readyCond.wait(&server->m_readyLock, ReadyWaitMs);
    return server;
}

void MMTcpServerThread::setHeaderTimeout(int ms)
{
    g_headerTimeoutMs = ms;
}

void MMTcpServerThread::setPort(quint16 port)
{
    QMutexLocker locker(&g_instanceLock);
    g_port = port;
}

quint16 MMTcpServerThread::port()
{
    QMutexLocker locker(&g_instanceLock);
    return g_port;
}

quint16 MMTcpServerThread::listeningPort() const
{
    QMutexLocker locker(&m_readyLock);
    return m_listeningPort;
}

void MMTcpServerThread::requestStop()
{
    // Set before the wake-up, so the woken loop already sees it.
    m_stop = true;
    wake();
}

void MMTcpServerThread::expectConnection(const QString &id)
{
    Claims &c = claims();
    QMutexLocker locker(&c.lock);
    if (!c.ids.contains(id))
        c.ids.insert(id, Waiting);
}

bool MMTcpServerThread::takeConnection(const QString &id, int socket)
{
    Claims &c = claims();
    QMutexLocker locker(&c.lock);
    auto it = c.ids.find(id);
    if (it == c.ids.end() || it.value() != socket || socket < 0)
        return false;
    // Kept, so that a second connection for id is seen as one.
    it.value() = Taken;
    return true;
}

void MMTcpServerThread::forgetConnection(const QString &id)
{
    Claims &c = claims();
    QMutexLocker locker(&c.lock);
    auto it = c.ids.find(id);
    if (it == c.ids.end())
        return;
    // Only a socket nobody took is closed here; takeConnection() removes the entry, so a reader's
    // socket is out of reach.
    if (it.value() >= 0)
        ::close(it.value());
    c.ids.erase(it);
}

void MMTcpServerThread::settleConnection(const QString &id)
{
    {
        Claims &c = claims();
        QMutexLocker locker(&c.lock);
        c.settleRequests.append(id);
    }
    wake();
}

void MMTcpServerThread::markReady(quint16 listening)
{
    QMutexLocker locker(&m_readyLock);
    m_ready = true;
    m_listeningPort = listening;
    m_readyCond.wakeAll();
}

bool MMTcpServerThread::openSocket()
{
    const quint16 wanted = port();
    // Non-blocking, so that the accept loop in serve() ends when the queue is empty. On a later
    // failure run() closes it.
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0) {
        qCWarning(lcTransfer) << "progress server: no socket:" << strerror(errno);
        return false;
    }
    // Lets a restarted server take its port out of TIME_WAIT; on Linux it
    // never takes a port another socket listens on.
    const int on = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(wanted);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listenFd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(m_listenFd, Backlog) != 0) {
        qCWarning(lcTransfer) << "progress server: cannot listen on 127.0.0.1 port" << wanted << ":"
                              << strerror(errno);
        return false;
    }
    // With port 0 the system chose the port, so the real one is read back.
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr *>(&addr), &len);
    markReady(ntohs(addr.sin_port));
    qCDebug(lcTransfer) << "progress server listening on 127.0.0.1 port" << ntohs(addr.sin_port);
    return true;
}

void MMTcpServerThread::run()
{
    if (openSocket())
        serve();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    // Releases callers waiting after a failed start and resets the port after a normal end. The
    // listener is closed before the instance pointer is cleared, so a successor can bind the same
    // port.
    markReady(0);
    QMutexLocker locker(&g_instanceLock);
    if (g_MMTcpServerThread == this)
        g_MMTcpServerThread = nullptr;
}

void MMTcpServerThread::serve()
{
    std::vector<Pending> pending;
    std::vector<pollfd> fds;

    // Hands a complete header's connection to its download, or closes it.
    auto finishHeader = [this](Pending &p) {
        qint32 type;
        memcpy(&type, p.header, 4);
        type = qFromLittleEndian(type);
        const char *field = reinterpret_cast<const char *>(p.header + 4);
        const QString id = QString::fromLatin1(field, int(strnlen(field, IdFieldSize)));
        const Claim claimed = type == MTcpConnectDownloadProgress ? claim(id, p.fd) : Claim::Unknown;
        if (claimed == Claim::HandedOut) {
            emit newConnection(MTcpConnectType(type), id, p.fd);
            return;
        }
        ::close(p.fd);
        if (claimed == Claim::Repeated) {
            qCWarning(lcTransfer) << "progress server: a second connection for download" << id;
            emit connectionRepeated(id);
        } else {
            qCDebug(lcTransfer) << "progress server: connection of type" << type << "not claimed";
        }
    };

    while (!m_stop) {
        QStringList settle;
        {
            Claims &c = claims();
            QMutexLocker locker(&c.lock);
            settle.swap(c.settleRequests);
        }

        const Clock::time_point now = Clock::now();
        int timeout = settle.isEmpty() ? PollMs : 0;
        fds.clear();
        fds.push_back({m_listenFd, POLLIN, 0});
        fds.push_back({m_wakeFd, POLLIN, 0});
        for (const Pending &p : pending) {
            fds.push_back({p.fd, POLLIN, 0});
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(p.deadline - now).count();
            timeout = qBound(0, int(left), timeout);
        }
        if (::poll(fds.data(), nfds_t(fds.size()), timeout) < 0 && errno != EINTR) {
            qCWarning(lcTransfer) << "progress server: poll failed:" << strerror(errno);
            break;
        }

        if (fds[1].revents & POLLIN) {
            quint64 count;
            if (::read(m_wakeFd, &count, sizeof count) < 0)
                qCDebug(lcTransfer) << "progress server: wake-up unread";
        }

        // Headers of connections already accepted.
        const Clock::time_point after = Clock::now();
        for (size_t i = pending.size(); i-- > 0;) {
            Pending &p = pending[i];
            HeaderState state = fds[i + 2].revents ? readHeader(p) : HeaderState::Incomplete;
            if (state == HeaderState::Incomplete && after >= p.deadline)
                state = HeaderState::Dead;
            if (state == HeaderState::Incomplete)
                continue;
            if (state == HeaderState::Complete)
                finishHeader(p);
            else
                ::close(p.fd);
            pending.erase(pending.begin() + long(i));
        }

        // New connections; what they already sent is read at once.
        if (fds[0].revents & POLLIN) {
            for (;;) {
                const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd < 0)
                    break;
                if (pending.size() >= MaxPending) {
                    // Idle connections must not lock the agent out.
                    ::close(pending.front().fd);
                    pending.erase(pending.begin());
                }
                Pending p{fd, 0, {}, Clock::now() + std::chrono::milliseconds(g_headerTimeoutMs.load())};
                const HeaderState state = readHeader(p);
                if (state == HeaderState::Complete)
                    finishHeader(p);
                else if (state == HeaderState::Dead)
                    ::close(fd);
                else
                    pending.push_back(p);
            }
        }

        for (const QString &id : settle) {
            Claims &c = claims();
            bool claimed;
            {
                QMutexLocker locker(&c.lock);
                auto it = c.ids.find(id);
                claimed = it == c.ids.end() || it.value() != Waiting;
                // No connection came: none may come for this id any more.
                if (!claimed)
                    c.ids.erase(it);
            }
            emit connectionSettled(id, claimed);
        }
    }
    for (const Pending &p : pending)
        ::close(p.fd);
}
