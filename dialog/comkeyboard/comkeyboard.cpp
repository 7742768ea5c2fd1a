/*
 * Builds an on-screen keyboard and collects the typed text in m_text, which the display label
 * mirrors. The key widgets are made once by initWidget(); the four boards only relabel them
 * through setBoard(), and m_mode records which board is up so the two switching keys know where to
 * go next. Each edit changes m_text first and then calls showText(). OK sends the text, Return
 * sends only a command, and both leave the field empty with the lowercase board up.
 */
#include "dialog/comkeyboard/comkeyboard.h"

#include "dialog/comkeyboard/lkeyboardbutton.h"
#include "dialog/comkeyboard/mkeyboardbutton.h"
#include "dialog/comkeyboard/skeyboardbutton.h"
#include "dialog/comdialogkit/comdialogkit.h"
#include "dialog/comtitle/comtitle.h"

#include "base/basecontrol/basecontrol.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxmaskbackground.h"

namespace {

enum Mode { UpperMode = 0, LowerMode = 1, SymbolMode = 2, DigitMode = 3 };

const int KeyFontSize = 36;
const int KeyHeight = 84;
const int SmallWidth = 84;
const int MediumWidth = 170;
const int LargeWidth = 514;

const char KeyImage[] = ":/comimage/09_but01";
const char WideKeyImage[] = ":/comimage/09_but02";
const char SpaceImage[] = ":/comimage/09_but03";
const char CapsImage[] = ":/comimage/09_capslock_nor";
const char CapsPressedImage[] = ":/comimage/09_capslock_d";

// Slots 0 to 9, 10 to 19, 20 to 26; "" is a key that types nothing.
const char *const UpperKeys[ComKeyboard::CharKeyCount] = {
    "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P",
    "", "A", "S", "D", "F", "G", "H", "J", "K", "L",
    "Z", "X", "C", "V", "B", "N", "M"};
// The position is the slot, so a key keeps its place across boards: slot 11 is "a" here, a
// backslash on the symbol board and "/" on the digit board.
const char *const LowerKeys[ComKeyboard::CharKeyCount] = {
    "q", "w", "e", "r", "t", "y", "u", "i", "o", "p",
    "", "a", "s", "d", "f", "g", "h", "j", "k", "l",
    "z", "x", "c", "v", "b", "n", "m"};
const char *const SymbolKeys[ComKeyboard::CharKeyCount] = {
    "[", "]", "{", "}", "#", "%", "^", "*", "+", "=",
    "_", "\\", "|", "~", "<", ">", "", "", "", ".",
    "", ".", ",", "?", "!", "'", ""};
const char *const DigitKeys[ComKeyboard::CharKeyCount] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "-", "/", ":", ";", "(", ")", "$", "&", "@", "\"",
    "", ".", ",", "?", "!", "'", ""};

// Font, colours, normal image and place shared by every key.
void styleKey(KxIconButton *key, const char *image, const QRect &rect)
{
    key->setFontSize(KeyFontSize);
    key->setNormalTextColor(Qt::white);
    key->setPressTextColor(QColor(255, 0, 0));
    key->setNormalImage(QLatin1String(image));
    key->setGeometry(rect);
}

} // namespace

// The order matters: initWidget() sizes the background from width() and height(), and
// setLowerEnTypeBoard() writes to the keys that initWidget() creates.
ComKeyboard::ComKeyboard(QRect rect, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(rect);
    initWidget();
    setLowerEnTypeBoard();
}

ComKeyboard::~ComKeyboard()
{
    delete m_title;
}

void ComKeyboard::setTitle(QString title)
{
    if (m_title)
        m_title->setTitle(title);
}

