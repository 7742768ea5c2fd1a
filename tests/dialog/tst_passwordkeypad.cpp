/*
 * Builds the password keypad and checks its look, its entry handling and the modes its codes
 * select. One group of tests compares the widget tree with a table of expected properties,
 * stacking and translated texts. The other enters digits, by mouse clicks or by calling the pad's
 * slots directly, presses OK and then reads the result from AppData, the display label and the two
 * signals. The factory mode, the microphone flag and the stored codes live outside the pad, so the
 * shared state is reset before each test.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/passwordkeypad/passwordkeypad.h"

#include "appdata/appdata.h"
#include "settings/datasavecontrol.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"

#include <QLabel>

using formcheck::child;

namespace {

const QRect Area(295, 116, 776, 535);

// Expected properties common to the ten digit keys. The digit serves both as the visible text and
// as the button ID; only the position differs from key to key.
QVariantMap digitLook(int d, const QRect &rect)
{
    return {{"geometry", rect},
            {"normalImage", ":/raviximage/vkeypad/KeyBth_N.png"},
            {"pressImage", ":/raviximage/vkeypad/KeyBth_P.png"},
            {"pointSize", 38},
            {"imageAlpha", 200},
            {"normalTextColor", QColor(Qt::white)},
            {"pressTextColor", QColor(0, 155, 255)},
            {"displayText", QString::number(d)},
            {"buttonID", QString::number(d)}};
}

// The label that shows the prompt, the asterisks or "Error!". It never gives the entry itself, so
// the tests judge the entry by the number of asterisks and by what OK does.
QLabel *display(QWidget *pad)
{
    return child<QLabel>(pad, "KeypadDispTxt");
}

// Types the digits with real taps on the pad's keys.
void type(QWidget *pad, const QString &digits)
{
    // The key is found by its object name, "Keypad_" plus the character, so only the digits 0 to 9
    // work. An empty string taps nothing, which the "empty entry" row uses.
    for (const QChar d : digits)
        QTest::mouseClick(child<QWidget>(pad, qPrintable(QStringLiteral("Keypad_") + d)), Qt::LeftButton);
}

void tapOk(QWidget *pad)
{
    QTest::mouseClick(child<QWidget>(pad, "Keypad_OK"), Qt::LeftButton);
}

} // namespace

// Tests that tap keys show the pad first and wait until it is exposed; those that call the slots
// directly work on a hidden pad. Tests that expect factory mode 0 rely on the reset in init().
class TestPassWordKeyPad : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void stackingAndTexts();
    void codes_data();
    void codes();
    void micGainToggledTwice();
    void refused_data();
    void refused();
    void digitsNeverShown();
    void removeAndClose();
    void storedCodes_data();
    void storedCodes();
    void images();
    void textsFit();
};

// One row per widget: object name, class, parent's name, expected properties and layout.
void TestPassWordKeyPad::formTree_data()
{
    formcheck::addFormColumns();

    QTest::newRow("the form") << "passWordKeypadForm" << "passWordKeyPad" << "" << QVariantMap{{"windowTitle", "Form"}}
                              << "(no layout)";
    QTest::newRow("bkg") << "bkg" << "KxBackgroundImage" << "passWordKeypadForm"
                         << QVariantMap{{"geometry", QRect(0, 0, 774, 535)}, {"pixmap", ":/raviximage/vkeypad/kb_bg.png"}}
                         << "(no layout)";
    QTest::newRow("KeypadDispBkg") << "KeypadDispBkg" << "QLabel" << "bkg"
                                   << QVariantMap{{"geometry", QRect(124, 43, 533, 469)}, {"text", QString()}} << "";
    QTest::newRow("KeypadDispTxt") << "KeypadDispTxt" << "QLabel" << "bkg"
                                   << QVariantMap{{"geometry", QRect(162, 60, 357, 57)},
                                                  {"pointSize", 38},
                                                  {"alignment", int(Qt::AlignCenter)},
                                                  {"palette/Active/WindowText", QColor(Qt::black)},
                                                  {"palette/Inactive/WindowText", QColor(Qt::black)},
                                                  {"palette/Disabled/WindowText", QColor(118, 116, 108)}}
                                   << "";
    QTest::newRow("Keypad_Clear") << "Keypad_Clear" << "KxIconButton" << "bkg"
                                  << QVariantMap{{"geometry", QRect(528, 42, 108, 93)},
                                                 {"normalImage", ":/raviximage/vkeypad/Clear.png"},
                                                 {"pressImage", ":/raviximage/vkeypad/Clear_P.png"},
                                                 {"imageAlpha", 200},
                                                 {"buttonID", "Clear"}}
                                  << "";
    // Indexed by digit, so the first entry is the 0 key in the bottom row, beside OK and Back. The
    // keys are not on an even grid (x is 150 for 1 but 152 for 4, y is 238 for 4 but 236 for 5).
    // Those offsets belong to the expected form and must not be evened out.
    const QList<QRect> rects = {QRect(312, 410, 160, 85), QRect(150, 150, 160, 85), QRect(312, 150, 160, 85),
                                QRect(474, 150, 160, 85), QRect(152, 238, 160, 85), QRect(310, 236, 160, 85),
                                QRect(472, 236, 160, 85), QRect(152, 324, 160, 85), QRect(312, 322, 160, 85),
                                QRect(472, 322, 160, 85)};
    for (int d = 0; d < 10; ++d) {
        const QString name = QStringLiteral("Keypad_%1").arg(d);
        QTest::newRow(qPrintable(name)) << name << "KxIconButton" << "bkg" << digitLook(d, rects.at(d)) << "";
    }
    QVariantMap ok{{"geometry", QRect(152, 410, 160, 85)},
                   {"normalImage", ":/raviximage/vkeypad/Ok_N.png"},
                   {"pressImage", ":/raviximage/vkeypad/Ok_P.png"},
                   {"pointSize", 38},
                   {"imageAlpha", 200},
                   {"normalTextColor", QColor(Qt::white)},
                   {"pressTextColor", QColor(0, 155, 255)},
                   {"displayText", "OK"},
                   {"buttonID", "FreqOK"}};
    QTest::newRow("Keypad_OK") << "Keypad_OK" << "KxIconButton" << "bkg" << ok << "";
    // Back looks like OK, so it starts as a copy and only the differences are changed. It has no
    // button ID, and its normal text colour is left out of the expected values.
    QVariantMap back = ok;
    back["geometry"] = QRect(474, 410, 160, 85);
    back["displayText"] = "Back";
    back["buttonID"] = QString();
    back.remove("normalTextColor");
    QTest::newRow("Keypad_Close") << "Keypad_Close" << "KxIconButton" << "bkg" << back << "";
}

void TestPassWordKeyPad::formTree()
{
    // The helper compares the pad with the current data row and returns the differences as text;
    // an empty string means they match.
    passWordKeyPad pad(Area);
    const QString diff = formcheck::compareRow(&pad);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestPassWordKeyPad::stackingAndTexts()
{
    passWordKeyPad pad(Area);
    QCOMPARE(pad.geometry(), Area);
    QVERIFY(pad.isHidden());
    // The same size as the label's geometry, so the picture fills it without scaling.
    QCOMPARE(child<QLabel>(&pad, "KeypadDispBkg")->pixmap(Qt::ReturnByValue).size(), QSize(533, 469));
    QStringList stacking;
    // Qt keeps sibling widgets in children() in stacking order, lowest first. The display
    // background must therefore come first, or it would cover the keys and the text. Children that
    // are not widgets are skipped.
    for (QObject *o : child<QWidget>(&pad, "bkg")->children()) {
        if (o->isWidgetType())
            stacking << o->objectName();
    }
    QCOMPARE(stacking, (QStringList{"KeypadDispBkg", "Keypad_Close", "Keypad_9", "Keypad_4", "Keypad_1", "Keypad_6",
                                    "Keypad_7", "Keypad_0", "Keypad_5", "Keypad_2", "Keypad_3", "Keypad_8",
                                    "Keypad_OK", "KeypadDispTxt", "Keypad_Clear"}));

    // This translator puts the context in front of each text, which shows where a string is looked
    // up: some belong to the form's context, others to the class. It is installed only while the
    // pad is built, so the texts checked below are those set by the constructor.
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    passWordKeyPad translated(Area);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated.windowTitle(), QStringLiteral("passWordKeypadForm|Form"));
    QCOMPARE(display(&translated)->text(), QStringLiteral("passWordKeyPad|Password"));
    // Even the button ID of a digit key passes through translation, in the class context.
    QCOMPARE(child<KxIconButton>(&translated, "Keypad_7")->buttonID(), QStringLiteral("passWordKeyPad|7"));
    QCOMPARE(child<KxIconButton>(&translated, "Keypad_OK")->displayText(), QStringLiteral("passWordKeypadForm|OK"));
}

// Each code selects its own mode; only the second service code also switches the microphone flag
// on.
void TestPassWordKeyPad::codes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("micGain");

    QTest::newRow("default code: mode 2") << "6193" << 2 << false;
    QTest::newRow("first service code: mode 1") << "480957" << 1 << false;
    QTest::newRow("second service code: mode 3 and the flag") << "736084" << 3 << true;
    QTest::newRow("third service code: mode 4") << "529670" << 4 << false;
}

// The spies confirm that both signals exist under these signatures. The order comes from the two
// lambdas, which write to one list: "correct" must be sent before "exit", so a receiver learns of
// the match before the pad reports that it is closing.
void TestPassWordKeyPad::codes()
{
    QFETCH(QString, code);
    QFETCH(int, mode);
    QFETCH(bool, micGain);

    passWordKeyPad pad(Area);
    QStringList order;
    QSignalSpy correct(&pad, SIGNAL(passWordCorrectSig()));
    QSignalSpy exits(&pad, SIGNAL(exit()));
    QVERIFY(correct.isValid());
    QVERIFY(exits.isValid());
    connect(&pad, &passWordKeyPad::passWordCorrectSig, this, [&order] { order << "correct"; });
    connect(&pad, &passWordKeyPad::exit, this, [&order] { order << "exit"; });
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));

    type(&pad, code);
    // One asterisk per digit, so a code of four digits shows "****". It is checked before OK,
    // while the entry is still open.
    QCOMPARE(display(&pad)->text(), QString(code.size(), QLatin1Char('*')));
    tapOk(&pad);
    QCOMPARE(AppData::GetInstance()->getFactoryMode(), mode);
    QCOMPARE(AppData::GetInstance()->isShowMicGainSettings(), micGain);
    QCOMPARE(order, (QStringList{"correct", "exit"}));
    QVERIFY(pad.isHidden());
}

// The code flips the flag instead of setting it. Starting from true, the first round gives false
// (i is 0) and the second gives true again (i is 1), while the mode is 3 after both.
void TestPassWordKeyPad::micGainToggledTwice()
{
    AppData::GetInstance()->setIsShowMicGainSettings(true);
    passWordKeyPad pad(Area);
    for (int i = 0; i < 2; ++i) {
        for (const QChar d : QStringLiteral("736084"))
            pad.keyButtonPressedSlot(d);
        pad.enterButtonPressedSlot();
        QCOMPARE(AppData::GetInstance()->isShowMicGainSettings(), i == 1);
        // A match keeps the entry, as a close does: the next code starts clean.
        while (display(&pad)->text().size())
            pad.clearButtonPressedSlot();
    }
    QCOMPARE(AppData::GetInstance()->getFactoryMode(), 3);
}

// Each row fails for a different reason. The last two show that the whole entry is compared:
// neither a valid code with a digit added nor the start of a valid code is accepted.
void TestPassWordKeyPad::refused_data()
{
    QTest::addColumn<QString>("code");

    QTest::newRow("empty entry") << "";
    QTest::newRow("wrong code") << "1234";
    QTest::newRow("one digit too many") << "61930";
    QTest::newRow("a service code cut short") << "48095";
}

void TestPassWordKeyPad::refused()
{
    QFETCH(QString, code);

    passWordKeyPad pad(Area);
    QSignalSpy correct(&pad, SIGNAL(passWordCorrectSig()));
    QSignalSpy exits(&pad, SIGNAL(exit()));
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    type(&pad, code);
    tapOk(&pad);
    QCOMPARE(display(&pad)->text(), QStringLiteral("Error!"));
    // Counts cannot be negative, so a sum of 0 means that neither signal was sent.
    QCOMPARE(correct.count() + exits.count(), 0);
    QCOMPARE(AppData::GetInstance()->getFactoryMode(), 0);
    QVERIFY(pad.isVisible());

    // Remove on the emptied entry keeps "Error!"; the next digit replaces it.
    pad.clearButtonPressedSlot();
    QCOMPARE(display(&pad)->text(), QStringLiteral("Error!"));
    type(&pad, QStringLiteral("6"));
    // A single asterisk proves that the refused digits were dropped. Had they been kept, the
    // "wrong code" row would show five here.
    QCOMPARE(display(&pad)->text(), QStringLiteral("*"));
}

// Looks for a digit after every key press and not just at the end, so a key that showed its digit
// until the next press would be caught. The final check also shows that ten digits are accepted
// without a cut.
void TestPassWordKeyPad::digitsNeverShown()
{
    passWordKeyPad pad(Area);
    QRegularExpression digit(QStringLiteral("[0-9]"));
    for (const QChar d : QStringLiteral("0123456789")) {
        pad.keyButtonPressedSlot(d);
        QVERIFY(!display(&pad)->text().contains(digit));
    }
    QCOMPARE(display(&pad)->text(), QString(10, QLatin1Char('*')));
}

// Clear takes off the last digit only, so "619" becomes "61". Closing sends exit and hides the pad
// but leaves the entry alone, and the entry is still there when the pad is shown again.
void TestPassWordKeyPad::removeAndClose()
{
    passWordKeyPad pad(Area);
    QSignalSpy exits(&pad, SIGNAL(exit()));
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    type(&pad, QStringLiteral("619"));
    QTest::mouseClick(child<QWidget>(&pad, "Keypad_Clear"), Qt::LeftButton);
    QCOMPARE(display(&pad)->text(), QStringLiteral("**"));

    QTest::mouseClick(child<QWidget>(&pad, "Keypad_Close"), Qt::LeftButton);
    QCOMPARE(exits.count(), 1);
    QVERIFY(pad.isHidden());
    QCOMPARE(display(&pad)->text(), QStringLiteral("**"));

    // Shown again, it goes on from the kept entry: "61" + "93".
    pad.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pad));
    type(&pad, QStringLiteral("93"));
    tapOk(&pad);
    QCOMPARE(AppData::GetInstance()->getFactoryMode(), 2);

    // Removing every digit leaves an empty display.
    passWordKeyPad other(Area);
    other.keyButtonPressedSlot(QStringLiteral("5"));
    other.clearButtonPressedSlot();
    QCOMPARE(display(&other)->text(), QString());
}

// Covers how a stored setting replaces a built-in code. A stored code takes the place of the
// default, which then stops working; it may be saved as text or as a number, and text keeps its
// leading zeros, as in "0001". A value that is empty or holds other characters is ignored and the
// default stays. If an empty value counted as a code, pressing OK with nothing typed would match
// it.
void TestPassWordKeyPad::storedCodes_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("mode");
    // True means that the warning must appear. False only sets no expectation about it.
    QTest::addColumn<bool>("warns");

    QTest::newRow("stored default code") << "serviceCodeDefault" << QVariant("2468") << "2468" << 2 << false;
    QTest::newRow("the replaced default no longer works") << "serviceCodeDefault" << QVariant("2468") << "6193" << 0 << false;
    QTest::newRow("stored code as a number") << "serviceCode3" << QVariant(112233) << "112233" << 4 << false;
    QTest::newRow("stored first code") << "serviceCode1" << QVariant("0001") << "0001" << 1 << false;
    QTest::newRow("empty stored: bare OK refused") << "serviceCode1" << QVariant("") << "" << 0 << false;
    QTest::newRow("empty stored: default holds") << "serviceCode1" << QVariant("") << "480957" << 1 << true;
    QTest::newRow("not digits: default holds") << "serviceCodeDefault" << QVariant("12a4") << "6193" << 2 << true;
}

void TestPassWordKeyPad::storedCodes()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(int, mode);
    QFETCH(bool, warns);

    // Stored before the pad is built, so the value is in place whenever the pad reads it.
    QVERIFY(DataSaveControl::saveSettingData(key, stored, QStringLiteral("panekit")));
    if (warns) {
        // The key is named, never the stored value.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^passWordKeyPad: stored service code \"?%1\"? "
                                                                             "is not a code of digits; default kept$")
                                                                  .arg(key)));
    }
    passWordKeyPad pad(Area);
    for (const QChar d : typed)
        pad.keyButtonPressedSlot(d);
    pad.enterButtonPressedSlot();
    QCOMPARE(AppData::GetInstance()->getFactoryMode(), mode);
}

// The pictures must have exactly the size of their widgets, so they are drawn without scaling. A
// picture that cannot be loaded gives a null pixmap of size 0 x 0, so the same comparison also
// catches a wrong resource path.
void TestPassWordKeyPad::images()
{
    passWordKeyPad pad(Area);
    for (const char *name : {"Keypad_1", "Keypad_OK", "Keypad_Clear"}) {
        auto *key = child<KxIconButton>(&pad, name);
        QCOMPARE(QPixmap(key->normalImage()).size(), key->size());
        QCOMPARE(QPixmap(key->pressImage()).size(), key->size());
    }
    QCOMPARE(QPixmap(child<KxBackgroundImage>(&pad, "bkg")->pixmapPath()).size(), QSize(774, 535));
}

// Checks three states of the display: the text it starts with, "Error!" and a long row of
// asterisks. The refused OK empties the entry, so the nine key presses that follow give nine
// asterisks in a label 357 pixels wide.
void TestPassWordKeyPad::textsFit()
{
    passWordKeyPad pad(Area);
    pad.show();
    PK_VERIFY_TEXTS_FIT(&pad);
    pad.enterButtonPressedSlot();  // "Error!"
    PK_VERIFY_TEXTS_FIT(&pad);
    for (int i = 0; i < 9; ++i)
        pad.keyButtonPressedSlot(QStringLiteral("1"));
    PK_VERIFY_TEXTS_FIT(&pad);
}

PK_TEST_MAIN(TestPassWordKeyPad)
#include "tst_passwordkeypad.moc"
