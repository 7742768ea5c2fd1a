// The OTA digest check against md5sum on the same file in the same run:
// bench_otaverify [MiB] (default 1024). Three samples a side in alternating
// order; prints the best time of each and the speed ratio (md5sum's time
// over ours: 1.0 is as fast as md5sum).

#include "base/mapputils/mmd5verifythread.h"
#include "util/programrunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

bool writeFile(const QString &path, qint64 mib)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = char((i * 131 + i / 251) & 0xff);
    for (qint64 i = 0; i < mib; ++i) {
        block[0] = char(i);
        if (file.write(block.data(), qint64(block.size())) != qint64(block.size()))
            return false;
    }
    return file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Other options (the bench script's output ones) are not ours.
    qint64 mib = 1024;
    for (int i = 1; i < argc; ++i) {
        bool ok = false;
        const qint64 n = QByteArray(argv[i]).toLongLong(&ok);
        if (ok)
            mib = n;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.bin"));
    if (mib <= 0 || !writeFile(path, mib)) {
        std::fprintf(stderr, "cannot write %lld MiB to %s\n", mib, qPrintable(path));
        return 1;
    }
    panekit::ProcessRunner runner;
    // Both read the file once before timing, so each finds it in the cache.
    MMd5VerifyThread::md5Hex(path);
    runner.run(QStringLiteral("md5sum"), {path}, 600000);

    // Three samples a side, who goes first alternating; the best of each.
    constexpr int Samples = 3;
    double oursMs = 1e12;
    double toolMs = 1e12;
    QByteArray ours;
    panekit::ProgramResult tool;
    auto runOurs = [&]() {
        QElapsedTimer timer;
        timer.start();
        ours = MMd5VerifyThread::md5Hex(path);
        oursMs = qMin(oursMs, double(timer.nsecsElapsed()) / 1e6);
    };
    auto runTool = [&]() {
        QElapsedTimer timer;
        timer.start();
        tool = runner.run(QStringLiteral("md5sum"), {path}, 600000);
        toolMs = qMin(toolMs, double(timer.nsecsElapsed()) / 1e6);
    };
    for (int sample = 0; sample < Samples; ++sample) {
        if (sample % 2 == 0) {
            runOurs();
            runTool();
        } else {
            runTool();
            runOurs();
        }
        if (!tool.started || tool.exitCode != 0 || tool.output.split(' ').value(0) != ours) {
            std::fprintf(stderr, "digests differ or md5sum failed: %s vs %s\n", ours.constData(),
                         tool.output.constData());
            return 1;
        }
    }
    std::printf("file            %lld MiB\n", mib);
    std::printf("samples         %d a side, best of each\n", Samples);
    std::printf("in process      %.1f ms (%.0f MiB/s)\n", oursMs, double(mib) * 1000.0 / oursMs);
    std::printf("md5sum          %.1f ms (%.0f MiB/s)\n", toolMs, double(mib) * 1000.0 / toolMs);
    std::printf("speed ratio     %.3f (goal >= 0.95)\n", toolMs / oursMs);
    return toolMs / oursMs >= 0.95 ? 0 : 2;
}
