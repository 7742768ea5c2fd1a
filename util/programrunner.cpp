/*
 * Runs programs in three ways: to the end with their output collected, detached, or in the
 * background behind a handle. Callers reach the current runner through instance(), and
 * ProcessRunner does the work on GuardedProcess, so the process id checks apply to all three. A
 * background program is tied to its handle: the end of the process travels through finishedSlot()
 * to the handle's finished() signal, and deleting the handle stops the program.
 */
#include "util/programrunner.h"

#include "util/guardedprocess.h"
#include "util/logging.h"

#include <QTimer>

namespace panekit {

namespace {
ProgramRunner *g_runner = nullptr;

// How long a program may linger after SIGTERM before it is killed.
constexpr int TerminateGraceMs = 3000;
constexpr int StartTimeoutMs = 5000;

// Q_OBJECT on a class in a .cpp file is why programrunner.moc is included at the end.
class ProcessHandle : public ProgramHandle
{
    Q_OBJECT

public:
    explicit ProcessHandle(QObject *parent)
        : ProgramHandle(parent)
        , m_process(new GuardedProcess(this))
        , m_killTimer(new QTimer(this))
    {
        // Nobody reads a background program's standard output, so it is discarded instead of
        // piling up in QProcess's buffer.
        m_process->setStandardOutputFile(QProcess::nullDevice());
        m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_killTimer->setSingleShot(true);
        m_killTimer->setInterval(TerminateGraceMs);
        connect(m_killTimer, SIGNAL(timeout()), this, SLOT(killSlot()));
        connect(m_process, SIGNAL(finished(int,QProcess::ExitStatus)), this,
                SLOT(finishedSlot(int,QProcess::ExitStatus)));
    }

    // stop() waits for the process, so finished(-1) can still be emitted from inside this
    // destructor; a connected slot must not delete the handle again.
    ~ProcessHandle() override
    {
        // A handle going away takes its program with it, reaped: no zombie.
        if (m_process->state() != QProcess::NotRunning)
            m_process->stop();
    }

    bool begin(const QString &program, const QStringList &arguments)
    {
        return m_process->startAndWait(program, arguments, StartTimeoutMs);
    }

    bool isRunning() const override { return m_process->state() != QProcess::NotRunning; }

    void terminate() override
    {
        // Never signal a process id that is not positive: under emulation it
        // can be -1, which would reach every process of the machine.
        if (m_process->state() == QProcess::NotRunning || m_process->processId() <= 0)
            return;
        m_process->terminate();
        // A second call sends SIGTERM again and restarts the grace period.
        m_killTimer->start();
    }

private slots:
    void killSlot()
    {
        if (m_process->state() != QProcess::NotRunning)
            m_process->stop();
    }

    void finishedSlot(int exitCode, QProcess::ExitStatus status)
    {
        m_killTimer->stop();
        // A program that dies of the SIGTERM sent by terminate() counts as a crash exit and gives
        // -1; one that catches it and exits with 0 gives 0.
        emit finished(status == QProcess::NormalExit ? exitCode : -1);
    }

private:
    GuardedProcess *m_process;
    QTimer *m_killTimer;
};
} // namespace

ProgramHandle::ProgramHandle(QObject *parent)
    : QObject(parent)
{
}

ProgramHandle::~ProgramHandle() = default;

ProgramHandle *ProgramRunner::start(const QString &program, const QStringList &, QObject *)
{
    qCWarning(lcRunner) << "this runner cannot watch" << program;
    return nullptr;
}

ProgramRunner::~ProgramRunner() = default;

ProgramRunner *ProgramRunner::instance()
{
    static ProcessRunner processRunner;
    // The installed runner is a plain pointer, so whoever installed it must reset it before
    // destroying it.
    return g_runner ? g_runner : &processRunner;
}

void ProgramRunner::setInstance(ProgramRunner *runner)
{
    g_runner = runner;
}

ProgramResult ProcessRunner::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    ProgramResult result;
    GuardedProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    if (!process.startAndWait(program, arguments, timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForEnd(timeoutMs)) {
        // On a timeout the output so far is kept and exitCode stays -1, as after a crash; started
        // is true in both cases.
        process.stop();
        result.output = process.readAllStandardOutput();
        return result;
    }
    result.output = process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

bool ProcessRunner::startDetached(const QString &program, const QStringList &arguments)
{
    GuardedProcess process;
    return process.startDetachedChecked(program, arguments);
}

ProgramHandle *ProcessRunner::start(const QString &program, const QStringList &arguments, QObject *parent)
{
    auto *handle = new ProcessHandle(parent);
    if (!handle->begin(program, arguments)) {
        // Without this the failed handle would live on until its parent is destroyed.
        delete handle;
        return nullptr;
    }
    return handle;
}

} // namespace panekit

#include "programrunner.moc"
