#ifndef GRIDWIDGET_H
#define GRIDWIDGET_H

#include "panekit_export.h"

#include "base/icongrid/entrancelist.h"

#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class IconGrid;
class KxIconButton;
class QPropertyAnimation;

// The home screen's viewport on the paged icon grid: a swipe pages it
// (animated), the dots show the page, a tap on an icon reports its name.
// Pages run left to right, or top to bottom when built vertical.
class PANEKIT_EXPORT GridWidget : public QWidget
{
    Q_OBJECT

public:
    enum IconState {
        IconHidden = 0,
        IconDisabled = 1,
        IconEnabled = 2
    };

    GridWidget(QSharedPointer<QList<EntranceInfo_t>> list, QRect rect, bool vertical, QWidget *parent = nullptr);
    ~GridWidget() override;

    void refreshDisplay(QSharedPointer<QList<EntranceInfo_t>> list);
    // Moves and resizes the viewport, re-pages the grid and rebuilds the dots.
    void rePosGridWidget(QRect const &rect);
    void changeState(QString const &name, GridWidget::IconState const &state);
    void changeStates(QMap<QString, GridWidget::IconState> const &states, bool refresh);
    // Shows page 0 at once, as the current page.
    void moveToTop();
    void changePage(int page, QRect rect, int duration);
    void changePagePoint(int oldPage, int newPage);
    void initPagePoint();

    IconGrid *grid() const { return m_grid; }
    const QList<KxIconButton *> &pagePoints() const { return m_points; }

signals:
    void itemSelect(QString modeName);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // After a state change that re-laid the grid.
    void pagesChanged();

    QPoint m_lastPoint;
    QPoint m_pressPoint;
    QPropertyAnimation *m_animation = nullptr;
    IconGrid *m_grid = nullptr;
    QList<KxIconButton *> m_points;
};

#endif
