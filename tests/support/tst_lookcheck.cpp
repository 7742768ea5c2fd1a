/*
 * Plants small arrangements of widgets on a 1366 x 768 screen window and compares what
 * pk::lookFindings reports about them with what each row expects. All tests but the last are
 * data-driven: a _data slot fills a table, in three cases with a Plant function that builds the
 * widgets, and the slot of the same name makes a view, fills it, shows it and calls look(). look()
 * renders the screen window to an image and keeps the findings of one kind. m_views owns the
 * planted views, and cleanup() deletes them after a row so that the next one starts empty.
 * Expected paths such as uiLayer0/view/t are built from object names, so names and parents matter
 * as much as geometry.
 */
#include "pktest.h"
#include "lookcheck.h"

#include "appframework/uimanager.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxhomeicon.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxrollingtext.h"
#include "widgets/kxtablelist.h"
#include "widgets/mprogressbar.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>

#include <functional>
#include <memory>

using kxappframework::UIManager;
using pk::LookKind;

namespace {

using Plant = std::function<void(QWidget *view)>;

// Sized in pixels rather than points, so the size does not change with the screen's resolution;
// the contrast rows turn on exact sizes such as 18 and 19 px.
QFont pixelFont(int px, bool bold = false)
{
    QFont font;
    font.setPixelSize(px);
    font.setBold(bold);
    return font;
}

// The label comes back hidden when its parent is already visible, as view() makes it, so the
// caller must show it. It keeps QLabel's default alignment, left and vertically centred, unless
// the caller changes it.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &rect, const QColor &colour,
              int px = 16)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(pixelFont(px));
    QPalette palette = l->palette();
    // Called without a colour group, setColor() sets the role for the active, inactive and
    // disabled groups alike, so the colour does not depend on which window has the focus.
    palette.setColor(QPalette::WindowText, colour);
    l->setPalette(palette);
    l->setGeometry(rect);
    return l;
}

// A view on a layer of the stand-in screen, painted in ground.
void paintGround(QWidget *widget, const QColor &ground)
{
    // Without this flag a plain child widget does not paint its Window colour, and what lies under
    // it would show through.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, ground);
    widget->setPalette(palette);
}

// Puts a view on the given layer and shows it at once. Widgets added later stay hidden until they
// or a parent between them and the view are shown. The parent layer does not stop the caller from
// owning the view: a QObject deleted first takes itself out of its parent's list, so it is not
// deleted twice.
QWidget *view(int layer, const QRect &rect, const QColor &ground = QColor())
{
    auto *v = new QWidget(UIManager::getUIHerarchy(layer));
    v->setObjectName(QStringLiteral("view"));
    v->setGeometry(rect);
    // A default QColor is invalid and means no ground: the view then paints none, and the black
    // that look() lays under the shot stays visible.
    if (ground.isValid())
        paintGround(v, ground);
    v->show();
    return v;
}

// A picture w x h, transparent but for an opaque middle.
QPixmap framedPicture(const QSize &size, const QRect &opaque)
{
    QPixmap pm(size);
    // A new pixmap's pixels are undefined, so the part outside the opaque rectangle has to be
    // cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.fillRect(opaque, QColor(60, 60, 60));
    return pm;
}

// Clears what lies below it, as the camera picture's hole does.
class Hole : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // In Clear mode the painted pixels lose both colour and alpha whatever the brush is, so
        // this removes what was drawn earlier instead of painting over it.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(rect(), Qt::transparent);
    }
};

// A label that draws its text a little off where a label's layout puts it.
class OffsetLabel : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        // The text lands 1 px to the right of and 2 px above the contents rectangle's own
        // alignment. A check that trusted QLabel's layout to the pixel would look beside the
        // strokes.
        p.drawText(contentsRect().translated(1, -2), int(alignment()), text());
    }
};

} // namespace

// Lets Plant be stored in a QTest column and read back with QFETCH. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Plant)
Q_DECLARE_METATYPE(pk::LookKind)

class TestLookCheck : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each data row, not just around each test function,
    // so a row cannot see widgets that an earlier one planted.
    void init();
    void cleanup();

    void contrast_data();
    void contrast();
    void measuresTheTextsPixels_data();
    void measuresTheTextsPixels();
    void buttonFaces_data();
    void buttonFaces();
    void overlaps_data();
    void overlaps();
    void coveredTextsAreLeftOut_data();
    void coveredTextsAreLeftOut();
    void onScreen_data();
    void onScreen();
    void exemptions_data();
    void exemptions();
    void formsUseTheirOwnDrawing();

private:
    // Declared outside the slots section, so Qt Test does not run it as a test.
    QList<pk::LookFinding> look(LookKind kind, const QList<pk::LookExemption> &exemptions = {});
    // Slot 0 holds the view under test; slot 1 is used by coveredTextsAreLeftOut() for the widget
    // laid over it. Deleting a view also deletes the widgets planted in it.
    std::unique_ptr<QWidget> m_views[2];
};

