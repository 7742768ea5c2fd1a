/*
 * Runs a message dialog with buttons and a pairing dialog without them in one class. Each
 * constructor builds one form and leaves the other pointer null, and the shared methods choose
 * their widgets by testing m_form. Button releases become btnClicked; touches on the panel and the
 * mask are timed from press to release and become a tap, a long press or nothing.
 */
#include "dialog/comdialog/comdialog.h"

#include "dialog/comdialogkit/comdialogkit.h"
#include "ui_comdialogform.h"
#include "ui_compairdialogform.h"

#include <QMetaType>

namespace {

const int MessagePointSize = 30;
const QSize ButtonGap(32, 20);

void registerTypes()
{
    // Queued connections look argument types up by name, so the name registered here has to match
    // the one written in the signal.
    qRegisterMetaType<ComDialog::BtnId>("ComDialog::BtnId");
}

} // namespace

ComDialog::ComDialog(const QRect &rect, const QString &msg, int btnNum, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComDialogForm)
{
    registerTypes();
    m_form->setupUi(this);
    // Needs the form's background, so it follows setupUi(). Returning here leaves rect, msg and
    // btnNum unapplied, but the form exists, so the setters can still be called.
    if (ComDialogKit::guardReverse(this, m_form->background, "ComDialog", __LINE__))
        return;

    ComDialogKit::answerOnRelease(m_form->okButton, this, SLOT(okClickedSlot()));
    ComDialogKit::answerOnRelease(m_form->cancelButton, this, SLOT(cancelClickedSlot()));
    timeTouches(m_form->dialog, m_form->background);

    ComDialogKit::placeDialog(this, rect, m_form->message, MessagePointSize);
    // An empty message keeps the text that the form brought along.
    if (!msg.isEmpty())
        m_form->message->setText(msg);
    // 2 and counts outside 0 to 3 keep both buttons and the gap as the form has them.
    if (btnNum == 0 || btnNum == 1 || btnNum == 3)
        setbtnNum(btnNum);
}

ComDialog::ComDialog(const QRect &rect, const QString &msg, QWidget *parent)
    : QWidget(parent)
    , m_pairForm(new Ui_ComPairDialogForm)
{
    registerTypes();
    m_pairForm->setupUi(this);
    if (ComDialogKit::guardReverse(this, m_pairForm->background, "ComDialog", __LINE__))
        return;

    timeTouches(m_pairForm->dialog, m_pairForm->background);

    setGeometry(rect);
    if (!msg.isEmpty())
        m_pairForm->message->setText(msg);
}

ComDialog::~ComDialog()
{
    delete m_form;
    delete m_pairForm;
}

void ComDialog::timeTouches(KxMaskBackground *panel, KxMaskBackground *background)
{
    // The panel first, then the mask: both go through the long-press rule.
    for (KxMaskBackground *mask : {panel, background})
        ComDialogKit::connectMask(mask, this, SLOT(backgroundClickedSlot()), SLOT(backgroundReleasedSlot()));
}

KxIconButton *ComDialog::button(ComDialog::BtnId id) const
{
    // The pairing dialog has no buttons; the null returned here turns the three button setters
    // into no-ops.
    if (!m_form)
        return nullptr;
    switch (id) {
    case BtnOk:
        return m_form->okButton;
    case BtnCancel:
        return m_form->cancelButton;
    }
    return nullptr;
}

QLabel *ComDialog::messageLabel() const
{
    return m_form ? m_form->message : m_pairForm->message;
}

void ComDialog::setMessage(const QString &msg)
{
    messageLabel()->setText(msg);
}

void ComDialog::setbtnNum(int btnNum)
{
    if (!m_form || btnNum < 0 || btnNum > 3)
        return;
    // Hides the whole row and leaves the buttons' own visibility untouched. A later count from 1
    // to 3 shows the row again and sets both buttons anew.
    if (btnNum == 0) {
        m_form->btnWidget->hide();
        return;
    }
    m_form->btnWidget->show();
    m_form->okButton->setVisible(btnNum != 3);
    m_form->cancelButton->setVisible(btnNum != 1);
    // 1 shows OK and 3 shows Cancel, both with an empty gap, so the spacer takes no room beside a
    // single button. 2 shows both, 32 pixels apart at least.
    const QSize gap = btnNum == 2 ? ButtonGap : QSize(0, 0);
    ComDialogKit::resizeSpacer(m_form->btnWidget->layout(), m_form->buttonGap, gap);
}

void ComDialog::setBtnDisplay(ComDialog::BtnId id, const QString &text)
{
    if (KxIconButton *b = button(id))
        b->setDisplayText(text);
}

void ComDialog::setButtonDisable(ComDialog::BtnId id, bool disable)
{
    if (KxIconButton *b = button(id))
        b->setDisableState(disable);
}

void ComDialog::setButtonShow(ComDialog::BtnId id, bool show)
{
    if (KxIconButton *b = button(id))
        b->setVisible(show);
}

void ComDialog::setAlign(Qt::Alignment)
{
    messageLabel()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void ComDialog::setOpaquePaintEventEnabled(bool on)
{
    setAttribute(Qt::WA_OpaquePaintEvent, on);
}

void ComDialog::setMessage_bt(const QString &)
{
}

void ComDialog::setMessageKeyVisible(bool)
{
}

void ComDialog::setPasswordLockTime(int, const QString &)
{
}

void ComDialog::okClickedSlot()
{
    emit btnClicked(BtnOk);
}

void ComDialog::cancelClickedSlot()
{
    emit btnClicked(BtnCancel);
}

void ComDialog::dialogClickedSlot()
{
    emit dialogClicked(true);
}

void ComDialog::backgroundClickedSlot()
{
    // Stays set after the release; the next press overwrites it.
    m_pressTime = ComDialogKit::pressTime();
}

void ComDialog::backgroundReleasedSlot()
{
    switch (ComDialogKit::releaseKind(m_pressTime)) {
    case ComDialogKit::ReleaseLongPress:
        emit dialogLongClicked();
        break;
    case ComDialogKit::ReleaseTap:
        emit dialogClicked(false);
        break;
    case ComDialogKit::ReleaseIgnored:
        break;
    }
}

void ComDialog::dialogTimeSlot()
{
}
