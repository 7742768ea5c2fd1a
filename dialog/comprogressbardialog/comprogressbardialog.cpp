/*
 * Puts its owner's texts and values into the form, and turns the form's cancel button into one
 * signal followed by deferred deletion.
 */
#include "dialog/comprogressbardialog/comprogressbardialog.h"

#include "ui_comprogressbarform.h"

ComProgressBarDialog::ComProgressBarDialog(const QRect &rect, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComProgressBarForm)
{
    m_form->setupUi(this);
    setGeometry(rect);
    connect(m_form->cancelButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
}

ComProgressBarDialog::~ComProgressBarDialog()
{
    delete m_form;
}

void ComProgressBarDialog::setMessage(const QString &msg)
{
    m_form->msgLabel->setText(msg);
}

void ComProgressBarDialog::setInfoLabel(const QString &info)
{
    m_form->infoLabel->setText(info);
}

void ComProgressBarDialog::setValue(int value)
{
    MProgressBar *bar = m_form->progressBar;
    // Both ends pass: with a range of 0 to 100, 100 is shown, while 101 leaves the bar as it was.
    if (value < bar->getMinValue() || value > bar->maxValue())
        return;
    bar->setCurrentValue(value);
}

void ComProgressBarDialog::btnClickedSlot(QString id)
{
    if (id != QLatin1String("ID_cancel"))
        return;
    emit cancelBtnClick();
    // Deferred, because this slot runs inside a signal of the dialog's own button.
    deleteLater();
}
