// Feeds arbitrary bytes to the download-progress protocol. Byte 0 picks the
// side: even, the rest goes to the server as a connection's header (and
// whatever follows it) over a real loopback connection; odd, the rest is a
// claimed connection's record stream, read by a reader thread from a socket
// pair. Ids "fuzz" and the 32 characters "0123...v" are awaited.
// The server's thread allocates and frees across input boundaries, which
// would send libFuzzer's leak check (a scan of the whole heap) after most
// inputs: progress.options leaves leaks to the check at exit.

#include "base/mapputils/mmdownloadprocessthread.h"
#include "base/mapputils/mmtcpserverthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

MMTcpServerThread *g_server = nullptr;

// Ends the wait once the server has answered for the id.
class Settled : public QObject
{
    Q_OBJECT
public:
    QEventLoop loop;
    int announced = -1;
public slots:
    void settledSlot(QString, bool) { loop.quit(); }
    void newConnectionSlot(MTcpConnectType, QString id, int socket)
    {
        if (MMTcpServerThread::takeConnection(id, socket))
            announced = socket;
    }
};

void sendAll(int fd, const uint8_t *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void throughServer(const uint8_t *data, size_t size)
{
    const QString ids[] = {QStringLiteral("fuzz"), QStringLiteral("0123456789abcdefghijklmnopqrstuv")};
    for (const QString &id : ids)
        MMTcpServerThread::expectConnection(id);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(g_server->listeningPort());
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0)
        sendAll(fd, data, size);
    ::close(fd);
    for (const QString &id : ids) {
        Settled settled;
        QObject::connect(g_server, SIGNAL(connectionSettled(QString,bool)), &settled, SLOT(settledSlot(QString,bool)));
        QObject::connect(g_server, SIGNAL(newConnection(MTcpConnectType,QString,int)), &settled,
                         SLOT(newConnectionSlot(MTcpConnectType,QString,int)));
        g_server->settleConnection(id);
        QTimer::singleShot(2000, &settled.loop, SLOT(quit()));
        settled.loop.exec();
        if (settled.announced >= 0)
            ::close(settled.announced);
        MMTcpServerThread::forgetConnection(id);
    }
}

void throughReader(const uint8_t *data, size_t size)
{
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return;
    auto *reader = new MMDownloadProcessThread(pair[0]);
    reader->start();
    sendAll(pair[1], data, size);
    ::close(pair[1]);
    reader->wait();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(discard);
    qRegisterMetaType<MTcpConnectType>("MTcpConnectType");
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    MMTcpServerThread::setPort(0);
    g_server = MMTcpServerThread::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 65536)
        return 0;
    if (data[0] % 2 == 0)
        throughServer(data + 1, size - 1);
    else
        throughReader(data + 1, size - 1);
    return 0;
}

#include "fuzz_progress.moc"
