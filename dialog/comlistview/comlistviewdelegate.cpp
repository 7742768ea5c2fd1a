/*
 * Paints the row background beneath the row widgets: a translucent box on the pressed row and a
 * separator line under each row. ComListView sends the pressed index through setIndexPress.
 */
#include "dialog/comlistview/comlistviewdelegate.h"

#include <QPainter>

ComListViewDelegate::ComListViewDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void ComListViewDelegate::setIndexPressSlot(QModelIndex index)
{
    mPressed = index;
}

void ComListViewDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    painter->save();
    const QRect rect = option.rect;
    // Only row numbers are compared, so the highlight keeps its place when the model is refilled.
    if (mPressed.isValid() && mPressed.row() == index.row()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(135, 135, 135, 135));
        // Leaves the bottom pixel line to the separator.
        painter->drawRect(rect.adjusted(0, 0, 0, -1));
    }
    painter->setPen(QColor(Qt::darkGray));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
