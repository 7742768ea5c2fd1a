/*
 * Tests the server that accepts agent connections and the reader threads that decode progress
 * records from them, using real sockets on the local host. An id is first registered with
 * expectConnection(); the server reads a 36-byte header, announces a matching id with its
 * descriptor, and the test claims that descriptor with takeConnection() before giving it to a
 * reader. forgetConnection() ends the life of an id. One server thread serves the whole run, so
 * its expected ids and header time-out are state shared between tests. Signals from the server and
 * readers reach the spies through relay objects on the test's thread.
 */
#include "pktest.h"
#include "progresswire.h"

#include "base/mapputils/mmdownloadprocessthread.h"
#include "base/mapputils/mmtcpserverthread.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>

#include <cmath>
#include <memory>
#include <unistd.h>
#include <vector>
#include <limits>

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// The server's and a reader's signals come from their own threads. A spy
// filled there while the test reads it races, so the tests spy on these
// relays instead: the signals arrive queued, on the test's thread.
class ServerRelay : public QObject
{
    Q_OBJECT
public:
    explicit ServerRelay(QObject *server)
    {
        // SIGNAL() strings are matched at run time, so a changed signature shows only as a failed
        // connect. The && chain gathers that into ok, which tests check before trusting that a
        // spy's silence means something.
        ok = connect(server, SIGNAL(newConnection(MTcpConnectType,QString,int)), this,
                     SIGNAL(newConnection(MTcpConnectType,QString,int)), Qt::QueuedConnection)
             && connect(server, SIGNAL(connectionSettled(QString,bool)), this, SIGNAL(connectionSettled(QString,bool)),
                        Qt::QueuedConnection)
             && connect(server, SIGNAL(connectionRepeated(QString)), this, SIGNAL(connectionRepeated(QString)),
                        Qt::QueuedConnection);
    }
    bool ok = false;
signals:
    void newConnection(MTcpConnectType type, QString id, int socket);
    void connectionSettled(QString id, bool claimed);
    void connectionRepeated(QString id);
};

class ReaderRelay : public QObject
{
    Q_OBJECT
public:
    explicit ReaderRelay(QObject *reader)
    {
        // finished() goes through the same queue as the other signals. Qt delivers queued events
        // to one receiver in the order they were posted, so once finished() has been seen,
        // whatever the reader sent earlier has been delivered too.
        ok = connect(reader, SIGNAL(handleStatus(MFileCopyDownloadStatus)), this,
                     SIGNAL(handleStatus(MFileCopyDownloadStatus)), Qt::QueuedConnection)
             && connect(reader, SIGNAL(handleProgress(float)), this, SIGNAL(handleProgress(float)), Qt::QueuedConnection)
             && connect(reader, SIGNAL(handleInfo(QString,double,double)), this,
                        SIGNAL(handleInfo(QString,double,double)), Qt::QueuedConnection)
             && connect(reader, SIGNAL(finished()), this, SIGNAL(finished()), Qt::QueuedConnection);
    }
    bool ok = false;
signals:
    void handleStatus(MFileCopyDownloadStatus status);
    void handleProgress(float val);
    void handleInfo(QString speed, double downed, double totalSize);
    void finished();
};

// One agent connection to the server under test.
struct Agent
{
    QTcpSocket socket;

    // Blocks without running the test's event loop. The server can still accept, as it works on
    // its own thread, but relayed signals wait until the test next processes events.
    bool connect(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(3000);
    }
    // Pushes the bytes out before returning, so that two calls with a pause between them reach the
    // server as separate pieces. The result of the wait is not used: flush() may already have
    // written everything, leaving nothing to wait for.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
        socket.waitForBytesWritten(1000);
    }
    // True once the server has closed its side.
    bool closedByServer()
    {
        // The state is checked first because waitForDisconnected() returns false on a socket that
        // is already unconnected.
        return socket.state() == QAbstractSocket::UnconnectedState || socket.waitForDisconnected(3000);
    }
};

} // namespace

class TestMMTcpServerThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init()
    {
        pk::resetWorld();
        MMTcpServerThread::setHeaderTimeout(2000);  // the unit's, whatever a failed test left
    }

    void oneServer();
    void headers_data();
    void headers();
    void claimedOnlyOnce();
    void forgetClosesUntaken();
    void idleConnectionsGiveWay();
    void slowHeaderIsDropped();
    void headerWithFirstRecord();
    void settleWithoutConnection();
    void records_data();
    void records();
    void cutRecordEndsReader();
    void stopEndsReader();

private:
    // A claimed connection with its reader started; spies on its signals.
    MMDownloadProcessThread *claimedReader(Agent &agent, const QString &id);

    MMTcpServerThread *m_server = nullptr;
    quint16 m_port = 0;
};

void TestMMTcpServerThread::initTestCase()
{
    // Queued connections copy their arguments through the meta-type system, looked up by name, so
    // both types have to be registered before a relay forwards the first signal.
    qRegisterMetaType<MTcpConnectType>("MTcpConnectType");
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    // The port has to be set before getInstance(), which is expected to return a server that is
    // already listening. With port 0 the system picks the number, so it is read back afterwards.
    MMTcpServerThread::setPort(0);  // a free port: test programs run side by side
    m_server = MMTcpServerThread::getInstance();
    m_port = m_server->listeningPort();
    QVERIFY(m_port != 0);
}

void TestMMTcpServerThread::oneServer()
{
    QCOMPARE(MMTcpServerThread::getInstance(), m_server);
    QCOMPARE(MMTcpServerThread::g_MMTcpServerThread, m_server);
    QVERIFY(m_server->isRunning());
}

void TestMMTcpServerThread::headers_data()
{
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<QString>("expected");  // the id announced, empty for none

    const QByteArray full32 = "0123456789abcdef0123456789ABCDEF";
    QTest::newRow("short id ends at its NUL") << QList<QByteArray>{wire::header(1, "a1b2")} << "a1b2";
    QTest::newRow("32 characters without a NUL")
        << QList<QByteArray>{wire::header(1, full32)} << QString::fromLatin1(full32);
    // The header is a 4-byte type followed by 32 bytes of id, so this cut falls exactly between
    // the two.
    QTest::newRow("type and id in separate segments")
        << QList<QByteArray>{wire::header(1, "split").left(4), wire::header(1, "split").mid(4)} << "split";
    // Seven bytes are the type and "hal"; the server has to keep them until the remaining 29
    // arrive.
    QTest::newRow("id cut in two") << QList<QByteArray>{wire::header(1, "halves").left(7), wire::header(1, "halves").mid(7)}
                                   << "halves";
    QTest::newRow("2 bytes then close") << QList<QByteArray>{QByteArray(2, '\1')} << "";
    // "tenbytes" is among the ids headers() waits for, so the missing 22 bytes are the only reason
    // not to announce it.
    QTest::newRow("type and 10 bytes of id then close") << QList<QByteArray>{wire::header(1, "tenbytes").left(14)} << "";
    // This id is waited for as well, which leaves the type as the only ground for refusal.
    QTest::newRow("type 2 is not handed out") << QList<QByteArray>{wire::header(2, "typetwo")} << "";
    QTest::newRow("an id nobody waits for") << QList<QByteArray>{wire::header(1, "stranger")} << "";
    // "a1b2" is waited for but "A1B2" is not: ids are compared with regard to case.
    QTest::newRow("an id differing in case") << QList<QByteArray>{wire::header(1, "A1B2")} << "";
}

