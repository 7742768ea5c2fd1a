#ifndef COMLISTVIEWDELEGATE_H
#define COMLISTVIEWDELEGATE_H

#include "panekit_export.h"

#include <QModelIndex>
#include <QStyledItemDelegate>

// Draws the highlight of the pressed row and each row's separator; the row
// widget shows the content.
class PANEKIT_EXPORT ComListViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ComListViewDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    QModelIndex pressedIndex() const { return mPressed; }

public slots:
    void setIndexPressSlot(QModelIndex index);

private:
    QModelIndex mPressed;
};

#endif
