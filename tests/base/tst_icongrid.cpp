/*
 * Tests the paged icon grid, from the entrance list that fills it to swipes, icon states and new
 * page sizes. Layout and drag arithmetic are checked on a bare IconGrid; swipes go through
 * GridWidget, which adds the page dots and the page animation. Touch input is sent as mouse
 * events, and animations are jumped to their end instead of waited for. A swipe changes the
 * current page at release, before the animation has moved the grid, so a check of the final
 * position has to finish the animation first.
 */
#include "pktest.h"
#include "textfit.h"

#include "base/icongrid/entrancelist.h"
#include "base/icongrid/gridwidget.h"
#include "base/icongrid/icongrid.h"

#include "appframework/entranceinfo.h"
#include "appframework/uimanager.h"
#include "widgets/kxhomeicon.h"
#include "widgets/kxiconbutton.h"

#include <QPixmapCache>
#include <QPropertyAnimation>

#include <memory>

using kxappframework::EntranceInfo;

namespace {

// Size of the pixmap that init caches for the dots. The positions in dots_data are worked out from
// its 20 by 10 pixels, so the two have to change together.
const QSize Dot(20, 10);

QSharedPointer<QList<EntranceInfo_t>> entrances(int count, const QString &prefix = QStringLiteral("app"))
{
    auto list = QSharedPointer<QList<EntranceInfo_t>>::create();
    for (int i = 0; i < count; ++i)
        list->append({prefix + QString::number(i), QStringLiteral(":/images/icon%1").arg(i), QStringLiteral("App %1").arg(i), 1});
    return list;
}

// With the default size a page holds 8 columns and 2 rows, which is 16 icons: 17 icons make two
// pages and 40 make three.
std::unique_ptr<GridWidget> viewport(int count, QSize size = QSize(1366, 600), bool vertical = false)
{
    return std::make_unique<GridWidget>(entrances(count), QRect(QPoint(0, 0), size), vertical);
}

// A drag on the viewport as the touch screen gives it: press, moves, release.
void drag(GridWidget *view, QPoint from, QPoint to, int steps = 4)
{
    auto send = [view](QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
        // The event goes straight to the viewport, even for a position over an icon or outside the
        // widget, and has been handled by the time sendEvent returns.
        QMouseEvent event(type, pos, view->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The last move lands exactly on the end point: from x 1000 to 600 in four steps gives 900,
    // 800, 700 and 600. With one step the grid gets the whole distance in a single move.
    for (int i = 1; i <= steps; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / steps, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

QPropertyAnimation *animationOf(GridWidget *view)
{
    return view->findChild<QPropertyAnimation *>();
}

// Runs the page animation to its end without waiting for it.
void finishAnimation(GridWidget *view)
{
    // Setting the time to the full duration makes Qt apply the end value and stop the animation
    // within the call. An animation that is not running is left alone.
    QPropertyAnimation *animation = animationOf(view);
    if (animation->state() == QAbstractAnimation::Running)
        animation->setCurrentTime(animation->duration());
}

// The dot that is up marks the current page and the others are down, so page 1 of three reads
// true, false, true.
QList<bool> dotsDown(GridWidget *view)
{
    QList<bool> down;
    for (KxIconButton *dot : view->pagePoints())
        down << dot->isDown();
    return down;
}

// Finds the cell by comparing positions, so it tells where the icon really stands; -1 means that
// it is on no cell. The name has to exist in the grid, since the icon pointer is used unchecked.
int cellOf(GridWidget *view, const QString &name)
{
    IconGrid *grid = view->grid();
    return grid->cellPositions().indexOf(grid->icon(name)->pos());
}

} // namespace

class TestIconGrid : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        pk::resetWorld();
        // The cached pixmap gives the dots a known size that does not depend on the real image. It
        // is put in again before every test and data row.
        QPixmap dot(Dot);
        dot.fill(Qt::white);
        QPixmapCache::insert(QStringLiteral(":/images/01_gsmpage_on"), dot);
    }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void entranceList();
    void layout_data();
    void layout();
    void icons();
    void dots_data();
    void dots();
    void swipes_data();
    void swipes();
    void dragOfExactlyAPage();
    void dragFollowsInSteps();
    void states();
    void changeStatesOnce();
    void stateChangeDuringPageAnimation_data();
    void stateChangeDuringPageAnimation();
    void allHiddenAndBack();
    void rePaging();
    void moveToTop();
    void repeatedNames();
    void tapAndCaptions();
    void textsFit_data();
    void textsFit();
};

// An entry is kept when one of the three lowest flag bits is set: 1, 2, 4 and 7 pass, 0 and 8 do
// not. The order of the kept entries is unchanged.
void TestIconGrid::entranceList()
{
    QVERIFY(getEntranceList()->isEmpty());  // no framework list
    QList<EntranceInfo> infos;
    for (int flags : {1, 0, 2, 4, 8, 7})
        infos.append({QStringLiteral("e%1").arg(flags), QStringLiteral(":/i"), QStringLiteral("t"), flags});
    EntranceInfo::setEntranceInfos(infos);
    const auto list = getEntranceList();
    QStringList kept;
    for (const EntranceInfo_t &e : qAsConst(*list))
        kept << e.name;
    QCOMPARE(kept, (QStringList{"e1", "e2", "e4", "e7"}));
    QCOMPARE(getEntranceList()->at(3).flags, 7);
}

// The expected numbers come from a 24-pixel margin and cells of 130 by 162 with equal gaps.
// Across: (1366 - 48 - 8 * 130) / 9 = 30, so the first x is 24 + 30 = 54 and the next 54 + 130 +
// 30 = 214. Down: (600 - 48 - 2 * 162) / 3 = 76, so the rows start at 100 and 338.
void TestIconGrid::layout_data()
{
    QTest::addColumn<QSize>("page");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QPoint>("first");
    QTest::addColumn<QPoint>("second");
    QTest::addColumn<QPoint>("last");
    QTest::addColumn<QSize>("gridSize");

    // The 17th icon opens page 1, one page width to the right: 1366 + 54 = 1420. In the vertical
    // row further down it is one page height lower instead: 600 + 100 = 700.
    QTest::newRow("1366x600, 17 icons") << QSize(1366, 600) << false << 17 << 16 << 2 << QPoint(54, 100)
                                        << QPoint(214, 100) << QPoint(1420, 100) << QSize(2732, 600);
    QTest::newRow("9th icon on the second row") << QSize(1366, 600) << false << 9 << 16 << 1 << QPoint(54, 100)
                                                << QPoint(214, 100) << QPoint(54, 338) << QSize(1366, 600);
    QTest::newRow("vertical 1366x600") << QSize(1366, 600) << true << 17 << 16 << 2 << QPoint(54, 100)
                                       << QPoint(214, 100) << QPoint(54, 700) << QSize(1366, 1200);
    // Gaps go negative: (100 - 48 - 130) / 2 = -39, (100 - 48 - 162) / 2 = -55.
    QTest::newRow("too small: one cell a page") << QSize(100, 100) << false << 3 << 1 << 3 << QPoint(-15, -31)
                                                << QPoint(85, -31) << QPoint(185, -31) << QSize(300, 100);
}

void TestIconGrid::layout()
{
    QFETCH(QSize, page);
    QFETCH(bool, vertical);
    QFETCH(int, count);
    QFETCH(int, perPage);
    QFETCH(int, pages);
    QFETCH(QPoint, first);
    QFETCH(QPoint, second);
    QFETCH(QPoint, last);
    QFETCH(QSize, gridSize);

    IconGrid grid(entrances(count), page, vertical);
    QCOMPARE(grid.iconsPerPage(), perPage);
    QCOMPARE(grid.getPageCount(), pages);
    QCOMPARE(grid.getScrollV(), vertical);
    QCOMPARE(grid.cellPositions().size(), count);
    QCOMPARE(grid.cellPositions().first(), first);
    QCOMPARE(grid.cellPositions().at(1), second);
    QCOMPARE(grid.cellPositions().last(), last);
    QCOMPARE(grid.size(), gridSize);
    QCOMPARE(grid.icon(QStringLiteral("app%1").arg(count - 1))->geometry(), QRect(last, QSize(130, 162)));
}

void TestIconGrid::icons()
{
    auto list = entrances(2);
    (*list)[1].text = QStringLiteral("A caption far too long for its cell");
    IconGrid grid(list, QSize(1366, 600), false);
    KxHomeIcon *first = grid.icon(QStringLiteral("app0"));
    QCOMPARE(first->parentWidget(), &grid);
    QCOMPARE(first->normalImage(), QStringLiteral(":/images/icon0"));
    QCOMPARE(first->iconText(), QStringLiteral("App 0"));
    QCOMPARE(first->iconName(), QStringLiteral("app0"));
    QCOMPARE(first->textMargin(), 33);
    QCOMPARE(first->font().pixelSize(), 22);
    // The long caption gets a font of 18 pixels instead of 22. The size is chosen for each icon by
    // itself, since app0 in the same grid keeps 22.
    QCOMPARE(grid.icon(QStringLiteral("app1"))->font().pixelSize(), 18);

    IconGrid none(QSharedPointer<QList<EntranceInfo_t>>(), QSize(1366, 600), false);
    QCOMPARE(none.getPageCount(), 0);
    QVERIFY(none.cellPositions().isEmpty());
    QVERIFY(none.findChildren<KxHomeIcon *>().isEmpty());
}

void TestIconGrid::dots_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QList<QPoint>>("positions");

    // (1366 - 3 * 20 - 2 * 24) / 2 = 629, step 44, y 600 - 24.
    QTest::newRow("three pages in a row") << 40 << false << QList<QPoint>{{629, 576}, {673, 576}, {717, 576}};
    // (600 - 2 * 10 - 24) / 2 = 278, step 34, x 1366 - 24.
    QTest::newRow("two pages in a column") << 17 << true << QList<QPoint>{{1342, 278}, {1342, 312}};
    // A single page still has its dot, centred: (1366 - 20) / 2 = 673.
    QTest::newRow("one page") << 5 << false << QList<QPoint>{{673, 576}};
}

void TestIconGrid::dots()
{
    QFETCH(int, count);
    QFETCH(bool, vertical);
    QFETCH(QList<QPoint>, positions);

    auto view = viewport(count, QSize(1366, 600), vertical);
    const QList<KxIconButton *> &dots = view->pagePoints();
    QCOMPARE(dots.size(), positions.size());
    for (int i = 0; i < dots.size(); ++i) {
        QCOMPARE(dots.at(i)->parentWidget(), view.get());
        QCOMPARE(dots.at(i)->normalImage(), QStringLiteral(":/images/01_gsmpage_on"));
        QCOMPARE(dots.at(i)->geometry(), QRect(positions.at(i), Dot));
        QCOMPARE(dots.at(i)->isDown(), i != 0);
    }
}

// The drag has to be longer than S/16, not equal to it: 85 pixels snap back, 86 turn the page. A
// swipe past either end still animates, because the grid has followed the finger and must return.
void TestIconGrid::swipes_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("animates");

