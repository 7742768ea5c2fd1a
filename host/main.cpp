// panekit-host: a demo host that loads libpanekit.so.1 over the stand-ins,
// builds the unit's screen, starts the library as the real host does and
// plays a script of what the MCU and the framework would send.

#include "host.h"
#include "scriptrunner.h"
#include "lookcheck.h"

#include "appframework/uimanager.h"
#include "record/standinrecord.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

// Parses the options, starts the host and library, plays the script, then reports. Exit codes: 0
// for success or the verb list, 1 when the script fails, 2 when the size, the start or the script
// source is refused, 3 when the script succeeded but the look check found something. A contact
// sheet that cannot be written only prints a message.
int main(int argc, char *argv[])
{
    // Line by line, also into a pipe: the library's own printouts and the
    // host's stand in a combined log in the order they happen.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    // Declared outside the block because they outlive the parser. The block destroys its
    // QCoreApplication before the QApplication is built: Qt allows one application object at a
    // time.
    QString sizeText;
    QString scriptPath;
    QString outPath;
    QString sheetPath;
    bool checkLook = false;
    {
        // The options before anything needs a display: --help and --verbs
        // work on a machine without one.
        QCoreApplication options(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("panekit-host"));
        QCommandLineParser parser;
        parser.setApplicationDescription(QStringLiteral("Demo host for libpanekit.so.1"));
        parser.addHelpOption();
        const QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Screen size: 1366x768 or 1024x600."),
                                            QStringLiteral("WxH"), QStringLiteral("1366x768"));
        const QCommandLineOption scriptOption(QStringLiteral("script"),
                                              QStringLiteral("Script file (default: standard input)."), QStringLiteral("FILE"));
        const QCommandLineOption outOption(QStringLiteral("out"),
                                           QStringLiteral("Folder for screenshots, settings and the sandbox root."),
                                           QStringLiteral("DIR"), QStringLiteral("out"));
        const QCommandLineOption sheetOption(QStringLiteral("contact-sheet"),
                                             QStringLiteral("After the script, every shot on one page."), QStringLiteral("FILE"));
        const QCommandLineOption checkOption(
            QStringLiteral("check-look"),
            QStringLiteral("At every shot, report each text cut, overlapping or too faint and each control off the "
                           "screen; exit 3 if any."));
        const QCommandLineOption verbsOption(QStringLiteral("verbs"), QStringLiteral("List the script verbs and exit."));
        parser.addOptions({sizeOption, scriptOption, outOption, sheetOption, checkOption, verbsOption});
        // Handles --help and bad options itself by ending the process, so the code below sees only
        // options that parsed.
        parser.process(options);

        if (parser.isSet(verbsOption)) {
            for (const QString &usage : host::verbUsages())
                host::say(usage);
            return 0;
        }
        sizeText = parser.value(sizeOption);
        // "1366x768" gives QSize(1366, 768). Without exactly two parts the size is the invalid
        // QSize(), and a part that is no number becomes 0, so "ax600" gives 0 by 600. Refusing
        // such sizes is left to setScreenSize.
        const QStringList wh = sizeText.split(QLatin1Char('x'));
        const QSize size = wh.size() == 2 ? QSize(wh.at(0).toInt(), wh.at(1).toInt()) : QSize();
        if (!kxappframework::UIManager::setScreenSize(size)) {
            fprintf(stderr, "unsupported size '%s': use 1366x768 or 1024x600\n", qPrintable(sizeText));
            return 2;
        }
        if (parser.isSet(scriptOption))
            scriptPath = parser.value(scriptOption);
        outPath = parser.value(outOption);
        sheetPath = parser.value(sheetOption);
        checkLook = parser.isSet(checkOption);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("panekit-host"));
    // The download agent beside the host once installed, in its build folder
    // before; PANEKIT_HOST_AGENT_DIR names another (the cross build's
    // emulator wrapper).
    const QString agentDir = qEnvironmentVariableIsEmpty("PANEKIT_HOST_AGENT_DIR")
                                 ? QStringLiteral(PANEKIT_AGENT_DIR)
                                 : qEnvironmentVariable("PANEKIT_HOST_AGENT_DIR");
    // The host's own folder is searched first, then the agent's, then the inherited PATH. This has
    // to precede startHost, so that programs started from there on inherit it.
    qputenv("PATH", (QCoreApplication::applicationDirPath() + QLatin1Char(':') + agentDir + QLatin1Char(':')).toLocal8Bit()
                        + qgetenv("PATH"));

    // Declared after app, so it is destroyed while the application object still exists.
    host::Context ctx;
    const QString error = host::startHost(QDir(outPath).absolutePath(), ctx);
    if (!error.isEmpty()) {
        fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    int lookFaults = 0;
    if (checkLook) {
        // The captures are by reference, so the callback may run only while main's locals live. It
        // relies on the shot verb having added its file to ctx.shots by then: last() needs a
        // non-empty list.
        ctx.afterLine = [&lookFaults, &ctx](const QString &verb) {
            if (verb != QLatin1String("shot"))
                return;
            const QString shot = QFileInfo(ctx.shots.last()).fileName();
            const QList<pk::LookFinding> findings =
                pk::lookFindings(kxappframework::UIManager::screenWindow(), ctx.lastShot, shot);
            for (const pk::LookFinding &finding : findings)
                fprintf(stderr, "look fault in %s: %s\n", qPrintable(shot), qPrintable(finding.line()));
            // Adds up over the run: shots with 2, 0 and 3 findings leave 5, and the script plays
            // on.
            lookFaults += findings.size();
        };
    }

    QFile script;
    // An empty path, also from an explicit empty --script value, means standard input.
    if (!scriptPath.isEmpty()) {
        script.setFileName(scriptPath);
        if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
            fprintf(stderr, "cannot open script '%s'\n", qPrintable(script.fileName()));
            return 2;
        }
    } else if (!script.open(stdin, QIODevice::ReadOnly | QIODevice::Text)) {
        fprintf(stderr, "cannot read standard input\n");
        return 2;
    }
    const bool ok = host::runScript(script, ctx);
    // Replaces any listener with an empty one while ctx and app still exist, so none is left
    // referring to destroyed objects.
    standin::Record::setListener({});
    // Runs after a failed script too, with the shots listed up to then.
    if (!sheetPath.isEmpty() && !host::writeContactSheet(ctx.shots, sheetPath, QStringLiteral("panekit demo, ") + sizeText))
        fprintf(stderr, "no contact sheet written to '%s'\n", qPrintable(sheetPath));
    // Tested first, so a failed script returns 1 even when there were look faults.
    if (!ok)
        return 1;
    return lookFaults > 0 ? 3 : 0;
}
