// downloadclient URL PATH ID
//
// Downloads URL into PATH and reports to the progress server on 127.0.0.1:
// a 36-byte header (type 1, ID padded with NUL bytes to 32), then 64-byte
// records (percent, bytes so far, total, status, speed text), all
// little-endian: status 0 while it works, then 1 (PATH complete) or 2.
// Redirects are followed (at most 5, http and https); only a 200 answer
// counts as the file.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

void putDouble(char *p, double v)
{
    // The value goes through an integer of the same size because the byte swap works on its bits;
    // memcpy reads them without breaking the aliasing rules.
    quint64 bits;
    memcpy(&bits, &v, 8);
    qToLittleEndian(bits, p);
}

// One download from start to exit. start() connects and issues the request, then the event loop
// drives readSlot() and finishedSlot(); finish() sends the closing record and asks the loop to
// end.
class Agent : public QObject
{
    Q_OBJECT

public:
    Agent(const QString &url, const QString &path, const QByteArray &id)
        : m_url(url)
        , m_file(path)
        , m_id(id)
    {
    }

    // Returns an exit code for main to use at once, or -1 to go on into the event loop.
    int start()
    {
        bool portOk = false;
        // 8888 serves when the variable is unset or not an integer.
        const quint16 port = qEnvironmentVariableIntValue("PANEKIT_PROGRESS_PORT", &portOk);
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), portOk ? port : 8888);
        if (!m_socket.waitForConnected(3000)) {
            fprintf(stderr, "downloadclient: no progress server: %s\n", qPrintable(m_socket.errorString()));
            return 1;
        }
        // Zeroed first, so a short ID is padded. An ID of 32 bytes or more fills the field and
        // leaves no NUL. Sent before the file is opened, so that a failure there is reported under
        // its ID too.
        char header[36] = {};
        qToLittleEndian<qint32>(1, header);
        memcpy(header + 4, m_id.constData(), size_t(qMin(m_id.size(), 32)));
        m_socket.write(header, sizeof header);
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            fprintf(stderr, "downloadclient: cannot write %s\n", qPrintable(m_file.fileName()));
            finish(2);
            return -1;
        }
        m_clock.start();
        QNetworkRequest request{QUrl(m_url)};
        // A redirect from https down to http is refused and ends as an error.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(5);
        m_reply = m_manager.get(request);
        connect(m_reply, SIGNAL(readyRead()), this, SLOT(readSlot()));
        connect(m_reply, SIGNAL(finished()), this, SLOT(finishedSlot()));
        return -1;
    }

private slots:
    void readSlot()
    {
        const QByteArray data = m_reply->readAll();
        // A short write does not stop the transfer; the flag turns the final status into 2.
        if (m_file.write(data) != data.size())
            m_writeFailed = true;
        m_received += data.size();
        // A record per read: Qt's own progress signal is throttled.
        if (!data.isEmpty() && !m_reply->isFinished())
            progress(m_received, m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    }

    void finishedSlot()
    {
        // Takes in any bytes still buffered before the length check. The reply is already finished
        // here, so this read sends no progress record.
        readSlot();
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        // Only a 200 answer is the file: not a redirect page, not "no content".
        bool ok = m_reply->error() == QNetworkReply::NoError && !m_writeFailed
                  && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200
                  && (!length.isValid() || length.toLongLong() == m_received);
        // The call stands left of && so that it runs even when ok is already false. flush() must
        // precede fsync(), which covers only data handed to the system.
        ok = m_file.flush() && ok;
        ok = ::fsync(m_file.handle()) == 0 && ok;
        m_file.close();
        if (!ok)
            fprintf(stderr, "downloadclient: %s failed: %s\n", qPrintable(m_url), qPrintable(m_reply->errorString()));
        finish(ok ? 1 : 2);
    }

private:
    void progress(qint64 received, qint64 total)
    {
        // At least 1 ms, to avoid dividing by zero. The speed is the average since the start:
        // 512000 bytes after 2000 ms gives "250.0KB/s".
        const double seconds = qMax<qint64>(m_clock.elapsed(), 1) / 1000.0;
        const QByteArray speed = QByteArray::number(received / 1024.0 / seconds, 'f', 1) + "KB/s";
        // With no known length the total is 0 and so is the percentage; 256 of 1024 bytes gives
        // 25.0.
        send(total > 0 ? 100.0 * double(received) / double(total) : 0.0, double(received),
             double(qMax<qint64>(total, 0)), 0, speed);
    }

    void send(double percent, double done, double total, qint32 status, const QByteArray &speed)
    {
        // Offsets: three doubles at 0, 8 and 16, status at 24, text from 28, cut at 36 bytes.
        char record[64] = {};
        putDouble(record, percent);
        putDouble(record + 8, done);
        putDouble(record + 16, total);
        qToLittleEndian(status, record + 24);
        memcpy(record + 28, speed.constData(), size_t(qMin(speed.size(), 36)));
        m_socket.write(record, sizeof record);
        m_socket.flush();
    }

    void finish(qint32 status)
    {
        // The closing record gives the bytes received as the total too, whatever the server
        // announced.
        send(status == 1 ? 100.0 : 0.0, double(m_received), double(m_received), status, QByteArray());
        m_socket.disconnectFromHost();
        // Waits up to 3 seconds for the last record to leave; skipped if the socket has already
        // closed.
        if (m_socket.state() != QAbstractSocket::UnconnectedState)
            m_socket.waitForDisconnected(3000);
        QCoreApplication::exit(status == 1 ? 0 : 1);
    }

    QString m_url;
    QFile m_file;
    QByteArray m_id;
    QTcpSocket m_socket;
    QNetworkAccessManager m_manager;
    // Owned by m_manager, null until the request is made.
    QNetworkReply *m_reply = nullptr;
    QElapsedTimer m_clock;
    qint64 m_received = 0;
    bool m_writeFailed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        fprintf(stderr, "usage: downloadclient URL PATH ID\n");
        return 2;
    }
    Agent agent(args.at(1), args.at(2), args.at(3).toLatin1());
    const int early = agent.start();
    if (early >= 0)
        return early;
    return app.exec();
}

#include "downloadclient.moc"
