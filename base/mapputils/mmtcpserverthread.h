#ifndef MMTCPSERVERTHREAD_H
#define MMTCPSERVERTHREAD_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

// The download-progress server: the download agent connects to it on the
// IPv4 loopback address, sends a 36-byte header (type, download id) and then
// its progress records, read by an MMDownloadProcessThread.
//
// Anyone on the unit can connect to a loopback port, so a connection is only
// handed out when its header names a download that is waiting for it (an id
// the downloader registered with expectConnection()), and only once. Every
// other connection (another type, an unknown id, a header not complete
// within 2 s) is closed without being announced; a second one naming an id
// already handed out is closed and reported by connectionRepeated(), as one
// of the two is not the agent's. At most 32 connections wait for their
// header; when a new one comes, the oldest of them gives way.
class PANEKIT_EXPORT MMTcpServerThread : public QThread
{
    Q_OBJECT

public:
    // The server, started on the first call; waits (bounded) until it
    // listens. When the port cannot be bound the server logs it and ends,
    // and the next call tries again.
    static MMTcpServerThread *getInstance();
    static MMTcpServerThread *g_MMTcpServerThread;

    // The port to listen on (8888 unless a test sets another; 0 picks a free
    // one), read when a server starts.
    static void setPort(quint16 port);
    static quint16 port();
    // How long a connection may take to send its header (2000 ms; tests
    // shorten it).
    static void setHeaderTimeout(int ms);
    // The port this server listens on; 0 when it does not listen.
    quint16 listeningPort() const;
    // Ends the server after its current pass; nothing in the library does.
    void requestStop();

    // Claims: a downloader registers its id before starting the agent and
    // forgets it when it goes (a connection handed out but not taken yet is
    // closed then). takeConnection() passes ownership of socket to the
    // caller when it is the one handed out for id.
    static void expectConnection(const QString &id);
    static bool takeConnection(const QString &id, int socket);
    static void forgetConnection(const QString &id);
    // Asks whether a connection for id will ever come: answered by
    // connectionSettled() once the server has read everything that reached
    // it so far. Meant for when the agent has ended.
    void settleConnection(const QString &id);

signals:
    void newConnection(MTcpConnectType type, QString id, int socket);
    void connectionSettled(QString id, bool claimed);
    void connectionRepeated(QString id);

protected:
    void run() override;

private:
    MMTcpServerThread();
    ~MMTcpServerThread() override;
    Q_DISABLE_COPY(MMTcpServerThread)

    bool openSocket();
    void serve();
    void markReady(quint16 listening);

    void wake();

    std::atomic<bool> m_stop{false};
    int m_listenFd = -1;
    // Wakes the server's poll for a settle or stop request.
    int m_wakeFd = -1;
    mutable QMutex m_readyLock;
    QWaitCondition m_readyCond;
    bool m_ready = false;
    quint16 m_listeningPort = 0;
};

#endif
