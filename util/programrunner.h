#ifndef PANEKIT_PROGRAMRUNNER_H
#define PANEKIT_PROGRAMRUNNER_H

#include "panekit_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace panekit {

struct ProgramResult
{
    bool started = false;  // the program could be started at all
    int exitCode = -1;     // its exit code once it finished, -1 otherwise
    QByteArray output;     // what it wrote to standard output
};

// Every program the library starts goes through this one runner: a program
// and an argument list, never a command line for a shell. Tests install a
// recording runner so that nothing is powered off, synced or deleted.
class PANEKIT_EXPORT ProgramRunner
{
public:
    virtual ~ProgramRunner();

    // Runs the program to its end (at most timeoutMs) and returns its result.
    virtual ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs = 30000) = 0;
    // Starts the program and returns at once; false when it could not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

    // The runner in use; the process runner unless a test installed another.
    static ProgramRunner *instance();
    // Installs runner (not owned); nullptr restores the process runner.
    static void setInstance(ProgramRunner *runner);
};

// The real runner, on QProcess.
class PANEKIT_EXPORT ProcessRunner : public ProgramRunner
{
public:
    ProgramResult run(const QString &program, const QStringList &arguments, int timeoutMs = 30000) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

inline ProgramResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    return ProgramRunner::instance()->run(program, arguments, timeoutMs);
}

inline bool startProgram(const QString &program, const QStringList &arguments)
{
    return ProgramRunner::instance()->startDetached(program, arguments);
}

} // namespace panekit

#endif
