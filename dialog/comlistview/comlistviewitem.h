#ifndef COMLISTVIEWITEM_H
#define COMLISTVIEWITEM_H

#include "panekit_export.h"

#include <QWidget>

class ComListView;
class ComListViewSlider;
class QLabel;
class QStandardItem;

// One row of the stream volume list: the stream's name, its volume and its
// slider.
class PANEKIT_EXPORT ComListViewItem : public QWidget
{
    Q_OBJECT

public:
    ComListViewItem(ComListView *list, QStandardItem *item);

    // The slider to value (the value-change chain runs when it moves).
    void refresh(int value);
    void refreshSliderLabel(int value);

private slots:
    void valueChangedSlot(int val);

private:
    QLabel *mNameLabel;
    QLabel *mValueLabel;
    ComListViewSlider *mSlider;
    QStandardItem *mItem;
    ComListView *mList;
};

#endif
