/*
 * Paints a plain or rounded colour area and turns the touch hooks of KxTouchWidget into signals;
 * holdsMouseEvents tells the base class whether to accept a mouse event.
 */
#include "widgets/kxmaskbackground.h"

#include <QPainter>
#include <QVariant>

KxMaskBackground::KxMaskBackground(QWidget *parent)
    : KxTouchWidget(parent)
    , m_color(Qt::black)
{
}

void KxMaskBackground::setPainterColor(const QColor &color) { m_color = color; update(); }
void KxMaskBackground::setRoundX(int radius) { m_roundX = qMax(0, radius); update(); }
void KxMaskBackground::setRoundY(int radius) { m_roundY = qMax(0, radius); update(); }

bool KxMaskBackground::holdsMouseEvents() const
{
    const QVariant hold = property("holdMouseEvent");
    // An unset dynamic property reads as an invalid QVariant, whose toBool is false, so it needs
    // its own test to mean hold.
    return !hold.isValid() || hold.toBool();
}

void KxMaskBackground::touchPressed(const QPoint &pos)
{
    emit pressMask(pos);
}

// The inside flag is ignored, so a release outside the mask is reported too.
void KxMaskBackground::touchReleased(const QPoint &pos, bool)
{
    emit releaseMask(pos);
}

void KxMaskBackground::paintEvent(QPaintEvent *)
{
    if (!m_color.isValid() || m_color.alpha() == 0)
        return;
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    if (m_roundX > 0 || m_roundY > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawRoundedRect(rect(), m_roundX, m_roundY, Qt::AbsoluteSize);
    } else {
        p.fillRect(rect(), m_color);
    }
}
