#include "pktest.h"
#include "textfit.h"

#include "base/vkeyboard/vkeyboard.h"

#include "appdata/appdata.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"

#include <QKeyEvent>

namespace {

// A copy of an event's values, since a posted event is deleted once it has been delivered.
struct Key
{
    QEvent::Type type;
    int code;
    QString text;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
    int count;
};

// The host's text entry: an ancestor that takes every key event.
class KeyRecorder : public QWidget
{
public:
    QList<Key> keys;

protected:
    // Accepting the event and returning true ends its way up the parents, so each one is recorded
    // once. Other events go on to QWidget, without which the host could not be shown properly.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            auto *k = static_cast<QKeyEvent *>(e);
            keys.append({k->type(), k->key(), k->text(), k->modifiers(), k->isAutoRepeat(), k->count()});
            e->accept();
            return true;
        }
        return QWidget::event(e);
    }
};

// Opens the keyboard's wiring to a tree of the test's making.
class OpenKeyboard : public vKeyboard
{
public:
    using vKeyboard::vKeyboard;
    using vKeyboard::connectKeys;
};

// Looks a key up by object name, which is not always its button id: the B key is named just "B".
// Null if there is no such key.
KxIconButton *key(QWidget *kb, const char *name)
{
    return kb->findChild<KxIconButton *>(QLatin1String(name));
}

} // namespace

class TestVKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree();
    void keys_data();
    void keys();
    void deliveredAfterTheSlot();
    void holdingQ();
    void hideAndShow();
    void capsLockWithoutItsKey();
    void okText();
    void nesting();
    void labelKeys();
    void textsFit();
    void keysInTheWidthGiven_data();
    void keysInTheWidthGiven();
    void logsNoTypedCharacter();
};

// Pins the layout down to names, order and positions, because other code finds keys by name and
// reads their ids.
void TestVKeyboard::formTree()
{
    KeyRecorder host;
    vKeyboard kb(&host);
    QCOMPARE(kb.objectName(), QStringLiteral("vKeyboard"));
    QCOMPARE(kb.size(), QSize(1150, 294));
    const auto direct = kb.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(direct.size(), 1);
    auto *bkg = qobject_cast<KxBackgroundImage *>(direct.first());
    QVERIFY(bkg);
    QCOMPARE(bkg->objectName(), QStringLiteral("bkg"));
    QCOMPARE(bkg->geometry(), QRect(0, 0, 1150, 294));
    QCOMPARE(bkg->pixmapPath(), QStringLiteral(":/images/keyboard/bkg.png"));
    QVERIFY(!bkg->fitPixmapSize());

    QStringList ids;
    // Counts the one-letter ids by row, using y limits of 50 and 150: Q at y 9 is in the first row
    // and B at y 191 in the third. Longer ids such as ID_Backspace are not counted, so 10 + 9 + 7
    // gives the 26 letters.
    int letters[3] = {};
    for (QObject *o : bkg->children()) {
        auto *k = qobject_cast<KxIconButton *>(o);
        QVERIFY(k);
        ids << k->buttonID();
        QCOMPARE(k->showMode(), 1);
        const bool topRow = k->y() < 50;
        // Long press is on for the whole first row and off elsewhere. This is what gives the
        // digits and the held Backspace their way in.
        QCOMPARE(k->supportLongPress(), topRow);
        if (topRow) {
            QCOMPARE(k->timerInterval(), 1000);
            QCOMPARE(k->property("timerInterval2"), QVariant(5000));
        }
        if (k->buttonID().size() == 1)
            ++letters[k->y() < 50 ? 0 : k->y() < 150 ? 1 : 2];
    }
    // children() lists widgets in the order they were created, so this compares the form's
    // creation order, not the order on screen.
    QCOMPARE(ids, (QStringList{"Q", "W", "R", "E", "T", "Y", "U", "I", "P", "O", "ID_Backspace", "L", "J", "K", "S",
                               "G", "H", "A", "D", "F", "ID_search", "ID_Space", "ID_Hide", "Z", "M", "C", "N", "V",
                               "B", "X"}));
    QCOMPARE(letters[0], 10);
    QCOMPARE(letters[1], 9);
    QCOMPARE(letters[2], 7);

    QCOMPARE(key(&kb, "KeyBtn_Q")->normalImage(), QStringLiteral(":/images/keyboard/1-N.png"));
    QCOMPARE(key(&kb, "KeyBtn_Q")->pressImage(), QStringLiteral(":/images/keyboard/1-P.png"));
    QCOMPARE(key(&kb, "KeyBtn_Q")->geometry(), QRect(29, 9, 97, 90));
    QCOMPARE(key(&kb, "B")->buttonID(), QStringLiteral("B"));
    QCOMPARE(key(&kb, "B")->geometry(), QRect(529, 191, 97, 91));
    QCOMPARE(key(&kb, "KeyBtn_Search")->geometry(), QRect(979, 100, 151, 90));
    QCOMPARE(key(&kb, "KeyBtn_Space")->geometry(), QRect(829, 191, 295, 91));
    for (const char *name : {"KeyBtn_Search", "KeyBtn_Space"})
        QCOMPARE(key(&kb, name)->pressTextColor(), QColor(255, 255, 255));
    QCOMPARE(key(&kb, "KeyBtn_Space")->font().pointSize(), 34);
    // "Search" at 34 pt is wider than its key: the largest size that fits.
    const int searchSize = key(&kb, "KeyBtn_Search")->font().pointSize();
    QVERIFY2(searchSize < 34 && searchSize > 12, qPrintable(QString::number(searchSize)));
    QCOMPARE(key(&kb, "KeyBtn_Search")->normalImage(), QStringLiteral(":/images/keyboard/SEARCH-N.png"));

    {
        // Returns context and source joined by a bar, so a text shows both that it was translated
        // and under which context it was looked up.
        struct Translator : QTranslator
        {
            // A plain QTranslator with nothing loaded counts as empty, and installTranslator()
            // would then return false.
            bool isEmpty() const override { return false; }
            QString translate(const char *context, const char *source, const char *, int) const override
            {
                return QString::fromLatin1(context) + QLatin1Char('|') + QString::fromUtf8(source);
            }
        } translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        vKeyboard translated;
        // Texts are fetched while the keyboard is built, so the translator can go before they are
        // checked. Removing it here also keeps it from outliving its block.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(key(&translated, "KeyBtn_Search")->displayText(), QStringLiteral("vKeyboard|Search"));
        QCOMPARE(key(&translated, "KeyBtn_Space")->displayText(), QStringLiteral("vKeyboard|Space"));
        QCOMPARE(translated.windowTitle(), QStringLiteral("vKeyboard|Form"));
    }
}

