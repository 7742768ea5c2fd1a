#include "dialog/commessage/commessage.h"

#include "ui_commessageform.h"

ComMessage::ComMessage(const QRect &rect, const QString &tip, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComMessageForm)
{
    m_form->setupUi(this);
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
}

void ComMessage::setBackgroundColor(const QColor &color)
{
    m_form->background->setPainterColor(color);
}

void ComMessage::setWordWarp(bool on)
{
    m_form->tipText->setWordWrap(on);
}
