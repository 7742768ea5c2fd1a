/*
 * Checks the progress dialog against its expected widget tree and then through its public calls.
 * The form rows are data for one generic comparison, while the other tests build a dialog and look
 * up its child widgets by object name to see what a call changed. Two tests put the dialog on the
 * heap behind a QPointer, because they need to see whether it deletes itself. That deletion goes
 * through the event loop, so they flush deferred deletes before they look at the pointer.
 */
#include "pktest.h"

#include "formcheck.h"

#include "dialog/comprogressbardialog/comprogressbardialog.h"

#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/mprogressbar.h"

#include <QLabel>
#include <QPointer>

using formcheck::child;

namespace {

// The rectangle starts 70 pixels down and ends at 600, so it fills the rest of the 1024x600 parent
// used in construction().
const QRect MainArea(0, 70, 1024, 530);

// Properties that both text labels share; each row adds its own size limits to the returned copy.
// The text is expected to be empty in a new form.
QVariantMap labelProps(int pointSize)
{
    return {{"pointSize", pointSize},
            {"palette/Active/WindowText", QColor(Qt::white)},
            {"palette/Inactive/WindowText", QColor(Qt::white)},
            {"palette/Disabled/WindowText", QColor(120, 120, 120)},
            {"wordWrap", true},
            {"textFormat", int(Qt::PlainText)},
            {"text", QString()}};
}

} // namespace

class TestComProgressBarDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    // Runs after each test, so a dialog that a test leaves alive shows up here.
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void construction();
    void setValue_data();
    void setValue();
    void textsArePlain();
    void cancelEmitsOnceThenGoes();
    void otherIdsDoNothing();
};

void TestComProgressBarDialog::formTree_data()
{
    formcheck::addFormColumns();

    // Each row gives object name, class, parent name, properties and layout. The top widget has an
    // empty parent name, and the later rows name their parent by its object name.
    QTest::newRow("the form") << "ComProgressBarForm" << "ComProgressBarDialog" << ""
                              << QVariantMap{{"windowTitle", "Form"}} << "V(6;0,0,0,0)[bkgImage]";
    QTest::newRow("bkgImage")
        << "bkgImage" << "KxMaskBackground" << "ComProgressBarForm" << QVariantMap{}
        << "V(6;30,30,30,30)[20x40 Min/E, msgLabel, progressBar, 20x40 Min/E, infoLabel, 20x40 Min/E, "
           "H(6;0,0,0,0)[40x20 E/Min, cancelButton, 40x20 E/Min], 20x40 Min/E]";
    QVariantMap msg = labelProps(26);
    msg.insert("minimumSize", QSize(0, 160));
    QTest::newRow("msgLabel") << "msgLabel" << "QLabel" << "bkgImage" << msg << "";
    QVariantMap info = labelProps(18);
    info.insert("minimumSize", QSize(0, 40));
    // 16777215 is Qt's largest widget size, so the width is unlimited and only the height is
    // capped, at 120.
    info.insert("maximumSize", QSize(16777215, 120));
    QTest::newRow("infoLabel") << "infoLabel" << "QLabel" << "bkgImage" << info << "";
    QTest::newRow("progressBar") << "progressBar" << "MProgressBar" << "bkgImage"
                                 << QVariantMap{{"enabled", false},
                                                {"minimumSize", QSize(0, 50)},
                                                {"maximumSize", QSize(16777215, 50)},
                                                {"currentValue", 0},
                                                {"pressColor", QColor(0, 170, 255)},
                                                {"pointPressColor", QColor(0, 170, 255)}}
                                 << "";
    QTest::newRow("cancelButton") << "cancelButton" << "KxIconButton" << "bkgImage"
                                  << QVariantMap{{"normalImage", ":/comimage/com_no_btn_n.png"},
                                                 {"pressImage", ":/comimage/com_no_btn_p.png"},
                                                 {"buttonID", "ID_cancel"},
                                                 {"pressTextColor", QColor(Qt::black)}}
                                  << "";
}

