/*
 * Shows a prompt as a strip with a message and up to two buttons, lying over a transparent catcher
 * that fills the dialog's rectangle. The constructor builds and connects everything, then hides
 * the buttons not asked for. A button's answer leaves as btnClicked() with its flag, a touch
 * elsewhere as dialogClicked(), true on the strip and false around it. Nothing here closes the
 * dialog: that is left to whoever receives the signals.
 */
#include "dialog/topdialog/topdialog.h"

#include "dialog/comdialogkit/comdialogkit.h"

#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaType>
#include <QSpacerItem>

namespace {

// Also the size showButton() gives back to a spacer when its button returns.
const QSize SpacerSize(24, 14);
// The host supplies the buttons' images; without them a button keeps room
// enough for a finger, so the prompt stays answerable.
const QSize SmallButtonMinimum(48, 40);

QSpacerItem *newSpacer()
{
    return new QSpacerItem(SpacerSize.width(), SpacerSize.height(), QSizePolicy::Minimum, QSizePolicy::Expanding);
}

KxIconButton *newButton(QWidget *parent, const QString &normal, const QString &pressed)
{
    auto *button = new KxIconButton(parent);
    button->setShowMode(1);
    button->setDisableMode(2);
    button->setNormalImage(normal);
    button->setPressImage(pressed);
    // The disabled state has no picture of its own: it is the normal one drawn with alpha 100.
    button->setDisableImage(normal);
    button->setDisableAlpha(100);
    button->setMinimumSize(SmallButtonMinimum);
    return button;
}

} // namespace

TopDialog::TopDialog(const QRect &rect, const QString &msg, TopDialog::BtnFlag flags, QWidget *parent)
    : QWidget(parent)
{
    // Needed for the flag type to travel through queued signal connections.
    qRegisterMetaType<TopDialog::BtnFlag>("TopDialog::BtnFlag");
    const int w = rect.width();
    const int h = rect.height();

    // The catcher comes first so that the strip lies above it.
    m_catcher = new KxMaskBackground(this);
    m_catcher->setObjectName(QStringLiteral("background"));
    m_catcher->move(0, 0);
    m_catcher->setMinimumSize(w, h);
    // Alpha 0 makes the catcher invisible, yet it remains a widget that receives touches.
    m_catcher->setPainterColor(QColor(0, 0, 0, 0));

    m_strip = new KxMaskBackground(this);
    m_strip->setObjectName(QStringLiteral("dialog"));
    // Everything scales with the rectangle. For 1280 x 480 the strip starts at x 25, is 1229 wide
    // and at least 48 high, with corner values 14 and 8. Equal minimum and maximum widths pin the
    // width, so a long message has to wrap.
    m_strip->move(w / 50, 0);
    m_strip->setMinimumSize(w - w / 25, h / 10);
    m_strip->setMaximumWidth(w - w / 25);
    m_strip->setPainterColor(QColor(190, 190, 190, 150));
    m_strip->setRoundX(w / 90);
    m_strip->setRoundY(h / 60);

    m_leftSpacer = newSpacer();
    m_okSpacer = newSpacer();
    m_cancelSpacer = newSpacer();
    m_rightSpacer = newSpacer();

    m_okButton = newButton(m_strip, QStringLiteral(":/image/07_yes_small_btn_n.png"),
                           QStringLiteral(":/image/07_yes_small_btn_d.png"));
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_cancelButton = newButton(m_strip, QStringLiteral(":/image/07_no_small_btn_n.png"),
                               QStringLiteral(":/image/07_no_small_btn_d.png"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

    m_label = new QLabel(m_strip);
    m_label->setObjectName(QStringLiteral("message"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // The text takes the strip's free width; the buttons keep their images' size.
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont font;
    font.setPixelSize(24);
    m_label->setFont(font);

    auto *layout = new QHBoxLayout(m_strip);
    // The layout takes ownership of the spacers; the members only keep them reachable for
    // resizing. Each button follows its own spacer, the pairing showButton() relies on.
    layout->addItem(m_leftSpacer);
    layout->addWidget(m_label);
    layout->addItem(m_okSpacer);
    layout->addWidget(m_okButton);
    layout->addItem(m_cancelSpacer);
    layout->addWidget(m_cancelButton);
    layout->addItem(m_rightSpacer);

    ComDialogKit::answerOnRelease(m_okButton, this, SLOT(okClickedSlot()));
    ComDialogKit::answerOnRelease(m_cancelButton, this, SLOT(cancelClickedSlot()));
    ComDialogKit::connectMask(m_strip, this, SLOT(dialogClickedSlot()), nullptr);
    ComDialogKit::connectMask(m_catcher, this, SLOT(backgroundClickedSlot()), nullptr);

    setGeometry(rect);
    if (!msg.isEmpty())
        m_label->setText(msg);
    // Only hiding here: a shown button keeps the spacer the layout gave it.
    if (!(flags & BtnOk))
        showButton(m_okButton, m_okSpacer, false);
    if (!(flags & BtnCancel))
        showButton(m_cancelButton, m_cancelSpacer, false);
}

TopDialog::~TopDialog() = default;

// Button and gap change together: a hidden button whose spacer kept its 24 pixels would leave a
// hole in the strip, while a size of 0 x 0 gives that room to the message.
void TopDialog::showButton(KxIconButton *button, QSpacerItem *spacerBefore, bool show)
{
    button->setVisible(show);
    ComDialogKit::resizeSpacer(m_strip->layout(), spacerBefore, show ? SpacerSize : QSize(0, 0));
}

void TopDialog::setMessage(const QString &msg)
{
    m_label->setText(msg);
}

// Sets both buttons, so a button whose flag is missing is hidden: BtnOk alone takes Cancel away.
void TopDialog::setBtnShow(TopDialog::BtnFlag flags)
{
    showButton(m_okButton, m_okSpacer, flags & BtnOk);
    showButton(m_cancelButton, m_cancelSpacer, flags & BtnCancel);
}

void TopDialog::setButtonDisable(TopDialog::BtnFlag flags, bool disable)
{
    if (flags & BtnOk)
        m_okButton->setDisableState(disable);
    else if (flags & BtnCancel)
        m_cancelButton->setDisableState(disable);
}

void TopDialog::okClickedSlot()
{
    emit btnClicked(BtnOk);
}

void TopDialog::cancelClickedSlot()
{
    emit btnClicked(BtnCancel);
}

void TopDialog::dialogClickedSlot()
{
    emit dialogClicked(true);
}

// The strip lies above the catcher, so only touches outside the strip arrive here.
void TopDialog::backgroundClickedSlot()
{
    emit dialogClicked(false);
}