void TestLookCheck::init()
{
    pk::resetWorld();
    // The size the on-screen rows are reckoned with: a view at x 136 and 1230 wide ends exactly at
    // the right edge, 136 + 1230 = 1366.
    QVERIFY(UIManager::setScreenSize(QSize(1366, 768)));
    UIManager::screenWindow()->show();
}

void TestLookCheck::cleanup()
{
    // This runs after a failed row too. A failing QCOMPARE or QVERIFY returns early from the test,
    // so clearing up at the end of the test itself would be skipped.
    for (auto &v : m_views)
        v.reset();
    UIManager::screenWindow()->hide();
}

// Renders anew at each call, so it sees the widgets as they are now. Findings of other kinds are
// dropped: a row planted for an overlap may well have faint text too, and that must not upset its
// count.
QList<pk::LookFinding> TestLookCheck::look(LookKind kind, const QList<pk::LookExemption> &exemptions)
{
    QWidget *screen = UIManager::screenWindow();
    QImage shot(screen->size(), QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Black gives a known ground where no widget paints,
    // which is why rows without a ground of their own expect #000000.
    shot.fill(Qt::black);
    screen->render(&shot);
    QList<pk::LookFinding> found;
    // The name given here is what the exemption rows match their shot patterns against: plant*.png
    // fits it, vex-*.png does not.
    for (const pk::LookFinding &f : pk::lookFindings(screen, shot, QStringLiteral("planted.png"), exemptions)) {
        if (f.kind == kind)
            found << f;
    }
    return found;
}

void TestLookCheck::contrast_data()
{
    // An empty finding column means that nothing may be reported; otherwise it holds a piece of
    // the detail text that must appear.
    QTest::addColumn<QColor>("text");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<int>("px");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("finding");

    // #636363 on black is 3.5:1: enough for large text only.
    const QColor grey35(0x63, 0x63, 0x63);
    // The rows pin both limits, 4.5:1 for normal text and 3.0:1 for large text, and where large
    // begins: from 24 px, or from 19 px when bold. The same grey at 3.5:1 therefore fails at 16 px
    // and passes at 24, and in bold it fails at 18 px and passes at 19.
    QTest::newRow("white on black") << QColor(Qt::white) << QColor(Qt::black) << 16 << false << false << QString();
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 16 << false << false << QString();
    // Dark on dark: #3a3f47 has a relative luminance of about 0.049, so against black the ratio is
    // (0.049 + 0.05) / 0.05, or 2.0.
    QTest::newRow("black on its dark ground")
        << QColor(Qt::black) << QColor(0x3a, 0x3f, 0x47) << 16 << false << false
        << QStringLiteral("\"Fault 3\" 2.0:1, needs 4.5:1 (#000000 on #3a3f47, 16 px)");
    QTest::newRow("3.5:1 at 16 px") << grey35 << QColor(Qt::black) << 16 << false << false
                                    << QStringLiteral("\"Fault 3\" 3.5:1, needs 4.5:1 (#636363 on #000000, 16 px)");
    QTest::newRow("3.5:1 at 24 px") << grey35 << QColor(Qt::black) << 24 << false << false << QString();
    QTest::newRow("3.5:1 at 19 px bold") << grey35 << QColor(Qt::black) << 19 << true << false << QString();
    QTest::newRow("3.5:1 at 18 px bold") << grey35 << QColor(Qt::black) << 18 << true << false
                                         << QStringLiteral("\"Fault 3\" 3.5:1, needs 4.5:1 (#636363 on #000000, 18 px)");
    // Below the limit for large text as well, so size does not excuse it. The expected piece names
    // the lower limit, 3.0:1, to show which one was applied.
    QTest::newRow("2:1 at 30 px") << QColor(0x3f, 0x3f, 0x3f) << QColor(Qt::black) << 30 << false << false
                                  << QStringLiteral("needs 3.0:1");
    // At about 1.3:1 this would fail if it were enabled; being disabled is what lets it off.
    QTest::newRow("faint but disabled") << QColor(0x20, 0x20, 0x20) << QColor(Qt::black) << 16 << false << true << QString();
    // With alpha 0 the pen leaves no mark in the shot, so there is no text to judge.
    QTest::newRow("fully transparent, never seen") << QColor(255, 255, 255, 0) << QColor(Qt::black) << 16 << false << false
                                                   << QString();
}

void TestLookCheck::contrast()
{
    QFETCH(QColor, text);
    QFETCH(QColor, ground);
    QFETCH(int, px);
    QFETCH(bool, bold);
    QFETCH(bool, disabled);
    QFETCH(QString, finding);

    m_views[0].reset(view(0, QRect(200, 100, 600, 300), ground));
    QLabel *l = label(m_views[0].get(), QStringLiteral("state"), QStringLiteral("Fault 3"), QRect(20, 20, 300, 60), text, px);
    // label() has set a plain font of this size; this replaces it with the row's weight.
    l->setFont(pixelFont(px, bold));
    QPalette palette = l->palette();
    // A disabled label is drawn with the disabled group's colour. Setting that to the row's colour
    // keeps the text as faint as in the enabled case, so the empty result is due to the disabled
    // state and not to another colour.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, text);
    l->setPalette(palette);
    l->setEnabled(!disabled);
    l->show();

    const QList<pk::LookFinding> found = look(LookKind::Contrast);
    if (finding.isEmpty()) {
        // On failure the message lists the unexpected findings, since the count alone would not
        // tell what was reported.
        QVERIFY2(found.isEmpty(), qPrintable(pk::lookLines(found).join('\n')));
        return;
    }
    // Must come before first(): QCOMPARE leaves the function when the count is wrong, so first()
    // is not called on an empty list.
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().widget, QStringLiteral("QLabel 'uiLayer0/view/state'"));
    QVERIFY2(found.first().detail.contains(finding), qPrintable(found.first().line()));
}

