#include "pktest.h"

#include "base/mapputils/mmtcpserverthread.h"

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>

// The real port, so this program runs alone (a CTest resource lock).
class TestProgressServerPort : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void busyPortThenLoopback8888();
};

void TestProgressServerPort::busyPortThenLoopback8888()
{
    QCOMPARE(MMTcpServerThread::port(), quint16(8888));
    {
        // Someone else holds the port: logged, no spin, no server kept.
        QTcpServer squatter;
        if (!squatter.listen(QHostAddress::LocalHost, 8888))
            QSKIP("port 8888 is taken on this machine (another build's test?)");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot listen on 127.0.0.1 port 8888"));
        MMTcpServerThread *failed = MMTcpServerThread::getInstance();
        QCOMPARE(failed->listeningPort(), quint16(0));
        // The server clears the instance as its thread ends: read once it
        // has (the object deletes itself later, from the event loop).
        QVERIFY(failed->wait(5000));
        QCOMPARE(MMTcpServerThread::g_MMTcpServerThread, nullptr);
        QVERIFY(squatter.isListening());
    }
    // The next call tries again.
    MMTcpServerThread *server = MMTcpServerThread::getInstance();
    QCOMPARE(server->listeningPort(), quint16(8888));
    QCOMPARE(MMTcpServerThread::getInstance(), server);

    // Listening on 127.0.0.1:8888 only (0100007F:22B8, state 0A), never on
    // every address.
    QFile tcp("/proc/net/tcp");
    QVERIFY(tcp.open(QIODevice::ReadOnly));
    const QByteArray table = tcp.readAll();
    QVERIFY(table.contains(" 0100007F:22B8 00000000:0000 0A "));
    QVERIFY(!table.contains(" 00000000:22B8 00000000:0000 0A "));
}

PK_TEST_MAIN(TestProgressServerPort)
#include "tst_progressserverport.moc"
