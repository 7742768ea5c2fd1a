#include "dialog/comtoast/comtoast.h"

#include "util/logging.h"

#include "ui_comtoastform.h"

#include <QTimer>

ComToast::ComToast(QRect rect, const QString &msg, int msec, const QString &image, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComToastForm)
{
    m_form->setupUi(this);
    setMessage(msg);
    setImage(image);

    m_timer = new QTimer(this);
    connect(m_timer, SIGNAL(timeout()), this, SLOT(showsTimeout()));
    setGeometry(rect);
    if (msec < 0) {
        // A negative interval would never start the timer and the toast would stay up.
        qCWarning(lcDialogs) << "ComToast: negative display time" << msec << "taken as 0";
        msec = 0;
    }
    m_timer->start(msec);
}

ComToast::~ComToast()
{
    m_timer->stop();
    delete m_timer;
    delete m_form;
}

void ComToast::setMessage(QString msg)
{
    m_form->message->setText(msg);
}

void ComToast::setImage(QString image)
{
    // No picture: no place for one beside the message (the form's
    // placeholder text would show there).
    m_form->image->setHidden(image.isEmpty());
}

void ComToast::showsTimeout()
{
    // The timer repeats by default. Stopping it keeps a short interval, 0 above all, from firing
    // again before the deferred deletion runs.
    m_timer->stop();
    deleteLater();
}
