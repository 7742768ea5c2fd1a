/*
 * Holds one picture source at a time, resolves a path to a pixmap on each request, and paints the
 * result scaled or centred.
 */
#include "widgets/kximage.h"

#include <QPainter>
#include <QPixmapCache>

namespace {

QPixmap load(const QString &path)
{
    QPixmap pm;
    if (!QPixmapCache::find(path, &pm))
        pm.load(path);
    return pm;
}

} // namespace

void KxImage::set(const QString &path)
{
    m_path = path;
    m_pixmap = QPixmap();
}

void KxImage::set(const QPixmap &pixmap)
{
    m_path.clear();
    m_pixmap = pixmap;
}

QPixmap KxImage::pixmap() const
{
    return m_pixmap.isNull() ? load(m_path) : m_pixmap;
}

bool KxImage::draw(QPainter &painter, const QRect &rect, bool stretch, qreal opacity) const
{
    const QPixmap pm = pixmap();
    if (pm.isNull() || rect.isEmpty())
        return false;
    painter.save();
    // Multiplies into the painter's current opacity, so 0.5 under a caller's 0.5 paints at 0.25;
    // save and restore keep this from leaking to the caller.
    painter.setOpacity(painter.opacity() * opacity);
    if (stretch) {
        painter.drawPixmap(rect, pm);
    } else {
        QRect target(QPoint(0, 0), pm.size());
        target.moveCenter(rect.center());
        painter.drawPixmap(target, pm);
    }
    painter.restore();
    return true;
}
