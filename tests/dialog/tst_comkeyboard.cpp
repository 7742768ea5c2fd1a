/*
 * Builds the on-screen keyboard at a fixed 1024 x 600 and checks its layout, its four boards, the
 * text it collects and the signals it sends. Most keys are found by their C++ type and their place
 * in creation order, so the helpers below and all slot numbers depend on the order in which the
 * keyboard creates its widgets. Board changes relabel the same key objects, which lets a test hold
 * on to key pointers while it switches. Typed text gathers in the display until OK sends it or
 * Return discards it; both then go back to the lower-case board.
 */
#include "pktest.h"
#include "textfit.h"

#include "dialog/comkeyboard/comkeyboard.h"
#include "dialog/comkeyboard/lkeyboardbutton.h"
#include "dialog/comkeyboard/mkeyboardbutton.h"
#include "dialog/comkeyboard/skeyboardbutton.h"

#include "base/basecontrol/basecontrol.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>

namespace {

const QRect Screen(0, 0, 1024, 600);

// The keyboard's widgets in creation order (its children list).
QList<QWidget *> widgetsOf(ComKeyboard &kb)
{
    // Children are listed in creation order only as long as nobody restacks them: QWidget::raise()
    // and lower() move a widget within this list and would shift every position used below.
    QList<QWidget *> out;
    for (QObject *o : kb.children()) {
        if (o->isWidgetType())
            out << static_cast<QWidget *>(o);
    }
    return out;
}

QList<SKeyBoardButton *> charKeys(ComKeyboard &kb)
{
    QList<SKeyBoardButton *> keys;
    for (QWidget *w : widgetsOf(kb)) {
        if (auto *key = dynamic_cast<SKeyBoardButton *>(w))
            keys << key;
    }
    // 20 is the mode key's place before the removal. Afterwards slots 0 to 9 and 10 to 19 are the
    // first two rows and 20 to 26 the third, so slot 20 is the first key right of the mode key.
    keys.removeAt(20);  // the mode key, made between rows 2 and 3
    return keys;
}

// Picks the 21st small key, the one charKeys() leaves out. The two must change together if the
// creation order does.
SKeyBoardButton *modeKey(ComKeyboard &kb)
{
    int n = 0;
    for (QWidget *w : widgetsOf(kb)) {
        if (auto *key = dynamic_cast<SKeyBoardButton *>(w)) {
            if (n++ == 20)
                return key;
        }
    }
    return nullptr;
}

QList<MKeyBoardButton *> mediumKeys(ComKeyboard &kb)  // delete, switch, OK
{
    QList<MKeyBoardButton *> keys;
    for (QWidget *w : widgetsOf(kb)) {
        if (auto *key = dynamic_cast<MKeyBoardButton *>(w))
            keys << key;
    }
    return keys;
}

// The key types have no meta-object of their own: found by their C++ type.
LKeyBoardButton *spaceKey(ComKeyboard &kb)
{
    for (QWidget *w : widgetsOf(kb)) {
        if (auto *key = dynamic_cast<LKeyBoardButton *>(w))
            return key;
    }
    return nullptr;
}

// Gives the first KxDisLabel found; geometry() makes sure that it is the fourth widget, the text
// display.
KxDisLabel *displayOf(ComKeyboard &kb)
{
    return kb.findChild<KxDisLabel *>();
}

// Sends a press and a release to the middle of the widget. The tests show the keyboard and wait
// until it is exposed before they tap.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton);
}

} // namespace

class TestComKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void geometry();
    void boards_data();
    void boards();
    void transitions();
    void typing();
    void returnThenOk();
    void initWidgetAgain();
    void titleAndBackground();
    void images();
    void textsFit_data();
    void textsFit();
};