    // S = 1366, S / 16 = 85.
    QTest::newRow("left by S/16 snaps back") << 0 << -85 << 0 << true;
    QTest::newRow("left by S/16 + 1 pages") << 0 << -86 << 1 << true;
    QTest::newRow("right by S/16 + 1 pages back") << 1 << 86 << 0 << true;
    QTest::newRow("right on the first page stays") << 0 << 300 << 0 << true;
    QTest::newRow("left on the last page stays") << 2 << -300 << 2 << true;
    QTest::newRow("a 5-pixel drag does not move the grid") << 0 << -5 << 0 << false;
}

void TestIconGrid::swipes()
{
    QFETCH(int, startPage);
    QFETCH(int, dx);
    QFETCH(int, page);
    QFETCH(bool, animates);

    auto view = viewport(40);  // three pages
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // Each drag covers 400 pixels, well over the limit of 85, so every round goes one page on.
    // Finishing the animation lets the next drag start from a grid at rest.
    for (int i = 0; i < startPage; ++i) {
        drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
        finishAnimation(view.get());
    }
    QCOMPARE(view->grid()->getCurrentPage(), startPage);

    drag(view.get(), QPoint(683, 300), QPoint(683 + dx, 300), 1);
    QPropertyAnimation *animation = animationOf(view.get());
    QCOMPARE(animation->state() == QAbstractAnimation::Running, animates);
    if (animates) {
        QCOMPARE(animation->duration(), 100);
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::Linear);
        QCOMPARE(animation->propertyName(), QByteArray("geometry"));
        QCOMPARE(animation->endValue().toRect(), QRect(-page * 1366, 0, 3 * 1366, 600));
    }
    QCOMPARE(view->grid()->getCurrentPage(), page);
    finishAnimation(view.get());
    QCOMPARE(view->grid()->x(), -page * 1366);
    QList<bool> down = {true, true, true};
    down[page] = false;
    QCOMPARE(dotsDown(view.get()), down);
}

