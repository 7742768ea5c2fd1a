#include "pktest.h"

#include "recordingrunner.h"
#include "util/clock.h"
#include "util/paths.h"

#include "record/standinrecord.h"

#include <QApplication>
#include <QAtomicInt>
#include <QTimer>
#include <QWidget>

namespace pk {

namespace {
QtMessageHandler g_previous = nullptr;
QAtomicInt g_connectWarnings;

void handler(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("QObject::connect")))
        g_connectWarnings.fetchAndAddOrdered(1);
    if (g_previous)
        g_previous(type, ctx, msg);
    if (type == QtWarningMsg && msg.startsWith(QLatin1String("QObject::connect")))
        QTest::qFail(qPrintable(QLatin1String("connect warning: ") + msg), ctx.file ? ctx.file : __FILE__, ctx.line);
}
} // namespace

void installMessageHandler()
{
    // QTest installs its own handler when it starts; ours goes on top of it
    // (and chains to it) each time, so that ignoreMessage keeps working.
    const QtMessageHandler previous = qInstallMessageHandler(handler);
    if (previous != handler)
        g_previous = previous;
}

int takeConnectWarnings()
{
    return g_connectWarnings.fetchAndStoreOrdered(0);
}

void resetWorld()
{
    installMessageHandler();
    standin::resetAll();
    panekit::Clock::reset();
    panekit::Paths::setRoot(QString());
    RecordingRunner::global().reset();
    panekit::ProgramRunner::setInstance(&RecordingRunner::global());
    takeConnectWarnings();
}

void fireTimer(QObject *obj, int id)
{
    QTimerEvent event(id);
    QCoreApplication::sendEvent(obj, &event);
}

bool fireTimer(QTimer *timer)
{
    if (!timer || !timer->isActive())
        return false;
    fireTimer(timer, timer->timerId());
    return true;
}

QString leakedTopLevels()
{
    QStringList names;
    const auto widgets = QApplication::topLevelWidgets();
    for (QWidget *w : widgets) {
        // The stand-in screen window (UIManager's layers) belongs to the world, not to a test.
        if (w->isVisible() && !w->property("standinScreen").toBool())
            names << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName();
    }
    return names.isEmpty() ? QString() : QLatin1String("visible top-level widgets left: ") + names.join(QLatin1String(", "));
}

} // namespace pk
