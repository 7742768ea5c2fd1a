#include "dialog/comloading/comloading.h"

#include "dialog/comdialogkit/comdialogkit.h"

#include "ui_comloadingform.h"

#include <QTimer>

namespace {

const int HideDelayMSecs = 200;
const int SpinMSecs = 100;
// The loading ring's steps run from 0 to this.
const int LastStep = 100;

} // namespace

ComLoading::ComLoading(QRect rect, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComLoadingForm)
{
    m_form->setupUi(this);
    // When the guard reports true, construction ends here: no timer is created, so m_hideTimer
    // stays null, and the rectangle is not applied. Code that uses the timer has to check for
    // null.
    if (ComDialogKit::guardReverse(this, m_form->background, "ComLoading", __LINE__))
        return;

    m_hideTimer = new QTimer(this);
    m_hideTimer->stop();
    connect(m_hideTimer, SIGNAL(timeout()), this, SLOT(hideSlot()));
    setGeometry(rect);
    m_form->loadingRound->setTimer(SpinMSecs);
}

ComLoading::~ComLoading()
{
    delete m_form;
}

void ComLoading::setStartLight(bool on)
{
    // An inert overlay (it has no hide timer) never spins: hidden, the
    // indicator's timer would tick for the overlay's whole life.
    if (on && m_hideTimer)
        m_form->loadingRound->setTimer(SpinMSecs);
    else
        m_form->loadingRound->stopTimer();
}

void ComLoading::setProgress(int step)
{
    if (step >= 0 && step <= LastStep)
        m_form->loadingRound->setIndex(step);
}

void ComLoading::setHideLater()
{
    // An inert overlay has no timer and is hidden already.
    if (m_hideTimer)
        m_hideTimer->start(HideDelayMSecs);
}

void ComLoading::setBackgroundColor(QColor color)
{
    m_form->background->setPainterColor(color);
}

QColor ComLoading::getBackgroundColor()
{
    return m_form->background->painterColor();
}

void ComLoading::mousePressEvent(QMouseEvent *event)
{
    // QWidget's handler ignores the event, which is what lets Qt offer it to the parent.
    QWidget::mousePressEvent(event);
}

void ComLoading::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
}

void ComLoading::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void ComLoading::hideSlot()
{
    if (!m_hideTimer)
        return;
    // The timer repeats, so without this stop it would hide the overlay again 200 ms after a later
    // show.
    m_hideTimer->stop();
    hide();
}
