// Feeds arbitrary "mount" and "df" output to the file-system check and the
// free-space query. The input up to its first newline names the medium (or
// path) looked up, the rest is what both programs print; a runner answers
// with it, so nothing is started.

#include "base/mappcontrol/mappcontrol.h"
#include "util/programrunner.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>

namespace {

MAppControl *g_control = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

class OutputRunner : public panekit::ProgramRunner
{
public:
    panekit::ProgramResult run(const QString &, const QStringList &, int) override
    {
        panekit::ProgramResult result;
        result.started = true;
        result.exitCode = 0;
        result.output = output;
        return result;
    }
    bool startDetached(const QString &, const QStringList &) override { return false; }

    QByteArray output;
};

OutputRunner g_runner;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: Qt's objects stay reachable until the process ends.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    panekit::ProgramRunner::setInstance(&g_runner);
    g_control = new MAppControl(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf('\n');
    const QString dev = QString::fromLatin1(input.left(split < 0 ? 0 : split));
    g_runner.output = split < 0 ? input : input.mid(split + 1);
    g_control->checkDeviceFileSystem(dev);
    int free = 0;
    g_control->getDiskPartSize(dev, free);
    return 0;
}