void TestComKeyboard::geometry()
{
    ComKeyboard kb(Screen);
    const QList<QWidget *> widgets = widgetsOf(kb);
    // background, Return, title label, display, underline, field, 10 + 10
    // keys, mode key, 7 keys, delete, switch, space, OK.
    QCOMPARE(widgets.size(), 38);
    QCOMPARE(widgets.at(0)->metaObject()->className(), "KxBackgroundImage");
    QCOMPARE(widgets.at(0)->geometry(), Screen);
    QVERIFY(qobject_cast<KxHorStrButton *>(widgets.at(1)));
    QVERIFY(qobject_cast<QLabel *>(widgets.at(2)));
    QCOMPARE(widgets.at(3), displayOf(kb));
    QCOMPARE(displayOf(kb)->geometry(), QRect(200, 167, 492, 40));
    QCOMPARE(displayOf(kb)->fontColor(), QColor(Qt::white));
    QCOMPARE(displayOf(kb)->fontSize(), 36);
    auto *underline = qobject_cast<KxMaskBackground *>(widgets.at(4));
    // The display covers y 167 to 206, so this one-pixel line lies on its last pixel row and not
    // below it.
    QCOMPARE(underline->geometry(), QRect(200, 206, 492, 1));
    QCOMPARE(underline->painterColor(), QColor(126, 130, 135));
    auto *field = qobject_cast<KxMaskBackground *>(widgets.at(5));
    // The field reaches from y 230 to the bottom of the screen: 230 + 370 = 600.
    QCOMPARE(field->geometry(), QRect(0, 230, 1024, 370));
    QCOMPARE(field->painterColor(), QColor(0, 0, 0, 170));

    const QList<SKeyBoardButton *> keys = charKeys(kb);
    QCOMPARE(keys.size(), 27);
    for (int i = 0; i < 27; ++i) {
        // Columns are 100 px apart and rows 86 px, with keys of 84 px. Key 13 is the fourth of row
        // two: x = 21 + 300 = 321, y = 324. The third row starts one column further right, at 121,
        // because the mode key takes the place at 21.
        const QRect expected = i < 10 ? QRect(21 + 100 * i, 238, 84, 84)
                             : i < 20 ? QRect(21 + 100 * (i - 10), 324, 84, 84)
                                      : QRect(121 + 100 * (i - 20), 410, 84, 84);
        QCOMPARE(keys.at(i)->geometry(), expected);
        QCOMPARE(keys.at(i)->normalImage(), QStringLiteral(":/comimage/09_but01"));
        QCOMPARE(keys.at(i)->pressImage(), QString());
        QCOMPARE(keys.at(i)->fontSize(), 36);
        QCOMPARE(keys.at(i)->normalTextColor(), QColor(Qt::white));
        QCOMPARE(keys.at(i)->pressTextColor(), QColor(255, 0, 0));
    }
    QCOMPARE(modeKey(kb)->geometry(), QRect(21, 410, 84, 84));
    const QList<MKeyBoardButton *> medium = mediumKeys(kb);
    QCOMPARE(medium.size(), 3);
    // The third row's last key ends at 721 + 84 = 805, so delete follows at 821 with the same 16
    // px gap as between the keys.
    QCOMPARE(medium.at(0)->geometry(), QRect(821, 410, 170, 84));
    QCOMPARE(medium.at(0)->normalImage(), QStringLiteral(":/comimage/09_backspace_n"));
    QCOMPARE(medium.at(0)->pressImage(), QStringLiteral(":/comimage/09_backspace_d"));
    QCOMPARE(medium.at(1)->geometry(), QRect(21, 496, 170, 84));
    QCOMPARE(medium.at(1)->normalImage(), QStringLiteral(":/comimage/09_but02"));
    QCOMPARE(spaceKey(kb)->geometry(), QRect(221, 496, 514, 84));
    QCOMPARE(spaceKey(kb)->normalImage(), QStringLiteral(":/comimage/09_but03"));
    QCOMPARE(spaceKey(kb)->displayText(), QStringLiteral("Space"));
    QCOMPARE(medium.at(2)->geometry(), QRect(821, 496, 170, 84));
    QCOMPARE(medium.at(2)->displayText(), QStringLiteral("OK"));
    QCOMPARE(medium.at(2)->normalImage(), QStringLiteral(":/comimage/09_but02"));
    // Only the character keys carry ids.
    for (KxIconButton *key : {static_cast<KxIconButton *>(medium.at(0)), static_cast<KxIconButton *>(spaceKey(kb)),
                              static_cast<KxIconButton *>(medium.at(2))})
        QCOMPARE(key->buttonID(), QString());
}

