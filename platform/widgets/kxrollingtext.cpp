/*
 * Draws a line of text and scrolls it while it is wider than the widget. Changes of text, size,
 * font and visibility lead to refreshRolling or stop the timer directly; each tick moves m_offset
 * through roll, and paintEvent draws from that offset.
 */
#include "widgets/kxrollingtext.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {
const int RollIntervalMs = 40;
const int RollStep = 2;
// Keeps the divisor in roll above zero and separates the two copies of the text.
const int RollGap = 40;
} // namespace

KxRollingText::KxRollingText(QWidget *parent)
    : QWidget(parent)
    , m_color(Qt::white)
    , m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("rollTimer"));
    m_timer->setInterval(RollIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &KxRollingText::roll);
}

void KxRollingText::setText(const QString &text)
{
    m_text = text;
    m_offset = 0;
    refreshRolling();
    update();
}

void KxRollingText::setTextAlignment(int alignment) { m_alignment = alignment; update(); }
void KxRollingText::setTextColor(const QColor &color) { m_color = color; update(); }
void KxRollingText::setDropShodow(bool on) { m_shadow = on; update(); }

bool KxRollingText::isRolling() const
{
    return m_timer->isActive();
}

int KxRollingText::textWidth() const
{
    return fontMetrics().horizontalAdvance(m_text);
}

void KxRollingText::refreshRolling()
{
    if (isVisible() && !m_text.isEmpty() && textWidth() > width()) {
        // Starting a running QTimer restarts its interval, so frequent resizes could hold back the
        // next tick.
        if (!m_timer->isActive())
            m_timer->start();
    } else {
        m_timer->stop();
        m_offset = 0;
    }
}

void KxRollingText::roll()
{
    // A text 200 wide wraps at 240: at offset 238 the second copy is at x = 2, so going back to 0
    // looks like one more step.
    m_offset = (m_offset + RollStep) % (textWidth() + RollGap);
    update();
}

void KxRollingText::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshRolling();
}

void KxRollingText::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshRolling();
}

void KxRollingText::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopping keeps m_offset, so a text that still needs rolling goes on from there when shown
    // again.
    m_timer->stop();
}

void KxRollingText::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refreshRolling();
}

void KxRollingText::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    QRect r = rect();
    int flags = m_alignment;
    if (isRolling()) {
        // Rolling text starts at the left and repeats after a gap.
        flags = (m_alignment & Qt::AlignVertical_Mask) | Qt::AlignLeft;
        r = QRect(-m_offset, 0, textWidth(), height());
    }
    const QRect again = r.translated(textWidth() + RollGap, 0);
    for (const QRect &target : {r, again}) {
        if (m_shadow) {
            p.setPen(QColor(0, 0, 0, 160));
            p.drawText(target.translated(2, 2), flags, m_text);
        }
        p.setPen(m_color);
        p.drawText(target, flags, m_text);
        // Text that stands still is drawn once; the second copy is for rolling.
        if (!isRolling())
            break;
    }
}
