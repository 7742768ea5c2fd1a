#ifndef KXAPPFRAMEWORK_EVENTTYPES_H
#define KXAPPFRAMEWORK_EVENTTYPES_H

#include "record/standinonly.h"

#include <QEvent>
#include <QString>

// The framework's global event types, registered with Qt when the framework
// library loads. They are values, not constants: compare with ==, not in a
// switch.
namespace kxappframework {

extern const QEvent::Type UserType;        // user events between modules
extern const QEvent::Type CBKType;         // call-back events
extern const QEvent::Type BaseType;        // base events (reverse gear, ...)
extern const QEvent::Type NotifyType;      // notices for the notification manager
extern const QEvent::Type SplitScreenType; // split-screen change broadcast

// "UserType", "CBKType", ... for the five types above; the number otherwise.
PK_STANDIN_ONLY QString eventTypeName(QEvent::Type type);

} // namespace kxappframework

#endif