void ComKeyboard::initWidget()
{
    // The host may call it again: the keys stand already.
    if (m_title)
        return;
    // Later siblings are stacked above earlier ones, so the background has to be made first and
    // the dark key field before the keys.
    auto *background = new KxBackgroundImage(this);
    background->setGeometry(0, 0, width(), height());
    const QSharedPointer<QPixmap> home = BaseControl::getInstance()->getBackupPixmap(QStringLiteral("homeBg"));
    if (home)
        background->setPixmap(*home);

    m_title = new ComTitle(this, QString());
    m_title->setGeometry(QRect(0, 0, 1024, 167));
    connect(m_title->returnButton(), SIGNAL(clicked(QString)), this, SLOT(onReturnClicked(QString)));

    m_display = new KxDisLabel(this);
    m_display->setGeometry(200, 167, 492, 40);
    m_display->setText(QString());
    m_display->setFontColor(Qt::white);
    m_display->setFontSize(KeyFontSize);

    auto *underline = new KxMaskBackground(this);
    underline->setGeometry(200, 206, 492, 1);
    underline->setPainterColor(QColor(126, 130, 135));

    auto *field = new KxMaskBackground(this);
    field->setGeometry(0, 230, 1024, 370);
    field->setPainterColor(QColor(0, 0, 0, 170));

    // Slots index m_charKeys, and setBoard() walks all CharKeyCount of them without a null check,
    // so the three loops using this helper must cover every slot.
    auto addCharKey = [this](int slot, const QRect &rect) {
        auto *key = new SKeyBoardButton(this);
        styleKey(key, KeyImage, rect);
        connect(key, SIGNAL(btnClicked(QString)), this, SLOT(onInputButtonClicked(QString)));
        m_charKeys[slot] = key;
    };
    for (int i = 0; i < 10; ++i)
        addCharKey(i, QRect(21 + 100 * i, 238, SmallWidth, KeyHeight));
    for (int i = 10; i < 20; ++i)
        addCharKey(i, QRect(21 + 100 * (i - 10), 324, SmallWidth, KeyHeight));

    m_modeKey = new SKeyBoardButton(this);
    styleKey(m_modeKey, KeyImage, QRect(21, 410, SmallWidth, KeyHeight));
    connect(m_modeKey, SIGNAL(btnClicked(QString)), this, SLOT(onMiddleLeftButtonClicked(QString)));

    // The mode key holds this row's first column, so slot 20 starts at x = 121 and slot 26 at 721,
    // ending at 805 before the delete key at 821.
    for (int i = 20; i < CharKeyCount; ++i)
        addCharKey(i, QRect(121 + 100 * (i - 20), 410, SmallWidth, KeyHeight));

    m_deleteKey = new MKeyBoardButton(this);
    styleKey(m_deleteKey, ":/comimage/09_backspace_n", QRect(821, 410, MediumWidth, KeyHeight));
    m_deleteKey->setPressImage(QStringLiteral(":/comimage/09_backspace_d"));
    connect(m_deleteKey, SIGNAL(btnClicked(QString)), this, SLOT(onDeleteButtonClicked(QString)));

    m_switchKey = new MKeyBoardButton(this);
    styleKey(m_switchKey, WideKeyImage, QRect(21, 496, MediumWidth, KeyHeight));
    connect(m_switchKey, SIGNAL(btnClicked(QString)), this, SLOT(onBottomLeftButtonClicked(QString)));

    m_spaceKey = new LKeyBoardButton(this);
    styleKey(m_spaceKey, SpaceImage, QRect(221, 496, LargeWidth, KeyHeight));
    m_spaceKey->setDisplayText(QStringLiteral("Space"));
    connect(m_spaceKey, SIGNAL(btnClicked(QString)), this, SLOT(onSpaceButtonClicked(QString)));

    m_okKey = new MKeyBoardButton(this);
    styleKey(m_okKey, WideKeyImage, QRect(821, 496, MediumWidth, KeyHeight));
    m_okKey->setDisplayText(QStringLiteral("OK"));
    connect(m_okKey, SIGNAL(btnClicked(QString)), this, SLOT(onJoinButtonClicked(QString)));
}

