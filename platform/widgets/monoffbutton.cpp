/*
 * Keeps a switch's state and paints it as a pill with a round knob. State changes go through
 * setOnoffStatus, whose update() schedules the paint that reads them back.
 */
#include "widgets/monoffbutton.h"

#include <QPainter>

MOnOffButton::MOnOffButton(QWidget *parent)
    : KxTouchWidget(parent)
{
}

void MOnOffButton::setOnoffStatus(bool on)
{
    m_on = on;
    update();
}

void MOnOffButton::touchReleased(const QPoint &, bool inside)
{
    if (!inside)
        return;
    // Stored before the signal goes out, so a slot that asks onoffStatus() gets the value it was
    // passed.
    setOnoffStatus(!m_on);
    emit onoffStatusChanged(m_id, m_on);
}

void MOnOffButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    QColor trackColor = m_on ? QColor(0, 150, 255) : QColor(110, 110, 110);
    if (!isEnabled())
        trackColor.setAlpha(110);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() - 4;
    // A 60 by 30 widget has a track from 1 to 59 and a knob 24 wide: x is 3 when off, 33 when on.
    const qreal x = m_on ? track.right() - 2 - d : track.left() + 2;
    p.setBrush(isPressed() ? QColor(220, 220, 220) : QColor(Qt::white));
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}
