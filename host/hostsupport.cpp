// What the verb files share: the event target, printing, the event loop and
// the host's own images.

#include "host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

#include <cstdio>

namespace host {

namespace {
QPointer<QObject> g_target;
QHash<QString, QByteArray> g_programOutput;
} // namespace

void setProgramOutput(const QString &program, const QByteArray &output)
{
    g_programOutput.insert(program, output);
}

QByteArray programOutput(const QString &program)
{
    return g_programOutput.value(program);
}

QObject *eventTarget()
{
    return g_target;
}

void setEventTarget(QObject *target)
{
    g_target = target;
}

void supplyImage(const QString &path, const QSize &size, const QColor &face, const QString &label)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawRoundedRect(QRectF(pm.rect()).adjusted(2, 2, -2, -2), 8, 8);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(qMin(size.height() * 2 / 5, 48));
    font.setBold(true);
    p.setFont(font);
    p.drawText(pm.rect(), Qt::AlignCenter, label);
    p.end();
    QPixmapCache::insert(path, pm);
}

void runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // The script runs outside any outer loop: objects the library let go
    // during the wait are deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void say(const QString &line)
{
    const QByteArray bytes = line.toLocal8Bit();
    fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

} // namespace host
