// panekit-host: a demo host that loads libpanekit.so.1 over the stand-ins,
// builds the unit's screen, starts the library as the real host does and
// plays a script of what the MCU and the framework would send.

#include "host.h"
#include "scriptrunner.h"

#include "util/paths.h"
#include "util/programrunner.h"

#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "settings/datasavecontrol.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QPixmapCache>

#include <cstdio>

namespace {

// The demo never runs a program for real: it would power off or sync the
// machine it runs on. It prints what the library asked for instead.
class PrintingRunner : public panekit::ProgramRunner
{
public:
    panekit::ProgramResult run(const QString &program, const QStringList &arguments, int) override
    {
        host::say(QStringLiteral("run: ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        panekit::ProgramResult result;
        result.started = true;
        result.exitCode = 0;
        result.output = host::programOutput(program);
        return result;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        host::say(QStringLiteral("start: ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        return true;
    }
    // The stand-in download agent is the one program the demo runs for
    // real: it only fetches a URL into the sandbox.
    panekit::ProgramHandle *start(const QString &program, const QStringList &arguments, QObject *parent) override
    {
        host::say(QStringLiteral("start: ") + program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')));
        if (program != QLatin1String("downloadclient"))
            return nullptr;
        return m_real.start(program, arguments, parent);
    }

private:
    panekit::ProcessRunner m_real;
};

} // namespace


int main(int argc, char *argv[])
{
    // Line by line, also into a pipe: the library's own printouts and the
    // host's stand in a combined log in the order they happen.
    setvbuf(stdout, nullptr, _IOLBF, 0);

    QString sizeText;
    QString scriptPath;
    QString outPath;
    QString sheetPath;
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
        const QCommandLineOption verbsOption(QStringLiteral("verbs"), QStringLiteral("List the script verbs and exit."));
        parser.addOptions({sizeOption, scriptOption, outOption, sheetOption, verbsOption});
        parser.process(options);

        if (parser.isSet(verbsOption)) {
            for (const QString &usage : host::verbUsages())
                host::say(usage);
            return 0;
        }
        sizeText = parser.value(sizeOption);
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
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("panekit-host"));
    // The download agent beside the host once installed, in its build folder before.
    qputenv("PATH", (QCoreApplication::applicationDirPath() + QStringLiteral(":" PANEKIT_AGENT_DIR ":")).toLocal8Bit()
                        + qgetenv("PATH"));
    // One packaged face (fonts-dejavu-core), so that every machine draws the
    // same pixels for the visual references.
    QFont font = QApplication::font();
    font.setFamily(QStringLiteral("DejaVu Sans"));
    QApplication::setFont(font);
    if (QFontInfo(font).family() != QLatin1String("DejaVu Sans"))
        fprintf(stderr, "DejaVu Sans is missing (scripts/setup installs it): shots will differ from the references\n");
    // The library's debug lines are part of what the demo shows;
    // QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.*.debug=true"));

    host::Context ctx;
    ctx.outDir = QDir(outPath).absolutePath();
    if (!QDir().mkpath(ctx.outDir)) {
        fprintf(stderr, "cannot create '%s'\n", qPrintable(ctx.outDir));
        return 2;
    }
    // Fixed system paths, settings and programs stay inside the output folder.
    const QString root = ctx.outDir + QStringLiteral("/root");
    QDir().mkpath(root + QStringLiteral("/media/flash/nvm"));
    panekit::Paths::setRoot(root);
    DataSaveControl::setStorageFile(ctx.outDir + QStringLiteral("/settings.ini"));
    // The host's own images live in the pixmap cache for the whole run: room
    // enough that the library's full-screen pictures never push them out.
    QPixmapCache::setCacheLimit(64 * 1024);
    static PrintingRunner runner;
    panekit::ProgramRunner::setInstance(&runner);

    standin::Record::setListener([](const standin::Call &call) {
        if (call.source == QLatin1String("mcu"))
            host::say(QStringLiteral("MCU <- ") + call.toString().section(QLatin1Char(' '), 1));
    });

    QWidget *screen = kxappframework::UIManager::screenWindow();
    screen->setWindowTitle(QStringLiteral("panekit-host"));
    screen->show();
    host::supplyHostImages();
    host::startLibrary();

    QFile script;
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
    standin::Record::setListener({});
    if (!sheetPath.isEmpty() && !host::writeContactSheet(ctx.shots, sheetPath, QStringLiteral("panekit demo, ") + sizeText))
        fprintf(stderr, "no contact sheet written to '%s'\n", qPrintable(sheetPath));
    return ok ? 0 : 1;
}
