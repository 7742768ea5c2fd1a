/*
 * Builds small widget trees under a root that is never shown, and checks the list pk::textCuts()
 * returns for that root: one line of text for a widget whose text does not fit its geometry, none
 * for the others. Sizes are set by hand or by a layout just before the call, so the geometry has
 * to be final when textCuts() runs. Labels, buttons and rolling texts are covered, as are the
 * wording of a reported line and the resolution at which text is measured.
 */
#include "pktest.h"
#include "textfit.h"

#include "widgets/kxiconbutton.h"
#include "widgets/kxrollingtext.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

class TestTextFit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before every test function and again for every data row, so each row of
    // labels() starts from a reset.
    void init() { pk::resetWorld(); }

    void labels_data();
    void labels();
    void namesWidgetAndWidths();
    void widgetSetAndButtons();
    void layoutsAreApplied();
    void pointSizesAtTheWidgetsResolution();
};

void TestTextFit::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("cut");

    const QString words = QStringLiteral("Sensor Not Available");
    QTest::newRow("fits on one line") << words << QSize(600, 60) << false << false << false;
    QTest::newRow("too narrow") << words << QSize(120, 60) << false << false << true;
    QTest::newRow("wrapped onto two lines") << words << QSize(120, 80) << true << false << false;
    QTest::newRow("wrapped, no room for the lines") << words << QSize(120, 20) << true << false << true;
    // A single word has no place to break, so wrapping does not help: the 200 px of height are
    // ample and the 60 px of width decide.
    QTest::newRow("wrapped, one word too long") << QStringLiteral("Communication") << QSize(60, 200) << true << false << true;
    // The newline makes two lines even with wrapping off; at 16 px each they cannot fit into a
    // height of 20.
    QTest::newRow("two lines, no wrap, too low") << QStringLiteral("A\nB") << QSize(100, 20) << false << false << true;
    // Capitals have nothing below the baseline. The label may be lower than the font's full line
    // height as long as the ink itself fits.
    QTest::newRow("capitals in a label lower than the line") << QStringLiteral("BSD") << QSize(100, 16) << false << false << false;
    QTest::newRow("descenders below a low label") << QStringLiteral("gypsy") << QSize(100, 10) << false << false << true;
    // The text breaks at its space, and two lines of a 16 px font need more than the 30 px of
    // height.
    QTest::newRow("second line below, top aligned") << QStringLiteral("09:00 AM") << QSize(44, 30) << true << false << true;
    QTest::newRow("rich text fits") << QStringLiteral("<b>OK</b>") << QSize(60, 40) << false << false << false;
    // The span's own size overrides the label's 16 px font, so measuring with the label's font
    // alone would miss this cut.
    QTest::newRow("rich text with its own larger size")
        << QStringLiteral("<span style=\"font-size:48pt\">OK</span>") << QSize(60, 40) << false << false << true;
    // The words are far too big for 20 x 20; only the hidden flag keeps this label out of the
    // list.
    QTest::newRow("hidden") << words << QSize(20, 20) << false << true << false;
}

void TestTextFit::labels()
{
    QFETCH(QString, text);
    QFETCH(QSize, size);
    QFETCH(bool, wrap);
    QFETCH(bool, hidden);
    QFETCH(bool, cut);

    QWidget root;
    auto *label = new QLabel(text, &root);
    label->setObjectName(QStringLiteral("fault"));
    QFont font = label->font();
    // A size in pixels keeps the row's numbers valid whatever the screen's resolution is.
    font.setPixelSize(16);
    label->setFont(font);
    label->setWordWrap(wrap);
    label->setGeometry(QRect(QPoint(0, 0), size));
    label->setHidden(hidden);
    QCOMPARE(pk::textCuts(&root).size(), cut ? 1 : 0);
}

