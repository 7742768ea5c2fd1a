/*
 * Lays out icons in fixed-size cells across pages and does the page arithmetic for the viewport.
 * initPosData computes the cells and the icons per page; refreshIconGrid then sizes the widget for
 * the visible names, puts them into the leading cells in order and moves to the current page.
 * Hiding or showing an icon reuses the cells, while a new page size recomputes them first.
 * m_visible sets the order of the icons, and m_icons keeps hidden ones too, so that they can
 * return.
 */
#include "base/icongrid/icongrid.h"

#include "widgets/kxhomeicon.h"

#include <QFont>
#include <QFontMetrics>
#include <QSet>

namespace {

const int SmallCaptionPx = 18;
const int LargeCaptionPx = 22;
const int CaptionMargin = 33;
// A cell's share of a page when counting how many fit.
const int CellSpanWidth = IconGrid::CellWidth + IconGrid::PageMargin;
const int CellSpanHeight = IconGrid::CellHeight + IconGrid::PageMargin;
const int DragStep = 6;

QFont pixelFont(int px)
{
    QFont font;
    font.setPixelSize(px);
    return font;
}

// Rounds up: 13 icons at 6 per page give (13 + 5) / 6 = 3 pages. Before any layout perPage is 0,
// which gives no pages.
int pagesFor(int count, int perPage)
{
    return perPage > 0 ? (count + perPage - 1) / perPage : 0;
}

// Each name once, in the order first met: a repeated entrance updates its
// icon and takes no cell of its own.
int distinctNames(const QList<EntranceInfo_t> &list)
{
    QSet<QString> names;
    for (const EntranceInfo_t &entrance : list)
        names.insert(entrance.name);
    return names.size();
}

} // namespace

IconGrid::IconGrid(QSharedPointer<QList<EntranceInfo_t>> list, QSize const &pageSize, bool vertical, QWidget *parent)
    : QWidget(parent)
    , m_vertical(vertical)
{
    if (!list)
        return;
    // The cells must exist before initAllWidgets runs, as it makes no more icons than there are
    // cells.
    m_layoutPageCount = initPosData(distinctNames(*list), pageSize);
    reSizeBackground(m_layoutPageCount, pageSize);
    initAllWidgets(list);
}

IconGrid::~IconGrid() = default;

int IconGrid::pageExtent() const
{
    return m_vertical ? m_pageSize.height() : m_pageSize.width();
}

void IconGrid::changeToPage(int page)
{
    // Page 2 of a grid with 800-pixel pages puts its leading edge at -1600.
    const int offset = -page * pageExtent();
    move(m_vertical ? QPoint(x(), offset) : QPoint(offset, y()));
}

// Turns one page at most, and only for a drag longer than a sixteenth of the page: with 800
// pixels, 50 stays and 51 turns. Dragging left or up leads to the next page; past the first or
// last page the target remains the current one.
int IconGrid::getNextPagePos(QPoint press, QPoint release, QRect &rect)
{
    const int d = m_vertical ? release.y() - press.y() : release.x() - press.x();
    const int extent = pageExtent();
    int target = m_currentPage;
    if (qAbs(d) > extent / 16) {
        if (d < 0 && m_currentPage < m_pageCount - 1)
            ++target;
        else if (d > 0 && m_currentPage > 0)
            --target;
    }
    rect = geometry();
    if (m_vertical)
        rect.moveTop(-target * extent);
    else
        rect.moveLeft(-target * extent);
    return target;
}

bool IconGrid::getMovePos(QPoint last, QPoint current, QRect &rect)
{
    rect = geometry();
    const int d = m_vertical ? current.y() - last.y() : current.x() - last.x();
    if (qAbs(d) < DragStep)
        return false;
    rect.translate(m_vertical ? QPoint(0, d) : QPoint(d, 0));
    return true;
}

int IconGrid::initPosData(int count, QSize const &pageSize)
{
    // With nothing to place, the cells and m_perPage keep their values.
    if (count < 1)
        return 1;
    const int w = pageSize.width();
    const int h = pageSize.height();
    // An 800 x 480 page gives 752 / 154 = 4 columns and 432 / 186 = 2 rows, so 8 icons. The
    // minimum of 1 keeps perPage, a divisor below, above zero.
    const int columns = qMax((w - 2 * PageMargin) / CellSpanWidth, 1);
    const int rows = qMax((h - 2 * PageMargin) / CellSpanHeight, 1);
    const int perPage = columns * rows;
    const int pages = pagesFor(count, perPage);

    // The page showing the old page's first icon stays current.
    if (m_currentPage != 0)
        m_currentPage = m_perPage > 0 ? (m_perPage * m_currentPage) / perPage : 0;
    if (m_currentPage < 0)
        m_currentPage = 0;  // a grid that had no page has one now
    // Stored only now because the page conversion above needs the old value: page 2 at 8 per page
    // starts with icon 16, which is on page 1 at 12 per page.
    m_perPage = perPage;

    // The spare room is split evenly before, between and after the cells: on the 800 x 480 page
    // gapH is (752 - 520) / 5 = 46 and gapV is (432 - 324) / 3 = 36.
    const int gapH = (w - 2 * PageMargin - CellWidth * columns) / (columns + 1);
    const int gapV = (h - 2 * PageMargin - CellHeight * rows) / (rows + 1);
    m_cells.clear();
    m_cells.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int page = i / perPage;
        const int within = i % perPage;
        const int r = within / columns;
        const int c = within % columns;
        // Icon 9 of that layout has page 1, row 0 and column 1; in a horizontal grid its x is 24 +
        // 46 + 176 + 800 = 1046 and its y is 60.
        QPoint cell(PageMargin + gapH + c * (CellWidth + gapH), PageMargin + gapV + r * (CellHeight + gapV));
        if (m_vertical)
            cell.ry() += page * h;
        else
            cell.rx() += page * w;
        m_cells.append(cell);
    }
    return pages;
}

