/*
 * Shows a tip in a strip and refits its font whenever the text, the wrap setting or the size
 * changes. Each of these ends in fitTip, which measures the free room and lets
 * ComDialogKit::fitText choose font and wrapping.
 */
#include "dialog/commessage/commessage.h"

#include "ui_commessageform.h"

#include "dialog/comdialogkit/comdialogkit.h"

namespace {
// Below this a tip is no longer legible on the unit: it is cut instead.
constexpr int MinTipPointSize = 12;
} // namespace

ComMessage::ComMessage(const QRect &rect, const QString &tip, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComMessageForm)
{
    m_form->setupUi(this);
    // Each fit starts from the form's original font and not from the last result, so a tip that
    // was shrunk can grow again when there is more room.
    m_tipFont = m_form->tipText->font();
    m_wordWrap = m_form->tipText->wordWrap();
    if (!tip.isEmpty()) {
        m_form->image->hide();
        m_form->tipText->setText(tip);
    }
    setGeometry(rect);
}

ComMessage::~ComMessage()
{
    delete m_form;
}

void ComMessage::setTip(const QString &tip)
{
    m_form->image->hide();
    m_form->tipText->setText(tip);
    m_form->background->show();
    fitTip();
}

void ComMessage::setBackgroundColor(const QColor &color)
{
    m_form->background->setPainterColor(color);
}

void ComMessage::setWordWarp(bool on)
{
    m_wordWrap = on;
    fitTip();
}

void ComMessage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitTip();
}

void ComMessage::fitTip()
{
    QLabel *label = m_form->tipText;
    const QMargins margins = m_form->tipRow->contentsMargins();
    const QSize room(ComDialogKit::textRoom(label, this), height() - margins.top() - margins.bottom());
    // fitText gets a pointer to this copy and may change it; m_wordWrap keeps the setting that was
    // asked for.
    bool wrap = m_wordWrap;
    const QFont font = ComDialogKit::fitText(label->text(), m_tipFont, room, &wrap, MinTipPointSize);
    label->setWordWrap(wrap);
    label->setFont(font);
}
