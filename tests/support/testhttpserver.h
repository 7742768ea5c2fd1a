#ifndef TESTHTTPSERVER_H
#define TESTHTTPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A small HTTP/1.0 server on 127.0.0.1 for download tests, running in the
// test's event loop. Each path answers with its body and Content-Length;
// unknown paths get 404. A route can be slow (the body in chunks, one per
// interval) or cut short (half the body, then the connection closes). A
// path can also give any answer as it stands (status, headers, body), over
// HTTP/1.1 on a connection kept for the next request.
class TestHttpServer : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Whole, Slow, CutShort };

    explicit TestHttpServer(QObject *parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString &path) const;

    void setRoute(const QString &path, const QByteArray &body, Mode mode = Mode::Whole, int chunks = 20,
                  int intervalMs = 20);
    // status such as "302 Found"; headers are whole lines ("Location: /b\r\n"),
    // no Content-Length is added (without one, give "Connection: close").
    void setAnswer(const QString &path, const QByteArray &status, const QByteArray &headers,
                   const QByteArray &body = {});
    int requests() const { return m_requests; }

private slots:
    void newConnectionSlot();
    void readSlot();

private:
    struct Route
    {
        QByteArray body;
        Mode mode;
        int chunks;
        int intervalMs;
    };

    void answer(QTcpSocket *socket, const QString &path);

    QTcpServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, QByteArray> m_answers;
    int m_requests = 0;
};

#endif
