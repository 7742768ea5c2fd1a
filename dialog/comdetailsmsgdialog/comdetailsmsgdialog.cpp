/*
 * Shows a question with a detail text and reports which button answered it. The text box's own
 * scroll bar leads: its range and its show and hide events decide whether the custom bar and the
 * arrow buttons are visible. The buttons share one slot, which tells them apart by their id
 * string. The scroll parts are looked up by name and may be null, so each use checks them first.
 */
#include "dialog/comdetailsmsgdialog/comdetailsmsgdialog.h"

#include "dialog/comdialogkit/comdialogkit.h"

#include "ui_comdetailmsgform.h"

#include <QEvent>
#include <QScrollBar>

ComDetailsMsgDialog::ComDetailsMsgDialog(const QRect &rect, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComDetailMsgForm)
{
    qRegisterMetaType<ComDetailsMsgDialog::BtnId>("ComDetailsMsgDialog::BtnId");
    m_form->setupUi(this);
    setGeometry(rect);
    connect(m_form->okButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    connect(m_form->cancelButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));

    QScrollBar *textBar = m_form->detailMsg->verticalScrollBar();
    m_btnDown = findChild<KxIconButton *>(QStringLiteral("btnDown"));
    if (m_btnDown) {
        connect(m_btnDown, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
        // Watched only when the down button exists; without it, visibility follows rangeChanged
        // alone.
        textBar->installEventFilter(this);
    }
    m_btnUp = findChild<KxIconButton *>(QStringLiteral("btnUp"));
    if (m_btnUp)
        connect(m_btnUp, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));

    m_customScrollBar = findChild<QScrollBar *>(QStringLiteral("customScrollBar"));
    if (m_customScrollBar)
        ComDialogKit::mirrorScrollBar(textBar, m_customScrollBar);
    // rangeChanged reports changes only, so a text that never overflows would send nothing; the
    // parts therefore start hidden.
    setScrollPartsVisible(false);
    connect(textBar, SIGNAL(rangeChanged(int,int)), this, SLOT(textRangeChanged(int,int)));
}

ComDetailsMsgDialog::~ComDetailsMsgDialog()
{
    delete m_form;
}

void ComDetailsMsgDialog::setScrollPartsVisible(bool visible)
{
    for (QWidget *w : {static_cast<QWidget *>(m_btnDown), static_cast<QWidget *>(m_btnUp),
                       static_cast<QWidget *>(m_customScrollBar)}) {
        if (w)
            w->setVisible(visible);
    }
}

void ComDetailsMsgDialog::textRangeChanged(int min, int max)
{
    // Equal ends mean there is nothing to scroll: 0 to 0 hides the parts, 0 to 340 shows them.
    setScrollPartsVisible(min != max);
}

bool ComDetailsMsgDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form->detailMsg->verticalScrollBar()) {
        if (event->type() == QEvent::Show)
            setScrollPartsVisible(true);
        else if (event->type() == QEvent::Hide)
            setScrollPartsVisible(false);
    }
    // The event is only observed; the base class lets it go on to the scroll bar.
    return QWidget::eventFilter(watched, event);
}

void ComDetailsMsgDialog::setMessage(const QString &msg)
{
    m_form->message->setText(msg);
}

void ComDetailsMsgDialog::setDetailMessage(const QString &msg)
{
    m_form->detailMsg->setPlainText(msg);
}

// An id that matches none of the four strings is ignored.
void ComDetailsMsgDialog::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_cancel")) {
        emit btnClicked(ID_CANCEL);
    } else if (id == QLatin1String("ID_ok")) {
        emit btnClicked(ID_OK);
    } else if (id == QLatin1String("ID_listDown")) {
        if (m_customScrollBar)
            m_customScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (id == QLatin1String("ID_listUp")) {
        if (m_customScrollBar)
            m_customScrollBar->triggerAction(QAbstractSlider::SliderPageStepSub);
    }
}