void IconGrid::reSizeBackground(int pages, QSize const &pageSize)
{
    // m_pageSize starts as (-1, -1), so the first real size gets past this check.
    if (pages == m_pageCount && pageSize == m_pageSize)
        return;
    if (m_vertical)
        setFixedSize(pageSize.width(), pages * pageSize.height());
    else
        setFixedSize(pages * pageSize.width(), pageSize.height());
    m_pageCount = pages;
    m_pageSize = pageSize;
}

// The position in names picks the cell, so once a name is removed the later icons move up by one
// cell.
void IconGrid::reposWidgets(QList<QString> const &names)
{
    for (int i = 0; i < names.size() && i < m_cells.size(); ++i) {
        KxHomeIcon *icon = m_icons.value(names.at(i));
        if (icon)
            icon->setGeometry(QRect(m_cells.at(i), QSize(CellWidth, CellHeight)));
    }
}

void IconGrid::refreshIconGrid(QSize const &pageSize)
{
    // Only visible icons count, so hiding some can drop a page; the current page then falls back
    // to the last one, or to -1 when none is left.
    const int pages = pagesFor(m_visible.size(), m_perPage);
    reSizeBackground(pages, pageSize);
    if (m_currentPage >= pages)
        m_currentPage = pages - 1;
    if (pages > 0 && m_currentPage < 0)
        m_currentPage = 0;  // icons came back after all were hidden
    reposWidgets(m_visible);
    changeToPage(m_currentPage);
}

void IconGrid::resizeGrid(QSize const &pageSize)
{
    // m_cells has an entry for hidden icons too, so they still have room after a resize. This runs
    // first because refreshIconGrid counts pages with the m_perPage set here.
    m_layoutPageCount = initPosData(m_cells.size(), pageSize);
    refreshIconGrid(pageSize);
}

void IconGrid::setCaption(KxHomeIcon *icon, const QString &text)
{
    icon->setIconText(text);
    // Measured at the large size, since the small one is used only when that overflows the cell.
    const bool wide = QFontMetrics(pixelFont(LargeCaptionPx)).horizontalAdvance(text) > CellWidth;
    icon->setFont(pixelFont(wide ? SmallCaptionPx : LargeCaptionPx));
}

void IconGrid::initAllWidgets(QSharedPointer<QList<EntranceInfo_t>> list)
{
    if (!list)
        return;
    for (const EntranceInfo_t &entrance : qAsConst(*list)) {
        if (KxHomeIcon *known = m_icons.value(entrance.name)) {
            // The later entrance's look, in the first one's cell.
            known->setNormalImage(entrance.image);
            setCaption(known, entrance.text);
            continue;
        }
        if (m_visible.size() >= m_cells.size())
            continue;
        auto *icon = new KxHomeIcon(this);
        icon->setNormalImage(entrance.image);
        icon->setTextMargin(CaptionMargin);
        icon->setIconName(entrance.name);
        setCaption(icon, entrance.text);
        connect(icon, SIGNAL(itemClick(QString)), this, SLOT(itemClickSlot(QString)));
        m_icons.insert(entrance.name, icon);
        m_visible.append(entrance.name);
    }
    reposWidgets(m_visible);
}

void IconGrid::refreshDisp(QSharedPointer<QList<EntranceInfo_t>> list)
{
    if (!list)
        return;
    for (const EntranceInfo_t &entrance : qAsConst(*list)) {
        // A name without an icon is ignored; a refresh adds no cells.
        if (KxHomeIcon *icon = m_icons.value(entrance.name))
            icon->setIconText(entrance.text);
    }
}

// Moves no icon itself: the result tells the caller whether the visible set changed and a new
// layout is due. An icon shown again is appended, so it takes the last used cell and not its
// former one.
bool IconGrid::setState(QString const &name, GridWidget::IconState const &state)
{
    KxHomeIcon *icon = m_icons.value(name);
    if (!icon)
        return false;
    const int before = m_visible.size();
    if (state == GridWidget::IconHidden) {
        m_visible.removeOne(name);
        icon->hide();
    } else {
        icon->setEnabled(state != GridWidget::IconDisabled);
        if (!m_visible.contains(name)) {
            m_visible.append(name);
            icon->show();
        }
    }
    return m_visible.size() != before;
}

bool IconGrid::changeState(QString const &name, GridWidget::IconState const &state)
{
    if (!setState(name, state))
        return false;
    refreshIconGrid(m_pageSize);
    return true;
}

bool IconGrid::changeStates(QMap<QString, GridWidget::IconState> const &states, bool)
{
    bool changed = false;
    // setState stands before the || so that it runs for every entry, even once changed is true.
    // One layout then serves them all. The map runs in name order, which is also the order in
    // which returning icons are appended.
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        changed = setState(it.key(), it.value()) || changed;
    if (changed)
        refreshIconGrid(m_pageSize);
    return changed;
}

void IconGrid::itemClickSlot(QString modeName)
{
    if (!modeName.isEmpty())
        emit itemSelect(modeName);
}