void TestIconGrid::dragOfExactlyAPage()
{
    // The finger takes the grid right onto page 1: no animation is needed,
    // and page 1 is current all the same.
    auto view = viewport(40);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    // The end point is at x -66, outside the viewport, but the events are sent to the viewport
    // directly and still arrive. The single move puts the grid at -1366 before the release.
    drag(view.get(), QPoint(1300, 300), QPoint(1300 - 1366, 300), 1);
    QCOMPARE(view->grid()->x(), -1366);
    QVERIFY(animationOf(view.get())->state() != QAbstractAnimation::Running);
    QCOMPARE(view->grid()->getCurrentPage(), 1);
    QCOMPARE(dotsDown(view.get()), (QList<bool>{true, false, true}));
}

// Movement counts along the paging axis alone and has to exceed 5 pixels. Thus 5 across with 30
// down does nothing, while 6 across moves the grid by the full 6 and leaves its y at 0.
void TestIconGrid::dragFollowsInSteps()
{
    IconGrid grid(entrances(40), QSize(1366, 600), false);
    QRect rect;
    QVERIFY(!grid.getMovePos(QPoint(100, 100), QPoint(95, 130), rect));
    QVERIFY(grid.getMovePos(QPoint(100, 100), QPoint(94, 130), rect));
    QCOMPARE(rect, QRect(-6, 0, 3 * 1366, 600));

    IconGrid vertical(entrances(40), QSize(1366, 600), true);
    QVERIFY(!vertical.getMovePos(QPoint(100, 100), QPoint(300, 105), rect));
    QVERIFY(vertical.getMovePos(QPoint(100, 100), QPoint(100, 90), rect));
    QCOMPARE(rect, QRect(0, -10, 1366, 3 * 600));
    // Vertical paging counts S/16 of the height: 600 / 16 = 37.
    QCOMPARE(vertical.getNextPagePos(QPoint(0, 300), QPoint(0, 263), rect), 0);
    // One pixel more than the 37 above turns the page. The rectangle handed back then starts one
    // page height up, at -600.
    QCOMPARE(vertical.getNextPagePos(QPoint(0, 300), QPoint(0, 262), rect), 1);
    QCOMPARE(rect.top(), -600);
}

