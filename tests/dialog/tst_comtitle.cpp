/*
 * Checks the title row, a layout that holds a return button, a title label and a spacer. The
 * widgets are children of the view passed to the constructor, while the row itself starts without
 * a parent and is owned by the test until view.setLayout() takes it. The tests therefore use two
 * patterns: a local or unique_ptr row declared after the view, or a heap row handed over to it.
 * Sizes are checked as computed by the layout, and texts through a translator that exposes the
 * context.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/comtitle/comtitle.h"

#include "widgets/kxhorstrbutton.h"

#include <QLabel>
#include <QSpacerItem>

#include <memory>

class TestComTitle : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void construction();
    void geometry();
    void setTitle();
    void returnClicks();
    void ownership();
    void textsFit();
};

void TestComTitle::construction()
{
    QWidget view;
    // The translator is installed only around the constructor, so the button text compared below
    // was translated there. It returns context and source joined by a bar, hence
    // "ComTitle|Return".
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    auto row = std::make_unique<ComTitle>(&view, QStringLiteral("Keyboard"));
    QCoreApplication::removeTranslator(&translator);

    // Passing the view does not install the row as its layout, so the unique_ptr is the sole
    // owner.
    QVERIFY(!row->parent());
    QCOMPARE(row->contentsMargins(), QMargins(20, 0, 20, 20));
    // Cuts off everything up to the first bracket and compares only the items. The object names
    // come from the widgets themselves, so the test fixes their order and not their names.
    QCOMPARE(formcheck::describe(row.get()).section(QLatin1Char('['), 1),
             QStringLiteral("%1, %2, 120x120 Max/E]").arg(row->returnButton()->objectName(), row->titleLabel()->objectName()));

    KxHorStrButton *button = row->returnButton();
    QCOMPARE(button->parentWidget(), &view);
    QCOMPARE(row->itemAt(0)->widget(), button);
    QCOMPARE(button->minimumSize(), QSize(240, 60));
    QCOMPARE(button->maximumSize(), QSize(260, 60));
    QCOMPARE(button->font().pointSize(), 36);
    QCOMPARE(button->stringPosition(), 0);
    QCOMPARE(button->normalPixmap(), QStringLiteral(":/comimage/05_prev_n.png"));
    QCOMPARE(button->pressPixmap(), QStringLiteral(":/comimage/05_prev_d.png"));
    QCOMPARE(button->disablePixmap(), QStringLiteral(":/comimage/05_prev_g.png"));
    QCOMPARE(button->displayString(), QStringLiteral("ComTitle|Return"));

    QLabel *label = row->titleLabel();
    QCOMPARE(label->parentWidget(), &view);
    QCOMPARE(row->itemAt(1)->widget(), label);
    QCOMPARE(label->font().pointSize(), 36);
    QCOMPARE(label->styleSheet(), QStringLiteral("color:white;"));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QCOMPARE(label->text(), QStringLiteral("Keyboard"));
    QCOMPARE(row->stretch(0), 0);
    QCOMPARE(row->stretch(1), 0);
    QVERIFY(row->itemAt(2)->spacerItem());
}

void TestComTitle::geometry()
{
    QWidget view;
    view.resize(1024, 600);
    auto row = std::make_unique<ComTitle>(&view, QStringLiteral("Settings"));
    // Lays the row out directly in a given rectangle, without showing the view or installing the
    // layout.
    row->setGeometry(QRect(0, 0, 1024, 167));

    const QRect button = row->returnButton()->geometry();
    QCOMPARE(button.height(), 60);
    QVERIFY2(button.width() >= 240 && button.width() <= 260, qPrintable(QString::number(button.width())));
    QCOMPARE(button.x(), 20);
    // QRect::bottom() is the last row inside the rectangle. With a height of 167 and a bottom
    // margin of 20 that is at most 146.
    QVERIFY(button.bottom() <= 167 - 20 - 1);
    const QRect label = row->titleLabel()->geometry();
    QVERIFY(label.left() > button.right());
    QVERIFY(label.bottom() <= 167 - 20 - 1);
    const QRect spacer = row->itemAt(2)->geometry();
    QVERIFY(spacer.width() <= 120);
    // The spacer ends at the right margin: 1024 - 20 - 1 = 1003, again the last pixel inside.
    QCOMPARE(spacer.right(), 1024 - 20 - 1);
    QVERIFY(label.right() < spacer.left());
}

void TestComTitle::setTitle()
{
    QWidget view;
    ComTitle row(&view, QString());
    QCOMPARE(row.titleLabel()->text(), QString());
    row.setTitle(QStringLiteral("Bluetooth"));
    QCOMPARE(row.titleLabel()->text(), QStringLiteral("Bluetooth"));
}

void TestComTitle::returnClicks()
{
    QWidget view;
    auto *row = new ComTitle(&view, QStringLiteral("Title"));
    view.setLayout(row);  // the view owns it from here
    QSignalSpy clicked(row->returnButton(), SIGNAL(clicked(QString)));
    QVERIFY(clicked.isValid());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTest::mouseClick(row->returnButton(), Qt::LeftButton);
    QCOMPARE(clicked.count(), 1);
    // No translator is installed here, so the argument is the plain source text.
    QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("Return"));
}

void TestComTitle::ownership()
{
    // The row frees its spacer once (run under ASan); button and label stay
    // with the widget.
    QWidget view;
    QPointer<KxHorStrButton> button;
    QPointer<QLabel> label;
    {
        // Ends with the block while the view lives on, which separates what the row owns from what
        // the view owns.
        ComTitle row(&view, QStringLiteral("Title"));
        button = row.returnButton();
        label = row.titleLabel();
    }
    QVERIFY(button);
    QVERIFY(label);
    QCOMPARE(button->parentWidget(), &view);
}

void TestComTitle::textsFit()
{
    QWidget view;
    view.resize(1024, 600);
    auto *row = new ComTitle(&view, QStringLiteral("Wi-Fi password"));
    view.setLayout(row);
    view.show();
    // The view must be laid out and shown with the row installed, so that the texts are measured
    // at their real widths.
    PK_VERIFY_TEXTS_FIT(&view);
}

PK_TEST_MAIN(TestComTitle)
#include "tst_comtitle.moc"
