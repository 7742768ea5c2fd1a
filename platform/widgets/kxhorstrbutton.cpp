/*
 * Chooses an image by state, paints it with the string and reports a tap with that string. One
 * helper makes the image choice for both painting and the reported path. The string's position
 * decides whether the image fills the button or keeps its own size.
 */
#include "widgets/kxhorstrbutton.h"

#include <QPainter>

KxHorStrButton::KxHorStrButton(QWidget *parent)
    : KxTouchWidget(parent)
    , m_normalTextColor(Qt::white)
{
}

void KxHorStrButton::setDisplayString(const QString &text) { m_text = text; update(); }
void KxHorStrButton::setStringPosition(int position) { m_position = position; update(); }
void KxHorStrButton::setNormalPixmap(const QString &path) { m_normal.set(path); update(); }
void KxHorStrButton::setNormalPixmap(const QPixmap &pixmap) { m_normal.set(pixmap); update(); }
void KxHorStrButton::setPressPixmap(const QString &path) { m_press.set(path); update(); }
void KxHorStrButton::setPressPixmap(const QPixmap &pixmap) { m_press.set(pixmap); update(); }
void KxHorStrButton::setDisablePixmap(const QString &path) { m_disable.set(path); update(); }
void KxHorStrButton::setDisablePixmap(const QPixmap &pixmap) { m_disable.set(pixmap); update(); }
void KxHorStrButton::setNormalTextColor(const QColor &color) { m_normalTextColor = color; update(); }
void KxHorStrButton::setPressTextColor(const QColor &color) { m_pressTextColor = color; update(); }

// Disabled is tested before pressed, and a state without an image of its own falls through to the
// normal one, which may be empty too.
const KxImage &KxHorStrButton::shownImage() const
{
    if (!isEnabled() && !m_disable.isEmpty())
        return m_disable;
    if (isPressed() && !m_press.isEmpty())
        return m_press;
    return m_normal;
}

void KxHorStrButton::touchReleased(const QPoint &, bool inside)
{
    if (inside)
        emit clicked(m_text);
}

void KxHorStrButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const KxImage &image = shownImage();
    QRect textRect = rect();
    if (m_position == StrLeftOfPixmap) {
        const QPixmap pm = image.pixmap();
        // Flush right and centred in height: a 40 by 40 picture in a 200 by 60 button lands at x
        // 160, y 10, which leaves 160 pixels for the string.
        const QRect pixRect(width() - pm.width(), (height() - pm.height()) / 2, pm.width(), pm.height());
        // Without a picture the string is centred over the whole button.
        if (!pm.isNull()) {
            p.drawPixmap(pixRect, pm);
            textRect.setWidth(qMax(0, width() - pm.width()));
        }
    } else if (!image.draw(p, rect(), true)) {
        // A flat face stands in when the image could not be drawn.
        p.fillRect(rect(), isPressed() ? QColor(90, 90, 90) : QColor(60, 60, 60));
    }
    const QColor color = isPressed() && m_pressTextColor.isValid() ? m_pressTextColor : m_normalTextColor;
    p.setPen(color);
    p.drawText(textRect, Qt::AlignCenter, m_text);
}
