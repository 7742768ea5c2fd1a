#include "util/programrunner.h"

#include <QProcess>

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
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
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
    return QProcess::startDetached(program, arguments);
}

} // namespace panekit
