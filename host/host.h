#ifndef HOST_H
#define HOST_H

#include <QByteArray>
#include <QObject>
#include <QStringList>

class QColor;
class QSize;

// What the demo host shares between its verb files.
namespace host {

struct Context;

// The object framework events are posted to: the controller once the host
// has started it.
QObject *eventTarget();
void setEventTarget(QObject *target);

// Prints a line to standard output at once (the script's output interleaves
// with the library's printf lines).
void say(const QString &line);

// Runs the event loop for ms milliseconds: the host sleeps until the next
// event or timer, as it would on the unit.
void runEventLoop(int ms);

// Supplies an image the library names but the host owns (a ":/image/..."
// path outside the library's bundles): a rounded face with a label, put
// where the widget set finds it, the pixmap cache.
void supplyImage(const QString &path, const QSize &size, const QColor &face, const QString &label);

// The host's long-press timer ticks every LongPressTickMs.
constexpr int LongPressTickMs = 250;

// What a program the library runs prints, as the demo's sandbox would have
// it (the "mount" table, for one); programs not set print nothing.
void setProgramOutput(const QString &program, const QByteArray &output);
QByteArray programOutput(const QString &program);

// Supplies every image the host owns (hostimages.cpp).
void supplyHostImages();

// Writes one page with every shot scaled and named under a title
// (contactsheet.cpp); false when there is nothing to show or it cannot write.
bool writeContactSheet(const QStringList &shots, const QString &path, const QString &title);

// Starts the library as the real host does (start.cpp).
void startLibrary();

// Everything the demo host does before its script (start.cpp): its font,
// the sandbox under outDir, the printing program runner, the screen, the
// host's images and the library. Returns an error, or an empty string.
QString startHost(const QString &outDir, Context &ctx);

// Builds the host's status bar on the system bar's rectangle, in place of
// the one before (verbs_bar.cpp).
void buildMainBar();

} // namespace host

#endif