void ComKeyboard::setUpperEnTypeBoard()
{
    setBoard(UpperMode, UpperKeys, true, "", ".?123");
}

void ComKeyboard::setLowerEnTypeBoard()
{
    setBoard(LowerMode, LowerKeys, true, "", ".?123");
}

void ComKeyboard::setSymTypeBoard()
{
    setBoard(SymbolMode, SymbolKeys, false, "123", "ABC");
}

void ComKeyboard::setNumTypeBoard()
{
    setBoard(DigitMode, DigitKeys, false, "#+=", "ABC");
}

// Turns the existing keys into another board. Display text and button ID get the same string, so
// an empty slot has an empty ID as well. A modeText or switchText that is not empty names the
// board its key leads to in onMiddleLeftButtonClicked() or onBottomLeftButtonClicked(); changing
// one side means changing the other.
void ComKeyboard::setBoard(int mode, const char *const *texts, bool capsKey, const char *modeText, const char *switchText)
{
    m_mode = mode;
    for (int i = 0; i < CharKeyCount; ++i) {
        const QString text = QString::fromLatin1(texts[i]);
        m_charKeys[i]->setDisplayText(text);
        m_charKeys[i]->setButtonID(text);
    }
    // The same key is Caps on the letter boards and a text key elsewhere, so both images are set
    // each time; otherwise the caps picture would stay on the digit board.
    m_modeKey->setNormalImage(QLatin1String(capsKey ? CapsImage : KeyImage));
    m_modeKey->setPressImage(QLatin1String(capsKey ? CapsPressedImage : KeyImage));
    const QString modeKeyText = QLatin1String(modeText);
    m_modeKey->setDisplayText(modeKeyText);
    // "#+=" and "123" are wider than the small key at the keys' size.
    ComDialogKit::fitPointSize(m_modeKey, modeKeyText, KeyFontSize);
    m_switchKey->setDisplayText(QLatin1String(switchText));
    update();
}

void ComKeyboard::showText()
{
    m_display->setText(m_text);
}

// An empty id appends nothing. The board stays as it is, so Caps acts as a lock and not for one
// letter.
void ComKeyboard::onInputButtonClicked(QString id)
{
    m_text.append(id);
    showText();
}

void ComKeyboard::onMiddleLeftButtonClicked(QString)
{
    switch (m_mode) {
    case UpperMode: setLowerEnTypeBoard(); break;
    case LowerMode: setUpperEnTypeBoard(); break;
    case SymbolMode: setNumTypeBoard(); break;
    case DigitMode: setSymTypeBoard(); break;
    default: break;
    }
}

void ComKeyboard::onDeleteButtonClicked(QString)
{
    // Does nothing on an empty text. The keys type single Latin-1 characters, so removing one
    // QChar takes back one keystroke.
    m_text.chop(1);
    showText();
}

// Crosses between letters and the other two boards. The case is not remembered: going from
// uppercase to digits and back with "ABC" lands on lowercase.
void ComKeyboard::onBottomLeftButtonClicked(QString)
{
    switch (m_mode) {
    case UpperMode:
    case LowerMode: setNumTypeBoard(); break;
    case SymbolMode:
    case DigitMode: setLowerEnTypeBoard(); break;
    default: break;
    }
}

void ComKeyboard::onSpaceButtonClicked(QString)
{
    m_text.append(QLatin1Char(' '));
    showText();
}

// An empty text is sent too. The emit comes before the clear because m_text is what the signal
// carries.
void ComKeyboard::onJoinButtonClicked(QString)
{
    emit sendInputString(m_text);
    m_text.clear();
    showText();
    setLowerEnTypeBoard();
}

void ComKeyboard::onReturnClicked(QString)
{
    m_text.clear();
    showText();
    setLowerEnTypeBoard();
    // Emitted last, so a directly connected receiver finds the text already cleared and the
    // lowercase board up.
    emit sendReturnCmd();
}