void TestComKeyboard::boards_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("texts");  // slots 0, 10, 11, 16, 18, 19, 20
    QTest::addColumn<QString>("modeText");
    QTest::addColumn<QString>("modeImage");
    QTest::addColumn<QString>("switchText");

    const QString caps = QStringLiteral(":/comimage/09_capslock_nor");
    const QString plain = QStringLiteral(":/comimage/09_but01");
    QTest::newRow("0 upper") << 0 << QStringList{"Q", "", "A", "H", "K", "L", "Z"} << "" << caps << ".?123";
    // Slot 10 is blank on both letter boards: the middle row has ten keys but only nine letters, A
    // to L in slots 11 to 19.
    QTest::newRow("1 lower") << 1 << QStringList{"q", "", "a", "h", "k", "l", "z"} << "" << caps << ".?123";
    QTest::newRow("2 symbols") << 2 << QStringList{"[", "_", "\\", "", "", ".", ""} << "123" << plain << "ABC";
    // The mode key names the board it leads to, not the present one: "#+=" on the digits, "123" on
    // the symbols. The switch key does the same with "ABC" and ".?123".
    QTest::newRow("3 digits") << 3 << QStringList{"1", "-", "/", "$", "@", "\"", ""} << "#+=" << plain << "ABC";
}

void TestComKeyboard::boards()
{
    QFETCH(int, mode);
    QFETCH(QStringList, texts);
    QFETCH(QString, modeText);
    QFETCH(QString, modeImage);
    QFETCH(QString, switchText);

    ComKeyboard kb(Screen);
    switch (mode) {
    case 0: kb.setUpperEnTypeBoard(); break;
    case 1: kb.setLowerEnTypeBoard(); break;
    case 2: kb.setSymTypeBoard(); break;
    default: kb.setNumTypeBoard(); break;
    }
    const QList<SKeyBoardButton *> keys = charKeys(kb);
    // Slots from all three rows, chosen to include blank keys as well as lettered ones.
    const int picks[] = {0, 10, 11, 16, 18, 19, 20};
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(keys.at(picks[i])->displayText(), texts.at(i));
        // The id has to follow the label on each board change, blank keys included. A key that
        // kept an old id would show one character and carry another.
        QCOMPARE(keys.at(picks[i])->buttonID(), texts.at(i));
    }
    QCOMPARE(modeKey(kb)->displayText(), modeText);
    QCOMPARE(modeKey(kb)->normalImage(), modeImage);
    // The caps picture has a pressed version of its own, while the plain one is used for both
    // states. Both images must be swapped with the board, or a pressed key would flash the wrong
    // picture.
    QCOMPARE(modeKey(kb)->pressImage(), modeImage == QLatin1String(":/comimage/09_but01")
                                            ? modeImage : QStringLiteral(":/comimage/09_capslock_d"));
    QCOMPARE(mediumKeys(kb).at(1)->displayText(), switchText);
    // The mode key keeps the keys' size unless its label would be cut.
    QCOMPARE(modeKey(kb)->fontSize() == 36, modeText.size() < 2);
}

void TestComKeyboard::transitions()
{
    ComKeyboard kb(Screen);
    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    SKeyBoardButton *mode = modeKey(kb);
    MKeyBoardButton *switchKey = mediumKeys(kb).at(1);
    // Fetched once and used through all the changes below, which works because a board change
    // relabels the keys and does not make new ones.
    const QList<SKeyBoardButton *> keys = charKeys(kb);

    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("q"));  // opens lower case
    tap(mode);
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("Q"));
    tap(keys.at(0));  // upper case stays after a letter
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("Q"));
    tap(mode);
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("q"));
    tap(switchKey);
    QCOMPARE(mode->displayText(), QStringLiteral("#+="));
    QCOMPARE(switchKey->displayText(), QStringLiteral("ABC"));
    tap(mode);
    QCOMPARE(mode->displayText(), QStringLiteral("123"));
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("["));
    tap(mode);
    QCOMPARE(mode->displayText(), QStringLiteral("#+="));
    // From the digits this goes to the symbols, so the switch key is next tried from there and
    // must lead to lower case and not back to the digits.
    tap(mode);
    tap(switchKey);
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("q"));
    kb.setUpperEnTypeBoard();
    tap(switchKey);
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("1"));
    // The only character key tapped was slot 0 on the upper-case board, so the display holds just
    // "Q"; mode and switch taps add nothing.
    QCOMPARE(displayOf(kb)->text(), QStringLiteral("Q"));  // the text outlives board changes
}

