// The process runner: programs run with argument lists, a program that
// cannot start is reported as such, and no process without a positive id is
// ever signalled.

#include "pktest.h"

#include "util/guardedprocess.h"
#include "util/programrunner.h"

#include <QTemporaryDir>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct KillCall
{
    pid_t pid;
    int sig;
};
KillCall g_kills[64];
int g_killCount = 0;

} // namespace

// Every kill() of this program, Qt's included, comes here: recorded, and
// never passed on for an id that is not positive (a group, or every
// process), so that this test cannot harm the machine even when the runner
// is wrong.
extern "C" int kill(pid_t pid, int sig)
{
    if (g_killCount < int(sizeof g_kills / sizeof *g_kills))
        g_kills[g_killCount++] = {pid, sig};
    if (pid <= 0)
        return 0;
    return int(syscall(SYS_kill, pid, sig));
}

namespace {

QString killsOfInvalidIds()
{
    QStringList out;
    for (int i = 0; i < g_killCount; ++i) {
        if (g_kills[i].pid <= 0)
            out << QStringLiteral("kill(%1, %2)").arg(g_kills[i].pid).arg(g_kills[i].sig);
    }
    return out.join(QLatin1String(", "));
}

// A process that counts as running without any process behind it, as
// QProcess does under an emulator that refused to start the child.
class PhantomProcess : public panekit::GuardedProcess
{
public:
    PhantomProcess() { setProcessState(Running); }
};

} // namespace

class tst_ProgramRunner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        pk::resetWorld();
        g_killCount = 0;
    }
    void cleanup() { QVERIFY2(killsOfInvalidIds().isEmpty(), qPrintable(killsOfInvalidIds())); }

    void cannotStart_data();
    void cannotStart();
    void phantomIsNeverSignalled();
    void phantomDestroyedRunning();
    void programRunsToItsEnd();
    void overrunIsKilled();
    void detachedStart();

private:
    QTemporaryDir m_dir;
};

void tst_ProgramRunner::cannotStart_data()
{
    QTest::addColumn<QString>("program");

    QVERIFY(m_dir.isValid());
    const QString plain = m_dir.filePath(QStringLiteral("not-executable"));
    QFile file(plain);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();

    QTest::newRow("no such program") << "/nonexistent/program";
    QTest::newRow("not executable") << plain;
    QTest::newRow("a folder") << m_dir.path();
}

void tst_ProgramRunner::cannotStart()
{
    QFETCH(QString, program);
    panekit::ProcessRunner runner;

    const panekit::ProgramResult result = runner.run(program, {QStringLiteral("-f")}, 5000);
    QVERIFY(!result.started);
    QCOMPARE(result.exitCode, -1);
    QVERIFY(!runner.startDetached(program, {}));
    QCOMPARE(g_killCount, 0);
}

void tst_ProgramRunner::phantomIsNeverSignalled()
{
    PhantomProcess process;
    QVERIFY(!process.hasValidId());
    QCOMPARE(process.state(), QProcess::Running);

    QVERIFY(process.waitForEnd(30000));
    QCOMPARE(process.state(), QProcess::NotRunning);

    PhantomProcess other;
    other.stop();
    QCOMPARE(other.state(), QProcess::NotRunning);
    QCOMPARE(g_killCount, 0);
}

void tst_ProgramRunner::phantomDestroyedRunning()
{
    // ~QProcess kills and waits for a process that still counts as running.
    qRegisterMetaType<QProcess::ProcessState>("QProcess::ProcessState");
    auto *process = new PhantomProcess;
    QSignalSpy states(process, &QProcess::stateChanged);
    QVERIFY(states.isValid());
    QElapsedTimer clock;
    clock.start();
    delete process;
    // Not ~QProcess's 30 s wait for a process that is not there.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(states.size(), 1);
    QCOMPARE(states.first().first().value<QProcess::ProcessState>(), QProcess::NotRunning);
    QCOMPARE(g_killCount, 0);
}

void tst_ProgramRunner::programRunsToItsEnd()
{
    panekit::ProcessRunner runner;
    const panekit::ProgramResult result =
        runner.run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo out; exit 3")}, 10000);
    QVERIFY(result.started);
    QCOMPARE(result.exitCode, 3);
    QCOMPARE(result.output, QByteArray("out\n"));
    QCOMPARE(g_killCount, 0);
}

void tst_ProgramRunner::overrunIsKilled()
{
    panekit::ProcessRunner runner;
    const panekit::ProgramResult result = runner.run(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, 300);
    QVERIFY(result.started);
    QCOMPARE(result.exitCode, -1);
    QCOMPARE(g_killCount, 1);
    QVERIFY(g_kills[0].pid > 0);
    QCOMPARE(g_kills[0].sig, SIGKILL);
}

void tst_ProgramRunner::detachedStart()
{
    const QString mark = m_dir.filePath(QStringLiteral("ran"));
    panekit::ProcessRunner runner;
    QVERIFY(runner.startDetached(QStringLiteral("/bin/touch"), {mark}));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(mark), 10000);
}

PK_TEST_MAIN(tst_ProgramRunner)
#include "tst_programrunner.moc"
