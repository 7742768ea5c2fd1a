#include "widgets/kximage.h"

#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>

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

QPixmap KxImage::load(const QString &path)
{
    QPixmap pm;
    if (path.trimmed().isEmpty())
        return pm;
    if (QPixmapCache::find(path, &pm))
        return pm;
    if (!pm.load(path) && QFileInfo(path).suffix().isEmpty())
        pm.load(path + QLatin1String(".png"));
    if (!pm.isNull())
        QPixmapCache::insert(path, pm);
    return pm;
}