// A letter posts the same key code with caps on or off; only the text changes case. "num" ids
// accept 0 to 9, so num7 gives 0x30 + 7 = 0x37 while num10 and num-1 post nothing. Held top-row
// letters give digits, from Q as 1 to O as 9 and P as 0.
void TestVKeyboard::keys_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("longPress");
    QTest::addColumn<bool>("caps");
    QTest::addColumn<int>("code");  // 0: nothing posted
    QTest::addColumn<QString>("text");

    QTest::newRow("Q, caps off") << "Q" << false << false << 0x51 << "q";
    QTest::newRow("Q, caps on") << "Q" << false << true << 0x51 << "Q";
    QTest::newRow("Z, caps off") << "Z" << false << false << 0x5A << "z";
    QTest::newRow("digit 5") << "5" << false << false << 0x35 << "5";
    QTest::newRow("lower-case id") << "q" << false << false << 0 << "";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("É") << false << false << 0 << "";
    QTest::newRow("num7") << "num7" << false << false << 0x37 << "7";
    QTest::newRow("num0") << "num0" << false << false << 0x30 << "0";
    QTest::newRow("num10") << "num10" << false << false << 0 << "";
    QTest::newRow("num-1") << "num-1" << false << false << 0 << "";
    QTest::newRow("Backspace") << "ID_Backspace" << false << false << int(Qt::Key_Backspace) << "ID_Backspace";
    QTest::newRow("Search") << "ID_search" << false << false << int(Qt::Key_Search) << "ID_search";
    QTest::newRow("Space") << "ID_Space" << false << false << int(Qt::Key_Space) << " ";
    // Hide posts no key; it is reported by a signal, which hideAndShow() checks.
    QTest::newRow("Hide") << "ID_Hide" << false << false << 0 << "";
    QTest::newRow("id case matters") << "ID_SEARCH" << false << false << 0 << "";
    QTest::newRow("unknown") << "ID_Enter" << false << false << 0 << "";
    QTest::newRow("empty") << "" << false << false << 0 << "";
    QTest::newRow("held Q") << "Q" << true << false << 0x31 << "1";
    QTest::newRow("held O") << "O" << true << false << 0x39 << "9";
    QTest::newRow("held P") << "P" << true << true << 0x30 << "0";
    QTest::newRow("held A") << "A" << true << false << 0 << "";
    // Holding Backspace changes the key code to Key_Clear but keeps the button id as text, so a
    // receiver has to go by the code.
    QTest::newRow("held Backspace") << "ID_Backspace" << true << false << int(Qt::Key_Clear) << "ID_Backspace";
    QTest::newRow("held Space") << "ID_Space" << true << false << 0 << "";
    QTest::newRow("held empty") << "" << true << false << 0 << "";
}

