/*
 * Paints the stored picture and turns a release inside the widget into a signal; the setters store
 * their value and schedule a repaint.
 */
#include "widgets/kxbackgroundimage.h"

#include <QPainter>

KxBackgroundImage::KxBackgroundImage(QWidget *parent)
    : KxTouchWidget(parent)
{
}

void KxBackgroundImage::setPixmap(const QString &path) { m_image.set(path); update(); }
void KxBackgroundImage::setPixmap(const QPixmap &pixmap) { m_image.set(pixmap); update(); }
void KxBackgroundImage::setFitPixmapSize(bool fit) { m_fit = fit; update(); }

void KxBackgroundImage::touchReleased(const QPoint &, bool inside)
{
    if (inside)
        emit releaseSig();
}

void KxBackgroundImage::paintEvent(QPaintEvent *)
{
    const QPixmap pm = m_image.pixmap();
    if (pm.isNull())
        return;
    QPainter p(this);
    // Fitting fills the whole rectangle, so a picture of other proportions is distorted.
    if (m_fit)
        p.drawPixmap(rect(), pm);
    else
        p.drawPixmap(0, 0, pm);
}
