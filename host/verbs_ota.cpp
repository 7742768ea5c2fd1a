// Script verbs for the OTA update: the Wi-Fi state, the free space "df"
// reports, the controller's OTA entries, and a slow HTTP server on
// 127.0.0.1 for a folder of the sandbox, with the software list's address
// set to its list. The download agent is the only program the host runs.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/mapputils/mmtcpserverthread.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "util/paths.h"
#include "util/programs.h"

#include "services/wificontrol.h"
#include "settings/setupstridconst.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

namespace {

// Answers GET /NAME with the file NAME of its folder, a slice every 40 ms,
// so that a download can be seen mid-way. "@BASE@" in a ".json" file
// becomes the server's address.
class SlowFileServer : public QObject
{
    Q_OBJECT

public:
    explicit SlowFileServer(const QString &dir)
        : m_dir(dir)
    {
        connect(&m_server, SIGNAL(newConnection()), this, SLOT(newConnectionSlot()));
        connect(&m_tick, SIGNAL(timeout()), this, SLOT(tickSlot()));
        m_tick.start(40);
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private slots:
    void newConnectionSlot()
    {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, SIGNAL(readyRead()), this, SLOT(readSlot()));
            connect(socket, SIGNAL(disconnected()), socket, SLOT(deleteLater()));
        }
    }
    void readSlot()
    {
        auto *socket = qobject_cast<QTcpSocket *>(sender());
        if (!socket || !socket->canReadLine() || m_pending.contains(socket))
            return;
        const QList<QByteArray> request = socket->readLine().split(' ');
        const QString name = request.size() >= 2 ? QString::fromUtf8(request.at(1)).mid(1) : QString();
        QFile file(QDir(m_dir).filePath(name));
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.'))
            || !file.open(QIODevice::ReadOnly)) {
            socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        QByteArray body = file.readAll();
        if (name.endsWith(QLatin1String(".json")))
            body.replace("@BASE@", base().toUtf8());
        socket->write("HTTP/1.0 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
        m_pending.insert(socket, {body, qMax(1, body.size() / 20)});
    }
    void tickSlot()
    {
        for (auto it = m_pending.begin(); it != m_pending.end();) {
            if (!it.key()) {
                it = m_pending.erase(it);
                continue;
            }
            Reply &reply = it.value();
            it.key()->write(reply.body.left(reply.slice));
            reply.body.remove(0, reply.slice);
            if (reply.body.isEmpty()) {
                it.key()->disconnectFromHost();
                it = m_pending.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    // What is left to send, in slices of a twentieth of the whole.
    struct Reply
    {
        QByteArray body;
        int slice;
    };

    QString m_dir;
    QTcpServer m_server;
    QTimer m_tick;
    QMap<QPointer<QTcpSocket>, Reply> m_pending;
};

QMap<QString, qlonglong> g_free;
SlowFileServer *g_server = nullptr;

QString wifiVerb(const QStringList &args, host::Context &)
{
    qlonglong state = 0;
    if (args.isEmpty() || args.size() > 2 || !host::parseNumber(args.first(), &state)
        || (args.size() == 2 && args.at(1) != QLatin1String("hotspot")))
        return QStringLiteral("usage: wifi STATE [hotspot]");
    WifiControl::testSetAvailable(true);
    WifiControl::testSetWifiState(int(state));
    WifiControl::testSetConnectedHotspot(args.size() == 2);
    return QString();
}

// df DIR FREE: DIR is a file system of the sandbox, made when missing, that
// the host's "df" lists with FREE 1-kilobyte blocks available.
QString dfVerb(const QStringList &args, host::Context &)
{
    qlonglong free = 0;
    if (args.size() != 2 || !args.first().startsWith(QLatin1Char('/')) || !host::parseNumber(args.at(1), &free)
        || free < 0)
        return QStringLiteral("usage: df DIR FREE");
    if (!QDir().mkpath(panekit::Paths::resolve(QDir::cleanPath(args.first()))))
        return QStringLiteral("cannot create ") + args.first();
    g_free.insert(QDir::cleanPath(args.first()), free);
    QByteArray out = "Filesystem 1K-blocks Used Available Use% Mounted on\n";
    int n = 0;
    for (auto it = g_free.cbegin(); it != g_free.cend(); ++it, ++n) {
        const qlonglong size = qMax<qlonglong>(it.value() * 2, 1);
        out += QStringLiteral("/dev/disk%1 %2 %3 %4 50% %5\n")
                   .arg(n)
                   .arg(size)
                   .arg(size - it.value())
                   .arg(it.value())
                   .arg(it.key())
                   .toUtf8();
    }
    host::setProgramOutput(QLatin1String(panekit::programs::Df), out);
    return QString();
}

QString otaVerb(const QStringList &args, host::Context &)
{
    MAppControl &app = BaseControl::getInstance()->mAppControl;
    const QString what = args.value(0);
    if (what == QLatin1String("storage") && args.size() == 1) {
        const bool chosen = app.checkOTAStorageSpace();
        host::say(QStringLiteral("ota storage: ") + (chosen ? QStringLiteral("chosen") : QStringLiteral("none")));
        return QString();
    }
    if (what == QLatin1String("open") && args.size() == 1) {
        app.checkOTAUpdateFile();
        return QString();
    }
    if (what == QLatin1String("serve") && args.size() == 2 && args.at(1).startsWith(QLatin1Char('/'))) {
        if (g_server)
            return QStringLiteral("a server already runs");
        const QString dir = panekit::Paths::resolve(QDir::cleanPath(args.at(1)));
        if (!QDir(dir).exists())
            return QStringLiteral("no folder ") + dir;
        // The progress server on a free loopback port, told to the agent.
        MMTcpServerThread::setPort(0);
        const quint16 progressPort = MMTcpServerThread::getInstance()->listeningPort();
        if (progressPort == 0)
            return QStringLiteral("the progress server does not listen");
        qputenv("PANEKIT_PROGRESS_PORT", QByteArray::number(progressPort));
        g_server = new SlowFileServer(dir);
        if (!g_server->listen())
            return QStringLiteral("cannot listen on 127.0.0.1");
        panekit::control::saveSetting(SetupStrIdConst::otaListUrl, g_server->base() + QStringLiteral("/list.json"));
        host::say(QStringLiteral("ota serve: ") + g_server->base());
        return QString();
    }
    // wait list: until the open list shows entries; wait closed: until the
    // list has handed over or closed. At most 15 s, whatever the load.
    if (what == QLatin1String("wait") && args.size() == 2) {
        const bool forList = args.at(1) == QLatin1String("list");
        if (!forList && args.at(1) != QLatin1String("closed"))
            return QStringLiteral("usage: ota wait list|closed");
        for (int waited = 0; waited < 15000; waited += 20) {
            QTableWidget *table = app.mOtaSwList ? app.mOtaSwList->findChild<QTableWidget *>(QStringLiteral("swList"))
                                                 : nullptr;
            if (forList ? (table && table->rowCount() > 0) : !app.mOtaSwList)
                return QString();
            host::runEventLoop(20);
        }
        return QStringLiteral("ota wait: gave up after 15 s");
    }
    return QStringLiteral("usage: ota storage|open|serve DIR|wait list|closed");
}

} // namespace

PANEKIT_HOST_VERB("wifi", "STATE [hotspot]", wifiVerb);
PANEKIT_HOST_VERB("df", "DIR FREE", dfVerb);
PANEKIT_HOST_VERB("ota", "storage|open|serve DIR|wait list|closed", otaVerb);

#include "verbs_ota.moc"
