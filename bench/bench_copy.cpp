// Copies one large file with the copy pipeline and with cp + sync of the
// copy (ours is durable too), on the same file system in the same run, and
// prints both and their ratio. Goal: at least 0.95 x cp.
// BENCH_COPY_MIB sets the size (default 1024), BENCH_DIR the folder.

#include "base/mapputils/mcopyfilethread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 mib = qEnvironmentVariableIsSet("BENCH_COPY_MIB") ? qEnvironmentVariableIntValue("BENCH_COPY_MIB") : 1024;
    QTemporaryDir dir(qEnvironmentVariable("BENCH_DIR", QDir::tempPath()) + QStringLiteral("/bench_copy-XXXXXX"));
    if (!dir.isValid())
        return 1;
    const QString src = dir.filePath("src.bin");
    {
        QFile f(src);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        std::vector<char> block(1 << 20);
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char(i * 2654435761u >> 24);
        for (qint64 i = 0; i < mib; ++i) {
            block[0] = char(i);
            f.write(block.data(), qint64(block.size()));
        }
    }
    QProcess::execute("sync", {});

    // Rounds in both orders, best of each, every copy under a name of its own
    // and all removed only at the end: freeing a large file makes the next
    // journal commit slow, whoever pays it.
    double cpSeconds = 1e9;
    double ourSeconds = 1e9;
    int status = -1;
    auto runCp = [&](int round) {
        QElapsedTimer t;
        t.start();
        const QString out = dir.filePath(QStringLiteral("cp%1.bin").arg(round));
        QProcess::execute("cp", {src, out});
        QProcess::execute("sync", {out});
        cpSeconds = qMin(cpSeconds, t.nsecsElapsed() / 1e9);
    };
    auto runOurs = [&](int round) {
        MCopyFileThread thread({src}, {dir.filePath(QStringLiteral("ours%1.bin").arg(round))});
        QObject::connect(&thread, &MCopyFileThread::handleStatus, &thread,
                         [&status](MFileCopyDownloadStatus s) { status = int(s); }, Qt::DirectConnection);
        QElapsedTimer t;
        t.start();
        thread.start();
        thread.wait();
        ourSeconds = qMin(ourSeconds, t.nsecsElapsed() / 1e9);
    };
    // Each goes first once.
    for (int round = 0; round < 4; ++round) {
        if (round % 2 == 0)
            runCp(round);
        else
            runOurs(round);
        QProcess::execute("sync", {});
        if (round % 2 == 0)
            runOurs(round);
        else
            runCp(round);
        QProcess::execute("sync", {});
    }

    printf("copy of %lld MiB: cp+sync %.3f s (%.0f MiB/s), ours %.3f s (%.0f MiB/s), status %d\n", mib, cpSeconds,
           mib / cpSeconds, ourSeconds, mib / ourSeconds, status);
    printf("ratio ours/cp (speed): %.2f (goal >= 0.95)\n", cpSeconds / ourSeconds);
    return status == 1 ? 0 : 1;
}