void TestMMTcpServerThread::headers()
{
    QFETCH(QList<QByteArray>, segments);
    QFETCH(QString, expected);

    // All ids are registered for each row, including those that must not be announced. Otherwise a
    // refusal could come from an unknown id and not from the fault the row is about.
    const QStringList waiting{"a1b2", "0123456789abcdef0123456789ABCDEF", "split", "halves", "typetwo", "tenbytes"};
    for (const QString &id : waiting)
        MMTcpServerThread::expectConnection(id);
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    QVERIFY(relay.ok && announced.isValid());

    Agent agent;
    QVERIFY(agent.connect(m_port));
    for (const QByteArray &segment : segments) {
        agent.send(segment);
        QTest::qWait(30);  // lets each segment arrive on its own
    }
    // 4 bytes of type and 32 of id. With fewer the server would go on waiting, so the agent hangs
    // up itself; after a complete but unwanted header it is the server that has to close.
    const bool complete = segments.join().size() == 36;
    if (!complete)
        agent.socket.disconnectFromHost();

    if (expected.isEmpty()) {
        if (complete)
            QVERIFY(agent.closedByServer());
        // An unwanted announcement would arrive queued, so the event loop has to run before a
        // count of 0 proves anything.
        QTest::qWait(50);
        QCOMPARE(announced.count(), 0);
    } else {
        QTRY_COMPARE(announced.count(), 1);
        QCOMPARE(announced.at(0).at(0).value<MTcpConnectType>(), MTcpConnectDownloadProgress);
        QCOMPARE(announced.at(0).at(1).toString(), expected);
        const int fd = announced.at(0).at(2).toInt();
        QVERIFY(fd >= 0);
        // Claiming comes before use: from here on the descriptor belongs to the claimer, which
        // passes it to a reader that is never started.
        QVERIFY(MMTcpServerThread::takeConnection(expected, fd));
        delete new MMDownloadProcessThread(fd);  // closes the descriptor
        QVERIFY(agent.closedByServer());
    }
    // The server outlives the row, so the ids are withdrawn here and the next row registers them
    // afresh.
    for (const QString &id : waiting)
        MMTcpServerThread::forgetConnection(id);
}

void TestMMTcpServerThread::claimedOnlyOnce()
{
    MMTcpServerThread::expectConnection("once");
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    QSignalSpy repeated(&relay, SIGNAL(connectionRepeated(QString)));
    QVERIFY(relay.ok && announced.isValid() && repeated.isValid());
    Agent first;
    QVERIFY(first.connect(m_port));
    first.send(wire::header(1, "once"));
    QTRY_COMPARE(announced.count(), 1);

    // A second connection with the same id (a process that read it from the
    // agent's command line, or the agent after one) is closed, not
    // announced, and reported: one of the two is not the agent.
    for (bool taken : {false, true}) {
        // The first pass runs while the connection is announced but unclaimed, the second after it
        // was claimed. A repeat has to be refused in both states.
        if (taken)
            QVERIFY(MMTcpServerThread::takeConnection("once", announced.at(0).at(2).toInt()));
        Agent second;
        QVERIFY(second.connect(m_port));
        second.send(wire::header(1, "once"));
        QVERIFY(second.closedByServer());
        // The spy spans both passes, so the total is 1 after the first and 2 after the second.
        QTRY_COMPARE(repeated.count(), taken ? 2 : 1);
        QCOMPARE(repeated.last().at(0).toString(), QStringLiteral("once"));
        QCOMPARE(announced.count(), 1);
    }

    // Forgotten, the id is unknown again: closed without a word.
    MMTcpServerThread::forgetConnection("once");
    Agent late;
    QVERIFY(late.connect(m_port));
    late.send(wire::header(1, "once"));
    QVERIFY(late.closedByServer());
    // Gives a wrongly sent third report time to arrive before the count is compared.
    QTest::qWait(50);
    QCOMPARE(repeated.count(), 2);
    ::close(announced.at(0).at(2).toInt());
    // The test claimed this descriptor and so had to close it itself; that close is what the first
    // agent sees here.
    QVERIFY(first.closedByServer());
}