void TestComKeyboard::typing()
{
    ComKeyboard kb(Screen);
    QSignalSpy input(&kb, SIGNAL(sendInputString(QString)));
    QVERIFY(input.isValid());
    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    const QList<SKeyBoardButton *> keys = charKeys(kb);
    MKeyBoardButton *del = mediumKeys(kb).at(0);
    MKeyBoardButton *ok = mediumKeys(kb).at(2);

    // Slots on the lower-case board: 16 is the sixth letter of the middle row (a is 11), and 7 is
    // the eighth key of the top row.
    tap(keys.at(16));  // h
    tap(keys.at(7));   // i
    tap(spaceKey(kb));
    tap(keys.at(10));  // an empty key types nothing
    QCOMPARE(displayOf(kb)->text(), QStringLiteral("hi "));
    // Delete takes one character from the end, here the space, and leaves "hi".
    tap(del);
    QCOMPARE(displayOf(kb)->text(), QStringLiteral("hi"));
    tap(spaceKey(kb));
    // Changes to upper case first, so that the return to lower case after OK is a real change and
    // not the state it was in anyway.
    tap(modeKey(kb));
    tap(ok);
    QCOMPARE(input.count(), 1);
    // The text is sent as typed, with its trailing space.
    QCOMPARE(input.at(0).at(0).toString(), QStringLiteral("hi "));
    QCOMPARE(displayOf(kb)->text(), QString());
    QCOMPARE(keys.at(0)->displayText(), QStringLiteral("q"));  // back to lower case

    tap(del);  // on an empty text
    QCOMPARE(displayOf(kb)->text(), QString());
    tap(ok);
    QCOMPARE(input.count(), 2);
    // OK on an empty text still sends the signal, with an empty string. A receiver has to expect
    // that.
    QCOMPARE(input.at(1).at(0).toString(), QString());
}

void TestComKeyboard::returnThenOk()
{
    ComKeyboard kb(Screen);
    QSignalSpy input(&kb, SIGNAL(sendInputString(QString)));
    QSignalSpy returned(&kb, SIGNAL(sendReturnCmd()));
    QVERIFY(returned.isValid());
    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    tap(charKeys(kb).at(0));
    // Leaves the letter boards, so that Return must reset both the text and the board.
    kb.setNumTypeBoard();
    tap(kb.findChild<KxHorStrButton *>());
    QCOMPARE(returned.count(), 1);
    QCOMPARE(input.count(), 0);
    QCOMPARE(displayOf(kb)->text(), QString());
    QCOMPARE(charKeys(kb).at(0)->displayText(), QStringLiteral("q"));
    // Return sends no input, and this OK proves that it also dropped the text itself: had only the
    // display been cleared, "q" would be sent here.
    tap(mediumKeys(kb).at(2));
    QCOMPARE(input.count(), 1);
    QCOMPARE(input.at(0).at(0).toString(), QString());
}

