#include "dialog/commessage/commessage.h"

#include "ui_commessageform.h"

#include "dialog/comdialogkit/comdialogkit.h"

#include <QFontMetrics>

namespace {
// Below this a tip is no longer legible on the unit: it is cut instead.
constexpr int MinTipPointSize = 12;
} // namespace

ComMessage::ComMessage(const QRect &rect, const QString &tip, QWidget *parent)
    : QWidget(parent)
    , m_form(new Ui_ComMessageForm)
{
    m_form->setupUi(this);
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
    const QString text = label->text();
    const QMargins margins = m_form->tipRow->contentsMargins();
    const QRect room(0, 0, ComDialogKit::textRoom(label, this), height() - margins.top() - margins.bottom());
    auto fits = [&](const QFont &font, bool wrap) {
        const QRect needed = QFontMetrics(font).boundingRect(room, wrap ? int(Qt::TextWordWrap) : 0, text);
        return needed.width() <= room.width() && needed.height() <= room.height();
    };

    QFont font = m_tipFont;
    bool wrap = m_wordWrap;
    if (!fits(font, wrap)) {
        if (!wrap && fits(font, true)) {
            wrap = true;
        } else {
            while (font.pointSize() > MinTipPointSize && !fits(font, wrap))
                font.setPointSize(font.pointSize() - 1);
        }
    }
    label->setWordWrap(wrap);
    label->setFont(font);
}
