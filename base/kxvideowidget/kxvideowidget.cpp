/*
 * Clears its area to full transparency on each paint and reports a mouse release inside it under
 * its name.
 */
#include "base/kxvideowidget/kxvideowidget.h"

#include <QMouseEvent>
#include <QPainter>

KXVideoWidget::KXVideoWidget(const QString &name, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
{
}

KXVideoWidget::~KXVideoWidget() = default;

void KXVideoWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->localPos().toPoint();
    // Qt sends the release to the widget that got the press, even when the pointer has left it.
    if (at.x() >= 0 && at.x() < width() && at.y() >= 0 && at.y() < height())
        emit videoWidgetClick(m_name, QVariant(true));
}

void KXVideoWidget::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class handles the event.
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(QRect(0, 0, width(), height()), QColor(255, 255, 255, 0));
    }
    QWidget::paintEvent(event);
}
