#ifndef RECORDINGRUNNER_H
#define RECORDINGRUNNER_H

#include "util/programrunner.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QVector>

// The handle of a program the recording runner pretended to start: running
// until the test ends it (end()) or the library terminates it.
class RecordedHandle : public panekit::ProgramHandle
{
    Q_OBJECT

public:
    using panekit::ProgramHandle::ProgramHandle;

    bool isRunning() const override { return m_running; }
    // Ends at once with -1, as a killed program would.
    void terminate() override;
    bool terminated() const { return m_terminated; }
    void end(int exitCode);

private:
    bool m_running = true;
    bool m_terminated = false;
};

// A program runner that runs nothing: it records each program with its
// arguments and answers with a result set by the test (by program name).
class RecordingRunner : public panekit::ProgramRunner
{
public:
    struct Run
    {
        QString program;
        QStringList arguments;
        bool detached = false;
        QPointer<RecordedHandle> handle;  // set for start()
    };

    panekit::ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs = 30000) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
    panekit::ProgramHandle *start(const QString &program, const QStringList &arguments, QObject *parent) override;

    void setResult(const QString &program, const panekit::ProgramResult &result);
    void reset();
    QVector<Run> runs() const;
    QVector<Run> runsOf(const QString &program) const;

    // The runner that pk::resetWorld() installs.
    static RecordingRunner &global();

private:
    // Programs also run on worker threads (the network probe).
    mutable QMutex m_lock;
    QVector<Run> m_runs;
    QHash<QString, panekit::ProgramResult> m_results;
};

#endif