void TestIconGrid::states()
{
    auto view = viewport(20);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    IconGrid *grid = view->grid();

    // Hiding the 17th (page 1) moves every later icon one cell back.
    view->changeState(QStringLiteral("app16"), GridWidget::IconHidden);
    QVERIFY(grid->icon(QStringLiteral("app16"))->isHidden());
    QCOMPARE(cellOf(view.get(), QStringLiteral("app17")), 16);
    QCOMPARE(cellOf(view.get(), QStringLiteral("app19")), 18);
    // Showing it again puts it in the last cell.
    view->changeState(QStringLiteral("app16"), GridWidget::IconEnabled);
    QVERIFY(grid->icon(QStringLiteral("app16"))->isVisible());
    // The order is now app0 to app15, app17, app18, app19, app16: a hidden icon loses its place
    // and does not get cell 16 back.
    QCOMPARE(cellOf(view.get(), QStringLiteral("app16")), 19);

    // Disabling keeps the cell.
    view->changeState(QStringLiteral("app3"), GridWidget::IconDisabled);
    QVERIFY(!grid->icon(QStringLiteral("app3"))->isEnabled());
    QCOMPARE(cellOf(view.get(), QStringLiteral("app3")), 3);
    view->changeState(QStringLiteral("app3"), GridWidget::IconEnabled);
    QVERIFY(grid->icon(QStringLiteral("app3"))->isEnabled());

    // Hiding page 2's four icons drops its page and its dot.
    for (int i = 16; i < 20; ++i)
        view->changeState(QStringLiteral("app%1").arg(i), GridWidget::IconHidden);
    QCOMPARE(grid->getPageCount(), 1);
    QCOMPARE(view->pagePoints().size(), 1);
    QCOMPARE(grid->width(), 1366);
    QVERIFY(!grid->setState(QStringLiteral("nobody"), GridWidget::IconHidden));
}

