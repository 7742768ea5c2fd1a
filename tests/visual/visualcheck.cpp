// Plays the demo script at one screen size, with every shot's look checked
// (lookcheck.h), and compares every screenshot with its committed reference.
//
//   visualcheck HOST SCRIPT WxH REFERENCES OUT

#include "imagecompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

int main(int argc, char *argv[])
{
    constexpr int SkipCode = 77;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        fprintf(stderr, "usage: visualcheck HOST SCRIPT WxH REFERENCES OUT\n");
        return 2;
    }
    // The references are the build machine's drawing; under the cross
    // build's emulator the host could only be started through it, and its
    // raster paths are another machine's. The native run compares them.
    if (!qEnvironmentVariableIsEmpty("PANEKIT_TEST_EMULATOR")) {
        fprintf(stdout, "skipped: the visual references are compared on the build machine, not under emulation\n");
        return SkipCode;
    }
    const QString out = args.at(5);
    QDir(out).removeRecursively();
    QDir().mkpath(out);

    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), out);
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.setStandardOutputFile(QDir(out).filePath(QStringLiteral("host.log")));
    host.start(args.at(1), {QStringLiteral("--size"), args.at(3), QStringLiteral("--script"), args.at(2),
                            QStringLiteral("--out"), QDir(out).filePath(QStringLiteral("shots")),
                            QStringLiteral("--check-look")});
    if (!host.waitForFinished(120000) || host.exitStatus() != QProcess::NormalExit) {
        fprintf(stderr, "the demo host did not finish\n");
        return 1;
    }
    const bool lookFaults = host.exitCode() == 3;
    if (host.exitCode() != 0 && !lookFaults) {
        fprintf(stderr, "the demo host failed (exit %d); its output: %s\n", host.exitCode(),
                qPrintable(QDir(out).filePath(QStringLiteral("host.log"))));
        return 1;
    }

    const visual::Report report = visual::checkFolder(args.at(4), QDir(out).filePath(QStringLiteral("shots")),
                                                      QDir(out).filePath(QStringLiteral("diff")));
    for (const QString &name : report.fresh)
        printf("new shot without a reference: %s (scripts/update-visual adds it)\n", qPrintable(name));
    for (const QString &line : report.failures)
        printf("FAIL %s\n", qPrintable(line));
    printf("%s: %d shots compared, %d differ, %d new\n", qPrintable(args.at(3)), report.compared,
           int(report.failures.size()), int(report.fresh.size()));
    if (!report.ok())
        printf("after a deliberate change of the look: scripts/update-visual\n");
    if (lookFaults)
        printf("FAIL look faults (the lines \"look fault in\" above)\n");
    return report.ok() && !lookFaults ? 0 : 1;
}