void TestTextFit::namesWidgetAndWidths()
{
    QWidget root;
    auto *label = new QLabel(QStringLiteral("Communication Error"), &root);
    label->setObjectName(QStringLiteral("faultText"));
    label->setGeometry(0, 0, 50, 40);
    const QStringList cuts = pk::textCuts(&root);
    QCOMPARE(cuts.size(), 1);
    // The ink's width: the advance less the glyphs' side bearings.
    const int advance = QFontMetrics(label->font()).horizontalAdvance(label->text());
    // The pattern is anchored at the start only, so more text may follow. The 50 is the width
    // given to the label above.
    const QRegularExpression line(QStringLiteral("^QLabel 'faultText': \"Communication Error\" needs (\\d+) px, has 50 px"));
    const QRegularExpressionMatch match = line.match(cuts.first());
    // Has to come before the width is read: without a match the capture is empty and toInt() would
    // give 0.
    QVERIFY2(match.hasMatch(), qPrintable(cuts.first()));
    // Ink and advance differ a little, so a tenth is allowed: an advance of 155 accepts 140 to
    // 170.
    QVERIFY2(qAbs(match.captured(1).toInt() - advance) <= advance / 10, qPrintable(cuts.first() + QStringLiteral(" advance %1").arg(advance)));
}

void TestTextFit::widgetSetAndButtons()
{
    QWidget root;
    auto *icon = new KxIconButton(&root);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setDisplayText(QStringLiteral("Ringing Fault (Blockage)"));
    icon->setGeometry(0, 0, 40, 200);
    auto *push = new QPushButton(QStringLiteral("Restore factory settings"), &root);
    push->setObjectName(QStringLiteral("push"));
    push->setGeometry(0, 0, 30, 30);
    // Rolling texts scroll what is too long.
    auto *rolling = new KxRollingText(&root);
    rolling->setText(QStringLiteral("A title far too long for its strip"));
    rolling->setGeometry(0, 0, 20, 20);

    const QStringList cuts = pk::textCuts(&root);
    // Two, not three: the rolling text is too long for its 20 px as well but must not be reported.
    QCOMPARE(cuts.size(), 2);
    // The order is checked too: the icon button was created first and is expected first.
    QVERIFY(cuts.at(0).startsWith(QStringLiteral("KxIconButton 'icon'")));
    QVERIFY(cuts.at(1).startsWith(QStringLiteral("QPushButton 'push'")));

    // The two cuts go away for different reasons: the icon button gets room, while the push button
    // stays too small but is hidden.
    icon->setGeometry(0, 0, 400, 200);
    push->hide();
    QVERIFY2(pk::textCuts(&root).isEmpty(), qPrintable(pk::textCuts(&root).join('\n')));
}

void TestTextFit::layoutsAreApplied()
{
    // Never shown: the layout squeezes the label to the parent's width.
    QWidget root;
    root.resize(80, 100);
    auto *layout = new QVBoxLayout(&root);
    auto *label = new QLabel(QStringLiteral("Communication Error"));
    label->setMinimumWidth(0);
    // Ignored lets the layout go below the width the text asks for. Otherwise the label's size
    // hint would hold it wide enough and nothing would be cut.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The layout is already installed on root, so this also makes the label root's child, which is
    // how it belongs to the tree being checked.
    layout->addWidget(label);
    QCOMPARE(pk::textCuts(&root).size(), 1);
}

void TestTextFit::pointSizesAtTheWidgetsResolution()
{
    // A text in points is as wide as the widget's screen makes it, not as an
    // image at the default resolution would.
    QWidget root;
    auto *label = new QLabel(QStringLiteral("Communication Error"), &root);
    QFont font = label->font();
    font.setPointSize(20);
    label->setFont(font);
    // Never painted on; it only lends QFontMetrics the resolution of an image.
    QImage image(1, 1, QImage::Format_ARGB32);
    const int onScreen = label->fontMetrics().boundingRect(label->text()).width();
    const int inImage = QFontMetrics(font, &image).boundingRect(label->text()).width();
    // With nearly equal widths no label width lies clearly between them, and the test could not
    // tell the two resolutions apart.
    if (qAbs(onScreen - inImage) < 4)
        QSKIP("the widget's screen has the images' resolution here");
    // Halfway between, so that exactly one of the two measures overflows. With 240 on screen and
    // 180 in an image the label gets 210: a cut is expected, and measuring at the image's
    // resolution would find none.
    label->setGeometry(0, 0, (onScreen + inImage) / 2, 60);
    QCOMPARE(pk::textCuts(&root).size(), onScreen > inImage ? 1 : 0);
}

PK_TEST_MAIN(TestTextFit)
#include "tst_textfit.moc"
