/*
 * Draws a grey ring with a white arc over it, whose length follows a step that setIndex sets
 * directly and a timer advances through spin.
 */
#include "widgets/kxloadinground.h"

#include <QPainter>
#include <QTimer>
#include <QVariant>

KxLoadingRound::KxLoadingRound(QWidget *parent)
    : QWidget(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("spinTimer"));
    connect(m_timer, &QTimer::timeout, this, &KxLoadingRound::spin);
}

void KxLoadingRound::setTimer(int ms)
{
    // Qt fires a zero-interval timer on each pass of the event loop, so 1 ms is the floor.
    m_timer->start(qMax(1, ms));
}

void KxLoadingRound::stopTimer()
{
    m_timer->stop();
}

bool KxLoadingRound::isSpinning() const
{
    return m_timer->isActive();
}

void KxLoadingRound::setIndex(int step)
{
    m_index = qBound(0, step, int(StepCount));
    update();
}

void KxLoadingRound::spin()
{
    // From 0 the steps run 5, 10 and so on up to 100, then 105 % 105 gives 0, so the full ring is
    // shown for one tick.
    m_index = (m_index + SpinStep) % (StepCount + SpinStep);
    update();
}

void KxLoadingRound::paintEvent(QPaintEvent *)
{
    const int fits = qMax(0, qMin(width(), height()) / 2 - 3);
    const int wanted = property("radius").toInt();
    const int radius = wanted > 0 ? qMin(wanted, fits) : fits;
    if (radius <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QRect ring(0, 0, 2 * radius, 2 * radius);
    ring.moveCenter(rect().center());
    p.setPen(QPen(QColor(90, 90, 90), 4));
    p.drawEllipse(ring);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arcs in sixteenths of a degree, from three o'clock, anticlockwise.
    p.drawArc(ring, 90 * 16, -m_index * 360 * 16 / StepCount);
}