void TestLookCheck::measuresTheTextsPixels_data()
{
    // Each kind of text at 2.3:1 (#505050 on black): the check finds the
    // pen's own colour only where it draws the text where the widget does.
    QTest::addColumn<Plant>("plant");
    // The expected "text on ground" colours as they appear in the finding. Both must be right, so
    // a check that samples beside the strokes or takes the wrong ground fails the row.
    QTest::addColumn<QString>("colours");
    const QColor pen(0x50, 0x50, 0x50);
    const QString dim = QStringLiteral("#505050 on #000000");

    const QList<QPair<const char *, int>> alignments{{"left", Qt::AlignLeft | Qt::AlignTop},
                                                     {"centre", Qt::AlignCenter},
                                                     {"right, bottom", Qt::AlignRight | Qt::AlignBottom}};
    for (const auto &a : alignments) {
        // Captured by value, like the pen. The Plant functions run later, in the test slot, when
        // the locals of this function are gone, so a capture by reference would dangle.
        const int alignment = a.second;
        QTest::newRow(qPrintable(QStringLiteral("label, ") + QLatin1String(a.first)))
            << Plant([pen, alignment](QWidget *v) {
                   label(v, QStringLiteral("t"), QStringLiteral("Tank 2/3"), QRect(10, 10, 300, 80), pen)
                       ->setAlignment(Qt::Alignment(alignment));
               })
            << dim;
    }
    QTest::newRow("label, word-wrapped with a frame and margin")
        << Plant([pen](QWidget *v) {
               QLabel *l = label(v, QStringLiteral("t"), QStringLiteral("The file system of the device is not supported"),
                                 QRect(10, 10, 180, 160), pen);
               // Wrapping, frame and margin each move the text inside the label: the text starts
               // inside the box line and the 6 px margin and runs over several lines.
               l->setWordWrap(true);
               l->setFrameShape(QFrame::Box);
               l->setMargin(6);
           })
        << dim;
    QTest::newRow("label, rich text with its own colour and size")
        << Plant([](QWidget *v) {
               // The label's own colour is white, which passes on black. A finding appears only if
               // the colour is taken from the markup's span.
               label(v, QStringLiteral("t"),
                     QStringLiteral("<html><body><p><span style=\" font-size:20pt; color:#505050;\">Battery</span></p></body></html>"),
                     QRect(10, 10, 300, 80), Qt::white);
           })
        << dim;
    QTest::newRow("label drawn 2 px off its layout")
        << Plant([pen](QWidget *v) {
               // Built by hand because label() makes a plain QLabel; the name, font, palette and
               // geometry are set as label() does.
               auto *l = new OffsetLabel(QStringLiteral("Tank 2/3"), v);
               l->setObjectName(QStringLiteral("t"));
               l->setFont(pixelFont(16));
               QPalette palette = l->palette();
               palette.setColor(QPalette::WindowText, pen);
               l->setPalette(palette);
               l->setGeometry(10, 10, 300, 80);
           })
        << dim;
    QTest::newRow("label, style sheet colour")
        << Plant([](QWidget *v) {
               // The palette says white and the style sheet says rgb(80, 80, 80), which is
               // #505050. Reading the palette passed in would give no finding at all.
               label(v, QStringLiteral("t"), QStringLiteral("Quiet Time"), QRect(10, 10, 300, 80), Qt::white)
                   ->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
           })
        << dim;
    QTest::newRow("push button")
        << Plant([](QWidget *v) {
               auto *b = new QPushButton(QStringLiteral("Cancel"), v);
               b->setObjectName(QStringLiteral("t"));
               b->setFont(pixelFont(20));
               b->setStyleSheet(QStringLiteral("QPushButton { background: black; color: #505050; border: none; }"));
               b->setGeometry(10, 10, 200, 60);
           })
        << dim;
    QTest::newRow("check box")
        << Plant([](QWidget *v) {
               auto *b = new QCheckBox(QStringLiteral("MCU"), v);
               b->setObjectName(QStringLiteral("t"));
               b->setFont(pixelFont(20));
               b->setStyleSheet(QStringLiteral("QCheckBox { color: #505050; }"));
               b->setGeometry(10, 10, 200, 60);
           })
        << dim;
    QTest::newRow("icon button on its picture")
        << Plant([pen](QWidget *v) {
               auto *b = new KxIconButton(v);
               b->setObjectName(QStringLiteral("t"));
               // The picture is opaque over the whole 200 x 60 button, so the ground is its grey,
               // 60 or 0x3c in each channel, and not the black of the shot.
               b->setNormalImage(framedPicture(QSize(200, 60), QRect(0, 0, 200, 60)));
               b->setDisplayText(QStringLiteral("RESET"));
               b->setNormalTextColor(QColor(0x20, 0x20, 0x20));
               b->setFont(pixelFont(20));
               b->setGeometry(10, 10, 200, 60);
           })
        << QStringLiteral("#202020 on #3c3c3c");
    QTest::newRow("display label, bottom right")
        << Plant([pen](QWidget *v) {
               auto *l = new KxDisLabel(v);
               l->setObjectName(QStringLiteral("t"));
               l->setText(QStringLiteral("12:00 AM"));
               l->setFontColor(pen);
               l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
               l->setFont(pixelFont(20));
               l->setGeometry(10, 10, 250, 70);
           })
        << dim;
    QTest::newRow("home icon's caption")
        << Plant([](QWidget *v) {
               auto *icon = new KxHomeIcon(v);
               icon->setObjectName(QStringLiteral("t"));
               icon->setIconText(QStringLiteral("Radio"));
               icon->setTextMargin(4);
               icon->setFont(pixelFont(18));
               icon->setGeometry(10, 10, 130, 162);
               // The view is lightened because the caption is expected in white, which on black
               // would pass and give no finding. On #d0d0d0 it comes to about 1.5:1.
               paintGround(v, QColor(0xd0, 0xd0, 0xd0));
           })
        << QStringLiteral("#ffffff on #d0d0d0");
    QTest::newRow("rolling text at rest")
        << Plant([pen](QWidget *v) {
               auto *r = new KxRollingText(v);
               r->setObjectName(QStringLiteral("t"));
               r->setText(QStringLiteral("Radio"));
               r->setTextColor(pen);
               r->setFont(pixelFont(20));
               r->setGeometry(10, 10, 200, 50);
           })
        << dim;
    QTest::newRow("a bar's own value")
        << Plant([](QWidget *v) {
               auto *bar = new MProgressBar(v);
               bar->setObjectName(QStringLiteral("t"));
               bar->setMaxValue(10);
               bar->setCurrentValue(0);
               // A track light on the whole, dark where the number stands:
               // the bar takes black ink by the whole.
               QPixmap track(200, 40);
               track.fill(Qt::white);
               // The band covers x 70 to 129 of 200, so 140 of 200 columns, or 70 %, stay white
               // while the middle is black. The temporary painter ends with this statement, before
               // the pixmap is handed on.
               QPainter(&track).fillRect(70, 0, 60, 40, Qt::black);
               bar->setSliderNormalImage(track);
               bar->setShowValue(true);
               bar->setFont(pixelFont(20));
               bar->setGeometry(10, 10, 200, 40);
           })
        << QStringLiteral("#000000 on #000000");
    QTest::newRow("a table list's row")
        << Plant([pen](QWidget *v) {
               auto *list = new KxTableList(v);
               list->setObjectName(QStringLiteral("t"));
               // Parented to the list, so the model goes when the view is deleted; setModel() does
               // not take ownership of it.
               auto *model = new QStandardItemModel(1, 1, list);
               model->setData(model->index(0, 0), QStringLiteral("Pixel"), KxTableList::TextRole);
               list->setModel(model);
               list->setItemHeight(60);
               list->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; }"));
               QPalette palette = list->palette();
               palette.setColor(QPalette::Text, pen);
               list->setPalette(palette);
               list->setFont(pixelFont(24));
               list->setGeometry(10, 10, 300, 120);
           })
        << dim;
    QTest::newRow("a table's cell")
        << Plant([pen](QWidget *v) {
               auto *table = new QTableWidget(1, 2, v);
               table->setObjectName(QStringLiteral("t"));
               // The headers draw numbers of their own. Hiding them leaves the cell as the one
               // text in the table, which the single expected finding relies on.
               table->horizontalHeader()->hide();
               table->verticalHeader()->hide();
               // The table takes ownership of the item. It sits in column 1 beside an empty cell,
               // so its text does not start at the table's left edge.
               table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("2.1 demo")));
               table->item(0, 1)->setForeground(pen);
               table->setStyleSheet(QStringLiteral("QTableWidget { background: black; border: none; gridline-color: black; }"));
               table->setFont(pixelFont(20));
               table->setGeometry(10, 10, 400, 120);
           })
        << dim;
}

