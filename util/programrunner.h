#ifndef PANEKIT_PROGRAMRUNNER_H
#define PANEKIT_PROGRAMRUNNER_H

#include "panekit_export.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

namespace panekit {

// A program started in the background, for callers that must learn when it
// ends (the download agent) or stop it. finished() is emitted once, on the
// handle's thread, when the program has ended for whatever reason.
class PANEKIT_EXPORT ProgramHandle : public QObject
{
    Q_OBJECT

public:
    explicit ProgramHandle(QObject *parent = nullptr);
    ~ProgramHandle() override;

    virtual bool isRunning() const = 0;
    // Asks the program to end (SIGTERM, then SIGKILL if it lingers); a
    // program that already ended is left alone.
    virtual void terminate() = 0;

signals:
    // exitCode is -1 when the program did not end normally (killed).
    void finished(int exitCode);
};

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
    // Starts the program in the background with a handle owned by parent;
    // nullptr when it could not start. A runner that cannot watch programs
    // answers nullptr.
    virtual ProgramHandle *start(const QString &program, const QStringList &arguments, QObject *parent);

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
    ProgramHandle *start(const QString &program, const QStringList &arguments, QObject *parent) override;
};

inline ProgramResult runProgram(const QString &program, const QStringList &arguments, int timeoutMs = 30000)
{
    return ProgramRunner::instance()->run(program, arguments, timeoutMs);
}

inline ProgramHandle *startProgramWithHandle(const QString &program, const QStringList &arguments, QObject *parent)
{
    return ProgramRunner::instance()->start(program, arguments, parent);
}

inline bool startProgram(const QString &program, const QStringList &arguments)
{
    return ProgramRunner::instance()->startDetached(program, arguments);
}

} // namespace panekit

#endif
