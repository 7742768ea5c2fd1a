/*
 * Checks TopDialog, a strip with a message and up to two buttons, lying over a catcher that takes
 * touches elsewhere. Small helpers build a dialog and find its parts by object name, so the cases
 * read real child widgets instead of the dialog's own state. The data-driven slots feed
 * rectangles, flag values, screens and texts to a matching test slot, which builds its own dialog
 * for each row. The world is reset before every row and checked for leaks after it, so a dialog
 * must be gone by the end of its test function.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/topdialog/topdialog.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>
#include <QLayout>

#include <memory>

using formcheck::child;

namespace {

// Combining two enumerators with | gives an int, so the result is cast back to the flag type the
// constructor takes.
const TopDialog::BtnFlag Both = TopDialog::BtnFlag(TopDialog::BtnOk | TopDialog::BtnCancel);

// Builds the dialog without a parent, so it is a window of its own, its geometry is in screen
// coordinates, and the returned pointer is its only owner.
std::unique_ptr<TopDialog> stripDialog(const QRect &rect, TopDialog::BtnFlag flags = Both,
                                       const QString &msg = QStringLiteral("Apple CarPlay is available"))
{
    return std::make_unique<TopDialog>(rect, msg, flags, nullptr);
}

// These four lookups go by object name, so renaming a widget in the dialog breaks every test that
// reaches it through them.
KxMaskBackground *strip(QWidget *w) { return child<KxMaskBackground>(w, "dialog"); }
KxMaskBackground *catcher(QWidget *w) { return child<KxMaskBackground>(w, "background"); }
KxIconButton *okButton(QWidget *w) { return child<KxIconButton>(w, "okButton"); }
KxIconButton *cancelButton(QWidget *w) { return child<KxIconButton>(w, "cancelButton"); }

// The small button images are the host's; the test brings its own.
void giveButtonsPictures(QWidget *dialog)
{
    QPixmap pm(48, 40);
    pm.fill(Qt::darkGreen);
    // A QPixmap shares its data until it is changed, and fill() detaches it. A copy held by the OK
    // button therefore stays green when the same pixmap is filled red for Cancel.
    okButton(dialog)->setNormalImage(pm);
    pm.fill(Qt::darkRed);
    cancelButton(dialog)->setNormalImage(pm);
}

// Reads the gap in front of a button from the strip's layout. The button must sit directly in that
// layout with a spacer as the item just before it, since spacerItem() is null for a widget item
// and the result is used at once.
QSize spacerBefore(QWidget *dialog, QWidget *button)
{
    QLayout *layout = strip(dialog)->layout();
    return layout->itemAt(layout->indexOf(button) - 1)->spacerItem()->sizeHint();
}

} // namespace

class TestTopDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not only around each slot. Dialogs
    // held in local variables are destroyed on return from the test function, before the leak
    // check runs.
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void interfaceOrder();
    void geometry_data();
    void geometry();
    void widgets();
    void buttonFlags_data();
    void buttonFlags();
    void buttonDisable_data();
    void buttonDisable();
    void touches_data();
    void touches();
    void message();
    void answerableWithoutImages_data();
    void answerableWithoutImages();
    void textsFit_data();
    void textsFit();
};

// Pins the order in which signals and slots are declared as well as their signatures.
// methodOrder() answers with a text that is empty on a match, so a failure prints the difference.
void TestTopDialog::interfaceOrder()
{
    const QMetaObject *meta = &TopDialog::staticMetaObject;
    QCOMPARE(formcheck::methodOrder(meta, {"btnClicked(TopDialog::BtnFlag)", "dialogClicked(bool)"}), QString());
    QCOMPARE(formcheck::methodOrder(meta, {"okClickedSlot()", "cancelClickedSlot()", "dialogClickedSlot()",
                                           "backgroundClickedSlot()"}),
             QString());
    auto dialog = stripDialog(QRect(0, 0, 1366, 768));
    // A lookup by name finds only registered types, so it comes after a dialog has been built.
    // QSignalSpy needs the registration too, to record the flag that btnClicked carries.
    QVERIFY(QMetaType::type("TopDialog::BtnFlag") != QMetaType::UnknownType);
}

// The strip figures agree with whole-number division: the width loses a 25th, half of that loss is
// the left offset, and the height is a tenth. For 1230x718, 1230 / 25 = 49, so the width is 1181,
// the offset 49 / 2 = 24 and the height 718 / 10 = 71. The vertical rounding agrees with height /
// 60, here 11.
void TestTopDialog::geometry_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("stripPos");
    QTest::addColumn<QSize>("stripMinimum");
    QTest::addColumn<int>("roundX");
    QTest::addColumn<int>("roundY");

    QTest::newRow("1366x768") << QRect(0, 0, 1366, 768) << QPoint(27, 0) << QSize(1312, 76) << 15 << 12;
    QTest::newRow("1024x600") << QRect(0, 0, 1024, 600) << QPoint(20, 0) << QSize(984, 60) << 11 << 10;
    // The strip position is relative to the dialog, so the rectangle's own offset of 136, 50 must
    // not show up in it.
    QTest::newRow("offset rectangle") << QRect(136, 50, 1230, 718) << QPoint(24, 0) << QSize(1181, 71) << 13 << 11;
    // Below 25 px the 25th rounds down to 0: the strip takes the full 24 px, starts at 0 and gets
    // no horizontal rounding.
    QTest::newRow("narrower than 25 px") << QRect(0, 0, 24, 300) << QPoint(0, 0) << QSize(24, 30) << 0 << 5;
}

void TestTopDialog::geometry()
{
    QFETCH(QRect, rect);
    QFETCH(QPoint, stripPos);
    QFETCH(QSize, stripMinimum);
    QFETCH(int, roundX);
    QFETCH(int, roundY);

    auto dialog = stripDialog(rect);
    QCOMPARE(dialog->geometry(), rect);
    QCOMPARE(catcher(dialog.get())->pos(), QPoint(0, 0));
    QCOMPARE(catcher(dialog.get())->minimumSize(), rect.size());
    QCOMPARE(strip(dialog.get())->pos(), stripPos);
    QCOMPARE(strip(dialog.get())->minimumSize(), stripMinimum);
    // Minimum and maximum width are equal, so the strip's width is fixed whatever its content asks
    // for. The height has only a lower bound here and may grow with the text.
    QCOMPARE(strip(dialog.get())->maximumWidth(), stripMinimum.width());
    QCOMPARE(strip(dialog.get())->roundX(), roundX);
    QCOMPARE(strip(dialog.get())->roundY(), roundY);

    dialog->show();
    // Sizes are read again once the window is exposed, because showing it activates the layouts,
    // which can resize the strip and the catcher.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // At least the whole rectangle (the dialog clips what lies beyond).
    QVERIFY(catcher(dialog.get())->geometry().contains(dialog->rect()));
    QCOMPARE(strip(dialog.get())->width(), stripMinimum.width());
    QVERIFY(strip(dialog.get())->height() >= stripMinimum.height());
}

void TestTopDialog::widgets()
{
    auto dialog = stripDialog(QRect(0, 0, 1366, 768));
    // The catcher is made first, so the strip lies above it.
    const QObjectList children = dialog->children();
    // Sibling widgets are stacked in the order of the child list, the later ones on top. With the
    // order swapped the catcher would cover the strip and take its touches.
    QVERIFY(children.indexOf(catcher(dialog.get())) < children.indexOf(strip(dialog.get())));
    // The catcher and the strip overlap, which a layout on the dialog would not allow, so both are
    // placed by hand.
    QVERIFY(!dialog->layout());

    // Properties common to both buttons. Each copy adds its own pictures, and the disabled picture
    // is the same file as the normal one.
    const QVariantMap button{{"showMode", 1}, {"disableMode", 2}, {"disableAlpha", 100}};
    QVariantMap ok = button;
    ok.insert("normalImage", ":/image/07_yes_small_btn_n.png");
    ok.insert("pressImage", ":/image/07_yes_small_btn_d.png");
    ok.insert("disableImage", ":/image/07_yes_small_btn_n.png");
    QVariantMap cancel = button;
    cancel.insert("normalImage", ":/image/07_no_small_btn_n.png");
    cancel.insert("pressImage", ":/image/07_no_small_btn_d.png");
    cancel.insert("disableImage", ":/image/07_no_small_btn_n.png");

    // One row per widget: object name, class, parent's object name, the properties to compare and,
    // for the strip alone, its layout written as text.
    const struct {
        const char *object;
        const char *className;
        const char *parent;
        QVariantMap props;
        QString layout;
    } rows[] = {
        {"background", "KxMaskBackground", "", {{"painterColor", QColor(0, 0, 0, 0)}}, QString()},
        {"dialog", "KxMaskBackground", "", {{"painterColor", QColor(190, 190, 190, 150)}},
         QStringLiteral("H(%1;%2,%2,%2,%2)[24x14 Min/E, message, 24x14 Min/E, okButton, 24x14 Min/E, cancelButton, 24x14 Min/E]")},
        {"message", "QLabel", "dialog",
         {{"alignment", int(Qt::AlignCenter)}, {"wordWrap", true}, {"pixelSize", 24}}, QString()},
        {"okButton", "KxIconButton", "dialog", ok, QString()},
        {"cancelButton", "KxIconButton", "dialog", cancel, QString()},
    };
    // The strip's layout keeps the style's spacing and margins.
    QLayout *layout = strip(dialog.get())->layout();
    QVERIFY(layout);
    // The first arg() fills %1 with the spacing, the second fills all four %2 with the left
    // margin. The expected text therefore also demands that the four margins are equal. The index
    // 1 ties this to the strip being the second row.
    const QString expectedStrip = rows[1].layout.arg(layout->spacing()).arg(layout->contentsMargins().left());
    for (const auto &row : rows) {
        // Only a row with a layout text gets the expanded one; the others pass an empty string.
        // The difference comes back as text and becomes the failure message.
        const QString diff = formcheck::compare(dialog.get(), QLatin1String(row.object), QLatin1String(row.className),
                                                QLatin1String(row.parent), row.props,
                                                row.layout.isEmpty() ? QString() : expectedStrip);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }
}

void TestTopDialog::buttonFlags_data()
{
    // The flags travel as plain ints, so that rows can hold values such as 4 or 8 that are none of
    // the named flags.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QList<int>>("laterCalls");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("cancelShown");

    QTest::newRow("0: text only") << 0 << QList<int>() << false << false;
    QTest::newRow("1: OK") << 1 << QList<int>() << true << false;
    QTest::newRow("2: Cancel") << 2 << QList<int>() << false << true;
    QTest::newRow("3: both") << 3 << QList<int>() << true << true;
    QTest::newRow("4: other bits ignored") << 4 << QList<int>() << false << false;
    QTest::newRow("7: both, other bit ignored") << 7 << QList<int>() << true << true;
    // These rows show that setBtnShow() replaces the earlier choice and does not add to it: 2
    // after 1 leaves Cancel alone, and 8 after 3 leaves neither button, as it contains neither
    // bit.
    QTest::newRow("setBtnShow(3) after 0") << 0 << QList<int>{3} << true << true;
    QTest::newRow("setBtnShow(0) after 3") << 3 << QList<int>{0} << false << false;
    QTest::newRow("setBtnShow(2) after 1") << 1 << QList<int>{2} << false << true;
    QTest::newRow("setBtnShow(8) hides both") << 3 << QList<int>{8} << false << false;
}

void TestTopDialog::buttonFlags()
{
    QFETCH(int, flags);
    QFETCH(QList<int>, laterCalls);
    QFETCH(bool, okShown);
    QFETCH(bool, cancelShown);

    auto dialog = stripDialog(QRect(0, 0, 1024, 600), TopDialog::BtnFlag(flags));
    for (int f : laterCalls)
        dialog->setBtnShow(TopDialog::BtnFlag(f));
    QWidget *ok = okButton(dialog.get());
    QWidget *cancel = cancelButton(dialog.get());
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the button itself was hidden.
    QCOMPARE(!ok->isHidden(), okShown);
    QCOMPARE(!cancel->isHidden(), cancelShown);
    // A hidden button must also give up the gap before it, or the message would stay off balance.
    // With flags 2, the spacer before OK is 0x0 and the one before Cancel 24x14.
    QCOMPARE(spacerBefore(dialog.get(), ok), okShown ? QSize(24, 14) : QSize(0, 0));
    QCOMPARE(spacerBefore(dialog.get(), cancel), cancelShown ? QSize(24, 14) : QSize(0, 0));
}

void TestTopDialog::buttonDisable_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("okDisabled");
    QTest::addColumn<bool>("cancelDisabled");

    QTest::newRow("1: OK") << 1 << true << false;
    QTest::newRow("2: Cancel") << 2 << false << true;
    // Unlike setBtnShow(), setButtonDisable() does not take the value as a set: 3 acts on OK alone
    // and leaves Cancel as it was. Disabling both buttons takes two calls.
    QTest::newRow("3: OK only") << 3 << true << false;
    QTest::newRow("0: nothing") << 0 << false << false;
    QTest::newRow("4: other bit, nothing") << 4 << false << false;
}

void TestTopDialog::buttonDisable()
{
    QFETCH(int, flags);
    QFETCH(bool, okDisabled);
    QFETCH(bool, cancelDisabled);

    auto dialog = stripDialog(QRect(0, 0, 1366, 768));
    dialog->setButtonDisable(TopDialog::BtnFlag(flags), true);
    QCOMPARE(okButton(dialog.get())->disableState(), okDisabled);
    QCOMPARE(cancelButton(dialog.get())->disableState(), cancelDisabled);
    // Enabling goes through the same flags, so whatever the first call disabled must be undone by
    // the second, and no other button may change.
    dialog->setButtonDisable(TopDialog::BtnFlag(flags), false);
    QVERIFY(!okButton(dialog.get())->disableState());
    QVERIFY(!cancelButton(dialog.get())->disableState());
}

// Both rows run the same body with the same expectations: the reversing state must make no
// difference to how touches are answered.
void TestTopDialog::touches_data()
{
    QTest::addColumn<bool>("reversing");
    QTest::newRow("normal") << false;
    QTest::newRow("while reversing: no guard") << true;
}

void TestTopDialog::touches()
{
    QFETCH(bool, reversing);

    // Set before the dialog is built, so that it holds during construction, showing and every
    // touch.
    AppData::GetInstance()->setIsReversing(reversing);
    auto dialog = stripDialog(QRect(0, 0, 1366, 768));
    giveButtonsPictures(dialog.get());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QVERIFY(!strip(dialog.get())->isHidden());

    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(TopDialog::BtnFlag)));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    // A spy whose signal name does not match stays empty without failing, so its validity is
    // checked before the counts are relied on.
    QVERIFY(clicked.isValid());
    QVERIFY(tapped.isValid());

    // The strip and the catcher answer on the press, at once.
    QTest::mousePress(strip(dialog.get()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(tapped.count(), 1);
    // The argument tells the two areas apart: true for the strip, false for the catcher around it.
    QCOMPARE(tapped.at(0).at(0).toBool(), true);
    QTest::mouseRelease(strip(dialog.get()), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(tapped.count(), 1);

    QTest::mousePress(catcher(dialog.get()), Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));
    QCOMPARE(tapped.count(), 2);
    QCOMPARE(tapped.at(1).at(0).toBool(), false);
    QTest::mouseRelease(catcher(dialog.get()), Qt::LeftButton, Qt::NoModifier, QPoint(600, 500));

    // Buttons answer on release with their flag; their press reaches neither mask.
    const struct {
        KxIconButton *button;
        int flag;
    } buttons[] = {{okButton(dialog.get()), 1}, {cancelButton(dialog.get()), 2}};
    for (const auto &b : buttons) {
        QVERIFY(b.button->width() > 0);
        QTest::mousePress(b.button, Qt::LeftButton);
        // Nothing on the press, one signal on the release. takeFirst() below empties the spy
        // again, so this check for 0 holds for the second button too.
        QCOMPARE(clicked.count(), 0);
        QTest::mouseRelease(b.button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(int(qvariant_cast<TopDialog::BtnFlag>(clicked.takeFirst().at(0))), b.flag);
    }
    // A press that a button left unaccepted would travel on to its parent, the strip, and raise
    // this count. It is still 2 from the two touches above.
    QCOMPARE(tapped.count(), 2);
    // Answering does not close the dialog; whoever receives the signals has to do that.
    QVERIFY(dialog->isVisible());
}

void TestTopDialog::message()
{
    // Starts from a null text to show that the message can be filled in later, replaced, and
    // cleared again with an empty string.
    auto dialog = stripDialog(QRect(0, 0, 1366, 768), Both, QString());
    auto *label = child<QLabel>(dialog.get(), "message");
    QCOMPARE(label->text(), QString());
    dialog->setMessage(QStringLiteral("Android Auto is available"));
    QCOMPARE(label->text(), QStringLiteral("Android Auto is available"));
    dialog->setMessage(QString());
    QCOMPARE(label->text(), QString());

    auto withText = stripDialog(QRect(0, 0, 1024, 600), Both, QStringLiteral("Hello"));
    QCOMPARE(child<QLabel>(withText.get(), "message")->text(), QStringLiteral("Hello"));
}

void TestTopDialog::answerableWithoutImages_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

// The host did not supply the button images: the buttons keep a finger's
// room and a tap on each still answers.
void TestTopDialog::answerableWithoutImages()
{
    QFETCH(QSize, screen);
    auto dialog = stripDialog(QRect(QPoint(0, 0), screen));
    dialog->show();
    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(TopDialog::BtnFlag)));
    for (KxIconButton *button : {okButton(dialog.get()), cancelButton(dialog.get())}) {
        // Checked without giveButtonsPictures(), so the 48x40 minimum has to come from the dialog
        // itself.
        QVERIFY(button->width() >= 48 && button->height() >= 40);
        // The buttons are children of the strip, so their geometry is already in its coordinates
        // and can be compared with its rect() directly.
        QVERIFY(strip(dialog.get())->rect().contains(button->geometry()));
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }
    // The spy is read only after both clicks, so it also proves the order, OK before Cancel, with
    // one signal for each.
    QCOMPARE(clicked.count(), 2);
    QCOMPARE(clicked.at(0).at(0).value<TopDialog::BtnFlag>(), TopDialog::BtnOk);
    QCOMPARE(clicked.at(1).at(0).value<TopDialog::BtnFlag>(), TopDialog::BtnCancel);
}

// The library's texts, at both screens, on the layer it shows them on.
void TestTopDialog::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("text");
    for (const QSize &screen : pk::unitScreens()) {
        for (const QString &text : {QStringLiteral("Apple CarPlay is available"), QStringLiteral("Android Auto is available, start it now?")})
            QTest::newRow(qPrintable(pk::screenName(screen) + QStringLiteral(": ") + (text.isEmpty() ? QStringLiteral("the form's text") : text)))
                << screen << text;
    }
}

void TestTopDialog::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, text);
    // The screen size has to be set before the window is shown and before the view rectangle is
    // asked for, as the dialog is built from that rectangle.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    kxappframework::UIManager::screenWindow()->show();
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    // With OK alone, Cancel and its gap drop out of the strip, so the message is laid out at a
    // different width. Both widths have to hold the text.
    for (TopDialog::BtnFlag flags : {Both, TopDialog::BtnOk}) {
        // A dialog on the stack that also has a parent: its destructor takes it off the layer at
        // the end of each pass, before the layer could delete it.
        TopDialog dialog(kxappframework::UIManager::getSystemViewRect(), text, flags, layer);
        giveButtonsPictures(&dialog);
        dialog.show();
        PK_VERIFY_TEXTS_FIT(&dialog);
    }
}

PK_TEST_MAIN(TestTopDialog)
#include "tst_topdialog.moc"