void TestMMTcpServerThread::forgetClosesUntaken()
{
    MMTcpServerThread::expectConnection("untaken");
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    Agent agent;
    QVERIFY(agent.connect(m_port));
    agent.send(wire::header(1, "untaken"));
    QTRY_COMPARE(announced.count(), 1);
    // Forgetting the id closes the connection handed out but never taken.
    MMTcpServerThread::forgetConnection("untaken");
    QVERIFY(agent.closedByServer());
    // The announcement travels by queue, so a receiver may act on it only after the id was
    // forgotten. The claim must then fail, because the descriptor is closed and the system may
    // already have given its number to something else.
    QVERIFY(!MMTcpServerThread::takeConnection("untaken", announced.at(0).at(2).toInt()));
}

void TestMMTcpServerThread::idleConnectionsGiveWay()
{
    // More idle connections than there are places for headers: the oldest
    // give way, and the agent that comes last still gets in. The header
    // time-out must not close them first on a loaded machine.
    MMTcpServerThread::setHeaderTimeout(60000);
    MMTcpServerThread::expectConnection("crowded");
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    // Held by pointer because a QTcpSocket can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<Agent>> idle;
    // 40 connections of which the first 8 are closed leaves 32 places. They are opened one after
    // another, so the index gives their age.
    for (int i = 0; i < 40; ++i) {
        idle.push_back(std::make_unique<Agent>());
        QVERIFY(idle.back()->connect(m_port));
    }
    // These 10 bytes are the type and the first 6 of the id. The oldest connection must still be
    // the first to go, or a few stray bytes would be enough to hold a place.
    idle.front()->send(wire::header(1, "crowded").left(10));  // a header begun counts as none
    for (int i = 0; i < 8; ++i)
        QVERIFY2(idle.at(size_t(i))->closedByServer(), qPrintable(QString::number(i)));
    Agent agent;
    QVERIFY(agent.connect(m_port));
    agent.send(wire::header(1, "crowded"));
    QTRY_COMPARE(announced.count(), 1);
    QCOMPARE(announced.at(0).at(1).toString(), QStringLiteral("crowded"));
    QVERIFY(idle.at(8)->closedByServer());  // made room for the agent
    // The agent took the place of number 8, the oldest one left. Numbers 9 to 39 are 31
    // connections, which together with the agent fill the 32 places, so none of them may have been
    // closed.
    for (size_t i = 9; i < idle.size(); ++i)
        QCOMPARE(idle.at(i)->socket.state(), QAbstractSocket::ConnectedState);
    QVERIFY(MMTcpServerThread::takeConnection("crowded", announced.at(0).at(2).toInt()));
    ::close(announced.at(0).at(2).toInt());
    MMTcpServerThread::forgetConnection("crowded");
}

void TestMMTcpServerThread::slowHeaderIsDropped()
{
    // A connection that never completes its header would hold a place for
    // ever: closed after the header time-out (2 s on the unit), and it
    // holds up no one meanwhile.
    const int timeoutMs = 1000;
    MMTcpServerThread::setHeaderTimeout(timeoutMs);
    MMTcpServerThread::expectConnection("slow");
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    // Started before the slow agent connects, so it never shows less time than the server has been
    // waiting. As long as it is under the limit, the time-out cannot have struck yet.
    QElapsedTimer sinceSlow;
    sinceSlow.start();
    Agent slow;
    QVERIFY(slow.connect(m_port));
    // The type and 16 of the 32 id bytes. Both agents use the same id on purpose: an unfinished
    // header must not count as its use, or the complete one below would be refused as a repeat.
    slow.send(wire::header(1, "slow").left(20));
    Agent other;
    QVERIFY(other.connect(m_port));
    other.send(wire::header(1, "slow"));
    QTRY_COMPARE(announced.count(), 1);
    // Still waiting for its header, unless a loaded machine let its time run out.
    if (sinceSlow.elapsed() < timeoutMs)
        QCOMPARE(slow.socket.state(), QAbstractSocket::ConnectedState);
    // closedByServer() waits up to 3 s, well beyond the 1 s limit set above.
    QVERIFY(slow.closedByServer());
    // Still the one announcement of the complete header; the slow connection was dropped without
    // one.
    QCOMPARE(announced.count(), 1);
    // The second agent's connection was announced but not claimed, so forgetting the id also
    // closes it.
    MMTcpServerThread::forgetConnection("slow");
}

