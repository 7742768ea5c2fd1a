#ifndef PANEKIT_GUARDEDPROCESS_H
#define PANEKIT_GUARDEDPROCESS_H

#include "panekit_export.h"

#include <QProcess>

namespace panekit {

// A QProcess that never signals, waits on, or is destroyed running with, a
// process id that is not positive. Under an emulator that refuses Qt's way of
// starting a child, QProcess can count as running with an id of -1, and its
// kill() would then be kill(-1, SIGKILL): every process on the machine. Being
// a subclass also makes Qt start the child with a plain fork, which such an
// emulator does run.
class PANEKIT_EXPORT GuardedProcess : public QProcess
{
    Q_OBJECT

public:
    explicit GuardedProcess(QObject *parent = nullptr);
    ~GuardedProcess() override;

    // Starts program and waits at most timeoutMs for it to run. False, with
    // the process marked not running, when it did not start or has no
    // positive id.
    bool startAndWait(const QString &program, const QStringList &arguments, int timeoutMs);
    // Waits at most timeoutMs for the end; a process without a positive id
    // is marked not running instead.
    bool waitForEnd(int timeoutMs);
    // Kills and reaps the process; one without a positive id is only marked
    // not running.
    void stop();
    // Starts program detached; false when it did not start or no positive
    // id came back.
    bool startDetachedChecked(const QString &program, const QStringList &arguments);

    bool hasValidId() const { return processId() > 0; }

protected:
    // Marks a process without a valid id not running, so that QProcess
    // neither kills nor waits for it.
    void forgetInvalidProcess();
};

} // namespace panekit

#endif
