/*
 * Turns left-button mouse events into one touch with hooks for press, move, release and cancel. A
 * press that acceptsTouch allows begins it, and a release, hiding or disabling ends it; derived
 * classes override the hooks.
 */
#include "widgets/kxtouchwidget.h"

#include <QMouseEvent>

KxTouchWidget::KxTouchWidget(QWidget *parent)
    : QWidget(parent)
{
}

void KxTouchWidget::cancelTouch()
{
    if (!m_touching)
        return;
    m_touching = false;
    m_inside = false;
    touchCancelled();
    update();
}

void KxTouchWidget::passOn(QMouseEvent *event) const
{
    if (holdsMouseEvents())
        event->accept();
    else
        event->ignore();
}

void KxTouchWidget::mousePressEvent(QMouseEvent *event)
{
    // Done before the early returns, so that an event which starts no touch is still accepted or
    // ignored as holdsMouseEvents says.
    passOn(event);
    if (event->button() != Qt::LeftButton || m_touching || !acceptsTouch())
        return;
    m_touching = true;
    m_inside = true;
    update();
    touchPressed(event->pos());
}

void KxTouchWidget::mouseMoveEvent(QMouseEvent *event)
{
    passOn(event);
    if (!m_touching)
        return;
    const bool inside = rect().contains(event->pos());
    if (inside != m_inside) {
        m_inside = inside;
        update();
    }
    touchMoved(event->pos(), inside);
}

void KxTouchWidget::mouseReleaseEvent(QMouseEvent *event)
{
    passOn(event);
    if (event->button() != Qt::LeftButton || !m_touching)
        return;
    // Cleared before the hook runs: if the hook hides or disables the widget, cancelTouch finds no
    // touch and does not report a cancel as well.
    m_touching = false;
    m_inside = false;
    update();
    touchReleased(event->pos(), rect().contains(event->pos()));
}

void KxTouchWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A quick second tap is a press like any other.
    mousePressEvent(event);
}

void KxTouchWidget::changeEvent(QEvent *event)
{
    // Qt sends EnabledChange for enabling too, hence the second test.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelTouch();
    QWidget::changeEvent(event);
}

void KxTouchWidget::hideEvent(QHideEvent *event)
{
    cancelTouch();
    QWidget::hideEvent(event);
}
