#ifndef HOST_H
#define HOST_H

#include <QObject>

// What the demo host shares between its verb files.
namespace host {

// The object framework events are posted to: the controller once the host
// has started it.
QObject *eventTarget();
void setEventTarget(QObject *target);

// Prints a line to standard output at once (the script's output interleaves
// with the library's printf lines).
void say(const QString &line);

} // namespace host

#endif
