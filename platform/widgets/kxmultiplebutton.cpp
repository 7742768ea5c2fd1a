/*
 * Keeps a current value, picks the image for it and for the pressed state, and steps it on a tap.
 * KxTouchWidget tracks the touch and calls touchReleased, which changes the value first and then
 * emits clicked. The image setters and setCurrentValue ignore a value outside the arrays.
 */
#include "widgets/kxmultiplebutton.h"

#include <QPainter>

namespace {
bool validValue(int value)
{
    return value >= 0 && value < KxMultipleButton::ValueCount;
}
} // namespace

KxMultipleButton::KxMultipleButton(QWidget *parent)
    : KxTouchWidget(parent)
{
}

void KxMultipleButton::setTotalValue(int total)
{
    m_total = qBound(1, total, int(ValueCount));
}

void KxMultipleButton::setCurrentValue(int value)
{
    if (!validValue(value))
        return;
    m_value = value;
    update();
}

void KxMultipleButton::setDisableState(bool disabled)
{
    m_disabled = disabled;
    // acceptsTouch is asked at the press, so a touch already under way has to be dropped here or
    // its release would still count as a click.
    if (disabled)
        cancelTouch();
    update();
}

void KxMultipleButton::setNormalImage(int value, const QString &path)
{
    if (validValue(value)) {
        m_normal[value].set(path);
        update();
    }
}

void KxMultipleButton::setPressImage(int value, const QString &path)
{
    if (validValue(value)) {
        m_press[value].set(path);
        update();
    }
}

QString KxMultipleButton::normalImage(int value) const
{
    return validValue(value) ? m_normal[value].path() : QString();
}

QString KxMultipleButton::pressImage(int value) const
{
    return validValue(value) ? m_press[value].path() : QString();
}

QString KxMultipleButton::currentImage() const
{
    return shownImage().path();
}

const KxImage &KxMultipleButton::shownImage() const
{
    // A value with no press image keeps its normal one while pressed.
    if (isPressed() && !m_press[m_value].isEmpty())
        return m_press[m_value];
    return m_normal[m_value];
}

bool KxMultipleButton::acceptsTouch() const
{
    return KxTouchWidget::acceptsTouch() && !m_disabled;
}

void KxMultipleButton::touchReleased(const QPoint &, bool inside)
{
    if (!inside)
        return;
    // With a total of 3 the values go 0, 1, 2, 0; a value set beyond the total, such as 5, goes to
    // 6 % 3 = 0.
    if (m_autoChange)
        m_value = (m_value + 1) % m_total;
    update();
    emit clicked(m_id, m_value);
}

void KxMultipleButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (shownImage().draw(p, rect(), true, m_disabled ? 0.5 : 1.0))
        return;
    // No picture for this value: a flat face with the value on it.
    p.fillRect(rect(), isPressed() ? QColor(90, 90, 90) : QColor(60, 60, 60));
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, QString::number(m_value));
}
