/*
 * Qt Test cases that pin down how ComDialog behaves in its two forms: a message dialog with up to
 * two buttons, and a pairing dialog that shows a passkey. The constructor overload picks the form,
 * and two small factories hide that choice from the tests. Table functions supply rows, and the
 * test of the same name builds a new dialog per row, drives it through its public calls, mouse
 * events or directly emitted signals, then reads back child widgets and signal spies. Shared state
 * (the AppData flags, the settable clock and the screen size) has to be set before the dialog or
 * press that reads it.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/comdialog/comdialog.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "util/clock.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>
#include <QLayout>
#include <QSpacerItem>

#include <memory>

using kxappframework::UIManager;

using formcheck::child;

namespace {

// Differs in size from both forms' own sizes (1366x768 and 1024x600), so a dialog that took this
// geometry can be told from one that kept its form's size, which reverseGuard depends on.
const QRect Area(100, 40, 900, 560);
// Start value for the settable clock. It is far above the 7000 ms limit, so a release measured
// from 0 falls outside both the tap and the long-press range, and T0 - 5000 is still a positive
// time.
const qint64 T0 = 1700000000000LL;

// The button count in third place selects the message form. With a null parent the returned
// pointer is the sole owner. An empty msg leaves the form's own "No Message" in the label, which
// formTree relies on.
std::unique_ptr<ComDialog> messageDialog(int btnNum = 2, const QString &msg = QString())
{
    return std::make_unique<ComDialog>(Area, msg, btnNum, nullptr);
}

// Leaving out the button count selects the pairing form; msg becomes the passkey text.
std::unique_ptr<ComDialog> pairDialog(const QString &msg = QString())
{
    return std::make_unique<ComDialog>(Area, msg, nullptr);
}

// Works on the message form only, since the pairing form has no btnWidget. Index 2 follows from
// the row's order: outer spacer 0, cancelButton 1, gap 2, okButton 3, outer spacer 4. Gives null
// if the item there is missing or is not a spacer.
QSpacerItem *buttonGap(QWidget *dialog)
{
    QLayoutItem *item = child<QWidget>(dialog, "btnWidget")->layout()->itemAt(2);
    return item ? item->spacerItem() : nullptr;
}

QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// Adds nine palette entries, three groups times three roles, under keys such as
// "palette/Active/WindowText", plus the style sheet. The map comes in by value, so the additions
// stay in the returned copy; an entry already under one of these keys would be replaced.
QVariantMap blackText(QVariantMap props)
{
    for (const char *group : {"Active", "Inactive", "Disabled"}) {
        for (const char *role : {"WindowText", "Text", "ButtonText"})
            props.insert(QStringLiteral("palette/%1/%2").arg(QLatin1String(group), QLatin1String(role)), QColor(Qt::black));
    }
    props.insert(QStringLiteral("styleSheet"), QStringLiteral("color: rgb(0, 0, 0);"));
    return props;
}

} // namespace

// Qt Test runs these slots in the order they are declared and pairs a test with its table by the
// "_data" suffix, so renaming one of a pair means renaming both. The init and cleanup slots run
// around every data row, not just once per test function.
class TestComDialog : public QObject
{
    Q_OBJECT

private slots:
    // Several tests change the AppData flags, the clock or the screen size and do not put them
    // back, so the state a row starts from rests on this call.
    void init() { pk::resetWorld(); }
    // Runs after the test function has returned, when the dialogs held by its local variables are
    // already destroyed.
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void interfaceOrder();
    void formTree_data();
    void formTree();
    void translationContexts();
    void buttonCounts_data();
    void buttonCounts();
    void buttonAnswers_data();
    void buttonAnswers();
    void buttonOperations();
    void pairingOperations();
    void longPressRule_data();
    void longPressRule();
    void releaseWithoutPress();
    void reverseGuard_data();
    void reverseGuard();
    void splitScreenPlacement_data();
    void splitScreenPlacement();
    void textsFit_data();
    void textsFit();
};

void TestComDialog::interfaceOrder()
{
    // Method indexes in a meta-object follow declaration order, so moving a signal or slot in the
    // header changes them. An empty string from methodOrder is the passing result.
    const QMetaObject *meta = &ComDialog::staticMetaObject;
    QCOMPARE(formcheck::methodOrder(meta, {"btnClicked(ComDialog::BtnId)", "dialogClicked(bool)", "dialogLongClicked()"}),
             QString());
    QCOMPARE(formcheck::methodOrder(meta, {"okClickedSlot()", "cancelClickedSlot()", "dialogClickedSlot()",
                                           "backgroundClickedSlot()", "backgroundReleasedSlot()", "dialogTimeSlot()"}),
             QString());
    // The type lookup by name comes after a dialog has been built, so BtnId has to be registered
    // by then. The spies in the other tests also need the type to record the btnClicked argument.
    auto dialog = messageDialog();
    QVERIFY(QMetaType::type("ComDialog::BtnId") != QMetaType::UnknownType);

    // The one slot the dialog leaves unconnected answers "inside" when called.
    QSignalSpy clicked(dialog.get(), SIGNAL(dialogClicked(bool)));
    QVERIFY(clicked.isValid());
    // Slots are called by name, and the call returns false if no such slot exists. Both run before
    // the count is read, so the single signal also shows that dialogTimeSlot emits no
    // dialogClicked.
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "dialogClickedSlot"));
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "dialogTimeSlot"));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toBool(), true);
}

void TestComDialog::formTree_data()
{
    // This column must come first, because the rows stream it ahead of the ones addFormColumns
    // declares: object name, class, parent name, properties and layout.
    QTest::addColumn<bool>("pairing");
    formcheck::addFormColumns();

    // The part of the layout both forms share. It reads as direction, spacing, four margins, then
    // the items in order, with spacers given as size and horizontal/vertical policy. Expanding
    // spacers on all four sides of the panel keep it in the middle of the mask.
    const QString frame = QStringLiteral("V(0;0,0,0,0)[20x133 Min/E, H(0;0,0,0,0)[40x20 E/Min, dialog, 40x20 E/Min], 20x132 Min/E]");

    // The top widget has an empty parent name. Its object name is that of the form, while its
    // class is ComDialog in both forms.
    QTest::newRow("message: the form")
        << false << "ComDialogForm" << "ComDialog" << "" << QVariantMap{{"windowTitle", "Form"}}
        << "H(0;0,0,0,0)[background]";
    QTest::newRow("message: background")
        << false << "background" << "KxMaskBackground" << "ComDialogForm"
        << QVariantMap{{"painterColor", rgba(0, 0, 0, 154)}, {"holdMouseEvent", true}} << frame;
    QTest::newRow("message: dialog")
        << false << "dialog" << "KxMaskBackground" << "background"
        << QVariantMap{{"minimumSize", QSize(320, 178)}, {"painterColor", rgba(150, 150, 150, 230)},
                       {"roundX", 10}, {"roundY", 10}, {"holdMouseEvent", true}}
        << "V(0;0,0,0,0)[20x48 Min/E, H(0;0,0,0,0)[20x20 F/Min, message, 20x20 F/Min], 20x48 Min/E, btnWidget]";
    QTest::newRow("message: message")
        << false << "message" << "QLabel" << "dialog"
        << QVariantMap{{"pointSize", 30}, {"alignment", int(Qt::AlignCenter)}, {"wordWrap", true}, {"text", "No Message"}}
        << "";
    // The item order matters beyond this row: buttonGap looks up the 32x20 spacer by its position
    // between the two buttons.
    QTest::newRow("message: btnWidget")
        << false << "btnWidget" << "QWidget" << "dialog" << QVariantMap()
        << "H(0;0,0,0,20)[18x20 E/Min, cancelButton, 32x20 F/Min, okButton, 18x20 E/Min]";
    // The disabled picture is the same file as the normal one for both buttons, so the image path
    // alone does not show the disabled state.
    QTest::newRow("message: cancelButton")
        << false << "cancelButton" << "KxIconButton" << "btnWidget"
        << QVariantMap{{"showMode", 1}, {"disableMode", 2}, {"normalImage", ":/image/07_no_btn_n.png"},
                       {"pressImage", ":/image/07_no_btn_d.png"}, {"disableImage", ":/image/07_no_btn_n.png"},
                       {"disableAlpha", 100}}
        << "";
    QTest::newRow("message: okButton")
        << false << "okButton" << "KxIconButton" << "btnWidget"
        << QVariantMap{{"showMode", 1}, {"disableMode", 2}, {"normalImage", ":/image/07_yes_btn_n.png"},
                       {"pressImage", ":/image/07_yes_btn_d.png"}, {"disableImage", ":/image/07_yes_btn_n.png"},
                       {"disableAlpha", 100}}
        << "";

    QTest::newRow("pair: the form")
        << true << "ComPairDialogForm" << "ComDialog" << "" << QVariantMap{{"windowTitle", "Form"}}
        << "H(0;0,0,0,0)[background]";
    QTest::newRow("pair: background")
        << true << "background" << "KxMaskBackground" << "ComPairDialogForm"
        << QVariantMap{{"painterColor", rgba(0, 0, 0, 130)}, {"holdMouseEvent", true}} << frame;
    // This panel has no layout, so its children sit at fixed positions inside the 400x220 minimum:
    // title row from y 0 to 50, separator from 50, passkey row from 60 to 115, advice from 120 to
    // 200. Changing one height means moving whatever lies below it.
    QTest::newRow("pair: dialog")
        << true << "dialog" << "KxMaskBackground" << "background"
        << QVariantMap{{"minimumSize", QSize(400, 220)}, {"painterColor", rgba(190, 190, 190, 230)},
                       {"roundX", 10}, {"roundY", 10}, {"holdMouseEvent", true}}
        << "(no layout)";
    QTest::newRow("pair: layoutWidget")
        << true << "layoutWidget" << "QWidget" << "dialog" << QVariantMap{{"geometry", QRect(0, 0, 401, 51)}}
        << "H(0;0,0,0,0)[20x20 F/Min, message_3, 20x20 F/Min]";
    QTest::newRow("pair: title")
        << true << "message_3" << "QLabel" << "layoutWidget"
        << blackText({{"pointSize", 16}, {"alignment", int(Qt::AlignCenter)}, {"wordWrap", true},
                      {"text", "Add New Device"}})
        << "";
    QTest::newRow("pair: separator")
        << true << "bkg" << "KxBackgroundImage" << "dialog"
        << QVariantMap{{"geometry", QRect(20, 50, 360, 3)}, {"pixmap", ":/image/line.png"}} << "";
    QTest::newRow("pair: layoutWidget1")
        << true << "layoutWidget1" << "QWidget" << "dialog" << QVariantMap{{"geometry", QRect(0, 60, 401, 56)}}
        << "H(0;0,0,0,0)[20x20 F/Min, message, 20x20 F/Min]";
    // The passkey label carries the same object name, "message", as the text label of the other
    // form. That lets the tests, and setMessage as seen in pairingOperations, address either
    // form's main text alike.
    QTest::newRow("pair: passkey")
        << true << "message" << "QLabel" << "layoutWidget1"
        << blackText({{"pointSize", 28}, {"alignment", int(Qt::AlignCenter)}, {"wordWrap", true}, {"text", "No Message"}})
        << "";
    QTest::newRow("pair: advice")
        << true << "message_2" << "QLabel" << "dialog"
        << blackText({{"geometry", QRect(70, 120, 270, 81)}, {"pointSize", 13},
                      {"alignment", int(Qt::AlignLeft | Qt::AlignVCenter)}, {"wordWrap", true},
                      {"text", "Please make sure the passkey on your smartphone matches the one displayed above."}})
        << "";
}

void TestComDialog::formTree()
{
    // Only the pairing column is fetched here; compareRow gets nothing but the dialog and takes
    // the rest from the current row itself. It returns an empty string on a match, otherwise the
    // difference to print.
    QFETCH(bool, pairing);
    auto dialog = pairing ? pairDialog() : messageDialog();
    const QString diff = formcheck::compareRow(dialog.get());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComDialog::translationContexts()
{
    // The translator has to be in place before the dialogs are built, because the texts compared
    // below are the ones set during construction. It returns "context|source", which makes the
    // context visible. That context is the form's name and not the class name, so renaming a form
    // would cut its texts off from existing translations.
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto message = messageDialog();
    auto pair = pairDialog();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(message->windowTitle(), QStringLiteral("ComDialogForm|Form"));
    QCOMPARE(child<QLabel>(message.get(), "message")->text(), QStringLiteral("ComDialogForm|No Message"));
    QCOMPARE(pair->windowTitle(), QStringLiteral("ComPairDialogForm|Form"));
    QCOMPARE(child<QLabel>(pair.get(), "message_3")->text(), QStringLiteral("ComPairDialogForm|Add New Device"));
    QCOMPARE(child<QLabel>(pair.get(), "message")->text(), QStringLiteral("ComPairDialogForm|No Message"));
    QVERIFY(child<QLabel>(pair.get(), "message_2")->text().startsWith(QLatin1String("ComPairDialogForm|Please make sure")));
}

void TestComDialog::buttonCounts_data()
{
    // The gap column also tells whether the gap was ever resized. The form's own spacer has a
    // Fixed width policy, while one changed by the button count has Minimum, so "0 then 2" ends at
    // 32x20 Min/Min although a dialog built with 2 keeps 32x20 F/Min.
    QTest::addColumn<int>("btnNum");
    QTest::addColumn<QList<int>>("laterCalls");
    QTest::addColumn<bool>("rowShown");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("cancelShown");
    QTest::addColumn<QString>("gap");

    // Zero hides the row as a whole and leaves both buttons' own hidden flags clear, hence true
    // for both although neither can be seen.
    QTest::newRow("0: no buttons") << 0 << QList<int>() << false << true << true << "32x20 F/Min";
    // A hidden button takes no room in the layout but the spacer would, so the gap must shrink to
    // 0x0. Left at 32 it would push the remaining button 16 px off centre.
    QTest::newRow("1: OK only") << 1 << QList<int>() << true << true << false << "0x0 Min/Min";
    QTest::newRow("2: both") << 2 << QList<int>() << true << true << true << "32x20 F/Min";
    QTest::newRow("3: Cancel only") << 3 << QList<int>() << true << false << true << "0x0 Min/Min";
    QTest::newRow("4: both") << 4 << QList<int>() << true << true << true << "32x20 F/Min";
    QTest::newRow("-1: both") << -1 << QList<int>() << true << true << true << "32x20 F/Min";
    // A later call with a number outside 0 to 3 keeps the state reached before it, here OK alone,
    // instead of going back to both buttons.
    QTest::newRow("setbtnNum(4) changes nothing") << 1 << QList<int>{4} << true << true << false << "0x0 Min/Min";
    QTest::newRow("setbtnNum(-1) changes nothing") << 0 << QList<int>{-1} << false << true << true << "32x20 F/Min";
    QTest::newRow("0 then 2 shows both again") << 2 << QList<int>{0, 2} << true << true << true << "32x20 Min/Min";
    QTest::newRow("1 then 3") << 2 << QList<int>{1, 3} << true << false << true << "0x0 Min/Min";
    QTest::newRow("3 then 2") << 3 << QList<int>{2} << true << true << true << "32x20 Min/Min";
    QTest::newRow("0 then 1") << 0 << QList<int>{1} << true << true << false << "0x0 Min/Min";
}

void TestComDialog::buttonCounts()
{
    QFETCH(int, btnNum);
    QFETCH(QList<int>, laterCalls);
    QFETCH(bool, rowShown);
    QFETCH(bool, okShown);
    QFETCH(bool, cancelShown);
    QFETCH(QString, gap);

    auto dialog = messageDialog(btnNum);
    // The later calls come before the first show, so the geometry read below belongs to the final
    // state only.
    for (int n : laterCalls)
        dialog->setbtnNum(n);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

    auto *row = child<QWidget>(dialog.get(), "btnWidget");
    auto *ok = child<KxIconButton>(dialog.get(), "okButton");
    auto *cancel = child<KxIconButton>(dialog.get(), "cancelButton");
    // isHidden reports a widget's own flag, whereas isVisible would also be false for buttons
    // inside a hidden row and would break the zero case.
    QCOMPARE(!row->isHidden(), rowShown);
    QCOMPARE(!ok->isHidden(), okShown);
    QCOMPARE(!cancel->isHidden(), cancelShown);
    QSpacerItem *spacer = buttonGap(dialog.get());
    QVERIFY(spacer);
    // Writes the spacer in the notation of the table. Only the horizontal policy is read, since
    // that is what separates the form's own gap from a resized one; the vertical part is constant
    // text.
    const QString spacerText = QStringLiteral("%1x%2 %3").arg(spacer->sizeHint().width()).arg(spacer->sizeHint().height())
        .arg(spacer->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ? "F/Min" : "Min/Min");
    QCOMPARE(spacerText, gap);
    // QRect::right() is the last pixel inside the button, hence the extra 1. With Cancel at x 18
    // and 100 px wide, right() is 117; OK at 150 then gives 150 - 117 - 1 = 32.
    if (rowShown && okShown && cancelShown) {
        // Both buttons laid out 32 px apart, Cancel on the left.
        QCOMPARE(ok->x() - cancel->geometry().right() - 1, 32);
    } else if (rowShown) {
        // The one button sits in the middle of the row.
        KxIconButton *shown = okShown ? ok : cancel;
        // One pixel of slack covers integer rounding. In a 320 px row a 100 px button at x 110
        // spans 110 to 209, so its centre comes out as 159 against 160.
        QVERIFY(qAbs(shown->geometry().center().x() - row->width() / 2) <= 1);
    }
}

void TestComDialog::buttonAnswers_data()
{
    // The id is compared only when an answer is expected, so -1 in the disabled rows is a filler.
    // The other values follow the enum: BtnOk is 0, BtnCancel is 1.
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("answers");
    QTest::addColumn<int>("id");

    QTest::newRow("OK released") << "okButton" << false << 1 << 0;
    QTest::newRow("Cancel released") << "cancelButton" << false << 1 << 1;
    QTest::newRow("OK disabled") << "okButton" << true << 0 << -1;
    QTest::newRow("Cancel disabled") << "cancelButton" << true << 0 << -1;
}

void TestComDialog::buttonAnswers()
{
    QFETCH(QString, button);
    QFETCH(bool, disabled);
    QFETCH(int, answers);
    QFETCH(int, id);

    auto dialog = messageDialog(2, QStringLiteral("Save?"));
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *target = dialog->findChild<KxIconButton *>(button);
    const ComDialog::BtnId which = button == QLatin1String("okButton") ? ComDialog::BtnOk : ComDialog::BtnCancel;
    // Called with false as well, so the enabled rows also check that switching the disabled state
    // off leaves a working button.
    dialog->setButtonDisable(which, disabled);
    QCOMPARE(target->disableState(), disabled);

    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(ComDialog::BtnId)));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    // SIGNAL() signatures are matched at run time. A changed signature gives an invalid spy that
    // stays at 0, and the checks for zero below would then pass without proving anything.
    QVERIFY(clicked.isValid());
    QVERIFY(tapped.isValid());

    QTest::mousePress(target, Qt::LeftButton);
    QCOMPARE(clicked.count(), 0);  // answers on release only
    QTest::mouseRelease(target, Qt::LeftButton);
    QCOMPARE(clicked.count(), answers);
    if (answers)
        QCOMPARE(int(qvariant_cast<ComDialog::BtnId>(clicked.at(0).at(0))), id);
    // Holds for the disabled rows too: a disabled button gives no answer of its own and does not
    // let the click through as a tap on the dialog.
    QCOMPARE(tapped.count(), 0);  // a button press never reaches the mask
    // An answer does not close the dialog; hiding it is left to whoever receives the signal.
    QVERIFY(dialog->isVisible());
}

void TestComDialog::buttonOperations()
{
    // The dialog is never shown here. Children of an unshown parent do not count as hidden until
    // they are hidden explicitly, so the isHidden checks still work.
    auto dialog = messageDialog(2);
    auto *ok = child<KxIconButton>(dialog.get(), "okButton");
    auto *cancel = child<KxIconButton>(dialog.get(), "cancelButton");
    auto *message = child<QLabel>(dialog.get(), "message");

    dialog->setBtnDisplay(ComDialog::BtnOk, QStringLiteral("Yes"));
    dialog->setBtnDisplay(ComDialog::BtnCancel, QStringLiteral("No"));
    // Only 0 and 1 name a button. The ids 2, -1 and 5 used in this test must be ignored without
    // touching either button.
    dialog->setBtnDisplay(ComDialog::BtnId(2), QStringLiteral("Other"));
    QCOMPARE(ok->displayText(), QStringLiteral("Yes"));
    QCOMPARE(cancel->displayText(), QStringLiteral("No"));

    dialog->setButtonShow(ComDialog::BtnCancel, false);
    dialog->setButtonShow(ComDialog::BtnId(-1), false);
    QVERIFY(cancel->isHidden());
    QVERIFY(!ok->isHidden());
    dialog->setButtonShow(ComDialog::BtnCancel, true);
    QVERIFY(!cancel->isHidden());

    dialog->setButtonDisable(ComDialog::BtnId(5), true);
    QVERIFY(!ok->disableState());
    QVERIFY(!cancel->disableState());
    dialog->setButtonDisable(ComDialog::BtnCancel, true);
    QVERIFY(cancel->disableState());
    dialog->setButtonDisable(ComDialog::BtnCancel, false);
    QVERIFY(!cancel->disableState());

    dialog->setMessage(QStringLiteral("Second prompt"));
    QCOMPARE(message->text(), QStringLiteral("Second prompt"));
    // The argument has no effect: whatever is passed, the text ends up left-aligned and vertically
    // centred. Two different values are tried so that neither can match by chance.
    dialog->setAlign(Qt::AlignCenter);
    QCOMPARE(message->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    dialog->setAlign(Qt::AlignRight | Qt::AlignBottom);
    QCOMPARE(message->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    dialog->setOpaquePaintEventEnabled(true);
    QVERIFY(dialog->testAttribute(Qt::WA_OpaquePaintEvent));
    dialog->setOpaquePaintEventEnabled(false);
    QVERIFY(!dialog->testAttribute(Qt::WA_OpaquePaintEvent));

    // The interface's no-op members leave text and buttons as they are.
    dialog->setMessage_bt(QStringLiteral("bt"));
    dialog->setMessageKeyVisible(false);
    dialog->setPasswordLockTime(30, QStringLiteral("locked"));
    QCOMPARE(message->text(), QStringLiteral("Second prompt"));
    QVERIFY(!ok->isHidden() && !cancel->isHidden());
}

void TestComDialog::pairingOperations()
{
    auto dialog = pairDialog(QStringLiteral("482913"));
    // With split screen not in play, the constructor applies the rectangle it was given.
    QCOMPARE(dialog->geometry(), Area);
    auto *passkey = child<QLabel>(dialog.get(), "message");
    auto *title = child<QLabel>(dialog.get(), "message_3");
    auto *advice = child<QLabel>(dialog.get(), "message_2");
    QCOMPARE(passkey->text(), QStringLiteral("482913"));
    QCOMPARE(passkey->font().pointSize(), 28);

    // Only the passkey label may change; the title and the advice are fixed texts of the form.
    dialog->setMessage(QStringLiteral("000111"));
    QCOMPARE(passkey->text(), QStringLiteral("000111"));
    QCOMPARE(title->text(), QStringLiteral("Add New Device"));
    QVERIFY(advice->text().startsWith(QLatin1String("Please make sure")));

    dialog->setAlign(Qt::AlignCenter);
    QCOMPARE(passkey->alignment(), Qt::AlignLeft | Qt::AlignVCenter);

    // No buttons: the button operations have nothing to act on.
    dialog->setbtnNum(0);
    dialog->setbtnNum(1);
    dialog->setBtnDisplay(ComDialog::BtnOk, QStringLiteral("Yes"));
    dialog->setButtonDisable(ComDialog::BtnOk, true);
    dialog->setButtonShow(ComDialog::BtnCancel, false);
    // The form holds no icon button at all, so the calls above must cope with there being none.
    // The next check makes sure that a count of 0 did not hide the panel instead.
    QVERIFY(dialog->findChildren<KxIconButton *>().isEmpty());
    QVERIFY(!child<QWidget>(dialog.get(), "dialog")->isHidden());
}

void TestComDialog::longPressRule_data()
{
    // The rows sit on both sides of each limit. Up to and including 2000 ms is a tap, 2001 to 6999
    // ms is a long press, and from 7000 ms the release is ignored. A clock turned back gives a
    // negative time, -5000, which is below 2000 and so still a tap.
    QTest::addColumn<bool>("pairing");
    QTest::addColumn<QString>("target");
    QTest::addColumn<qint64>("held");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("longPresses");

    QTest::newRow("mask, released at once") << false << "background" << qint64(0) << 1 << 0;
    QTest::newRow("mask, released after 2000 ms") << false << "background" << qint64(2000) << 1 << 0;
    QTest::newRow("mask, released after 2001 ms") << false << "background" << qint64(2001) << 0 << 1;
    QTest::newRow("mask, released after 6999 ms") << false << "background" << qint64(6999) << 0 << 1;
    QTest::newRow("mask, released after 7000 ms") << false << "background" << qint64(7000) << 0 << 0;
    QTest::newRow("panel, released after 2000 ms") << false << "dialog" << qint64(2000) << 1 << 0;
    QTest::newRow("panel, released after 2001 ms") << false << "dialog" << qint64(2001) << 0 << 1;
    QTest::newRow("panel, released after 6999 ms") << false << "dialog" << qint64(6999) << 0 << 1;
    QTest::newRow("panel, released after 7000 ms") << false << "dialog" << qint64(7000) << 0 << 0;
    QTest::newRow("clock turned back 5 s") << false << "background" << qint64(-5000) << 1 << 0;
    QTest::newRow("pairing mask, 2000 ms") << true << "background" << qint64(2000) << 1 << 0;
    QTest::newRow("pairing panel, 6999 ms") << true << "dialog" << qint64(6999) << 0 << 1;
    QTest::newRow("pairing panel, 7000 ms") << true << "dialog" << qint64(7000) << 0 << 0;
}

void TestComDialog::longPressRule()
{
    QFETCH(bool, pairing);
    QFETCH(QString, target);
    QFETCH(qint64, held);
    QFETCH(int, taps);
    QFETCH(int, longPresses);

    auto dialog = pairing ? pairDialog() : messageDialog(2);
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    QSignalSpy longClicked(dialog.get(), SIGNAL(dialogLongClicked()));
    QVERIFY(tapped.isValid());
    QVERIFY(longClicked.isValid());

    // The mask and the panel are both KxMaskBackground, so the object name decides which one is
    // pressed.
    auto *mask = dialog->findChild<KxMaskBackground *>(target);
    // A corner of the mask lies outside the centred panel.
    const QPoint at = target == QLatin1String("background") ? QPoint(3, 3) : mask->rect().center();
    // The duration is the difference between two clock readings, so the clock is set before the
    // press and again before the release. No real time passes, which keeps the 1 ms steps around
    // the limits exact.
    panekit::Clock::setCurrentMSecsSinceEpoch(T0);
    QTest::mousePress(mask, Qt::LeftButton, Qt::NoModifier, at);
    panekit::Clock::setCurrentMSecsSinceEpoch(T0 + held);
    QCOMPARE(tapped.count() + longClicked.count(), 0);  // nothing before the release
    QTest::mouseRelease(mask, Qt::LeftButton, Qt::NoModifier, at);

    // A tap reports false even when it lands on the panel; interfaceOrder shows that true comes
    // from calling dialogClickedSlot.
    QCOMPARE(tapped.count(), taps);
    QCOMPARE(longClicked.count(), longPresses);
    if (taps)
        QCOMPARE(tapped.at(0).at(0).toBool(), false);
}

void TestComDialog::releaseWithoutPress()
{
    // With no press recorded, the time held works out as T0 - 0, far beyond 7000 ms, so neither
    // signal may follow. Emitting the mask signals directly allows a release with no press before
    // it, which the mouse helpers would not express as plainly.
    panekit::Clock::setCurrentMSecsSinceEpoch(T0);
    auto dialog = messageDialog(2);
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    QSignalSpy longClicked(dialog.get(), SIGNAL(dialogLongClicked()));
    QVERIFY(tapped.isValid());
    QVERIFY(longClicked.isValid());

    // A release report with no press since construction measures from 0.
    emit child<KxMaskBackground>(dialog.get(), "background")->releaseMask(QPoint(1, 1));
    emit child<KxMaskBackground>(dialog.get(), "dialog")->releaseMask(QPoint(1, 1));
    QCOMPARE(tapped.count(), 0);
    QCOMPARE(longClicked.count(), 0);

    // The next press starts a fresh measure.
    emit child<KxMaskBackground>(dialog.get(), "dialog")->pressMask(QPoint(1, 1));
    panekit::Clock::advance(10);
    emit child<KxMaskBackground>(dialog.get(), "background")->releaseMask(QPoint(1, 1));
    QCOMPARE(tapped.count(), 1);
}

void TestComDialog::reverseGuard_data()
{
    QTest::addColumn<bool>("pairing");
    QTest::newRow("message dialog") << false;
    QTest::newRow("pairing dialog") << true;
}

void TestComDialog::reverseGuard()
{
    QFETCH(bool, pairing);

    // The flags are set before construction, where reversing is checked. Split screen is switched
    // on as well, so that a message dialog running past the guard would show it by taking another
    // area and halving its text.
    AppData::GetInstance()->setIsReversing(true);
    AppData::GetInstance()->setSplitScreenMode(true);
    AppData::GetInstance()->setSupportSplitScreen(true);
    // Has to precede the construction, because that is when the guard acts.
    formcheck::expectGuardLine("ComDialog");
    // The arguments are picked to leave traces if they were applied: "Hello" would replace the
    // form's text, and a count of 0 would hide the button row.
    auto dialog = pairing ? pairDialog(QStringLiteral("Hello")) : messageDialog(0, QStringLiteral("Hello"));

    auto *background = child<KxMaskBackground>(dialog.get(), "background");
    auto *panel = child<KxMaskBackground>(dialog.get(), "dialog");
    QVERIFY(dialog->isHidden());
    QVERIFY(background->isHidden());
    // Nothing after the guard ran: the form's size, text and type size stay.
    QCOMPARE(dialog->size(), pairing ? QSize(1024, 600) : QSize(1366, 768));
    auto *message = child<QLabel>(dialog.get(), "message");
    QCOMPARE(message->text(), QStringLiteral("No Message"));
    QCOMPARE(message->font().pointSize(), pairing ? 28 : 30);
    if (!pairing)
        QVERIFY(!child<QWidget>(dialog.get(), "btnWidget")->isHidden());

    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(ComDialog::BtnId)));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    QSignalSpy longClicked(dialog.get(), SIGNAL(dialogLongClicked()));
    QVERIFY(clicked.isValid() && tapped.isValid() && longClicked.isValid());

    // Inert for life: reverse gear ending changes nothing.
    for (bool reversing : {true, false}) {
        // The second pass clears the reversing flag, which shows that the decision made in the
        // constructor is not looked at again.
        AppData::GetInstance()->setIsReversing(reversing);
        panekit::Clock::setCurrentMSecsSinceEpoch(T0);
        for (KxMaskBackground *mask : {background, panel}) {
            QTest::mousePress(mask, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            // 100 ms is well inside the tap range, so a working dialog would emit dialogClicked
            // for each of these clicks.
            panekit::Clock::advance(100);
            QTest::mouseRelease(mask, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        }
        // Emitting the button's signal directly tests the connection itself, whatever the button's
        // visibility. The pairing form has no buttons, so the loop is empty there.
        for (KxIconButton *button : dialog->findChildren<KxIconButton *>())
            emit button->btnReleased(QString());
    }
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(tapped.count(), 0);
    QCOMPARE(longClicked.count(), 0);

    // Its operations still work on the hidden form.
    dialog->setMessage(QStringLiteral("Later"));
    // On the pairing form these button calls find nothing to act on; they are made for both forms
    // to show that the guard does not leave the dialog unusable.
    dialog->setbtnNum(1);
    dialog->setBtnDisplay(ComDialog::BtnOk, QStringLiteral("Yes"));
    dialog->setButtonDisable(ComDialog::BtnCancel, true);
    dialog->setButtonShow(ComDialog::BtnOk, false);
    dialog->setAlign(Qt::AlignCenter);
    QCOMPARE(message->text(), QStringLiteral("Later"));

    // Shown by its owner it still draws nothing: the mask holding the panel stays hidden.
    dialog->show();
    // Showing a parent does not clear a hidden flag set explicitly on its child, so the background
    // stays hidden and takes the panel inside it along.
    QVERIFY(dialog->isVisible());
    QVERIFY(!background->isVisible());
}

void TestComDialog::splitScreenPlacement_data()
{
    // The dialog moves only if split screen is on, the source can be split and it is the message
    // form. The rows switch off one of these conditions at a time.
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<bool>("pairing");
    QTest::addColumn<bool>("split");
    QTest::addColumn<bool>("canSplit");
    QTest::addColumn<bool>("placed");

    QTest::newRow("split screen off") << QSize(1366, 768) << false << false << true << false;
    QTest::newRow("split screen on, source cannot be split") << QSize(1366, 768) << false << true << false << false;
    QTest::newRow("split screen on, source can be split") << QSize(1366, 768) << false << true << true << true;
    QTest::newRow("1024x600, source can be split") << QSize(1024, 600) << false << true << true << true;
    QTest::newRow("pairing dialog ignores split screen") << QSize(1366, 768) << true << true << true << false;
}

void TestComDialog::splitScreenPlacement()
{
    QFETCH(QSize, screen);
    QFETCH(bool, pairing);
    QFETCH(bool, split);
    QFETCH(bool, canSplit);
    QFETCH(bool, placed);

    // Must come before the dialog is built and before the areas are queried, since the expected
    // rectangle is taken from UIManager for this screen.
    QVERIFY(UIManager::setScreenSize(screen));
    AppData *data = AppData::GetInstance();
    data->setCurSource(53);
    data->setSplitScreenMode(split);
    data->setSupportSplitScreen(canSplit);

    auto dialog = pairing ? pairDialog(QStringLiteral("123456")) : messageDialog(2, QStringLiteral("Hi"));
    const QRect right = UIManager::getSupportedMainAreaRect(1);
    // If both areas were equal, the comparison below could not tell which one the dialog had
    // taken.
    QVERIFY(right != UIManager::getSupportedMainAreaRect(0));
    QCOMPARE(dialog->geometry(), placed ? right : Area);
    // A placed message dialog halves its text, 30 to 15 points. The pairing form is never placed
    // and keeps its 28.
    const int fullSize = pairing ? 28 : 30;
    QCOMPARE(child<QLabel>(dialog.get(), "message")->font().pointSize(), placed ? fullSize / 2 : fullSize);
}

// The library's texts, at both screens, on the layer it shows them on.
void TestComDialog::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("text");
    for (const QSize &screen : pk::unitScreens()) {
        // An empty entry stands for the text built into the form, because an empty message does
        // not replace it. The screen name goes into the row name so that the same text at two
        // sizes can be told apart.
        for (const QString &text : {QString(), QStringLiteral("Bluetooth service startup failed, try to restart the system."),
                                    QStringLiteral("A USB or Bluetooth connection is required.\nSwitch to Connected Device view?"), QStringLiteral("123456")})
            QTest::newRow(qPrintable(pk::screenName(screen) + QStringLiteral(": ") + (text.isEmpty() ? QStringLiteral("the form's text") : text)))
                << screen << text;
    }
}

void TestComDialog::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, text);
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    // A child widget becomes visible only together with its ancestors, so the window is shown
    // before the dialogs are created on its layer.
    kxappframework::UIManager::screenWindow()->show();
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    // A local object with a parent: it leaves the scope first and removes itself from the layer,
    // so it is not deleted twice.
    ComDialog message(kxappframework::UIManager::getMainAreaRect(), text, 2, layer);
    message.show();
    PK_VERIFY_TEXTS_FIT(&message);
    // The pairing form's message is the passkey.
    if (text.size() > 6)
        return;
    ComDialog pairing(kxappframework::UIManager::getMainAreaRect(), text, layer);
    pairing.show();
    PK_VERIFY_TEXTS_FIT(&pairing);
}

// The class is declared in a source file, so its moc output has to be included here, after the
// class definition, for the meta-object code to compile and link.
PK_TEST_MAIN(TestComDialog)
#include "tst_comdialog.moc"
