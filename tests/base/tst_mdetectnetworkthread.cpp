/*
 * Feeds sample ping output to the probe's static parser, then runs whole probe threads against a
 * recorded ping result, so that no real ping is needed. A row puts its result into the global
 * RecordingRunner, starts a probe, waits until the object has deleted itself and then compares the
 * two signals and the recorded command line. The runner is shared by the tests and the thread rows
 * count the runs in it, so those counts hold only if init() leaves it empty for the next row.
 */
#include "pktest.h"
#include "recordingrunner.h"

#include "base/mapputils/mdetectnetworkthread.h"
#include "util/programs.h"

#include <QPointer>

class TestMDetectNetworkThread : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void parsePacketLoss_data();
    void parsePacketLoss();
    void verdict_data();
    void verdict();
    void refusedHost_data();
    void refusedHost();
};

void TestMDetectNetworkThread::parsePacketLoss_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("loss");

    // -1 means that no summary was found; a summary without a digit before the percent sign gives
    // 0 instead.
    QTest::newRow("none") << QByteArray("64 bytes from 1.2.3.4") << -1;
    QTest::newRow("0") << QByteArray("3 packets transmitted, 3 received, 0% packet loss, time 2003ms") << 0;
    QTest::newRow("100") << QByteArray("3 packets transmitted, 0 received, 100% packet loss") << 100;
    QTest::newRow("33") << QByteArray("3 received, 33% packet loss") << 33;
    QTest::newRow("at the very start") << QByteArray("% packet loss") << 0;
    // At most three digits before the percent sign count, so 1234 becomes 234.
    QTest::newRow("last three digits") << QByteArray("x 1234% packet loss") << 234;
    // The digits after the point are skipped: 33.3333 has to give 33, not the 333 next to the
    // percent sign.
    QTest::newRow("fraction belongs to the number") << QByteArray("1 received, 33.3333% packet loss") << 33;
    QTest::newRow("fraction of 100") << QByteArray("0 received, 100.0% packet loss") << 100;
    QTest::newRow("first summary counts") << QByteArray("5% packet loss\n100% packet loss") << 5;
    QTest::newRow("digits only at the start") << QByteArray("7% packet loss") << 7;
}

void TestMDetectNetworkThread::parsePacketLoss()
{
    QFETCH(QByteArray, text);
    QFETCH(int, loss);
    QCOMPARE(MDetectNetworkThread::parsePacketLoss(text.constData()), loss);
}

void TestMDetectNetworkThread::verdict_data()
{
    QTest::addColumn<bool>("started");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<bool>("abnormal");

    QTest::newRow("0% exit 0") << true << 0 << QByteArray("0% packet loss") << false;
    QTest::newRow("100% exit 0") << true << 0 << QByteArray("100% packet loss") << true;
    QTest::newRow("33% exit 0") << true << 0 << QByteArray("33% packet loss") << false;
    // A non-zero exit code makes the result abnormal even when only a third of the packets is
    // lost.
    QTest::newRow("33% exit 1") << true << 1 << QByteArray("33% packet loss") << true;
    QTest::newRow("33.3333% exit 0") << true << 0 << QByteArray("33.3333% packet loss") << false;
    QTest::newRow("no summary exit 0") << true << 0 << QByteArray("noise") << false;
    QTest::newRow("no summary exit 2") << true << 2 << QByteArray() << true;
    QTest::newRow("ping missing") << false << -1 << QByteArray() << true;
    // The 3071 filler bytes push the summary out of the part that is examined, so 100% goes unseen
    // and exit code 0 decides: normal.
    QTest::newRow("summary beyond 3071 bytes")
        << true << 0 << (QByteArray(3071, 'x') + "100% packet loss") << false;
}

void TestMDetectNetworkThread::verdict()
{
    QFETCH(bool, started);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, output);
    QFETCH(bool, abnormal);

    panekit::ProgramResult result;
    result.started = started;
    result.exitCode = exitCode;
    result.output = output;
    RecordingRunner::global().setResult(panekit::programs::Ping, result);

    QPointer<MDetectNetworkThread> probe = new MDetectNetworkThread("probe.example");
    // The spies keep their counts after the probe is gone, so they can be read once the pointer is
    // null.
    QSignalSpy normal(probe.data(), SIGNAL(normalResult()));
    QSignalSpy bad(probe.data(), SIGNAL(abnormalResult()));
    QVERIFY(normal.isValid() && bad.isValid());
    probe->start();
    QTRY_VERIFY(!probe);  // deletes itself once run() has returned
    QCOMPARE(bad.count(), abnormal ? 1 : 0);
    QCOMPARE(normal.count(), abnormal ? 0 : 1);
    const auto runs = RecordingRunner::global().runsOf(panekit::programs::Ping);
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs.at(0).arguments, (QStringList{"-c", "3", "-W", "2", "probe.example"}));
}

void TestMDetectNetworkThread::refusedHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::newRow("empty") << QString();
    QTest::newRow("an option") << "-oProxyCommand=x";
}

void TestMDetectNetworkThread::refusedHost()
{
    QFETCH(QString, host);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("network probe: refusing the host"));
    QPointer<MDetectNetworkThread> probe = new MDetectNetworkThread(host);
    QSignalSpy normal(probe.data(), SIGNAL(normalResult()));
    QSignalSpy bad(probe.data(), SIGNAL(abnormalResult()));
    probe->start();
    QTRY_VERIFY(!probe);
    // A refused host gives neither signal, so a caller waiting for a verdict hears nothing.
    QCOMPARE(normal.count() + bad.count(), 0);
    QVERIFY(RecordingRunner::global().runsOf(panekit::programs::Ping).isEmpty());
}

PK_TEST_MAIN(TestMDetectNetworkThread)
#include "tst_mdetectnetworkthread.moc"