// The host may call initWidget itself: no second set of keys, no second
// title row, one slot call per tap.
void TestComKeyboard::initWidgetAgain()
{
    ComKeyboard kb(Screen);
    QSignalSpy input(&kb, SIGNAL(sendInputString(QString)));
    QSignalSpy returned(&kb, SIGNAL(sendReturnCmd()));
    QVERIFY(input.isValid() && returned.isValid());
    const QList<QWidget *> before = widgetsOf(kb);
    kb.initWidget();
    // Compares the pointers in order, so an added, replaced or moved widget would fail even if the
    // count stayed the same.
    QCOMPARE(widgetsOf(kb), before);
    QCOMPARE(kb.findChildren<KxHorStrButton *>().size(), 1);  // one title row

    kb.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kb));
    tap(charKeys(kb).at(16));  // h
    tap(spaceKey(kb));
    // Signals connected a second time would show here as doubled characters, "hh" and two spaces.
    QCOMPARE(displayOf(kb)->text(), QStringLiteral("h "));
    tap(mediumKeys(kb).at(2));
    QCOMPARE(input.count(), 1);
    tap(kb.findChild<KxHorStrButton *>());
    QCOMPARE(returned.count(), 1);
}

void TestComKeyboard::titleAndBackground()
{
    {
        ComKeyboard kb(Screen);
        // The scope ends this keyboard before a background is stored, so that the one built
        // further down is the first to find a picture.
        QVERIFY(kb.findChild<KxBackgroundImage *>()->pixmap().isNull());  // nothing cached: no picture
        auto *title = widgetsOf(kb).at(2);
        QCOMPARE(qobject_cast<QLabel *>(title)->text(), QString());
        kb.setTitle(QStringLiteral("Wi-Fi password"));
        QCOMPARE(qobject_cast<QLabel *>(title)->text(), QStringLiteral("Wi-Fi password"));
        auto *ret = kb.findChild<KxHorStrButton *>();
        QCOMPARE(ret->height(), 60);
        QCOMPARE(ret->x(), 20);
        QVERIFY(title->x() > ret->geometry().right());
    }
    QPixmap home(1024, 600);
    home.fill(Qt::darkBlue);
    BaseControl::getInstance()->setBackupPixmap(QSharedPointer<QPixmap>::create(home), QStringLiteral("homeBg"));
    // Must be built after the picture is stored under "homeBg": the comparison follows directly,
    // with no other call that could bring the picture in.
    ComKeyboard kb(Screen);
    QCOMPARE(kb.findChild<KxBackgroundImage *>()->pixmap().toImage(), home.toImage());
    // Takes the stored picture away again, so that this test does not hand it on to whatever is
    // built next.
    BaseControl::getInstance()->ResetBackupPixmap(QStringLiteral("homeBg"));
}

void TestComKeyboard::images()
{
    // The sizes are those that geometry() requires of the keys, so each picture fits its key pixel
    // for pixel without scaling.
    const QList<QPair<QString, QSize>> images = {
        {":/comimage/09_but01", {84, 84}},          {":/comimage/09_but02", {170, 84}},
        {":/comimage/09_but03", {514, 84}},         {":/comimage/09_capslock_nor", {84, 84}},
        {":/comimage/09_capslock_d", {84, 84}},     {":/comimage/09_backspace_n", {170, 84}},
        {":/comimage/09_backspace_d", {170, 84}}};
    for (const auto &image : images)
        QCOMPARE(QPixmap(image.first).size(), image.second);  // found without the suffix
}

void TestComKeyboard::textsFit_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("upper") << 0;
    QTest::newRow("lower") << 1;
    QTest::newRow("symbols") << 2;
    QTest::newRow("digits") << 3;
}

void TestComKeyboard::textsFit()
{
    QFETCH(int, mode);
    ComKeyboard kb(Screen);
    kb.setTitle(QStringLiteral("Wi-Fi password"));
    switch (mode) {
    case 0: kb.setUpperEnTypeBoard(); break;
    case 2: kb.setSymTypeBoard(); break;
    case 3: kb.setNumTypeBoard(); break;
    // Mode 1 needs no call because the keyboard opens in lower case; this row checks the board
    // just as construction leaves it.
    default: break;
    }
    // Shown before the check, so that the texts are measured against the sizes the widgets really
    // have on screen.
    kb.show();
    PK_VERIFY_TEXTS_FIT(&kb);
}

PK_TEST_MAIN(TestComKeyboard)
#include "tst_comkeyboard.moc"
