/*
 * Builds one row from a model item: name label, value label and slider, with the value and maximum
 * read from the item's roles. When the slider's value changes, by touch or through refresh(),
 * valueChangedSlot hands the item and value to the ComListView and then redraws the number. The
 * item belongs to the list's model, and this row only points to it.
 */
#include "dialog/comlistview/comlistviewitem.h"

#include "dialog/comlistview/comlistview.h"
#include "dialog/comlistview/comlistviewslider.h"

#include "util/labelfit.h"

#include "services/audiocontrol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItem>

namespace {

constexpr int FontPointSize = 28;
const char LabelStyle[] = "QLabel:disabled{color:darkGray;}\t\t\t\t\t\t  QLabel:enabled{color:rgb(255,255,255);}";

QLabel *rowLabel(QWidget *parent, const QSize &size, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(FontPointSize);
    label->setFont(font);
    label->setFocusPolicy(Qt::NoFocus);
    label->setMouseTracking(false);
    label->setStyleSheet(QLatin1String(LabelStyle));
    label->setFixedSize(size);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

ComListViewItem::ComListViewItem(ComListView *list, QStandardItem *item)
    : QWidget(list)
    , mItem(item)
    , mList(list)
{
    const int value = item->data(ComListView::RoleValue).toInt();
    const int maximum = item->data(ComListView::RoleMaximum).toInt();

    // The fixed widths add up to 80 + 20 + 30 + 6 + 192 = 328 of the list's 400 pixels; the
    // layout's margins and spacing have to fit into the remaining 72.
    auto *layout = new QHBoxLayout(this);
    mNameLabel = rowLabel(this, QSize(80, 40), Qt::AlignLeft);
    // The service's user text of the row's own stream.
    if (AudioControl *audio = AudioControl::getInstance()) {
        QString stream = item->data(ComListView::RoleId).toString();
        panekit::setFittedText(mNameLabel, audio->getStreamTypeStr(stream), FontPointSize);
    }
    layout->addWidget(mNameLabel);
    layout->addSpacerItem(new QSpacerItem(20, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));
    mValueLabel = rowLabel(this, QSize(30, 40), Qt::AlignRight);
    panekit::setFittedText(mValueLabel, QString::number(value), FontPointSize);
    layout->addWidget(mValueLabel);
    layout->addSpacerItem(new QSpacerItem(6, 1, QSizePolicy::Fixed, QSizePolicy::Minimum));

    // The list is passed in because the slider controls its timers; adding the slider to the
    // layout below makes this row its parent.
    mSlider = new ComListViewSlider(list);
    mSlider->setFixedSize(ComListViewSlider::TrackWidth, 40);
    mSlider->setOrientation(Qt::Horizontal);
    mSlider->setMinimum(0);
    // The range comes before the value, since setValue clamps to the range in force at that
    // moment.
    mSlider->setMaximum(maximum);
    mSlider->setValue(value);
    mSlider->setTracking(false);
    layout->addWidget(mSlider);

    // Connected after the initial setValue. Otherwise building a row would count as a change: it
    // would send valueChangeSig and restart the idle timer at each rebuild.
    connect(mSlider, SIGNAL(valueChanged(int)), this, SLOT(valueChangedSlot(int)));
}

void ComListViewItem::refresh(int value)
{
    mSlider->setValue(value);
    mSlider->repaint();
}

void ComListViewItem::refreshSliderLabel(int value)
{
    panekit::setFittedText(mValueLabel, QString::asprintf("%d", value), FontPointSize);
    mValueLabel->repaint();
}

void ComListViewItem::valueChangedSlot(int val)
{
    mList->itemValueChanged(mItem, val);
    refreshSliderLabel(val);
}