void TestLookCheck::measuresTheTextsPixels()
{
    QFETCH(Plant, plant);
    QFETCH(QString, colours);
    m_views[0].reset(view(0, QRect(200, 100, 600, 300)));
    plant(m_views[0].get());
    // The view was shown before the widgets were added, so they are still hidden. Only direct
    // children are shown: a recursive search would also bring back parts kept hidden on purpose,
    // such as the table's headers. Deeper children appear with their parent.
    for (QWidget *w : m_views[0]->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->show();

    const QList<pk::LookFinding> found = look(LookKind::Contrast);
    QCOMPARE(found.size(), 1);
    // The closing quote is left out and the class is not compared, so a text reported on a child
    // of t matches as well as one on t itself.
    QVERIFY2(found.first().widget.contains(QStringLiteral("'uiLayer0/view/t")), qPrintable(found.first().line()));
    QVERIFY2(found.first().detail.contains(colours), qPrintable(found.first().line()));
}

void TestLookCheck::buttonFaces_data()
{
    QTest::addColumn<Plant>("plant");
    // True when the text is expected to reach past the button's face, or too near its edge.
    QTest::addColumn<bool>("cut");

    // A 200x60 picture whose face is its middle 120x40.
    const QPixmap small = framedPicture(QSize(200, 60), QRect(40, 10, 120, 40));
    // A null picture leaves the button with the flat face it draws itself. The Plant functions
    // copy this helper and the picture by value, as both are locals here.
    const auto button = [](QWidget *v, const QPixmap &picture, const QString &text, int width) {
        auto *b = new KxIconButton(v);
        b->setObjectName(QStringLiteral("b"));
        if (!picture.isNull())
            b->setNormalImage(picture);
        b->setDisplayText(text);
        b->setFont(pixelFont(20));
        b->setGeometry(10, 10, width, 60);
        return b;
    };
    QTest::newRow("text on the face") << Plant([=](QWidget *v) { button(v, small, QStringLiteral("OK"), 200); }) << false;
    // The face runs from x 40 to 159 of the 200 px button. The longer text passes those 120 px yet
    // stays within the widget, so comparing it with the widget's rectangle would miss the cut.
    QTest::newRow("text past the face, inside the button")
        << Plant([=](QWidget *v) { button(v, small, QStringLiteral("Retract all slides"), 200); }) << true;
    QTest::newRow("flat face, text 1 px from its edge")
        << Plant([=](QWidget *v) {
               KxIconButton *b = button(v, QPixmap(), QStringLiteral("Prime"), 200);
               // The width follows from the measured text, so the row holds with whatever font the
               // machine supplies: a text 60 px wide gets a button of 61 px. It must come after
               // button() has set the font and the first geometry.
               b->resize(QFontMetrics(b->font()).boundingRect(b->displayText()).width() + 1, 60);
           })
        << true;
    QTest::newRow("flat face, room around the text")
        << Plant([=](QWidget *v) { button(v, QPixmap(), QStringLiteral("Prime"), 200); }) << false;
}

void TestLookCheck::buttonFaces()
{
    QFETCH(Plant, plant);
    QFETCH(bool, cut);
    m_views[0].reset(view(0, QRect(200, 100, 600, 300)));
    plant(m_views[0].get());
    m_views[0]->findChild<QWidget *>(QStringLiteral("b"))->show();

    const QList<pk::LookFinding> found = look(LookKind::Cut);
    // Checked for both outcomes before first() is used below.
    QCOMPARE(found.size(), cut ? 1 : 0);
    if (cut) {
        QCOMPARE(found.first().widget, QStringLiteral("KxIconButton 'uiLayer0/view/b'"));
        QVERIFY2(found.first().detail.contains(QStringLiteral("leaves the face it draws")), qPrintable(found.first().line()));
    }
}

void TestLookCheck::overlaps_data()
{
    QTest::addColumn<Plant>("plant");
    // The direction counts: "A > B" and "B > A" are separate findings, and some rows expect both.
    QTest::addColumn<QStringList>("findings"); // "widget > other"

    const QColor white(Qt::white);
    QTest::newRow("two labels, one over the other")
        << Plant([white](QWidget *v) {
               // The rectangles share 70 x 30 px, x 110 to 179 and y 50 to 79. One finding is
               // expected, named from the label created first, which lies below the other.
               label(v, QStringLiteral("level"), QStringLiteral("70%"), QRect(100, 40, 80, 40), white, 24);
               label(v, QStringLiteral("title"), QStringLiteral("LPG"), QRect(110, 50, 80, 40), white, 24);
           })
        << QStringList{QStringLiteral("QLabel 'uiLayer0/view/level' > QLabel 'uiLayer0/view/title'")};
    QTest::newRow("two labels side by side")
        << Plant([white](QWidget *v) {
               label(v, QStringLiteral("level"), QStringLiteral("70%"), QRect(100, 40, 80, 40), white, 24);
               // The first label ends at x 179 and this one starts at 180, so they touch without
               // sharing a pixel.
               label(v, QStringLiteral("title"), QStringLiteral("LPG"), QRect(180, 40, 80, 40), white, 24);
           })
        << QStringList();
    QTest::newRow("rectangles overlap, ink does not")
        << Plant([white](QWidget *v) {
               label(v, QStringLiteral("level"), QStringLiteral("70%"), QRect(100, 40, 200, 40), white, 24)
                   ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
               // The rectangles share x 150 to 299, but the short texts stand at the far ends, one
               // from x 100 and the other up to x 349. Comparing rectangles instead of drawn text
               // would report them.
               label(v, QStringLiteral("title"), QStringLiteral("LPG"), QRect(150, 40, 200, 40), white, 24)
                   ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
           })
        << QStringList();
    QTest::newRow("a label on a button's face")
        << Plant([white](QWidget *v) {
               auto *b = new QPushButton(QStringLiteral("Cancel"), v);
               b->setObjectName(QStringLiteral("cancel"));
               b->setGeometry(100, 100, 200, 60);
               // Unlike two labels, this pair is expected both ways round: the button's text
               // against the label, and the label's text against the button.
               label(v, QStringLiteral("message"), QStringLiteral("(exfat) not supported"), QRect(80, 110, 300, 40), white, 20);
           })
        << QStringList{QStringLiteral("QPushButton 'uiLayer0/view/cancel' > QLabel 'uiLayer0/view/message'"),
                       QStringLiteral("QLabel 'uiLayer0/view/message' > QPushButton 'uiLayer0/view/cancel'")};
    QTest::newRow("a label inside its button")
        << Plant([white](QWidget *v) {
               auto *b = new QPushButton(v);
               b->setObjectName(QStringLiteral("cancel"));
               b->setGeometry(100, 100, 200, 60);
               // The label's parent is the button here, so it is the button's own caption and no
               // overlap, though it lies wholly on the face.
               label(b, QStringLiteral("caption"), QStringLiteral("Cancel"), QRect(10, 10, 180, 40), white, 20);
           })
        << QStringList();
    QTest::newRow("a bar's value over a label")
        << Plant([white](QWidget *v) {
               auto *bar = new MProgressBar(v);
               bar->setObjectName(QStringLiteral("LPG"));
               bar->setMaxValue(10);
               bar->setCurrentValue(3);
               bar->setShowValue(true);
               bar->setFont(pixelFont(24));
               bar->setGeometry(100, 40, 60, 120);
               // The label and the bar have the same centre, (130, 100), so the label crosses the
               // middle of the bar.
               label(v, QStringLiteral("LPG_label"), QStringLiteral("70%"), QRect(90, 80, 80, 40), white, 24);
           })
        << QStringList{QStringLiteral("MProgressBar 'uiLayer0/view/LPG' > QLabel 'uiLayer0/view/LPG_label'"),
                       QStringLiteral("QLabel 'uiLayer0/view/LPG_label' > MProgressBar 'uiLayer0/view/LPG'")};
    QTest::newRow("a list's row under a label")
        << Plant([white](QWidget *v) {
               auto *list = new KxTableList(v);
               list->setObjectName(QStringLiteral("list"));
               auto *model = new QStandardItemModel(1, 1, list);
               model->setData(model->index(0, 0), QStringLiteral("Pixel 7 Pro"), KxTableList::TextRole);
               list->setModel(model);
               list->setItemHeight(60);
               list->setStyleSheet(QStringLiteral("QTableView { background: transparent; border: none; color: white; }"));
               list->setFont(pixelFont(24));
               list->setGeometry(100, 40, 300, 120);
               // The label lies at y 50 to 89, within the 60 px row that starts at the list's top,
               // y 40. The finding names the row as well as the list.
               label(v, QStringLiteral("hint"), QStringLiteral("Searching"), QRect(110, 50, 200, 40), white, 24)
                   ->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
           })
        << QStringList{QStringLiteral("KxTableList 'uiLayer0/view/list' row 0 > QLabel 'uiLayer0/view/hint'")};
    QTest::newRow("a tip's text over buttons its panel hides")
        << Plant([white](QWidget *v) {
               auto *b = new KxIconButton(v);
               b->setObjectName(QStringLiteral("sensor"));
               b->setNormalImage(framedPicture(QSize(60, 100), QRect(0, 0, 60, 100)));
               b->setGeometry(100, 40, 60, 100);
               // Created after the button, so it is stacked above it; the order of these two
               // blocks matters.
               auto *tip = new KxMaskBackground(v);
               tip->setObjectName(QStringLiteral("tip"));
               tip->setPainterColor(QColor(40, 40, 40));
               // Its panel hides less than half of the button.
               tip->setGeometry(80, 60, 300, 40);
               label(tip, QStringLiteral("tipText"), QStringLiteral("Hardware Failure"), QRect(10, 5, 280, 30), white, 24);
           })
        << QStringList();
}

void TestLookCheck::overlaps()
{
    QFETCH(Plant, plant);
    QFETCH(QStringList, findings);
    m_views[0].reset(view(0, QRect(200, 100, 600, 300)));
    plant(m_views[0].get());
    for (QWidget *w : m_views[0]->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        w->show();

    QStringList pairs;
    for (const pk::LookFinding &f : look(LookKind::Overlap))
        pairs << f.widget + QStringLiteral(" > ") + f.other;
    // Compares whole lists, so a missing finding, an extra one or a change of order fails the row.
    QCOMPARE(pairs, findings);
}

void TestLookCheck::coveredTextsAreLeftOut_data()
{
    QTest::addColumn<int>("dialogLayer");
    QTest::addColumn<bool>("hole");
    QTest::addColumn<bool>("covered");

    QTest::newRow("dialog above on the same layer") << 0 << false << true;
    QTest::newRow("dialog on a higher layer") << 1 << false << true;
    QTest::newRow("camera picture's hole above") << 0 << true << true;
    QTest::newRow("dialog beside them") << 0 << false << false;
}

void TestLookCheck::coveredTextsAreLeftOut()
{
    QFETCH(int, dialogLayer);
    QFETCH(bool, hole);
    QFETCH(bool, covered);

    // Two faint labels, one over the other: an overlap and two contrast
    // findings while they show.
    m_views[0].reset(view(0, QRect(136, 0, 1230, 768)));
    // About 1.6:1 on black, which fails even the 3.0:1 that applies at 24 px.
    const QColor faint(0x30, 0x30, 0x30);
    label(m_views[0].get(), QStringLiteral("a"), QStringLiteral("Level"), QRect(100, 100, 120, 40), faint, 24)->show();
    label(m_views[0].get(), QStringLiteral("b"), QStringLiteral("Tank"), QRect(110, 110, 120, 40), faint, 24)->show();

    // The first rectangle, x 200 to 699 and y 50 to 349, takes in both labels. The second starts
    // at (600, 400), clear of them, and shows that a dialog merely being there does not silence
    // the findings.
    const QRect over = covered ? QRect(200, 50, 500, 300) : QRect(600, 400, 500, 300);
    QWidget *dialog = nullptr;
    if (hole) {
        dialog = new Hole(UIManager::getUIHerarchy(dialogLayer));
    } else {
        auto *mask = new KxMaskBackground(UIManager::getUIHerarchy(dialogLayer));
        mask->setPainterColor(QColor(200, 200, 200));
        dialog = mask;
    }
    // Owned from here on, before any check can return early. On the same layer the dialog lies
    // over the view because it was created later.
    m_views[1].reset(dialog);
    dialog->setObjectName(QStringLiteral("dialog"));
    dialog->setGeometry(over);
    dialog->show();

    // The dialog has no text of its own, so these counts come from the two labels alone.
    QCOMPARE(look(LookKind::Overlap).size(), covered ? 0 : 1);
    QCOMPARE(look(LookKind::Contrast).size(), covered ? 0 : 2);
}

void TestLookCheck::onScreen_data()
{
    QTest::addColumn<QRect>("rect"); // in the view at 136, 0, 1230 x 768
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QString>("finding");

    QTest::newRow("on the screen") << QRect(1000, 600, 200, 100) << false << QString();
    // In the window the button starts at 136 + 1070 = 1206 and ends at 1406, 40 px past the edge
    // at 1366. That leaves 160 of 200 px, or 80 %.
    QTest::newRow("20 % off the screen") << QRect(1070, 600, 200, 100) << false << QStringLiteral("80 % on the screen");
    // It starts at 136 - 20 = 116 in the window, so it is on the screen in full, but 20 px fall
    // outside the view, which clips its children.
    QTest::newRow("on the screen, outside its view")
        << QRect(-20, 600, 200, 100) << false << QStringLiteral("not inside QWidget 'uiLayer0/view'");
    // Only 30 of its 200 px are on the screen, and still nothing is expected, because a disabled
    // button is left out.
    QTest::newRow("off the screen, disabled") << QRect(1200, 600, 200, 100) << true << QString();
}

void TestLookCheck::onScreen()
{
    QFETCH(QRect, rect);
    QFETCH(bool, disabled);
    QFETCH(QString, finding);

    m_views[0].reset(view(0, QRect(136, 0, 1230, 768)));
    auto *button = new KxIconButton(m_views[0].get());
    button->setObjectName(QStringLiteral("RETRACT"));
    button->setGeometry(rect);
    button->setDisableState(disabled);
    button->show();
    // A plain button that is not the widget set's counts the same.
    auto *push = new QPushButton(QStringLiteral("Stop"), m_views[0].get());
    push->setObjectName(QStringLiteral("stop"));
    // Moved up by 300 px, which keeps it clear of the first button and still within the screen's
    // height. Its horizontal position is the same, so both must give the same finding.
    push->setGeometry(rect.translated(0, -300));
    push->setEnabled(!disabled);
    push->show();

    const QList<pk::LookFinding> found = look(LookKind::OffScreen);
    if (finding.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(pk::lookLines(found).join('\n')));
        return;
    }
    QCOMPARE(found.size(), 2);
    // The order is part of the check: the button created first is expected first.
    QCOMPARE(found.at(0).widget, QStringLiteral("KxIconButton 'uiLayer0/view/RETRACT'"));
    QCOMPARE(found.at(1).widget, QStringLiteral("QPushButton 'uiLayer0/view/stop'"));
    for (const pk::LookFinding &f : found)
        QVERIFY2(f.detail.startsWith(finding), qPrintable(f.line()));
}

void TestLookCheck::exemptions_data()
{
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("where");
    // The widgets still reported after the exemption, in the order the test creates them.
    QTest::addColumn<QStringList>("left");

    const QString retract = QStringLiteral("KxIconButton 'uiLayer0/view/RETRACT'");
    const QString emc = QStringLiteral("KxIconButton 'uiLayer0/view/EMC'");
    QTest::newRow("by path, anywhere") << QStringLiteral("* '*/RETRACT'") << QString() << QStringList{emc};
    QTest::newRow("by class and shot") << QStringLiteral("KxIconButton *") << QStringLiteral("plant*.png") << QStringList();
    // The second pattern can name a class as well as a shot: view() makes a plain QWidget, so this
    // one matches the view.
    QTest::newRow("by the view's class") << QStringLiteral("KxIconButton *") << QStringLiteral("QWidget") << QStringList();
    QTest::newRow("in another shot") << QStringLiteral("KxIconButton *") << QStringLiteral("vex-*.png")
                                     << QStringList{retract, emc};
    QTest::newRow("another widget") << QStringLiteral("* '*/EXTEND'") << QString() << QStringList{retract, emc};
}

void TestLookCheck::exemptions()
{
    QFETCH(QString, widget);
    QFETCH(QString, where);
    QFETCH(QStringList, left);

    m_views[0].reset(view(0, QRect(136, 0, 1230, 768)));
    for (const char *name : {"RETRACT", "EMC"}) {
        auto *button = new KxIconButton(m_views[0].get());
        button->setObjectName(QLatin1String(name));
        // In the window each button spans x 1236 to 1435, 70 px past the right edge, and y 700 to
        // 799, 32 px past the bottom. Without an exemption both are therefore reported. They may
        // share one place because overlaps are filtered out.
        button->setGeometry(1100, 700, 200, 100);
        button->show();
    }
    // Kept as named locals because constData() points into them. Called on a temporary, it would
    // leave a dangling pointer before look() reads the list.
    const QByteArray widgetPattern = widget.toUtf8();
    const QByteArray wherePattern = where.toUtf8();
    // An empty place in the row becomes a null pointer, which stands for anywhere; an empty
    // pattern would be a different thing.
    const QList<pk::LookExemption> list{
        {LookKind::OffScreen, widgetPattern.constData(), nullptr, where.isEmpty() ? nullptr : wherePattern.constData(),
         "planted"},
        // An exemption of another kind leaves the finding.
        {LookKind::Overlap, "*", nullptr, nullptr, "planted"},
    };
    QStringList names;
    for (const pk::LookFinding &f : look(LookKind::OffScreen, list))
        names << f.widget;
    QCOMPARE(names, left);
}

void TestLookCheck::formsUseTheirOwnDrawing()
{
    // Checked alone, a form is drawn over black as a shot draws it.
    m_views[0].reset(view(0, QRect(200, 100, 600, 300), QColor(0xd0, 0xd0, 0xd0)));
    label(m_views[0].get(), QStringLiteral("t"), QStringLiteral("Copying"), QRect(10, 10, 300, 60), Qt::white)->show();
    // No shot is passed, unlike in look(), and the form itself is the root. That is why the path
    // below is just 't', without the layer and the view.
    const QStringList lines = pk::lookLines(pk::lookFindings(m_views[0].get()));
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().startsWith(QStringLiteral("contrast: QLabel 't': \"Copying\" 1.5:1")), qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("#ffffff on #d0d0d0")), qPrintable(lines.first()));
}

// Q_OBJECT is used in a .cpp file, so moc's output has to be included here, after the class.
// Without it the meta-object that Qt Test uses to find the slots would be undefined at link time.
PK_TEST_MAIN(TestLookCheck)
#include "tst_lookcheck.moc"