void TestVKeyboard::keys()
{
    QFETCH(QString, id);
    QFETCH(bool, longPress);
    QFETCH(bool, caps);
    QFETCH(int, code);
    QFETCH(QString, text);

    AppData::GetInstance()->setCapsLockState(caps);
    KeyRecorder host;
    // Owned by the host, which deletes it when the test returns, also on the early return below.
    auto *kb = new vKeyboard(&host);
    // Calls the slot by name, which fails if it is no longer known to the meta-object. In the same
    // thread it runs at once, and only the key event is left waiting.
    QVERIFY(QMetaObject::invokeMethod(kb, longPress ? "dealwithKeysLongClicked" : "dealwithKeysClicked",
                                      Q_ARG(QString, id)));
    QCoreApplication::sendPostedEvents();
    if (!code) {
        QVERIFY(host.keys.isEmpty());
        return;
    }
    QCOMPARE(host.keys.size(), 1);
    const Key &k = host.keys.first();
    QCOMPARE(k.type, QEvent::KeyPress);
    QCOMPARE(k.code, code);
    QCOMPARE(k.text, text);
    QCOMPARE(k.modifiers, Qt::NoModifier);
    QVERIFY(!k.autoRepeat);
    QCOMPARE(k.count, 1);
    // Typing a key must not use up caps lock as a one-time shift would.
    QCOMPARE(AppData::GetInstance()->CapsLockState(), caps);
}

// Posting lets the click handler finish before the host reacts to the key. The order of the clicks
// is kept.
void TestVKeyboard::deliveredAfterTheSlot()
{
    KeyRecorder host;
    vKeyboard kb(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTest::mouseClick(key(&kb, "KeyBtn_H"), Qt::LeftButton);
    QTest::mouseClick(key(&kb, "KeyBtn_I"), Qt::LeftButton);
    QTest::mouseClick(key(&kb, "KeyBtn_Space"), Qt::LeftButton);
    QCOMPARE(host.keys.size(), 0);  // posted, not sent
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.keys.size(), 3);
    QCOMPARE(host.keys.at(0).text, QStringLiteral("h"));
    QCOMPARE(host.keys.at(1).text, QStringLiteral("i"));
    QCOMPARE(host.keys.at(2).code, int(Qt::Key_Space));
    for (const Key &k : qAsConst(host.keys))
        QCOMPARE(k.type, QEvent::KeyPress);  // never a release
}

// Fires the long-press timer instead of waiting 1000 ms. The release that follows must not add a
// "q" to the "1" already posted.
void TestVKeyboard::holdingQ()
{
    KeyRecorder host;
    vKeyboard kb(&host);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    KxIconButton *q = key(&kb, "KeyBtn_Q");
    QTest::mousePress(q, Qt::LeftButton);
    QVERIFY(pk::fireTimer(q->findChild<QTimer *>(QStringLiteral("longPressTimer"))));
    QTest::mouseRelease(q, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.keys.size(), 1);
    QCOMPARE(host.keys.first().text, QStringLiteral("1"));
}

void TestVKeyboard::hideAndShow()
{
    KeyRecorder host;
    vKeyboard kb(&host);
    QSignalSpy restarts(&kb, SIGNAL(restartAutoExitTimer()));
    QSignalSpy hides(&kb, SIGNAL(hideKeyboardSig()));
    QVERIFY(restarts.isValid());
    QVERIFY(hides.isValid());
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    // The signal comes before the change: still hidden when it is emitted.
    bool visibleAtSignal = true;
    // Captures the visibility at the moment of the signal. It is false when showing and true when
    // hiding, so a receiver that reads the state there sees the old one.
    connect(&kb, &vKeyboard::restartAutoExitTimer, this, [&] { visibleAtSignal = kb.isVisible(); });
    kb.hide();
    kb.showKeyboard();
    QCOMPARE(restarts.count(), 1);
    QVERIFY(!visibleAtSignal);
    QVERIFY(kb.isVisible());
    kb.hideKeyboard();
    QCOMPARE(restarts.count(), 2);
    QVERIFY(visibleAtSignal);
    QVERIFY(kb.isHidden());

    kb.show();
    // The key only asks for hiding through hideKeyboardSig(); no key event reaches the host.
    QTest::mouseClick(key(&kb, "KeyBtn_Hide"), Qt::LeftButton);
    QCOMPARE(hides.count(), 1);
    QCoreApplication::sendPostedEvents();
    QVERIFY(host.keys.isEmpty());
}

