/*
 * Stands in for launching programs: run(), start() and startDetached() each append a Run to one
 * list and answer from a table of preset results, both guarded by the same mutex. A program with
 * no preset counts as started and successful. A handle from start() stays running until end() or
 * terminate(), and tests read the list back as copies.
 */
#include "recordingrunner.h"

#include <QMutexLocker>

panekit::ProgramResult RecordingRunner::run(const QString &program, const QStringList &arguments, int)
{
    QMutexLocker locker(&m_lock);
    m_runs.append({program, arguments, false, nullptr});
    if (m_results.contains(program))
        return m_results.value(program);
    panekit::ProgramResult ok;
    ok.started = true;
    ok.exitCode = 0;
    return ok;
}

bool RecordingRunner::startDetached(const QString &program, const QStringList &arguments)
{
    QMutexLocker locker(&m_lock);
    m_runs.append({program, arguments, true, nullptr});
    // Only the started flag of a preset matters here: started with exit code 3 still gives true.
    return !m_results.contains(program) || m_results.value(program).started;
}

panekit::ProgramHandle *RecordingRunner::start(const QString &program, const QStringList &arguments, QObject *parent)
{
    QMutexLocker locker(&m_lock);
    Run run{program, arguments, false, nullptr};
    // A preset that did not start yields a null handle, yet the run is still recorded.
    if (!m_results.contains(program) || m_results.value(program).started)
        run.handle = new RecordedHandle(parent);
    m_runs.append(run);
    return run.handle;
}

void RecordedHandle::terminate()
{
    if (!m_running)
        return;
    // Set before end() emits finished(), so a slot already sees terminated() as true.
    m_terminated = true;
    end(-1);
}

void RecordedHandle::end(int exitCode)
{
    if (!m_running)
        return;
    // Cleared before the signal, so a slot calling end() or terminate() again cannot emit it
    // twice.
    m_running = false;
    emit finished(exitCode);
}

void RecordingRunner::setResult(const QString &program, const panekit::ProgramResult &result)
{
    QMutexLocker locker(&m_lock);
    m_results.insert(program, result);
}

void RecordingRunner::reset()
{
    QMutexLocker locker(&m_lock);
    m_runs.clear();
    m_results.clear();
}

QVector<RecordingRunner::Run> RecordingRunner::runsOf(const QString &program) const
{
    QMutexLocker locker(&m_lock);
    QVector<Run> out;
    for (const Run &r : m_runs)
        if (r.program == program)
            out.append(r);
    return out;
}

QVector<RecordingRunner::Run> RecordingRunner::runs() const
{
    QMutexLocker locker(&m_lock);
    return m_runs;
}

RecordingRunner &RecordingRunner::global()
{
    static RecordingRunner runner;
    return runner;
}
