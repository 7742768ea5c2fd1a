/*
 * Maps the touch position straight to a value and replaces QSlider's own mouse handling, which
 * none of the handlers calls. A changed value travels by valueChanged to the row and on to the
 * ComListView. Pressing stops the list's idle and refresh timers, and releasing starts both again.
 */
#include "dialog/comlistview/comlistviewslider.h"

#include "dialog/comlistview/comlistview.h"

#include <QMouseEvent>

#include <cmath>

namespace {

const char SliderStyle[] =
    "QSlider::groove:horizontal{border:0px solid #bbb;}"
    "QSlider::sub-page:horizontal{background:rgb(255,150,23);border-radius:2px;margin-top:8px;margin-bottom:8px;}"
    "QSlider::add-page:horizontal{background:rgb(255,255,255);border:0px solid #777;border-radius:2px;"
    "margin-top:9px;margin-bottom:9px;}"
    "QSlider::handle:horizontal{background:rgb(193,204,208);border:1px solid rgb(107,132,141);width:8px;height:8px;"
    "border-radius:2px;margin-top:6px;margin-bottom:6px;}"
    "QSlider::handle:horizontal:hover{background:rgb(193,204,208);width:10px;border:1px solid rgb(107,132,141);"
    "border-radius:4px;margin-top:4px;margin-bottom:4px;}";

// The touch's x to the nearest pixel, halves up.
int touchX(const QMouseEvent *event)
{
    return int(std::floor(event->localPos().x() + 0.5));
}

} // namespace

ComListViewSlider::ComListViewSlider(ComListView *list)
    : QSlider(list)
    , mList(list)
{
    setStyleSheet(QLatin1String(SliderStyle));
}

int ComListViewSlider::xposConvert2Volume(int x)
{
    // At x = 96 the result is 20; at x = 12 it is 2.5, rounded to 3. A touch left of the track
    // gives a negative number, such as -2 for x = -10, which setValue raises to 0.
    return int(std::round((40 * x) / double(TrackWidth)));
}

void ComListViewSlider::mousePressEvent(QMouseEvent *event)
{
    // The value must be set before the timers are stopped: a change runs
    // ComListView::itemValueChanged, which starts the idle timer again.
    setValue(xposConvert2Volume(touchX(event)));
    // Held, the slider keeps the list open and its rows unrebuilt.
    if (event->type() == QEvent::MouseButtonPress) {
        mList->timeStop();
        mList->stopRefreshTimer();
    }
}

void ComListViewSlider::mouseMoveEvent(QMouseEvent *event)
{
    const int value = xposConvert2Volume(touchX(event));
    if (value != this->value())
        setValue(value);
}

void ComListViewSlider::mouseReleaseEvent(QMouseEvent *event)
{
    const int value = xposConvert2Volume(touchX(event));
    // Takes over the final position before the timers restart, so a refresh cannot come in ahead
    // of the last value.
    if (value != this->value())
        setValue(value);
    if (event->type() == QEvent::MouseButtonRelease) {
        mList->timeReset();
        mList->resetRefreshTimer();
    }
}
