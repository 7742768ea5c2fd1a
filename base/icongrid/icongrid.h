#ifndef ICONGRID_H
#define ICONGRID_H

#include "panekit_export.h"

#include "base/icongrid/entrancelist.h"
#include "base/icongrid/gridwidget.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

class KxHomeIcon;

// The pages of home icons side by side (or stacked), as one widget that the
// viewport moves. Cells are 130 x 162 with a 24-pixel page margin; hidden
// icons give up their cell, disabled ones keep it.
class PANEKIT_EXPORT IconGrid : public QWidget
{
    Q_OBJECT

public:
    enum {
        CellWidth = 130,
        CellHeight = 162,
        PageMargin = 24
    };

    IconGrid(QSharedPointer<QList<EntranceInfo_t>> list, QSize const &pageSize, bool vertical, QWidget *parent = nullptr);
    ~IconGrid() override;

    int getCurrentPage() const { return m_currentPage; }
    void setCurrentPage(int page) { m_currentPage = page; }
    int getPageCount() const { return m_pageCount; }
    bool getScrollV() const { return m_vertical; }
    int iconsPerPage() const { return m_perPage; }
    const QList<QPoint> &cellPositions() const { return m_cells; }
    const QList<QString> &visibleNames() const { return m_visible; }
    KxHomeIcon *icon(const QString &name) const { return m_icons.value(name); }

    // Shows page without animation and without changing the current page.
    void changeToPage(int page);
    // The page a drag from press to release ends on; rect: the grid there.
    int getNextPagePos(QPoint press, QPoint release, QRect &rect);
    // rect: the grid following a drag step; false for a step under 6 pixels.
    bool getMovePos(QPoint last, QPoint current, QRect &rect);

    int initPosData(int count, QSize const &pageSize);
    void reSizeBackground(int pages, QSize const &pageSize);
    void reposWidgets(QList<QString> const &names);
    void refreshIconGrid(QSize const &pageSize);
    void resizeGrid(QSize const &pageSize);
    void initAllWidgets(QSharedPointer<QList<EntranceInfo_t>> list);
    void refreshDisp(QSharedPointer<QList<EntranceInfo_t>> list);
    bool setState(QString const &name, GridWidget::IconState const &state);
    bool changeState(QString const &name, GridWidget::IconState const &state);
    bool changeStates(QMap<QString, GridWidget::IconState> const &states, bool refresh);

signals:
    void itemSelect(QString modeName);

public slots:
    void itemClickSlot(QString modeName);

private:
    int pageExtent() const;
    void setCaption(KxHomeIcon *icon, const QString &text);

    int m_currentPage = 0;
    int m_pageCount = 0;
    int m_layoutPageCount = 0;
    bool m_vertical;
    int m_perPage = 0;
    QSize m_pageSize = QSize(-1, -1);
    QList<QPoint> m_cells;
    QList<QString> m_visible;
    QMap<QString, KxHomeIcon *> m_icons;
};

#endif
