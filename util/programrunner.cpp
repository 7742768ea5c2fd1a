#include "util/programrunner.h"

#include "util/guardedprocess.h"

namespace panekit {

namespace {
ProgramRunner *g_runner = nullptr;
}

ProgramRunner::~ProgramRunner() = default;

ProgramRunner *ProgramRunner::instance()
{
    static ProcessRunner processRunner;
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

} // namespace panekit