// The result of changeStates tells whether the cells changed. Hiding app1 gives true although app0
// in the same map stays as it was; disabling app0 gives false, since a disabled icon keeps its
// cell.
void TestIconGrid::changeStatesOnce()
{
    IconGrid grid(entrances(20), QSize(1366, 600), false);
    // app0 is enabled already; app1 hides: one refresh, true.
    QVERIFY(grid.changeStates({{QStringLiteral("app0"), GridWidget::IconEnabled},
                               {QStringLiteral("app1"), GridWidget::IconHidden}}, false));
    QCOMPARE(grid.visibleNames().size(), 19);
    QCOMPARE(grid.icon(QStringLiteral("app2"))->pos(), grid.cellPositions().at(1));
    QVERIFY(!grid.changeStates({{QStringLiteral("app0"), GridWidget::IconDisabled}}, true));
}

// The relays column says whether the change lays the cells out anew. Hiding does, and has to stop
// the running animation; disabling does not, and lets the swipe run to its end.
void TestIconGrid::stateChangeDuringPageAnimation_data()
{
    QTest::addColumn<bool>("several");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("relays");

    QTest::newRow("hiding one") << false << int(GridWidget::IconHidden) << true;
    QTest::newRow("hiding with changeStates") << true << int(GridWidget::IconHidden) << true;
    QTest::newRow("disabling keeps the cells") << false << int(GridWidget::IconDisabled) << false;
}

void TestIconGrid::stateChangeDuringPageAnimation()
{
    QFETCH(bool, several);
    QFETCH(int, state);
    QFETCH(bool, relays);

    auto view = viewport(17);  // two pages, the 17th icon alone on page 1
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
    QPropertyAnimation *animation = animationOf(view.get());
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    QCOMPARE(view->grid()->getCurrentPage(), 1);

    // Page 1 goes while the grid is on its way there.
    const QString name = QStringLiteral("app16");
    const auto iconState = GridWidget::IconState(state);
    if (several)
        view->changeStates({{name, iconState}}, false);
    else
        view->changeState(name, iconState);

    IconGrid *grid = view->grid();
    if (relays) {
        // Without app16 the 16 icons left fill one page, so page 1 is gone and the current page
        // falls back to 0. An animation still running would carry the grid on to x -1366, where no
        // icon is left.
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(grid->getPageCount(), 1);
        QCOMPARE(grid->getCurrentPage(), 0);
        QCOMPARE(grid->pos(), QPoint(0, 0));
        QCOMPARE(dotsDown(view.get()), QList<bool>{false});
    } else {
        // Nothing moved: the swipe goes on to page 1.
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        finishAnimation(view.get());
        QCOMPARE(grid->pos(), QPoint(-1366, 0));
        QCOMPARE(dotsDown(view.get()), (QList<bool>{true, false}));
    }
}