// The form has no caps-lock key, so a stored caps state changes what is typed but not the labels,
// which stay empty until initCapsLockState() is called. The ID_CapsLock id still toggles the state
// when passed to the slot directly.
void TestVKeyboard::capsLockWithoutItsKey()
{
    AppData::GetInstance()->setCapsLockState(true);
    vKeyboard kb;
    QCOMPARE(key(&kb, "KeyBtn_A")->displayText(), QString());  // no relabelling with this form
    QVERIFY(AppData::GetInstance()->CapsLockState());
    kb.dealwithKeysClicked(QStringLiteral("ID_CapsLock"));
    QVERIFY(!AppData::GetInstance()->CapsLockState());
    QCOMPARE(key(&kb, "KeyBtn_A")->displayText(), QString());

    // Relabels the one-letter keys in the wanted case and leaves worded keys such as Search as
    // they are.
    kb.initCapsLockState(true);
    QCOMPARE(key(&kb, "KeyBtn_A")->displayText(), QStringLiteral("A"));
    QCOMPARE(key(&kb, "B")->displayText(), QStringLiteral("B"));
    kb.initCapsLockState(false);
    QCOMPARE(key(&kb, "KeyBtn_Z")->displayText(), QStringLiteral("z"));
    QCOMPARE(key(&kb, "KeyBtn_Search")->displayText(), QStringLiteral("Search"));
}

// The font is fitted anew for each text: "Search" had to shrink, while "OK" fits at the full 34
// points. The id is untouched, so the key still posts Key_Search whatever it says.
void TestVKeyboard::okText()
{
    KeyRecorder host;
    vKeyboard kb(&host);
    QCOMPARE(key(&kb, "KeyBtn_Search")->displayText(), QStringLiteral("Search"));
    kb.setOKBtnText(QStringLiteral("OK"));
    QCOMPARE(key(&kb, "KeyBtn_Search")->displayText(), QStringLiteral("OK"));
    QCOMPARE(key(&kb, "KeyBtn_Search")->font().pointSize(), 34);
    QCOMPARE(key(&kb, "KeyBtn_Search")->buttonID(), QStringLiteral("ID_search"));
    kb.dealwithKeysClicked(QStringLiteral("ID_search"));
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.keys.size(), 1);
    QCOMPARE(host.keys.first().code, int(Qt::Key_Search));
}

void TestVKeyboard::nesting()
{
    // A caps-lock key and letters two levels down are wired; a key three
    // levels down is not.
    KeyRecorder host;
    OpenKeyboard kb(&host);
    QWidget root;
    auto *level1 = new QWidget(&root);
    auto *two = new KxIconButton(level1);
    two->setButtonID(QStringLiteral("K"));
    auto *level2 = new QWidget(level1);
    auto *three = new KxIconButton(level2);
    three->setButtonID(QStringLiteral("M"));
    auto *direct = new KxIconButton(&root);
    direct->setButtonID(QStringLiteral("ID_Space"));
    // The tree is not part of the keyboard, yet its keys post through the keyboard and so arrive
    // at the host.
    kb.connectKeys(&root);

    root.show();
    QVERIFY(QTest::qWaitForWindowExposed(&root));
    for (KxIconButton *b : {two, three, direct})
        QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.keys.size(), 2);
    QCOMPARE(host.keys.at(0).text, QStringLiteral("k"));
    QCOMPARE(host.keys.at(1).code, int(Qt::Key_Space));

    // Relabelling reaches as deep as the wiring does: the key at level two gets its letter, the
    // one at level three stays blank.
    kb.initCapsLockState(true);
    QCOMPARE(two->displayText(), QStringLiteral("K"));
    QCOMPARE(three->displayText(), QString());
}

