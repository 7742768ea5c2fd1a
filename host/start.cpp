// Sets the demo host up and starts the library as the real host does.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "util/paths.h"
#include "util/programrunner.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "appframework/modulemanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "settings/datasavecontrol.h"

#include <QApplication>
#include <QDir>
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

#include <QTimer>

namespace host {

QString startHost(const QString &outDir, Context &ctx)
{
    // Lists walked in hash order (the phone chooser's) come out the same in
    // every run, so that the shots repeat.
    qSetGlobalQHashSeed(0);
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

    ctx.outDir = outDir;
    if (!QDir().mkpath(ctx.outDir))
        return QStringLiteral("cannot create '") + ctx.outDir + QLatin1Char('\'');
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
            say(QStringLiteral("MCU <- ") + call.toString().section(QLatin1Char(' '), 1));
        // What reaches the framework's modules: their events and calls.
        else if (call.source == QLatin1String("module"))
            say(QStringLiteral("module <- ") + call.toString().section(QLatin1Char(' '), 1));
    });

    QWidget *screen = kxappframework::UIManager::screenWindow();
    screen->setWindowTitle(QStringLiteral("panekit-host"));
    screen->show();
    supplyHostImages();
    startLibrary();
    return QString();
}

void startLibrary()
{
    // The framework's information module is up before any library code runs.
    InfoModuleStandin::install();
    // The phone modules the controller asks and answers.
    for (const char *name : {"carplay", "androidauto", "bluetooth"})
        kxappframework::ModuleManager::self()->addModule(QLatin1String(name));
    // The audio service is up: vehicle-module frames and views are taken.
    AppData::GetInstance()->setAudioInitOK(true);

    // The host builds the controller, then completes its start.
    BaseControl *control = BaseControl::getInstance();
    control->createTouchKeySevice();
    control->initMCMConnection();
    buildMainBar();
    // The long press runs on the host's timer, the status bar's repeat.
    control->mLongPressTimer = new QTimer(control);
    control->mLongPressTimer->setInterval(LongPressTickMs);
    QObject::connect(control->mLongPressTimer, SIGNAL(timeout()), control, SLOT(longPressTimerSlot()));
    // Framework events go to the controller from now on.
    setEventTarget(control);
}

} // namespace host