void TestIconGrid::allHiddenAndBack()
{
    auto view = viewport(3);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QMap<QString, GridWidget::IconState> hidden;
    for (int i = 0; i < 3; ++i)
        hidden.insert(QStringLiteral("app%1").arg(i), GridWidget::IconHidden);
    view->changeStates(hidden, false);
    IconGrid *grid = view->grid();
    // With no visible icon there is no page at all: the count is 0, the width 0 and the current
    // page -1. Code that uses the current page as an index has to allow for that -1.
    QCOMPARE(grid->getPageCount(), 0);
    QCOMPARE(grid->getCurrentPage(), -1);
    QCOMPARE(grid->width(), 0);
    QVERIFY(view->pagePoints().isEmpty());

    // Back again: page 0 shown, its dot visible and up.
    view->changeState(QStringLiteral("app2"), GridWidget::IconEnabled);
    QCOMPARE(grid->getPageCount(), 1);
    QCOMPARE(grid->getCurrentPage(), 0);
    QCOMPARE(grid->pos(), QPoint(0, 0));
    QCOMPARE(cellOf(view.get(), QStringLiteral("app2")), 0);
    QCOMPARE(view->pagePoints().size(), 1);
    // Qt does not show a child widget by itself when it is created after its parent is on screen,
    // so a dot made now needs its own show; this check notices when that is missing.
    QVERIFY(view->pagePoints().first()->isVisible());
    QVERIFY(!view->pagePoints().first()->isDown());
}

void TestIconGrid::rePaging()
{
    auto view = viewport(40);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
    finishAnimation(view.get());
    drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
    finishAnimation(view.get());
    // Page 2 starts with icon 2 * 16 = 32. Half the height leaves one row of 8, so 40 icons need 5
    // pages and icon 32 opens page 32 / 8 = 4. The view stays with the icon, not with the page
    // number.
    QCOMPARE(view->grid()->getCurrentPage(), 2);

    // 16 a page to 8 a page: the page with icon 32 is page 4 of 5.
    view->rePosGridWidget(QRect(0, 0, 1366, 300));
    IconGrid *grid = view->grid();
    QCOMPARE(grid->iconsPerPage(), 8);
    QCOMPARE(grid->getPageCount(), 5);
    QCOMPARE(grid->getCurrentPage(), 4);
    QCOMPARE(grid->pos(), QPoint(-4 * 1366, 0));
    QCOMPARE(grid->size(), QSize(5 * 1366, 300));
    QCOMPARE(view->pagePoints().size(), 5);
    QCOMPARE(dotsDown(view.get()), (QList<bool>{true, true, true, true, false}));
    QCOMPARE(view->pagePoints().first()->y(), 300 - 24);
    QCOMPARE(cellOf(view.get(), QStringLiteral("app32")), 32);
    // With one row in 300 pixels the gap is (300 - 48 - 162) / 2 = 45, which is added to the
    // margin of 24.
    QCOMPARE(grid->icon(QStringLiteral("app32"))->pos(), QPoint(4 * 1366 + 54, 24 + 45));
}

