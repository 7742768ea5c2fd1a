#ifndef COMLISTVIEWSLIDER_H
#define COMLISTVIEWSLIDER_H

#include "panekit_export.h"

#include <QSlider>

class ComListView;

// The row's slider, set from the touch position; holding it keeps the list
// open and unrefreshed.
class PANEKIT_EXPORT ComListViewSlider : public QSlider
{
    Q_OBJECT

public:
    static constexpr int TrackWidth = 192;

    explicit ComListViewSlider(ComListView *list);

    // round(40 x / 192), halves away from zero; the slider clamps the rest.
    int xposConvert2Volume(int x);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ComListView *mList;
};

#endif