void TestMMTcpServerThread::headerWithFirstRecord()
{
    Agent agent;
    MMDownloadProcessThread *reader = nullptr;
    MMTcpServerThread::expectConnection("together");
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    QVERIFY(agent.connect(m_port));
    // Header and record go out in one write. The server may take only the 36 header bytes from the
    // socket: the reader is given nothing but the descriptor, so a record byte read too early
    // would be lost to it.
    agent.send(wire::header(1, "together") + wire::record(12.5, 1000, 8000, 0, "1.0KB/s"));
    QTRY_COMPARE(announced.count(), 1);
    const int fd = announced.at(0).at(2).toInt();
    QVERIFY(MMTcpServerThread::takeConnection("together", fd));
    reader = new MMDownloadProcessThread(fd);
    ReaderRelay readerRelay(reader);
    QSignalSpy progress(&readerRelay, SIGNAL(handleProgress(float)));
    QSignalSpy info(&readerRelay, SIGNAL(handleInfo(QString,double,double)));
    QVERIFY(readerRelay.ok);
    // The reader deletes itself when it ends, so the plain pointer must not be used after that.
    // The QPointer turns null at that moment and serves as the sign that it is gone.
    QPointer<MMDownloadProcessThread> alive(reader);
    reader->start();
    QTRY_COMPARE(progress.count(), 1);
    QCOMPARE(progress.at(0).at(0).toFloat(), 12.5f);
    QCOMPARE(info.at(0).at(0).toString(), QStringLiteral("1.0KB/s"));
    agent.socket.disconnectFromHost();
    QTRY_VERIFY(!alive);  // ends with the agent's close and deletes itself
}

void TestMMTcpServerThread::settleWithoutConnection()
{
    MMTcpServerThread::expectConnection("never");
    MMTcpServerThread::expectConnection("came");
    ServerRelay relay(m_server);
    QSignalSpy settled(&relay, SIGNAL(connectionSettled(QString,bool)));
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    Agent agent;
    QVERIFY(agent.connect(m_port));
    agent.send(wire::header(1, "came"));
    // The agent hangs up right after its header. The id must still count as claimed, since the
    // header arrived in full.
    agent.socket.disconnectFromHost();

    // The answer comes as a connectionSettled() signal and not as a return value. Both requests
    // are made before any event is processed, and the answers are expected in the order of the
    // requests.
    m_server->settleConnection("never");
    m_server->settleConnection("came");
    QTRY_COMPARE(settled.count(), 2);
    QCOMPARE(settled.at(0).at(0).toString(), QStringLiteral("never"));
    QCOMPARE(settled.at(0).at(1).toBool(), false);
    // true tells that a connection for "came" had been announced; for "never", false tells that
    // none had come and none will be accepted.
    QCOMPARE(settled.at(1).at(1).toBool(), true);
    // Announced before the answer, so a downloader learns of it first.
    QCOMPARE(announced.count(), 1);

    // Settled without a connection: the id is gone for good.
    Agent late;
    QVERIFY(late.connect(m_port));
    late.send(wire::header(1, "never"));
    QVERIFY(late.closedByServer());
    // This connection was announced but not taken, so its descriptor is closed along with the id.
    MMTcpServerThread::forgetConnection("came");
}

