#include "base/icongrid/gridwidget.h"

#include "base/icongrid/icongrid.h"

#include "widgets/kxiconbutton.h"

#include <QMouseEvent>
#include <QPropertyAnimation>

namespace {

const char DotImage[] = ":/images/01_gsmpage_on";
const int DotSpacing = 24;
const int PageMSecs = 100;

} // namespace

GridWidget::GridWidget(QSharedPointer<QList<EntranceInfo_t>> list, QRect rect, bool vertical, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(rect);
    m_grid = new IconGrid(list, rect.size(), vertical, this);
    connect(m_grid, SIGNAL(itemSelect(QString)), this, SIGNAL(itemSelect(QString)));
    m_animation = new QPropertyAnimation(m_grid, "geometry", this);
    initPagePoint();
}

GridWidget::~GridWidget() = default;

void GridWidget::refreshDisplay(QSharedPointer<QList<EntranceInfo_t>> list)
{
    if (list && m_grid)
        m_grid->refreshDisp(list);
}

void GridWidget::rePosGridWidget(QRect const &rect)
{
    // A slide still running would go on writing the old layout's geometry over the new one.
    m_animation->stop();
    setGeometry(rect);
    m_grid->resizeGrid(rect.size());
    // The dots follow the new page count and viewport size.
    initPagePoint();
}

void GridWidget::changeState(QString const &name, GridWidget::IconState const &state)
{
    if (m_grid && m_grid->changeState(name, state))
        pagesChanged();
}

void GridWidget::changeStates(QMap<QString, GridWidget::IconState> const &states, bool refresh)
{
    if (m_grid && m_grid->changeStates(states, refresh))
        pagesChanged();
}

void GridWidget::pagesChanged()
{
    // The grid stands on its current page again: a page animation still
    // running would carry it on to a page that may be gone.
    m_animation->stop();
    initPagePoint();
}

void GridWidget::moveToTop()
{
    // With all icons hidden the current page is -1, so the test for 0 alone would not stop here.
    if (!m_grid || m_grid->getCurrentPage() == 0 || m_grid->getPageCount() < 1)
        return;
    m_animation->stop();
    m_grid->changeToPage(0);
    // Page 0 is current from here: the dots and the next swipe agree.
    changePagePoint(m_grid->getCurrentPage(), 0);
    m_grid->setCurrentPage(0);
}

void GridWidget::changePage(int page, QRect rect, int duration)
{
    if (!m_grid)
        return;
    // A drag that left the grid right on the target page needs no animation,
    // but the page is still the new one.
    if (rect != m_grid->geometry()) {
        m_animation->stop();
        // Starting from where the drag left the grid lets the slide go on without a jump.
        m_animation->setStartValue(m_grid->geometry());
        m_animation->setEndValue(rect);
        m_animation->setEasingCurve(QEasingCurve::Linear);
        m_animation->setDuration(duration);
        m_animation->start();
    }
    // The page changes when the slide starts, not when it ends, so a swipe made meanwhile counts
    // from the new page.
    const int current = m_grid->getCurrentPage();
    if (page != current) {
        changePagePoint(current, page);
        m_grid->setCurrentPage(page);
    }
}

// Down is the look of a dot whose page is not shown. Indices outside the list, such as -1 while
// there is no page, are skipped.
void GridWidget::changePagePoint(int oldPage, int newPage)
{
    if (oldPage >= 0 && oldPage < m_points.size() && m_points.at(oldPage))
        m_points.at(oldPage)->setIsDown(true);
    if (newPage >= 0 && newPage < m_points.size() && m_points.at(newPage))
        m_points.at(newPage)->setIsDown(false);
}

void GridWidget::initPagePoint()
{
    if (!m_grid)
        return;
    const int n = qMax(m_grid->getPageCount(), 0);
    const int current = m_grid->getCurrentPage();
    while (m_points.size() < n) {
        auto *dot = new KxIconButton(this);
        dot->setNormalImage(QLatin1String(DotImage));
        // Shown also when the viewport is up already: a child made later
        // stays hidden otherwise.
        dot->show();
        m_points.append(dot);
    }
    while (m_points.size() > n) {
        KxIconButton *dot = m_points.takeLast();
        // deleteLater waits for the event loop, so the dot has to disappear now.
        dot->hide();
        dot->deleteLater();
    }

    QSize size = n > 0 ? m_points.first()->sizeHint() : QSize();
    if (!size.isValid())
        size = QSize(0, 0);
    const int w = size.width();
    const int h = size.height();
    const bool vertical = m_grid->getScrollV();
    // Centres the dots: 3 of them, 10 wide with 24 between, take 78, so in a width of 800 the
    // first starts at 361.
    const int first = vertical ? (height() - n * h - DotSpacing * (n - 1)) / 2
                               : (width() - n * w - DotSpacing * (n - 1)) / 2;
    for (int i = 0; i < n; ++i) {
        KxIconButton *dot = m_points.at(i);
        if (vertical)
            dot->setGeometry(width() - DotSpacing, first + i * (h + DotSpacing), w, h);
        else
            dot->setGeometry(first + i * (w + DotSpacing), height() - DotSpacing, w, h);
        dot->setIsDown(i != current);
    }
}

void GridWidget::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // The press point stays fixed for the whole drag and decides the page; the last point advances
    // with each accepted step.
    m_pressPoint = event->globalPos();
    m_lastPoint = m_pressPoint;
}

void GridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (!m_grid)
        return;
    QRect rect;
    // A drag too short to turn the page yields the current page's rectangle, so the grid slides
    // back.
    const int page = m_grid->getNextPagePos(m_pressPoint, event->globalPos(), rect);
    changePage(page, rect, PageMSecs);
}

void GridWidget::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_grid)
        return;
    QRect rect;
    const QPoint current = event->globalPos();
    // A refused step keeps m_lastPoint, so slow movement adds up: two moves of 3 pixels shift the
    // grid by 6.
    if (m_grid->getMovePos(m_lastPoint, current, rect)) {
        m_lastPoint = current;
        m_grid->setGeometry(rect);
    }
}
