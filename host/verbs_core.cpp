// Script verbs for time, screenshots and framework events.

#include "host.h"
#include "scriptrunner.h"

#include "appframework/eventprivatedata.h"
#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QWidget>

#include <limits>

namespace {

bool oneTime(const QStringList &args, int *ms)
{
    return args.size() == 1 && host::parseInt(args.first(), 0, std::numeric_limits<int>::max(), ms);
}

QString waitVerb(const QStringList &args, host::Context &)
{
    int ms = 0;
    if (!oneTime(args, &ms))
        return QStringLiteral("needs a time in milliseconds");
    host::runEventLoop(ms);
    return QString();
}

QString markVerb(const QStringList &args, host::Context &ctx)
{
    if (!args.isEmpty())
        return QStringLiteral("takes no arguments");
    ctx.mark.start();
    return QString();
}

// Runs the event loop until MS milliseconds have passed since the mark; at
// once when they already have.
QString sinceVerb(const QStringList &args, host::Context &ctx)
{
    int ms = 0;
    if (!oneTime(args, &ms))
        return QStringLiteral("needs a time in milliseconds");
    if (!ctx.mark.isValid())
        return QStringLiteral("needs a mark first");
    const qint64 left = ms - ctx.mark.elapsed();
    host::runEventLoop(left > 0 ? int(left) : 0);
    return QString();
}

QString shotVerb(const QStringList &args, host::Context &ctx)
{
    if (args.size() != 1 || !args.first().endsWith(QLatin1String(".png")))
        return QStringLiteral("needs a FILE.png");
    if (args.first().contains(QChar(0)))
        return QStringLiteral("a file name holds no NUL");
    // Shots stay in the output folder whatever the script names, and never
    // write through a link placed there.
    const QString name = QFileInfo(args.first()).fileName();
    const QString path = QDir(ctx.outDir).filePath(name);
    if (QFileInfo(path).isSymLink())
        return path + QStringLiteral(" is a symbolic link");
    QCoreApplication::processEvents();
    // Rendered onto a black page: a widget that leaves part of itself
    // unpainted must not put stray memory into the shot.
    QWidget *screen = kxappframework::UIManager::screenWindow();
    QPixmap pixmap(screen->size());
    pixmap.fill(Qt::black);
    screen->render(&pixmap);
    if (!pixmap.save(path))
        return QStringLiteral("cannot write ") + path;
    ctx.shots << path;
    ctx.lastShot = pixmap.toImage();
    host::say(QStringLiteral("shot ") + path);
    return QString();
}

bool eventType(const QString &name, QEvent::Type *type)
{
    const QList<QEvent::Type> types{kxappframework::UserType, kxappframework::CBKType, kxappframework::BaseType,
                                    kxappframework::NotifyType, kxappframework::SplitScreenType};
    for (QEvent::Type t : types) {
        if (kxappframework::eventTypeName(t) == name) {
            *type = t;
            return true;
        }
    }
    return false;
}

QString eventVerb(const QStringList &args, host::Context &)
{
    constexpr qlonglong low = std::numeric_limits<int>::min();
    constexpr qlonglong high = std::numeric_limits<int>::max();
    QEvent::Type type;
    int index = 0;
    if (args.size() < 2 || !eventType(args.at(0), &type) || !host::parseInt(args.at(1), low, high, &index))
        return QStringLiteral("needs a type (UserType, CBKType, BaseType, NotifyType, SplitScreenType) and an index");
    QObject *target = host::eventTarget();
    if (!target)
        return QStringLiteral("no controller to post to");
    // A last word "@NAME" names the event's private data.
    QStringList rest = args.mid(2);
    QSharedPointer<kxappframework::EventPrivateData> priv;
    if (!rest.isEmpty() && rest.last().size() > 1 && rest.last().startsWith(QLatin1Char('@')))
        priv.reset(new kxappframework::EventPrivateData(rest.takeLast().mid(1)));
    // The parameter is the rest of the line: a number when it reads as one, else text.
    QVariant param;
    if (!rest.isEmpty()) {
        // A number out of the int range would be cut: refused, as a text
        // that only looks like a number is not meant.
        const QString text = rest.join(QLatin1Char(' '));
        qlonglong number = 0;
        int value = 0;
        if (host::parseInt(text, low, high, &value))
            param = value;
        else if (host::parseNumber(text, &number))
            return QStringLiteral("'") + text + QStringLiteral("' is out of the int range");
        else
            param = text;
    }
    QCoreApplication::postEvent(target, new kxappframework::SysEvent(type, index, param, -1, priv));
    QCoreApplication::sendPostedEvents(target);
    return QString();
}

// The unit's screen size for what the script builds next.
QString screenVerb(const QStringList &args, host::Context &)
{
    const QStringList wh = args.size() == 1 ? args.first().split(QLatin1Char('x')) : QStringList();
    int width = 0;
    int height = 0;
    if (wh.size() != 2 || !host::parseInt(wh.at(0), 1, 65535, &width) || !host::parseInt(wh.at(1), 1, 65535, &height)
        || !kxappframework::UIManager::setScreenSize(QSize(width, height)))
        return QStringLiteral("needs 1366x768 or 1024x600");
    host::buildMainBar();
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("wait", "MS", waitVerb);
PANEKIT_HOST_VERB("mark", "", markVerb);
PANEKIT_HOST_VERB("since", "MS", sinceVerb);
PANEKIT_HOST_VERB("screen", "WxH", screenVerb);
PANEKIT_HOST_VERB("shot", "FILE.png", shotVerb);
PANEKIT_HOST_VERB("event", "TYPE INDEX [PARAM] [@NAME]", eventVerb);
