/*
 * Puts a check of the process id in front of QProcess's kill and its wait for the end. When the
 * state says running but the id is not positive, the state is reset to NotRunning, which is what
 * QProcess consults before it acts. startAndWait() comes first; waitForEnd() and stop() then work
 * on that process.
 */
#include "util/guardedprocess.h"

#include "util/logging.h"

namespace panekit {

GuardedProcess::GuardedProcess(QObject *parent)
    : QProcess(parent)
{
}

GuardedProcess::~GuardedProcess()
{
    // ~QProcess kills and waits for a process that still counts as running.
    forgetInvalidProcess();
}

void GuardedProcess::forgetInvalidProcess()
{
    if (state() != NotRunning && !hasValidId())
        setProcessState(NotRunning);
}

bool GuardedProcess::startAndWait(const QString &program, const QStringList &arguments, int timeoutMs)
{
    start(program, arguments, QIODevice::ReadOnly);
    const bool started = waitForStarted(timeoutMs);
    if (started && hasValidId())
        return true;
    if (state() != NotRunning && !hasValidId())
        qCWarning(lcRunner) << program << "reported as started without a process id: taken as not started";
    forgetInvalidProcess();
    return false;
}

bool GuardedProcess::waitForEnd(int timeoutMs)
{
    // A process that has already ended has id 0, so it takes this branch too and counts as ended.
    if (!hasValidId()) {
        forgetInvalidProcess();
        return state() == NotRunning;
    }
    return waitForFinished(timeoutMs);
}

void GuardedProcess::stop()
{
    if (!hasValidId()) {
        forgetInvalidProcess();
        return;
    }
    kill();
    // The signal alone leaves a zombie; waiting lets QProcess reap it.
    waitForFinished(1000);
}

bool GuardedProcess::startDetachedChecked(const QString &program, const QStringList &arguments)
{
    setProgram(program);
    setArguments(arguments);
    qint64 pid = 0;
    if (!startDetached(&pid))
        return false;
    if (pid <= 0) {
        qCWarning(lcRunner) << program << "reported as started detached without a process id";
        return false;
    }
    return true;
}

} // namespace panekit