// Goes through the whole handover for an id and returns a reader that has not been started, or
// null if a step failed. Callers attach their relay and spies first and then call start(), so that
// no early signal is missed. The reader deletes itself when it ends; callers do not delete it.
MMDownloadProcessThread *TestMMTcpServerThread::claimedReader(Agent &agent, const QString &id)
{
    MMTcpServerThread::expectConnection(id);
    ServerRelay relay(m_server);
    QSignalSpy announced(&relay, SIGNAL(newConnection(MTcpConnectType,QString,int)));
    if (!relay.ok || !agent.connect(m_port))
        return nullptr;
    agent.send(wire::header(1, id.toLatin1()));
    // The announcement cannot slip by before this wait: it is queued to this thread, and send()
    // does not run the event loop.
    if (!announced.wait(3000))
        return nullptr;
    const int fd = announced.at(0).at(2).toInt();
    if (!MMTcpServerThread::takeConnection(id, fd))
        return nullptr;
    return new MMDownloadProcessThread(fd);
}

void TestMMTcpServerThread::records_data()
{
    QTest::addColumn<QList<QByteArray>>("segments");
    QTest::addColumn<QList<float>>("progress");
    QTest::addColumn<QStringList>("speeds");
    QTest::addColumn<QList<int>>("statuses");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QByteArray speed36(36, 'x');
    // 40 percent, 400 of 1000. All three numbers are exact in floating point, so records() can
    // compare them directly.
    const QByteArray rec = wire::record(40.0, 400, 1000, 0, "2.5KB/s");

    QTest::newRow("progress") << QList<QByteArray>{rec} << QList<float>{40.0f} << QStringList{"2.5KB/s"}
                              << QList<int>{};
    QTest::newRow("record in two segments yields one pair")
        << QList<QByteArray>{rec.left(20), rec.mid(20)} << QList<float>{40.0f} << QStringList{"2.5KB/s"}
        << QList<int>{};
    QTest::newRow("36-byte speed text without a NUL")
        << QList<QByteArray>{wire::record(1, 1, 100, 0, speed36)} << QList<float>{1.0f}
        << QStringList{QString::fromLatin1(speed36)} << QList<int>{};
    // Records with status 1 or 2 yield a status signal and no progress, so the only progress
    // expected is that of the last record. It also proves that a status does not end the reading.
    QTest::newRow("status 1 then 2, reading goes on")
        << QList<QByteArray>{wire::record(0, 0, 0, 1), wire::record(0, 0, 0, 2), rec} << QList<float>{40.0f}
        << QStringList{"2.5KB/s"} << QList<int>{1, 2};
    // They yield nothing at all, neither a status nor a progress of 0.
    QTest::newRow("statuses 3 and 4 are ignored")
        << QList<QByteArray>{wire::record(0, 0, 0, 3), wire::record(0, 0, 0, 4)} << QList<float>{}
        << QStringList{} << QList<int>{};
    // Nine records go in and one comes out. The first four have a percentage that is not a number,
    // infinite, above 100 or below 0; the next four have a bad byte count, such as -1 or 1e300.
    // The last, at exactly 100, is still within range, and its arrival shows that dropped records
    // neither end the reader nor shift the ones after them.
    QTest::newRow("non-finite and out-of-range numbers dropped")
        << QList<QByteArray>{wire::record(nan, 1, 1, 0), wire::record(inf, 1, 1, 0), wire::record(100.5, 1, 1, 0),
                             wire::record(-0.5, 1, 1, 0), wire::record(5, -1, 1, 0), wire::record(5, 1, inf, 0),
                             wire::record(5, nan, 1, 0), wire::record(5, 1, 1e300, 0), wire::record(100, 7, 7, 0)}
        << QList<float>{100.0f} << QStringList{""} << QList<int>{};
}

