/*
 * Drives a confirm dialog through its public calls, real mouse events and its meta-object, and
 * checks the inner widgets found by object name. Most tests build it through confirmDialog(),
 * while the tests of wrapping and text fit put it on a UI layer, since they need a real layout.
 * Signal spies count what the dialog emits. The reversing flag in AppData is shared state that the
 * constructor reads, so a test must set it, and announce the expected log line, before it creates
 * the dialog.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/comconfirmdialog/comconfirmdialog.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "util/clock.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>

#include <memory>

using formcheck::child;

namespace {

// 102 + 922 = 1024, so the area ends at the right edge of the 1024 by 600 size that reverseGuard()
// sees.
const QRect Area(102, 0, 922, 600);
// A fixed start for the test clock. maskRelease() adds its hold time to it, so just the difference
// between the two readings matters.
const qint64 T0 = 1700000000000LL;

// There is no parent, so the returned pointer is the sole owner and the dialog is gone before
// cleanup() looks for leaks.
std::unique_ptr<ComConfirmDialog> confirmDialog(int btnNum = 2, const QString &msg = QStringLiteral("Restore?"))
{
    return std::make_unique<ComConfirmDialog>(Area, msg, btnNum, nullptr);
}

// Both buttons share this look and differ in their text. The keys follow formcheck::compare():
// pointSize is read from the font, the others are properties.
QVariantMap buttonLook(const QString &text)
{
    return {{"pointSize", 35},
            {"normalImage", ":/image/Confirm_N.png"},
            {"pressImage", ":/image/Confirm_P.png"},
            {"pressTextColor", QColor(255, 127, 0)},
            {"displayText", text}};
}

} // namespace

class TestComConfirmDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void interfaceOrder();
    void formTree_data();
    void formTree();
    void formTexts();
    void construction();
    void buttonCounts_data();
    void buttonCounts();
    void buttonAnswers_data();
    void buttonAnswers();
    void maskRelease_data();
    void maskRelease();
    void panelPicture_data();
    void panelPicture();
    void textOperations();
    void reverseGuard();
    void longMessageWraps();
    void textsFit_data();
    void textsFit();
};

void TestComConfirmDialog::interfaceOrder()
{
    const QMetaObject *meta = &ComConfirmDialog::staticMetaObject;
    // Signals and slots go in as two lists, so order is checked inside each group and not between
    // them.
    QCOMPARE(formcheck::methodOrder(meta, {"btnClicked(ComConfirmDialog::BtnId)", "dialogClicked(bool)"}), QString());
    QCOMPARE(formcheck::methodOrder(meta, {"okClickedSlot()", "cancelClickedSlot()", "backgroundClickedSlot()",
                                           "backgroundReleaseSlot()", "cancelBtnclickedSlot()"}),
             QString());
    auto dialog = confirmDialog();
    // A spy can keep a BtnId argument only if the type is registered; buttonAnswers() reads it
    // back from the spy.
    QVERIFY(QMetaType::type("ComConfirmDialog::BtnId") != QMetaType::UnknownType);

    // The slot left unconnected hides the dialog when called.
    dialog->show();
    // Called by name through the meta-object, which works whatever the slot's access level.
    QVERIFY(QMetaObject::invokeMethod(dialog.get(), "cancelBtnclickedSlot"));
    QVERIFY(dialog->isHidden());
}

void TestComConfirmDialog::formTree_data()
{
    formcheck::addFormColumns();

    // Margins given as -1 take the style's default: the child margin for the
    // mask's own layout, 0 for nested layouts; nested spacing follows the parent.
    const int d = QApplication::style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    QTest::newRow("the form") << "ComConfirmDialogForm" << "ComConfirmDialog" << ""
                              << QVariantMap{{"windowTitle", "Form"}} << "H(0;0,0,0,0)[background]";
    // Both %1 markers take the style's margin, left and right; top and bottom are 0. The Expanding
    // side of the four spacers takes up the free room and keeps the panel in the middle.
    QTest::newRow("background")
        << "background" << "KxMaskBackground" << "ComConfirmDialogForm"
        << QVariantMap{{"painterColor", QColor(0, 0, 0, 154)}, {"holdMouseEvent", true}}
        << QStringLiteral("V(40;%1,0,%1,0)[20x97 Min/E, H(40;0,0,0,0)[40x20 E/Min, dialog, 40x20 E/Min], 20x97 Min/E]").arg(d);
    // The message row takes its spacing of 40 from the panel, while the button row has its own, 6.
    QTest::newRow("dialog")
        << "dialog" << "KxBackgroundImage" << "background" << QVariantMap{{"pixmap", ":/image/Bk.png"}}
        << "V(40;9,9,9,9)[20x40 Min/E, H(40;0,20,0,0)[40x20 E/Min, message, 40x20 E/Min], 20x40 Min/E, "
           "H(6;0,0,0,0)[okButton, cancelButton]]";
    QTest::newRow("message") << "message" << "QLabel" << "dialog" << QVariantMap{{"pointSize", 45}} << "";
    QTest::newRow("okButton") << "okButton" << "KxIconButton" << "dialog" << buttonLook("RESET") << "";
    QTest::newRow("cancelButton") << "cancelButton" << "KxIconButton" << "dialog" << buttonLook("CANCEL") << "";
}

void TestComConfirmDialog::formTree()
{
    // A fresh dialog per row, so no row sees changes made by another.
    auto dialog = confirmDialog();
    const QString diff = formcheck::compareRow(dialog.get());
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComConfirmDialog::formTexts()
{
    // The button row is the layout named "btnWidget".
    auto dialog = confirmDialog();
    // Looked up as a layout, since no widget has this name; the indexes then fix OK to the left of
    // Cancel in the row's order.
    auto *row = dialog->findChild<QHBoxLayout *>(QStringLiteral("btnWidget"));
    QVERIFY(row);
    QCOMPARE(row->indexOf(child<QWidget>(dialog.get(), "okButton")), 0);
    QCOMPARE(row->indexOf(child<QWidget>(dialog.get(), "cancelButton")), 1);

    // The translator has to be installed before the dialog is built, because the form's texts are
    // looked up during construction.
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Reversing keeps the form's own message text, which the constructor replaces otherwise.
    AppData::GetInstance()->setIsReversing(true);
    formcheck::expectGuardLine("ComConfirmDialog");
    auto translated = confirmDialog();
    // Removed as soon as the dialog exists. The checks below read the texts already stored in the
    // widgets.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated->windowTitle(), QStringLiteral("ComConfirmDialogForm|Form"));
    QCOMPARE(child<KxIconButton>(translated.get(), "okButton")->displayText(), QStringLiteral("ComConfirmDialogForm|RESET"));
    QCOMPARE(child<KxIconButton>(translated.get(), "cancelButton")->displayText(),
             QStringLiteral("ComConfirmDialogForm|CANCEL"));
    const QString formText = child<QLabel>(translated.get(), "message")->text();
    // The message is rich text that is translated as one piece, so the context stands before the
    // opening tag. Just the start and the visible part are checked, not the whole markup.
    QVERIFY2(formText.startsWith(QLatin1String("ComConfirmDialogForm|<html>")), qPrintable(formText));
    QVERIFY(formText.contains(QLatin1String("font-size:48pt; color:#ffffff;\">No Message</span>")));
}

void TestComConfirmDialog::construction()
{
    // The empty message must replace the form's own text and not fall back on it.
    auto dialog = confirmDialog(2, QString());
    QCOMPARE(dialog->geometry(), Area);
    // Construction sets the geometry but leaves showing the dialog to its owner.
    QVERIFY(dialog->isHidden());
    auto *message = child<QLabel>(dialog.get(), "message");
    QCOMPARE(message->text(), QString());  // an empty message empties the label
    QCOMPARE(message->styleSheet(), QStringLiteral("color:white;"));

    auto withText = confirmDialog(2, QStringLiteral("Restore factory settings?"));
    QCOMPARE(child<QLabel>(withText.get(), "message")->text(), QStringLiteral("Restore factory settings?"));
}

void TestComConfirmDialog::buttonCounts_data()
{
    QTest::addColumn<int>("btnNum");
    // Arguments for setBtnNum(), applied in this order after construction.
    QTest::addColumn<QList<int>>("laterCalls");
    QTest::addColumn<bool>("okShown");
    QTest::addColumn<bool>("cancelShown");

    QTest::newRow("0: none") << 0 << QList<int>() << false << false;
    QTest::newRow("1: OK only") << 1 << QList<int>() << true << false;
    QTest::newRow("2: both") << 2 << QList<int>() << true << true;
    // In the constructor 0 hides both buttons and 1 hides Cancel; other numbers, here 5 and -1,
    // act like 2.
    QTest::newRow("5: both") << 5 << QList<int>() << true << true;
    QTest::newRow("-1: both") << -1 << QList<int>() << true << true;
    // setBtnNum() hides but does not show: 0 hides both buttons, and the 2 that follows brings
    // neither back. A caller that needs them again has to build a new dialog.
    QTest::newRow("setBtnNum(0) then 2 keeps both hidden") << 2 << QList<int>{0, 2} << false << false;
    QTest::newRow("setBtnNum(1) hides Cancel") << 2 << QList<int>{1} << true << false;
    QTest::newRow("setBtnNum(2) never shows Cancel again") << 1 << QList<int>{2} << true << false;
    QTest::newRow("setBtnNum(0) after 1") << 1 << QList<int>{0} << false << false;
}

void TestComConfirmDialog::buttonCounts()
{
    QFETCH(int, btnNum);
    QFETCH(QList<int>, laterCalls);
    QFETCH(bool, okShown);
    QFETCH(bool, cancelShown);

    auto dialog = confirmDialog(btnNum);
    for (int n : laterCalls)
        dialog->setBtnNum(n);
    // isHidden() tells whether the button itself was hidden. isVisible() would be false for both,
    // because the dialog is not shown here.
    QCOMPARE(!child<QWidget>(dialog.get(), "okButton")->isHidden(), okShown);
    QCOMPARE(!child<QWidget>(dialog.get(), "cancelButton")->isHidden(), cancelShown);
}

void TestComConfirmDialog::buttonAnswers_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");

    QTest::newRow("OK released") << "okButton" << 0;
    QTest::newRow("Cancel released") << "cancelButton" << 1;
}

void TestComConfirmDialog::buttonAnswers()
{
    QFETCH(QString, button);
    QFETCH(int, id);

    auto dialog = confirmDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(ComConfirmDialog::BtnId)));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    // A spy on a misspelled signature records nothing, and the zero counts below would then pass
    // for the wrong reason.
    QVERIFY(clicked.isValid());
    QVERIFY(tapped.isValid());

    auto *target = dialog->findChild<KxIconButton *>(button);
    QTest::mousePress(target, Qt::LeftButton);
    // The answer belongs to the release, so a press alone must stay silent.
    QCOMPARE(clicked.count(), 0);
    QTest::mouseRelease(target, Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // The id arrives as an enum inside a QVariant: 0 for OK and 1 for Cancel.
    QCOMPARE(int(qvariant_cast<ComConfirmDialog::BtnId>(clicked.at(0).at(0))), id);
    // A button's click must not also count as a tap on the mask around the panel.
    QCOMPARE(tapped.count(), 0);
    // Cancel answers; closing the dialog stays its owner's.
    QVERIFY(dialog->isVisible());
}

void TestComConfirmDialog::maskRelease_data()
{
    QTest::addColumn<qint64>("held");

    // The four spans share one expected result: a single signal carrying false, whether the touch
    // was short, long or ended before it began.
    QTest::newRow("released at once") << qint64(0);
    QTest::newRow("held ten seconds") << qint64(10000);
    QTest::newRow("held within the long-press span") << qint64(3000);
    QTest::newRow("clock turned back") << qint64(-60000);
}

void TestComConfirmDialog::maskRelease()
{
    QFETCH(qint64, held);

    auto dialog = confirmDialog();
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    QVERIFY(tapped.isValid());

    auto *mask = child<KxMaskBackground>(dialog.get(), "background");
    // The clock is set by hand on both sides of the press, so a ten second hold takes no real
    // time.
    panekit::Clock::setCurrentMSecsSinceEpoch(T0);
    QTest::mousePress(mask, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(tapped.count(), 0);  // a press alone says nothing
    // With -60000 the release is stamped a minute before the press, as after a clock correction,
    // and must still answer.
    panekit::Clock::setCurrentMSecsSinceEpoch(T0 + held);
    QTest::mouseRelease(mask, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(tapped.count(), 1);
    QCOMPARE(tapped.at(0).at(0).toBool(), false);

    // A touch on the panel is the panel's own.
    auto *panel = child<QWidget>(dialog.get(), "dialog");
    // The panel lies inside the mask, and Qt passes an ignored mouse event on to the parent. If
    // the panel let these through, the count would rise to 2.
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(tapped.count(), 1);
}

void TestComConfirmDialog::panelPicture_data()
{
    QTest::addColumn<bool>("messageBkg");
    // An empty path must leave the panel as the form made it, with its built-in picture.
    QTest::addColumn<bool>("emptyPath");

    QTest::newRow("setDialogBkg") << false << false;
    QTest::newRow("setMessageBkg sets the panel too") << true << false;
    QTest::newRow("setDialogBkg, empty path ignored") << false << true;
    QTest::newRow("setMessageBkg, empty path ignored") << true << true;
}

void TestComConfirmDialog::panelPicture()
{
    QFETCH(bool, messageBkg);
    QFETCH(bool, emptyPath);

    // The prompt pictures are the host's; the test brings one of its own.
    QTemporaryDir dir;
    // The folder is removed together with dir, which is declared before the dialog and so outlives
    // it.
    QVERIFY(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("pop2.png"));
    // The unusual size is read back at the end to prove that this file was really loaded.
    QPixmap pm(600, 300);
    pm.fill(Qt::darkCyan);
    QVERIFY(pm.save(picture));

    auto dialog = confirmDialog(2, QString());
    auto *panel = child<KxBackgroundImage>(dialog.get(), "dialog");
    // Switched off first, so that finding it on afterwards proves the setter did it. With an empty
    // path it has to stay off.
    panel->setFitPixmapSize(false);
    const QString path = emptyPath ? QString() : picture;
    // Both setters end at the same panel, so the checks below serve either branch.
    if (messageBkg)
        dialog->setMessageBkg(path);
    else
        dialog->setDialogBkg(path);

    QCOMPARE(panel->pixmapPath(), emptyPath ? QStringLiteral(":/image/Bk.png") : picture);
    QCOMPARE(panel->fitPixmapSize(), !emptyPath);
    if (!emptyPath)
        QCOMPARE(panel->pixmap().size(), QSize(600, 300));
}

void TestComConfirmDialog::textOperations()
{
    auto dialog = confirmDialog();
    auto *message = child<QLabel>(dialog.get(), "message");
    dialog->setMessage(QStringLiteral("Accept?"));
    QCOMPARE(message->text(), QStringLiteral("Accept?"));
    dialog->setMessagePixelSize(26);
    // The size given in pixels takes the place of the form's 45 points.
    QCOMPARE(message->font().pixelSize(), 26);

    dialog->setBtnDisplay(ComConfirmDialog::BtnOk, QStringLiteral("YES"));
    dialog->setBtnDisplay(ComConfirmDialog::BtnCancel, QStringLiteral("NO"));
    // An id that belongs to neither button must be ignored; the two texts set above are still
    // there afterwards.
    dialog->setBtnDisplay(ComConfirmDialog::BtnId(2), QStringLiteral("OTHER"));
    QCOMPARE(child<KxIconButton>(dialog.get(), "okButton")->displayText(), QStringLiteral("YES"));
    QCOMPARE(child<KxIconButton>(dialog.get(), "cancelButton")->displayText(), QStringLiteral("NO"));

    // Kept for comparison, because setTextAlignment() leaves the label's alignment unchanged.
    const Qt::Alignment before = message->alignment();
    dialog->setTextAlignment(Qt::AlignRight);
    QCOMPARE(message->alignment(), before);
}

void TestComConfirmDialog::reverseGuard()
{
    AppData::GetInstance()->setIsReversing(true);
    // Has to come before the constructor, which writes the line while reversing.
    formcheck::expectGuardLine("ComConfirmDialog");
    // The constructor stops early, so its arguments have no effect: a count of 0 would hide OK,
    // yet OK is not hidden, the form's text stays and the size is 1024 by 600 instead of Area's
    // 922 by 600.
    auto dialog = confirmDialog(0, QStringLiteral("Reset?"));
    QVERIFY(dialog->isHidden());
    QVERIFY(child<QWidget>(dialog.get(), "background")->isHidden());
    QCOMPARE(dialog->size(), QSize(1024, 600));
    QVERIFY(child<QLabel>(dialog.get(), "message")->text().contains(QLatin1String("No Message")));
    QVERIFY(!child<QWidget>(dialog.get(), "okButton")->isHidden());

    QSignalSpy clicked(dialog.get(), SIGNAL(btnClicked(ComConfirmDialog::BtnId)));
    QSignalSpy tapped(dialog.get(), SIGNAL(dialogClicked(bool)));
    QVERIFY(clicked.isValid() && tapped.isValid());
    // Reversing is over before the input starts, so the silence that follows cannot come from the
    // flag: a dialog built while reversing stays unconnected for good.
    AppData::GetInstance()->setIsReversing(false);
    auto *mask = child<KxMaskBackground>(dialog.get(), "background");
    QTest::mousePress(mask, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QTest::mouseRelease(mask, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The release signals are emitted directly, which tests the connections without needing
    // visible buttons.
    for (KxIconButton *button : dialog->findChildren<KxIconButton *>())
        emit button->btnReleased(QString());
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(tapped.count(), 0);

    // The setters must still work on such a dialog, since its owner may not know that the guard
    // stepped in.
    dialog->setMessage(QStringLiteral("Later"));
    dialog->setBtnNum(0);
    dialog->setDialogBkg(QStringLiteral(":/image/Bk.png"));
    QCOMPARE(child<QLabel>(dialog.get(), "message")->text(), QStringLiteral("Later"));
}

// A message that fits keeps one line and the panel its width; a longer one
// wraps over the whole room, not the narrow column a wrapped label asks for.
void TestComConfirmDialog::longMessageWraps()
{
    // The layer has to be on screen for the dialog to be laid out and its widths to mean anything.
    kxappframework::UIManager::screenWindow()->show();
    ComConfirmDialog dialog(QRect(102, 0, 922, 600), QStringLiteral("Restore factory settings?"), 2,
                            kxappframework::UIManager::getUIHerarchy(0));
    dialog.show();
    auto *label = child<QLabel>(&dialog, "message");
    auto *panel = child<QWidget>(&dialog, "dialog");
    QVERIFY(!label->wordWrap());
    // The width of the short message is the measure for the wrapped one below.
    const int oneLine = label->width();
    QVERIFY(oneLine >= label->sizeHint().width());

    dialog.setMessage(QStringLiteral("New device Phone detected, do you want to switch to the new device?"));
    // A new text posts a layout request. Delivering it and activating the layout brings the widths
    // up to date before they are read.
    QCoreApplication::sendPostedEvents();
    dialog.layout()->activate();
    QVERIFY(label->wordWrap());
    QVERIFY(label->width() > oneLine);
    // The area is 922 wide, so more than 800 means the panel took nearly the whole room.
    QVERIFY(panel->width() > 800);
    PK_VERIFY_TEXTS_FIT(&dialog);

    // Wrapping is decided anew for each message, so a short one after a long one goes back to a
    // single line.
    dialog.setMessage(QStringLiteral("Restore factory settings?"));
    QVERIFY(!label->wordWrap());
}

// The library's texts, at both screens, on the layer it shows them on.
void TestComConfirmDialog::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("text");
    // Three rows per screen. The row name joins screen and text, so a failure tells which pair did
    // not fit.
    for (const QSize &screen : pk::unitScreens()) {
        for (const QString &text : {QString(), QStringLiteral("Restore factory settings?"),
                                    QStringLiteral("New device Phone detected, do you want to switch to the new device?")})
            QTest::newRow(qPrintable(pk::screenName(screen) + QStringLiteral(": ") + (text.isEmpty() ? QStringLiteral("the form's text") : text)))
                << screen << text;
    }
}

void TestComConfirmDialog::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, text);
    // The screen size comes first, because the main area used for the dialog below is read after
    // it.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    kxappframework::UIManager::screenWindow()->show();
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    // One button and two leave a different row under the message, so both are tried for each text.
    // The dialog goes out of scope at the end of a pass, before the next is built.
    for (int buttons : {1, 2}) {
        ComConfirmDialog dialog(kxappframework::UIManager::getMainAreaRect(), text, buttons, layer);
        if (text.isEmpty())
            dialog.setMessage(dialog.findChild<QLabel *>(QStringLiteral("message"))->text());
        dialog.show();
        PK_VERIFY_TEXTS_FIT(&dialog);
    }
}

PK_TEST_MAIN(TestComConfirmDialog)
#include "tst_comconfirmdialog.moc"
