/*
 * Drives the message dialog from outside: texts go in through its setters, mouse clicks go to its
 * buttons, and results are read from child widgets found by object name or from its btnClicked
 * signal. The scrolling tests treat two bars as one pair, the text view's own bar and a separate
 * custom bar, and check that range, value and slider position agree in both directions. Window
 * exposure is awaited before a click, and the bar's range before scrolling, since both depend on
 * events still to be processed.
 */
#include "pktest.h"

#include "dialog/comdetailsmsgdialog/comdetailsmsgdialog.h"

#include "widgets/kxiconbutton.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

namespace {

const QRect MainArea(0, 70, 1024, 530);

// Clicks the centre in the widget's own coordinates. The pointer is dereferenced for its
// rectangle, so a child that findChild misses crashes here instead of failing a check.
void tap(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

} // namespace

class TestComDetailsMsgDialog : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around each data row, so buttons() passes through them twice.
    // The dialogs are stack objects or deleted by the test, and are gone before cleanup checks for
    // leaks.
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void buttons_data();
    void buttons();
    void textsAsWritten();
    void scrollPartsFollowTheText();
    void pageButtonsScroll();

private:
    // The bar that belongs to the text view itself, as opposed to the child named customScrollBar.
    QScrollBar *textBar(ComDetailsMsgDialog &d) { return d.findChild<QPlainTextEdit *>("detailMsg")->verticalScrollBar(); }
};

void TestComDetailsMsgDialog::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("id");
    QTest::newRow("OK") << "okButton" << int(ComDetailsMsgDialog::ID_OK);
    QTest::newRow("Cancel") << "cancelButton" << int(ComDetailsMsgDialog::ID_CANCEL);
}

void TestComDetailsMsgDialog::buttons()
{
    QFETCH(QString, button);
    QFETCH(int, id);
    // Held by QPointer, which turns null if the dialog gets deleted behind the test's back.
    QPointer<ComDetailsMsgDialog> dialog = new ComDetailsMsgDialog(MainArea);
    QCOMPARE(dialog->geometry(), MainArea);
    QVERIFY(dialog->isHidden());  // the owner shows it
    // The signature is matched as a string at run time, so the isValid check is what catches a
    // changed signal.
    QSignalSpy clicked(dialog.data(), SIGNAL(btnClicked(ComDetailsMsgDialog::BtnId)));
    QVERIFY(clicked.isValid());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    tap(dialog->findChild<KxIconButton *>(button));
    tap(dialog->findChild<KxIconButton *>(button));
    QCOMPARE(clicked.count(), 2);  // never closes itself
    QCOMPARE(int(clicked.at(1).at(0).value<ComDetailsMsgDialog::BtnId>()), id);
    // A deleteLater would only be carried out here; without this flush the next check would pass
    // even with a deletion pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog);
    delete dialog;
}

void TestComDetailsMsgDialog::textsAsWritten()
{
    ComDetailsMsgDialog dialog(MainArea);
    dialog.show();
    dialog.setMessage("Sure?");
    // Text shaped like markup has to come back character for character, which rules out its being
    // parsed as HTML.
    dialog.setDetailMessage("<b>x</b>\nline two");
    QCOMPARE(dialog.findChild<QLabel *>("message")->text(), QStringLiteral("Sure?"));
    auto *detail = dialog.findChild<QPlainTextEdit *>("detailMsg");
    QCOMPARE(detail->toPlainText(), QStringLiteral("<b>x</b>\nline two"));
    QVERIFY(detail->isReadOnly());
    // Read-only alone would still permit selecting text with the mouse.
    QCOMPARE(detail->textInteractionFlags(), Qt::NoTextInteraction);
}

void TestComDetailsMsgDialog::scrollPartsFollowTheText()
{
    ComDetailsMsgDialog dialog(MainArea);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *custom = dialog.findChild<QScrollBar *>("customScrollBar");
    auto *up = dialog.findChild<QWidget *>("btnUp");
    auto *down = dialog.findChild<QWidget *>("btnDown");

    dialog.setDetailMessage("short");
    QCoreApplication::processEvents();
    QVERIFY(custom->isHidden() && up->isHidden() && down->isHidden());

    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    dialog.setDetailMessage(lines.join('\n'));
    // The range results from laying out the text, so it is polled instead of read at once.
    QTRY_VERIFY(textBar(dialog)->maximum() > 0);
    QVERIFY(!custom->isHidden() && !up->isHidden() && !down->isHidden());
    // Values are passed over unscaled (10 stays 10), which needs equal ranges.
    QCOMPARE(custom->maximum(), textBar(dialog)->maximum());

    // Both ways: the custom bar drives the text and the text the bar.
    custom->setValue(10);
    QCOMPARE(textBar(dialog)->value(), 10);
    textBar(dialog)->setValue(42);
    QCOMPARE(custom->value(), 42);
    // A drag without tracking moves only the slider: sliderMoved carries it.
    custom->setTracking(false);
    custom->setSliderDown(true);
    custom->setSliderPosition(30);
    QCOMPARE(textBar(dialog)->value(), 30);
    custom->setSliderDown(false);
    textBar(dialog)->setTracking(false);
    textBar(dialog)->setSliderDown(true);
    textBar(dialog)->setSliderPosition(50);
    QCOMPARE(custom->value(), 50);
    textBar(dialog)->setSliderDown(false);

    dialog.setDetailMessage("short again");
    QTRY_COMPARE(textBar(dialog)->maximum(), 0);
    QVERIFY(custom->isHidden() && up->isHidden() && down->isHidden());
}

void TestComDetailsMsgDialog::pageButtonsScroll()
{
    ComDetailsMsgDialog dialog(MainArea);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    dialog.setDetailMessage(lines.join('\n'));
    QTRY_VERIFY(textBar(dialog)->maximum() > 0);
    auto *custom = dialog.findChild<QScrollBar *>("customScrollBar");
    // Taken from the bar because it depends on the laid-out height. The 200 lines must leave more
    // than one page to scroll, or the value would be clamped below it.
    const int page = custom->pageStep();
    QVERIFY(page > 0);

    tap(dialog.findChild<KxIconButton *>("btnDown"));
    QCOMPARE(custom->value(), page);
    QCOMPARE(textBar(dialog)->value(), page);
    tap(dialog.findChild<KxIconButton *>("btnUp"));
    QCOMPARE(textBar(dialog)->value(), 0);

    // From the very end a further page down must stay at the maximum.
    custom->setValue(custom->maximum());
    tap(dialog.findChild<KxIconButton *>("btnDown"));
    QCOMPARE(textBar(dialog)->value(), textBar(dialog)->maximum());
}

PK_TEST_MAIN(TestComDetailsMsgDialog)
#include "tst_comdetailsmsgdialog.moc"
