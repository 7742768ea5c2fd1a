/*
 * Paints a touchable label from its stored text, colours and icon, and turns a release inside it
 * into two signals. The appearance setters store a value and ask for a repaint; paintEvent() then
 * picks the colours from whether the label is pressed at that moment. The icon setters also call
 * updateGeometry(), because sizeHint() follows the icon in icon mode.
 */
#include "widgets/kxdislabel.h"

#include <QPainter>
#include <QPointer>

KxDisLabel::KxDisLabel(QWidget *parent)
    : KxTouchWidget(parent)
{
}

void KxDisLabel::setText(const QString &text) { m_text = text; update(); }
void KxDisLabel::setAlignment(Qt::Alignment alignment) { m_alignment = alignment; update(); }
void KxDisLabel::setFontColor(const QColor &color) { m_fontColor = color; update(); }
void KxDisLabel::setPressFontColor(const QColor &color) { m_pressFontColor = color; update(); }
void KxDisLabel::setNormalBackgroundColor(const QColor &color) { m_normalBackground = color; update(); }
void KxDisLabel::setPressBackgroundColor(const QColor &color) { m_pressBackground = color; update(); }
void KxDisLabel::setDisplayMode(int mode) { m_displayMode = mode; update(); }
void KxDisLabel::setIcon(const QString &path) { m_icon.set(path); updateGeometry(); update(); }
void KxDisLabel::setIcon(const QPixmap &pixmap) { m_icon.set(pixmap); updateGeometry(); update(); }

void KxDisLabel::touchReleased(const QPoint &, bool inside)
{
    if (!inside)
        return;
    // A slot on the first signal may delete the label, so the guard is tested before m_number is
    // read for the second.
    QPointer<KxDisLabel> self(this);
    emit released();
    if (self)
        emit released(m_number);
}

void KxDisLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool down = isPressed();
    // An invalid press colour counts as not set: the normal one stays while pressed, and if that
    // is invalid too, nothing is filled.
    const QColor background = down && m_pressBackground.isValid() ? m_pressBackground : m_normalBackground;
    if (background.isValid())
        p.fillRect(rect(), background);
    if (m_displayMode == IconMode) {
        // At its own size in the middle, or shrunk to fit a smaller label
        // whole, keeping its proportions.
        const QPixmap pm = m_icon.pixmap();
        if (!pm.isNull()) {
            // scaled() finds the largest size that fits with the icon's proportions, and
            // boundedTo() stops it from enlarging the icon: 100x50 in a 50x50 label gives 50x25,
            // in a 200x200 label it stays 100x50.
            QRect target(QPoint(0, 0), pm.size().boundedTo(pm.size().scaled(size(), Qt::KeepAspectRatio)));
            target.moveCenter(rect().center());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(target, pm);
        }
    }
    if (m_text.isEmpty())
        return;
    QColor color = down && m_pressFontColor.isValid() ? m_pressFontColor : m_fontColor;
    if (!color.isValid())
        color = palette().color(QPalette::WindowText);
    p.setPen(color);
    p.drawText(rect(), int(m_alignment) | Qt::TextWordWrap, m_text);
}

QSize KxDisLabel::sizeHint() const
{
    const QPixmap pm = m_displayMode == IconMode ? m_icon.pixmap() : QPixmap();
    return pm.isNull() ? KxTouchWidget::sizeHint() : pm.size();
}