void TestIconGrid::moveToTop()
{
    auto view = viewport(40);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
    finishAnimation(view.get());
    QCOMPARE(view->grid()->getCurrentPage(), 1);

    view->moveToTop();
    QCOMPARE(view->grid()->pos(), QPoint(0, 0));
    QCOMPARE(view->grid()->getCurrentPage(), 0);
    QCOMPARE(dotsDown(view.get()), (QList<bool>{false, true, true}));
    // A left swipe goes to page 1, not 2.
    drag(view.get(), QPoint(1000, 300), QPoint(600, 300));
    // If the page number had stayed at 1, this swipe would end on page 2 even though the position
    // and the dots above were right.
    QCOMPARE(view->grid()->getCurrentPage(), 1);
}

// A repeated name makes no second icon: the later entry replaces the image and caption of the
// first, which keeps its place in the order.
void TestIconGrid::repeatedNames()
{
    auto list = entrances(3);
    list->append({QStringLiteral("app1"), QStringLiteral(":/images/new"), QStringLiteral("New caption"), 1});
    GridWidget view(list, QRect(0, 0, 1366, 600), false);
    IconGrid *grid = view.grid();
    QCOMPARE(grid->findChildren<KxHomeIcon *>().size(), 3);
    QCOMPARE(grid->cellPositions().size(), 3);
    QCOMPARE(grid->visibleNames(), (QList<QString>{"app0", "app1", "app2"}));
    KxHomeIcon *icon = grid->icon(QStringLiteral("app1"));
    QCOMPARE(icon->normalImage(), QStringLiteral(":/images/new"));
    QCOMPARE(icon->iconText(), QStringLiteral("New caption"));
    QCOMPARE(icon->pos(), grid->cellPositions().at(1));

    // 16 and a repeat: one page, one dot.
    auto sixteen = entrances(16);
    sixteen->append(sixteen->at(0));
    // There are 17 entries but 16 different names. Counting entries instead of icons would give a
    // second, empty page with a dot of its own.
    GridWidget full(sixteen, QRect(0, 0, 1366, 600), false);
    QCOMPARE(full.grid()->getPageCount(), 1);
    QCOMPARE(full.pagePoints().size(), 1);
}

void TestIconGrid::tapAndCaptions()
{
    auto view = viewport(3);
    QSignalSpy selected(view.get(), SIGNAL(itemSelect(QString)));
    QVERIFY(selected.isValid());
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
    QTest::mouseClick(view->grid()->icon(QStringLiteral("app1")), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("app1"));
    view->grid()->itemClickSlot(QString());
    QCOMPARE(selected.count(), 1);

    auto renamed = entrances(2);
    (*renamed)[0].text = QStringLiteral("Radio");
    // Captions are updated by name. The new list holds app0 and app1 but not app2, which stays in
    // the grid and keeps its caption.
    view->refreshDisplay(renamed);
    QCOMPARE(view->grid()->icon(QStringLiteral("app0"))->iconText(), QStringLiteral("Radio"));
    QCOMPARE(view->grid()->icon(QStringLiteral("app2"))->iconText(), QStringLiteral("App 2"));
    view->refreshDisplay(QSharedPointer<QList<EntranceInfo_t>>());
}

void TestIconGrid::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

void TestIconGrid::textsFit()
{
    QFETCH(QSize, screen);
    // The screen size has to be set before the view is built, because the main area rectangle is
    // asked from UIManager afterwards.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    // The captions double as names, so they have to differ: a repeat would replace an icon instead
    // of adding one, and its first text would go unchecked.
    auto list = QSharedPointer<QList<EntranceInfo_t>>::create();
    for (const char *caption : {"Radio", "USB", "Bluetooth Music", "Phone", "Settings", "Apple CarPlay", "Android Auto"})
        list->append({QLatin1String(caption), QStringLiteral(":/images/x"), QLatin1String(caption), 1});
    GridWidget view(list, kxappframework::UIManager::getMainAreaRect(), false);
    view.show();
    PK_VERIFY_TEXTS_FIT(&view);
}

PK_TEST_MAIN(TestIconGrid)
#include "tst_icongrid.moc"
