/*
 * Paints a picture above a caption and tells a tap from a swipe. The press stores the start point,
 * moves compare against it, and the release reports the name only if no swipe was seen.
 */
#include "widgets/kxhomeicon.h"

#include <QApplication>
#include <QPainter>

KxHomeIcon::KxHomeIcon(QWidget *parent)
    : KxTouchWidget(parent)
{
}

void KxHomeIcon::setNormalImage(const QString &path) { m_image.set(path); update(); }
void KxHomeIcon::setNormalImage(const QPixmap &pixmap) { m_image.set(pixmap); update(); }
void KxHomeIcon::setIconText(const QString &text) { m_text = text; update(); }
void KxHomeIcon::setTextMargin(int margin) { m_margin = margin; update(); }

void KxHomeIcon::touchPressed(const QPoint &pos)
{
    m_pressPos = pos;
    m_swiped = false;
}

void KxHomeIcon::touchMoved(const QPoint &pos, bool)
{
    // Both axes add up: 6 across and 5 down count as 11, a swipe if the drag distance is 10. The
    // flag stays set until the next press, so returning to the start is no tap.
    if ((pos - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        m_swiped = true;
}

void KxHomeIcon::touchReleased(const QPoint &pos, bool inside)
{
    // Tests the release point too, in case no move was reported there.
    touchMoved(pos, inside);
    if (inside && !m_swiped)
        emit itemClick(m_name);
}

void KxHomeIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int textHeight = m_text.isEmpty() ? 0 : fontMetrics().height();
    // At height 100 with a 20-pixel caption and margin 5, the picture gets the top 75 pixels.
    const QRect imageRect(0, 0, width(), qMax(0, height() - textHeight - m_margin));
    if (!m_image.draw(p, imageRect, false, isEnabled() ? 1.0 : 0.4))
        p.fillRect(imageRect.adjusted(10, 10, -10, -10), QColor(60, 60, 60));
    if (textHeight == 0)
        return;
    p.setPen(isEnabled() ? QColor(Qt::white) : QColor(128, 128, 128));
    const QRect textRect(0, height() - m_margin - textHeight, width(), textHeight);
    p.drawText(textRect, Qt::AlignCenter, m_text);
}
