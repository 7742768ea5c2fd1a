/*
 * Tests ComMessage, a strip with a notice text and a small picture to its left. A non-empty tip
 * given to the constructor or to setTip replaces the form's text, hides the picture and is fitted
 * to the strip: form size first, then a second line, then a smaller font. The strip does not show
 * itself; its owner does, so the cases read isHidden until they call show. The fitting case puts
 * the strip on a parent to keep its size fixed, while the other cases build it as a top-level
 * widget.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/commessage/commessage.h"

#include "appdata/appdata.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>

#include <memory>

using formcheck::child;

namespace {

const QRect Strip(283, 20, 800, 70);

} // namespace

class TestComMessage : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void translationContext();
    void construction_data();
    void construction();
    void setTip_data();
    void setTip();
    void backgroundColorAndWrap();
    void longTipsFit_data();
    void longTipsFit();
};

void TestComMessage::formTree_data()
{
    formcheck::addFormColumns();

    QTest::newRow("the form") << "ComMessageForm" << "ComMessage" << "" << QVariantMap{{"windowTitle", "Form"}}
                              << "H(0;0,0,0,0)[background]";
    QTest::newRow("background")
        << "background" << "KxMaskBackground" << "ComMessageForm"
        << QVariantMap{{"painterColor", QColor(0, 0, 0, 205)}, {"holdMouseEvent", true}}
        << "H(10;20,0,20,0)[40x20 E/Min, image, tipText, 40x20 E/Min]";
    QTest::newRow("image") << "image" << "KxDisLabel" << "background"
                           << QVariantMap{{"minimumSize", QSize(30, 0)}, {"displayMode", 1}, {"icon", QString()}} << "";
    QTest::newRow("tipText")
        << "tipText" << "QLabel" << "background"
        << QVariantMap{{"pointSize", 30},
                       {"palette/Active/WindowText", QColor(Qt::white)},
                       {"palette/Inactive/WindowText", QColor(Qt::white)},
                       {"palette/Disabled/WindowText", QColor(120, 120, 120)},
                       {"alignment", int(Qt::AlignCenter)},
                       {"wordWrap", false},
                       {"text", "Message"}}
        << "";
}

void TestComMessage::formTree()
{
    // The empty tip keeps the form's own text and picture; with any other tip "Message" would be
    // gone and the row for tipText would fail.
    ComMessage strip(Strip, QString());
    const QString diff = formcheck::compareRow(&strip);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComMessage::translationContext()
{
    formcheck::ContextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ComMessage strip(Strip, QString());
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(strip.windowTitle(), QStringLiteral("ComMessageForm|Form"));
    QCOMPARE(child<QLabel>(&strip, "tipText")->text(), QStringLiteral("ComMessageForm|Message"));
}

// An empty tip in the constructor is taken as no tip, so picture and form text stay. The reversing
// row expects the same result as a normal one, as the strip has no guard of the kind ComLoading
// has.
void TestComMessage::construction_data()
{
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<bool>("imageShown");
    QTest::addColumn<QString>("text");

    QTest::newRow("with a tip") << "Lane departure warning off" << false << false << "Lane departure warning off";
    QTest::newRow("empty tip keeps the form") << "" << false << true << "Message";
    QTest::newRow("while reversing, as always") << "Camera on" << true << false << "Camera on";
}

void TestComMessage::construction()
{
    QFETCH(QString, tip);
    QFETCH(bool, reversing);
    QFETCH(bool, imageShown);
    QFETCH(QString, text);

    AppData::GetInstance()->setIsReversing(reversing);
    ComMessage strip(Strip, tip);
    QCOMPARE(strip.geometry(), Strip);
    QVERIFY(strip.isHidden());  // the owner shows it
    QCOMPARE(!child<KxDisLabel>(&strip, "image")->isHidden(), imageShown);
    QCOMPARE(child<QLabel>(&strip, "tipText")->text(), text);
    QVERIFY(!child<KxMaskBackground>(&strip, "background")->isHidden());

    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    // The icon place sits at the left of the text while it is there.
    auto *image = child<KxDisLabel>(&strip, "image");
    auto *label = child<QLabel>(&strip, "tipText");
    if (imageShown) {
        QCOMPARE(image->width(), 30);
        // right() is the last pixel inside the image, hence the extra 1: an image at x 100 with
        // width 30 ends at 129, and a label at 140 leaves 140 - 129 - 1 = 10, the row's spacing.
        QCOMPARE(label->x() - image->geometry().right() - 1, 10);
    }
    // The picture's 30 pixels and the spacing of 10 push the text right by half their sum, 20. In
    // a strip 800 wide its centre is at 420 with the picture and at 400 without; one pixel is left
    // for rounding.
    QVERIFY(qAbs(label->geometry().center().x() - (imageShown ? 20 : 0) - strip.width() / 2) <= 1);
}

void TestComMessage::setTip_data()
{
    QTest::addColumn<QString>("firstTip");
    QTest::addColumn<QString>("tip");

    QTest::newRow("replaces the form text") << "" << "USB device removed";
    QTest::newRow("replaces an earlier tip") << "First" << "Second";
    // Unlike in the constructor, an empty tip counts here: it clears the text and does not bring
    // the picture back.
    QTest::newRow("empty tip empties the strip") << "First" << "";
}

void TestComMessage::setTip()
{
    QFETCH(QString, firstTip);
    QFETCH(QString, tip);

    ComMessage strip(Strip, firstTip);
    auto *background = child<KxMaskBackground>(&strip, "background");
    // Hidden by hand so that the check below can tell that setTip shows it again.
    background->hide();
    strip.setTip(tip);
    QVERIFY(child<KxDisLabel>(&strip, "image")->isHidden());
    QCOMPARE(child<QLabel>(&strip, "tipText")->text(), tip);
    QVERIFY(!background->isHidden());
    QVERIFY(strip.isHidden());  // showing the strip stays the owner's
}

void TestComMessage::backgroundColorAndWrap()
{
    ComMessage strip(QRect(0, 0, 300, 70), QStringLiteral("A notice long enough to need more than one line here"));
    strip.setBackgroundColor(QColor(5, 5, 5));
    QCOMPARE(child<KxMaskBackground>(&strip, "background")->painterColor(), QColor(5, 5, 5));
    strip.setBackgroundColor(QColor(10, 10, 10, 255));
    QCOMPARE(child<KxMaskBackground>(&strip, "background")->painterColor(), QColor(10, 10, 10));

    auto *label = child<QLabel>(&strip, "tipText");
    const int oneLine = label->fontMetrics().height();
    strip.setWordWarp(true);
    QVERIFY(label->wordWrap());
    QVERIFY(label->heightForWidth(250) > oneLine);
    // Unwrapped, the text takes a smaller size on one line.
    strip.setWordWarp(false);
    QVERIFY(!label->wordWrap());
    // 30 is the form's size, so a smaller value shows that the text was refitted when wrapping was
    // turned off.
    QVERIFY(label->font().pointSize() < 30);
    QCOMPARE(label->sizeHint().height(), label->fontMetrics().height());
}

void TestComMessage::longTipsFit_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<bool>("wrapped");
    QTest::addColumn<bool>("smaller");

    // The rows cover the order of choices: keep the form's 30 points, wrap if a second line fits
    // the height, and shrink if it does not. At 100 high two lines fit; at 55 they do not, so the
    // font gives way.
    QTest::newRow("fits as the form has it") << QSize(800, 70) << "Driver assistance is off" << false << false;
    QTest::newRow("a second line where the strip is high enough") << QSize(420, 100) << "Communication Error" << true << false;
    QTest::newRow("smaller in a strip of one line") << QSize(450, 55) << "Device Not Supported!" << false << true;
    QTest::newRow("short strip, short text") << QSize(220, 55) << "MFi passed" << false << true;
}

void TestComMessage::longTipsFit()
{
    QFETCH(QSize, size);
    QFETCH(QString, tip);
    QFETCH(bool, wrapped);
    QFETCH(bool, smaller);

    // On a layer, as the library shows it: a top-level strip would grow to
    // its text instead.
    QWidget layer;
    layer.resize(1024, 600);
    auto *strip = new ComMessage(QRect(QPoint(10, 10), size), tip, &layer);
    auto *label = child<QLabel>(strip, "tipText");
    layer.show();
    QCOMPARE(strip->size(), size);
    PK_VERIFY_TEXTS_FIT(&layer);
    QCOMPARE(label->wordWrap(), wrapped);
    QCOMPARE(label->font().pointSize() < 30, smaller);
    if (smaller) {
        // The largest size that fits the strip's room (its width less the
        // row's margins): one point more is wider.
        QFont larger = label->font();
        larger.setPointSize(larger.pointSize() + 1);
        // The margins take 20 on each side, so a width of 450 leaves 410. The next size up has to
        // be wider than that, which fails a search that stops too early.
        QVERIFY(QFontMetrics(larger).horizontalAdvance(tip) > size.width() - 40);
    }

    // A short tip later takes the form's size again.
    strip->setTip(QStringLiteral("OK"));
    // Fitting starts again from 30 points, not from the size the previous tip ended with.
    QCOMPARE(label->font().pointSize(), 30);
    QVERIFY(!label->wordWrap());
}

PK_TEST_MAIN(TestComMessage)
#include "tst_commessage.moc"
