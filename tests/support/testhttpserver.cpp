/*
 * Gathers each connection's bytes in a property of its socket until a request head is complete,
 * then answers by path: a fixed answer first, else a route, else 404. Fixed answers let further
 * requests follow on the same socket, while routes and 404 mark it as answered and close it once
 * their bytes are out.
 */
#include "testhttpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, SIGNAL(newConnection()), this, SLOT(newConnectionSlot()));
}

bool TestHttpServer::listen()
{
    // Port 0 lets the system pick a free port, so url() is usable only after this has succeeded.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::setRoute(const QString &path, const QByteArray &body, Mode mode, int chunks, int intervalMs)
{
    // At least one chunk, since answer() divides by it.
    m_routes.insert(path, {body, mode, qMax(1, chunks), intervalMs});
}

void TestHttpServer::setAnswer(const QString &path, const QByteArray &status, const QByteArray &headers,
                               const QByteArray &body)
{
    // Each header line brings its own line end, so the one added here makes the empty line that
    // ends the head.
    m_answers.insert(path, "HTTP/1.1 " + status + "\r\n" + headers + "\r\n" + body);
}

void TestHttpServer::newConnectionSlot()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, SIGNAL(readyRead()), this, SLOT(readSlot()));
        connect(socket, SIGNAL(disconnected()), socket, SLOT(deleteLater()));
    }
}

void TestHttpServer::readSlot()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    // Answers given as they stand keep the connection for the next request.
    for (int end; !socket->property("answered").toBool() && (end = request.indexOf("\r\n\r\n")) >= 0;) {
        ++m_requests;
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        request.remove(0, end + 4);
        answer(socket, line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString());
    }
    socket->setProperty("request", request);
}

void TestHttpServer::answer(QTcpSocket *socket, const QString &path)
{
    if (m_answers.contains(path)) {
        const QByteArray whole = m_answers.value(path);
        socket->write(whole);
        // The + 2 keeps the last header's line end, so a Connection: close in last place matches
        // too; the body is not searched.
        if (whole.left(whole.indexOf("\r\n\r\n") + 2).contains("\r\nConnection: close\r\n"))
            socket->disconnectFromHost();
        return;
    }
    socket->setProperty("answered", true);
    if (!m_routes.contains(path)) {
        socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found");
        socket->disconnectFromHost();
        return;
    }
    const Route route = m_routes.value(path);
    // The full size is announced even for CutShort, so the client can tell that the body ended
    // early.
    socket->write("HTTP/1.0 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(route.body.size()) + "\r\n\r\n");
    if (route.mode == Mode::Whole) {
        socket->write(route.body);
        socket->disconnectFromHost();
        return;
    }
    const QByteArray body = route.mode == Mode::CutShort ? route.body.left(route.body.size() / 2) : route.body;
    // Rounded up, so at most route.chunks pieces are sent: 10 bytes in 4 chunks go as 3, 3, 3 and
    // 1.
    const int chunk = qMax(1, (body.size() + route.chunks - 1) / route.chunks);
    // One chunk per tick; the timer belongs to the socket, so it ends with it.
    auto *timer = new QTimer(socket);
    timer->setInterval(route.intervalMs);
    timer->setProperty("offset", 0);
    QPointer<QTcpSocket> guard(socket);
    connect(timer, &QTimer::timeout, socket, [guard, timer, body, chunk]() {
        if (!guard)
            return;
        const int offset = timer->property("offset").toInt();
        // Closes one tick after the last chunk, or on the first tick for an empty body.
        if (offset >= body.size()) {
            timer->stop();
            guard->disconnectFromHost();
            return;
        }
        guard->write(body.mid(offset, chunk));
        timer->setProperty("offset", offset + chunk);
    });
    timer->start();
}
