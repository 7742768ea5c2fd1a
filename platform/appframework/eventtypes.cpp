/*
 * Obtains five event types from Qt during static initialisation and maps them back to names. The
 * numbers depend on what else registers types and when, so they must not be stored or assumed. A
 * static initialiser in another source file may run earlier and still read 0.
 */
#include "appframework/eventtypes.h"

namespace kxappframework {

namespace {
QEvent::Type registered()
{
    return static_cast<QEvent::Type>(QEvent::registerEventType());
}
} // namespace

const QEvent::Type UserType = registered();
const QEvent::Type CBKType = registered();
const QEvent::Type BaseType = registered();
const QEvent::Type NotifyType = registered();
const QEvent::Type SplitScreenType = registered();

QString eventTypeName(QEvent::Type type)
{
    if (type == UserType)
        return QStringLiteral("UserType");
    if (type == CBKType)
        return QStringLiteral("CBKType");
    if (type == BaseType)
        return QStringLiteral("BaseType");
    if (type == NotifyType)
        return QStringLiteral("NotifyType");
    if (type == SplitScreenType)
        return QStringLiteral("SplitScreenType");
    // For example, QEvent::Timer comes out as "1".
    return QString::number(int(type));
}

} // namespace kxappframework
