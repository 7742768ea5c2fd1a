/*
 * Builds a message panel over a mask from a generated form and turns releases on the buttons and
 * the mask into signals. The slots behind them only emit, so closing is left to the receiver.
 * Changes of text, font size or dialog size end in fitMessage(), which picks between one line and
 * wrapping. When guardReverse() returns true the constructor stops before any connection is made.
 */
#include "dialog/comconfirmdialog/comconfirmdialog.h"

#include "dialog/comdialogkit/comdialogkit.h"
#include "ui_comconfirmdialogform.h"

#include <QLabel>
#include <QMetaType>

ComConfirmDialog::ComConfirmDialog(const QRect &rect, const QString &msg, int btnNum, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComConfirmDialogForm)
{
    qRegisterMetaType<ComConfirmDialog::BtnId>("ComConfirmDialog::BtnId");
    // The form must be set up first, as guardReverse() is handed its background widget.
    m_form->setupUi(this);
    if (ComDialogKit::guardReverse(this, m_form->background, "ComConfirmDialog", __LINE__))
        return;

    ComDialogKit::answerOnRelease(m_form->okButton, this, SLOT(okClickedSlot()));
    ComDialogKit::answerOnRelease(m_form->cancelButton, this, SLOT(cancelClickedSlot()));
    ComDialogKit::connectMask(m_form->background, this, nullptr, SLOT(backgroundReleaseSlot()));

    setGeometry(rect);
    m_form->message->setText(msg);
    m_form->message->setStyleSheet(QStringLiteral("color:white;"));
    setBtnNum(btnNum);
    // Measured last, once geometry, text and style are in place, because the fit depends on them.
    fitMessage();
}

ComConfirmDialog::~ComConfirmDialog()
{
    // Frees only the struct of pointers; the widgets it names are children of the dialog and go
    // with it.
    delete m_form;
}

void ComConfirmDialog::setMessage(const QString &msg)
{
    m_form->message->setText(msg);
    fitMessage();
}

void ComConfirmDialog::setMessagePixelSize(int px)
{
    QFont font = m_form->message->font();
    font.setPixelSize(px);
    m_form->message->setFont(font);
    fitMessage();
}

void ComConfirmDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitMessage();
}

void ComConfirmDialog::fitMessage()
{
    // One line as long as it fits: the panel keeps the text's width. A longer
    // message wraps over all the width the panel can have, rather than the
    // narrow column a wrapped label asks for.
    QLabel *label = m_form->message;
    // Undo the previous outcome before measuring: wrapping or a minimum width left from a longer
    // message would distort the size hint. With a room of 600, a text 450 wide stays on one line,
    // while one 900 wide wraps at 600.
    label->setWordWrap(false);
    label->setMinimumWidth(0);
    const int room = ComDialogKit::textRoom(label, this);
    if (label->sizeHint().width() <= room)
        return;
    label->setWordWrap(true);
    label->setMinimumWidth(room);
}

void ComConfirmDialog::setBtnNum(int btnNum)
{
    if (btnNum == 0)
        m_form->okButton->hide();
    // Any number but 0 and 1 passes both tests and leaves the two buttons as they are.
    if (btnNum == 0 || btnNum == 1)
        m_form->cancelButton->hide();
}

void ComConfirmDialog::setBtnDisplay(ComConfirmDialog::BtnId id, const QString &text)
{
    if (id == BtnOk)
        m_form->okButton->setDisplayText(text);
    else if (id == BtnCancel)
        m_form->cancelButton->setDisplayText(text);
}

void ComConfirmDialog::setDialogBkg(const QString &path)
{
    if (path.isEmpty())
        return;
    m_form->dialog->setPixmap(path);
    m_form->dialog->setFitPixmapSize(true);
}

void ComConfirmDialog::setMessageBkg(const QString &path)
{
    // The form has no other picture widget than the panel.
    setDialogBkg(path);
}

void ComConfirmDialog::setTextAlignment(Qt::Alignment)
{
}

void ComConfirmDialog::okClickedSlot()
{
    emit btnClicked(BtnOk);
}

void ComConfirmDialog::cancelClickedSlot()
{
    emit btnClicked(BtnCancel);
}

void ComConfirmDialog::backgroundClickedSlot()
{
}

void ComConfirmDialog::backgroundReleaseSlot()
{
    // The argument is false because the release fell on the mask and not on the panel.
    emit dialogClicked(false);
}

void ComConfirmDialog::cancelBtnclickedSlot()
{
    hide();
}