void TestComProgressBarDialog::formTree()
{
    ComProgressBarDialog dialog(MainArea);
    const QString diff = formcheck::compareRow(&dialog);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComProgressBarDialog::construction()
{
    QWidget layer;
    layer.resize(1024, 600);
    layer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layer));
    // The dialog belongs to the layer, which is on the stack and deletes it when the test returns.
    auto *dialog = new ComProgressBarDialog(MainArea, &layer);
    QCOMPARE(dialog->parentWidget(), &layer);
    QCOMPARE(dialog->geometry(), MainArea);
    QVERIFY(!dialog->isVisible());  // the owner shows it
    QVERIFY(QPixmap(":/comimage/com_no_btn_n.png").width() > 0);
    QVERIFY(QPixmap(":/comimage/com_no_btn_p.png").width() > 0);

    // An empty text leaves the layout as it was.
    dialog->show();
    // The layout has to settle before the rectangles are taken, or the comparison below would see
    // the first layout pass instead of the effect of the empty texts.
    QCoreApplication::processEvents();
    auto *msg = child<QLabel>(dialog, "msgLabel");
    auto *bar = child<MProgressBar>(dialog, "progressBar");
    const QRect msgRect = msg->geometry();
    const QRect barRect = bar->geometry();
    dialog->setMessage(QString());
    dialog->setInfoLabel(QString());
    QCoreApplication::processEvents();
    QCOMPARE(msg->geometry(), msgRect);
    QCOMPARE(bar->geometry(), barRect);
}

void TestComProgressBarDialog::setValue_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");

    QTest::newRow("the minimum") << 0 << 0;
    QTest::newRow("inside") << 57 << 57;
    QTest::newRow("the maximum") << 100 << 100;
    // 42 is the value set beforehand. Clamping would give 100 here and 0 in the next row, so 42
    // shows that the call was dropped.
    QTest::newRow("one above is ignored") << 101 << 42;
    QTest::newRow("one below is ignored") << -1 << 42;
}

void TestComProgressBarDialog::setValue()
{
    QFETCH(int, value);
    QFETCH(int, shown);

    ComProgressBarDialog dialog(MainArea);
    auto *bar = child<MProgressBar>(&dialog, "progressBar");
    QCOMPARE(bar->getMinValue(), 0);
    QCOMPARE(bar->maxValue(), 100);
    // Starts from a value that is neither the form's 0 nor a limit, so that an ignored call can be
    // told from one that reset or clamped the bar.
    dialog.setValue(42);
    dialog.setValue(value);
    QCOMPARE(bar->currentValue(), shown);
}

void TestComProgressBarDialog::textsArePlain()
{
    ComProgressBarDialog dialog(MainArea);
    // With automatic format detection a QLabel would render such tags. The labels must show them
    // as typed, since text() alone would return the same string in either case.
    dialog.setMessage("Downloading <i>pack</i>");
    dialog.setInfoLabel("<b>x</b>");
    QCOMPARE(child<QLabel>(&dialog, "msgLabel")->text(), QStringLiteral("Downloading <i>pack</i>"));
    auto *info = child<QLabel>(&dialog, "infoLabel");
    QCOMPARE(info->text(), QStringLiteral("<b>x</b>"));
    QCOMPARE(info->textFormat(), Qt::PlainText);
}

void TestComProgressBarDialog::cancelEmitsOnceThenGoes()
{
    QPointer<ComProgressBarDialog> dialog = new ComProgressBarDialog(MainArea);
    QSignalSpy cancelled(dialog.data(), SIGNAL(cancelBtnClick()));
    QVERIFY(cancelled.isValid());
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));

    auto *button = child<KxIconButton>(dialog.data(), "cancelButton");
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCOMPARE(cancelled.count(), 1);
    // The click has emitted the signal but the dialog must still exist, as the button is still on
    // the call path when the slot runs.
    QVERIFY(dialog);
    // Handles the pending deletion now instead of waiting for an event loop. The count is compared
    // again afterwards because destruction must not emit a second cancel.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!dialog);
    QCOMPARE(cancelled.count(), 1);
}

void TestComProgressBarDialog::otherIdsDoNothing()
{
    QPointer<ComProgressBarDialog> dialog = new ComProgressBarDialog(MainArea);
    QSignalSpy cancelled(dialog.data(), SIGNAL(cancelBtnClick()));
    // Calls the slot by name with an id other than ID_cancel. The flush that follows would carry
    // out a deletion if one had been requested.
    QVERIFY(QMetaObject::invokeMethod(dialog.data(), "btnClickedSlot", Q_ARG(QString, "ID_ok")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog);
    QCOMPARE(cancelled.count(), 0);
    // The dialog has no parent and did not delete itself, so the test has to.
    delete dialog.data();
}

PK_TEST_MAIN(TestComProgressBarDialog)
#include "tst_comprogressbardialog.moc"