void TestMMTcpServerThread::records()
{
    QFETCH(QList<QByteArray>, segments);
    QFETCH(QList<float>, progress);
    QFETCH(QStringList, speeds);
    QFETCH(QList<int>, statuses);

    Agent agent;
    // The row's name serves as its id, cut to the 32 characters a header holds: the last row
    // becomes "non-finite and out-of-range numb". The names still differ after the cut, so no row
    // meets an id used by another.
    MMDownloadProcessThread *reader = claimedReader(agent, QString::fromLatin1(QTest::currentDataTag()).left(32));
    QVERIFY(reader);
    ReaderRelay relay(reader);
    QSignalSpy progressSpy(&relay, SIGNAL(handleProgress(float)));
    QSignalSpy infoSpy(&relay, SIGNAL(handleInfo(QString,double,double)));
    QSignalSpy statusSpy(&relay, SIGNAL(handleStatus(MFileCopyDownloadStatus)));
    QSignalSpy finished(&relay, SIGNAL(finished()));
    QVERIFY(relay.ok && progressSpy.isValid() && infoSpy.isValid() && statusSpy.isValid());
    reader->start();
    for (const QByteArray &segment : segments) {
        agent.send(segment);
        // The pause lets the halves of a split record arrive apart, so the reader has to put them
        // together.
        QTest::qWait(20);
    }
    agent.socket.disconnectFromHost();
    // The agent's close ends the reader. Its finished() is queued behind its other signals, so the
    // counts below are final.
    QTRY_COMPARE(finished.count(), 1);

    QCOMPARE(progressSpy.count(), progress.size());
    // Each accepted record gives one progress and one info signal, so both lists have the same
    // length and share an index.
    QCOMPARE(infoSpy.count(), progress.size());
    for (int i = 0; i < progress.size(); ++i) {
        QCOMPARE(progressSpy.at(i).at(0).toFloat(), progress.at(i));
        QCOMPARE(infoSpy.at(i).at(0).toString(), speeds.at(i));
    }
    QCOMPARE(statusSpy.count(), statuses.size());
    for (int i = 0; i < statuses.size(); ++i)
        QCOMPARE(int(statusSpy.at(i).at(0).value<MFileCopyDownloadStatus>()), statuses.at(i));
    // Only the rows built around rec have known byte counts. If infoSpy holds something, progress
    // is not empty either, as their sizes were compared above, so first() is valid.
    if (!infoSpy.isEmpty() && progress.first() == 40.0f) {
        QCOMPARE(infoSpy.last().at(1).toDouble(), 400.0);
        QCOMPARE(infoSpy.last().at(2).toDouble(), 1000.0);
    }
}

void TestMMTcpServerThread::cutRecordEndsReader()
{
    Agent agent;
    QPointer<MMDownloadProcessThread> reader = claimedReader(agent, "cut");
    QVERIFY(reader);
    ReaderRelay relay(reader.data());
    QSignalSpy progress(&relay, SIGNAL(handleProgress(float)));
    QSignalSpy status(&relay, SIGNAL(handleStatus(MFileCopyDownloadStatus)));
    QVERIFY(relay.ok);
    reader->start();
    // The record carries both a percentage and status 1, so a reader that acted on the 30 bytes it
    // got would show up in one of the two spies.
    agent.send(wire::record(50, 1, 2, 1).left(30));
    agent.socket.disconnectFromHost();
    QTRY_VERIFY(!reader);
    QCoreApplication::processEvents();  // whatever it sent before it ended
    QCOMPARE(progress.count(), 0);
    QCOMPARE(status.count(), 0);
}

void TestMMTcpServerThread::stopEndsReader()
{
    Agent agent;
    QPointer<MMDownloadProcessThread> reader = claimedReader(agent, "stopped");
    QVERIFY(reader);
    reader->start();
    // Called straight after start(), so the request may arrive before the thread has begun to
    // read, and it must not get lost. The agent keeps its side open, so nothing else can end the
    // reader.
    reader->requestStop();
    QTRY_VERIFY(!reader);
    // A stopped reader also has to close its descriptor, or the agent would stay connected to
    // nobody.
    QVERIFY(agent.closedByServer());
}

// The .moc include below brings in the meta-object code for the Q_OBJECT classes defined in this
// .cpp, the two relays included; without it the program does not link.
PK_TEST_MAIN(TestMMTcpServerThread)
#include "tst_mmtcpserverthread.moc"
