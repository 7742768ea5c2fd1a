#ifndef RECORDINGRUNNER_H
#define RECORDINGRUNNER_H

#include "util/programrunner.h"

#include <QHash>
#include <QVector>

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
    };

    panekit::ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs = 30000) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;

    void setResult(const QString &program, const panekit::ProgramResult &result);
    void reset();
    QVector<Run> runs() const { return m_runs; }
    QVector<Run> runsOf(const QString &program) const;

    // The runner that pk::resetWorld() installs.
    static RecordingRunner &global();

private:
    QVector<Run> m_runs;
    QHash<QString, panekit::ProgramResult> m_results;
};

#endif