// The number a label sends selects the action: 0 posts its text as it stands, 2 posts it without
// spaces, 1 posts the search key, and 3 and -1 post nothing. Both text cases use Key_A as the
// code, so the receiver must read the text.
void TestVKeyboard::labelKeys()
{
    KeyRecorder host;
    OpenKeyboard kb(&host);
    QWidget root;
    auto *label = new KxDisLabel(&root);
    label->setText(QStringLiteral("New York"));
    kb.connectKeys(&root);

    for (int n : {0, 2, 1, 3, -1}) {
        label->setLabelNumber(n);
        // Emitting the label's own signal makes the label the slot's sender, which is where the
        // slot gets the text from.
        QVERIFY(QMetaObject::invokeMethod(label, "released", Q_ARG(int, n)));
    }
    // Without a label as the sender only the search value posts.
    kb.kxdislabelRelease(0);
    kb.kxdislabelRelease(1);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(host.keys.size(), 4);
    QCOMPARE(host.keys.at(0).code, int(Qt::Key_A));
    QCOMPARE(host.keys.at(0).text, QStringLiteral("New York"));
    QCOMPARE(host.keys.at(1).code, int(Qt::Key_A));
    QCOMPARE(host.keys.at(1).text, QStringLiteral("NewYork"));
    QCOMPARE(host.keys.at(2).code, int(Qt::Key_Search));
    QCOMPARE(host.keys.at(2).text, QStringLiteral("ID_search"));
    QCOMPARE(host.keys.at(3).code, int(Qt::Key_Search));
}

// Checked before and after capitals are put on the keys, since those labels are empty at first and
// could be the ones that do not fit.
void TestVKeyboard::textsFit()
{
    vKeyboard kb;
    kb.show();
    PK_VERIFY_TEXTS_FIT(&kb);
    kb.initCapsLockState(true);
    PK_VERIFY_TEXTS_FIT(&kb);
}

void TestVKeyboard::keysInTheWidthGiven_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("the form's 1150x294") << QSize(1150, 294);
    QTest::newRow("a 1024x600 unit's main area") << QSize(922, 235);
    QTest::newRow("narrower still") << QSize(700, 294);
}

// Every key inside the keyboard and clear of its neighbours, the texts of
// Search and Space whole; on the form's own size every place as the form
// gives it.
void TestVKeyboard::keysInTheWidthGiven()
{
    QFETCH(QSize, size);
    vKeyboard kb;
    kb.resize(size);
    kb.show();
    const QRect inside(QPoint(0, 0), size);
    auto *bkg = kb.findChild<KxBackgroundImage *>(QStringLiteral("bkg"));
    QCOMPARE(bkg->geometry(), inside);
    const QList<KxIconButton *> keys = bkg->findChildren<KxIconButton *>();
    QCOMPARE(keys.size(), 30);
    for (KxIconButton *k : keys) {
        QVERIFY2(inside.contains(k->geometry()), qPrintable(k->objectName()));
        for (KxIconButton *other : keys)
            QVERIFY2(k == other || !k->geometry().intersects(other->geometry()),
                     qPrintable(k->objectName() + QLatin1Char('/') + other->objectName()));
    }
    if (size == QSize(1150, 294)) {
        QCOMPARE(key(&kb, "KeyBtn_Backspace")->geometry(), QRect(1029, 10, 97, 90));
        QCOMPARE(key(&kb, "KeyBtn_Space")->font().pointSize(), 34);
        QVERIFY(!bkg->fitPixmapSize());
    } else {
        QVERIFY(bkg->fitPixmapSize());
    }
    PK_VERIFY_TEXTS_FIT(&kb);
}

void TestVKeyboard::logsNoTypedCharacter()
{
    // The debug lines have to be switched on, because an expected message that never comes fails
    // the test.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.views.debug=true"));
    vKeyboard kb;
    // The debug lines name the function keys, never what was typed.
    QTest::ignoreMessage(QtDebugMsg, "dealwithKeysClicked \"(character)\"");
    kb.dealwithKeysClicked(QStringLiteral("Q"));
    QTest::ignoreMessage(QtDebugMsg, "dealwithKeysClicked \"(character)\"");
    kb.dealwithKeysClicked(QStringLiteral("num7"));
    QTest::ignoreMessage(QtDebugMsg, "dealwithKeysLongClicked \"(character)\"");
    kb.dealwithKeysLongClicked(QStringLiteral("P"));
    QTest::ignoreMessage(QtDebugMsg, "dealwithKeysClicked \"ID_Space\"");
    kb.dealwithKeysClicked(QStringLiteral("ID_Space"));
    QLoggingCategory::setFilterRules(QString());
    // The calls above posted key events that nobody here wants; they are dropped undelivered.
    QCoreApplication::removePostedEvents(&kb);
}

PK_TEST_MAIN(TestVKeyboard)
#include "tst_vkeyboard.moc"
