#include "dialog/comtitle/comtitle.h"

#include "widgets/kxhorstrbutton.h"

#include <QFont>
#include <QLabel>
#include <QSpacerItem>

namespace {

const int TitlePointSize = 36;
// The Return button's string position.
const int ReturnStringPosition = 0;

} // namespace

ComTitle::ComTitle(QWidget *parent, QString title)
    : QHBoxLayout()
{
    setContentsMargins(20, 0, 20, 20);

    QFont font;
    font.setPointSize(TitlePointSize);

    m_returnBtn = new KxHorStrButton(parent);
    m_returnBtn->setMinimumSize(240, 60);
    m_returnBtn->setMaximumSize(260, 60);
    m_returnBtn->setFont(font);
    m_returnBtn->setStringPosition(ReturnStringPosition);
    m_returnBtn->setNormalPixmap(QStringLiteral(":/comimage/05_prev_n.png"));
    m_returnBtn->setPressPixmap(QStringLiteral(":/comimage/05_prev_d.png"));
    m_returnBtn->setDisablePixmap(QStringLiteral(":/comimage/05_prev_g.png"));
    m_returnBtn->setDisplayString(tr("Return"));
    addWidget(m_returnBtn);

    m_titleLabel = new QLabel(parent);
    m_titleLabel->setFont(font);
    m_titleLabel->setStyleSheet(QStringLiteral("color:white;"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(title);
    addWidget(m_titleLabel);

    m_spacer = new QSpacerItem(120, 120, QSizePolicy::Maximum, QSizePolicy::Expanding);
    addSpacerItem(m_spacer);
}

ComTitle::~ComTitle()
{
    // The layout deletes the items it still holds: take the spacer out
    // first so that it is freed once.
    removeItem(m_spacer);
    delete m_spacer;
}

void ComTitle::setTitle(QString title)
{
    m_titleLabel->setText(title);
}
