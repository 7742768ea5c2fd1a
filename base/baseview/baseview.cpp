#include "base/baseview/baseview.h"

#include "base/basecontrol/basecontrol.h"

#include <QKeyEvent>

BaseView::BaseView(QString name, QWidget *parent)
    : QWidget(parent)
    , mName(std::move(name))
    , mController(BaseControl::getInstance())
{
    setFocusPolicy(Qt::StrongFocus);
    setFocus(Qt::OtherFocusReason);
}

BaseView::~BaseView() = default;

void BaseView::customEvent(QEvent *event)
{
    mController->customEvent(event);
}

// Keys are taken here (accepted, not passed on) so they never travel to the
// parent widget.
void BaseView::keyPressEvent(QKeyEvent *event)
{
    mController->keyPressEvent(event);
}

void BaseView::keyReleaseEvent(QKeyEvent *event)
{
    mController->keyReleaseEvent(event);
}

bool BaseView::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return mController->nativeEvent(eventType, message, result);
}
