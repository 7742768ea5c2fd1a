// Script verbs for touches: taps, long presses and swipes, delivered through
// the window system as a finger on the unit's screen would deliver them, so
// that masks, grabs and propagation behave as on the unit.

#include "host.h"
#include "scriptrunner.h"

#include "appframework/uimanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>

#include <limits>

namespace {

using kxappframework::UIManager;

QWindow *screenWindow()
{
    QWidget *screen = UIManager::screenWindow();
    return screen->isVisible() ? screen->windowHandle() : nullptr;
}

// Real time stamps: two taps in quick succession are a double click, as
// they would be on the unit.
ulong timestamp()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return ulong(clock.elapsed());
}

void touch(QWindow *window, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(window, pos, window->mapToGlobal(pos), buttons, button, type, Qt::NoModifier, timestamp());
}

QString describeWidget(const QWidget *widget)
{
    const QString name = widget->objectName();
    return QString::fromLatin1(widget->metaObject()->className())
        + (name.isEmpty() ? QString() : QStringLiteral(" '") + name + QLatin1Char('\''));
}

bool parseCoordinate(const QString &text, int limit, int *value)
{
    qlonglong number = 0;
    if (!host::parseNumber(text, &number) || number < 0 || number >= limit)
        return false;
    *value = int(number);
    return true;
}

bool parsePoint(const QString &x, const QString &y, QPoint *point)
{
    const QSize size = UIManager::screenSize();
    int px = 0;
    int py = 0;
    if (!parseCoordinate(x, size.width(), &px) || !parseCoordinate(y, size.height(), &py))
        return false;
    *point = QPoint(px, py);
    return true;
}

// The screen point of a visible widget with that object name: its centre,
// where a finger would touch it. Refused when it is covered there.
QString locate(const QString &name, QPoint *point)
{
    QWidget *screen = UIManager::screenWindow();
    QStringList covered;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() != name || !widget->isVisible() || widget->window() != screen)
            continue;
        const QPoint centre = widget->mapTo(screen, widget->rect().center());
        QWidget *hit = screen->childAt(centre);
        if (hit == widget || widget->isAncestorOf(hit)) {
            *point = centre;
            return QString();
        }
        covered << describeWidget(hit ? hit : screen);
    }
    if (!covered.isEmpty())
        return QStringLiteral("'") + name + QStringLiteral("' is covered by ") + covered.join(QStringLiteral(", "));
    return QStringLiteral("no visible widget named '") + name + QLatin1Char('\'');
}

// The first one or two words name the point: an object name, or X Y.
QString takePoint(QStringList *args, int trailing, QPoint *point)
{
    if (args->size() == 2 + trailing && parsePoint(args->at(0), args->at(1), point)) {
        args->erase(args->begin(), args->begin() + 2);
        return QString();
    }
    if (args->size() != 1 + trailing)
        return QStringLiteral("needs an object name or a screen point X Y");
    const QString name = args->takeFirst();
    bool number = false;
    name.toInt(&number);
    if (number)
        return QStringLiteral("point outside the %1x%2 screen").arg(UIManager::screenSize().width()).arg(UIManager::screenSize().height());
    return locate(name, point);
}

QString press(const QStringList &given, int holdMs)
{
    QWindow *window = screenWindow();
    if (!window)
        return QStringLiteral("no screen shown");
    QStringList args = given;
    QPoint point;
    const QString error = takePoint(&args, holdMs < 0 ? 0 : 1, &point);
    if (!error.isEmpty())
        return error;
    if (holdMs >= 0) {
        qlonglong ms = 0;
        if (!host::parseNumber(args.first(), &ms) || ms < 0 || ms > std::numeric_limits<int>::max())
            return QStringLiteral("needs a hold time in milliseconds");
        holdMs = int(ms);
    }
    touch(window, QEvent::MouseButtonPress, point);
    if (holdMs > 0)
        host::runEventLoop(holdMs);
    touch(window, QEvent::MouseButtonRelease, point);
    return QString();
}

QString tapVerb(const QStringList &args, host::Context &)
{
    return press(args, -1);
}

// A finger put down by hold, until release lifts it.
bool g_holding = false;
QPoint g_heldAt;

// The finger goes down and stays while the script goes on (waits, frames,
// shots), as a user holds a button that runs while held.
QString holdVerb(const QStringList &given, host::Context &)
{
    QWindow *window = screenWindow();
    if (!window)
        return QStringLiteral("no screen shown");
    if (g_holding)
        return QStringLiteral("a finger is already down: release it first");
    QStringList args = given;
    QPoint point;
    const QString error = takePoint(&args, 0, &point);
    if (!error.isEmpty())
        return error;
    touch(window, QEvent::MouseButtonPress, point);
    g_holding = true;
    g_heldAt = point;
    return QString();
}

QString releaseVerb(const QStringList &args, host::Context &)
{
    if (!args.isEmpty())
        return QStringLiteral("takes no arguments");
    if (!g_holding)
        return QStringLiteral("no finger is down");
    g_holding = false;
    QWindow *window = screenWindow();
    if (!window)
        return QStringLiteral("no screen shown");
    touch(window, QEvent::MouseButtonRelease, g_heldAt);
    return QString();
}

QString longpressVerb(const QStringList &args, host::Context &)
{
    return press(args, 0);
}

// A drag from one point to another in steps of about a frame (16 ms).
QString swipeVerb(const QStringList &args, host::Context &)
{
    QWindow *window = screenWindow();
    if (!window)
        return QStringLiteral("no screen shown");
    QPoint from;
    QPoint to;
    qlonglong ms = 300;
    if ((args.size() != 4 && args.size() != 5) || !parsePoint(args.at(0), args.at(1), &from)
        || !parsePoint(args.at(2), args.at(3), &to))
        return QStringLiteral("needs two screen points");
    if (args.size() == 5 && (!host::parseNumber(args.at(4), &ms) || ms < 0 || ms > 60000))
        return QStringLiteral("needs a time of 0 to 60000 ms");
    const int steps = qMax(1, int(ms / 16));
    touch(window, QEvent::MouseButtonPress, from);
    for (int i = 1; i <= steps; ++i) {
        if (ms > 0)
            host::runEventLoop(int(ms) / steps);
        touch(window, QEvent::MouseMove, from + (to - from) * i / steps);
    }
    touch(window, QEvent::MouseButtonRelease, to);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("tap", "NAME | X Y", tapVerb);
PANEKIT_HOST_VERB("longpress", "NAME MS | X Y MS", longpressVerb);
PANEKIT_HOST_VERB("hold", "NAME | X Y", holdVerb);
PANEKIT_HOST_VERB("release", "", releaseVerb);
PANEKIT_HOST_VERB("swipe", "X1 Y1 X2 Y2 [MS]", swipeVerb);
