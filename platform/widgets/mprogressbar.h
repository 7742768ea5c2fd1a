#ifndef MPROGRESSBAR_H
#define MPROGRESSBAR_H

#include "record/standinonly.h"

#include "widgets/kximage.h"

#include <QColor>
#include <QWidget>

// Progress bar from a minimum (0) to a maximum (100 unless set). The track
// is drawn in the normal colour or the slider normal image, the part up to
// the current value in the press colour or the slider press image, with a
// knob in the point press colour at its end. The dynamic bool property
// "showvertical", read when painting, stands the bar upright as a tank
// gauge: the value counts down from the top, the part above it shows the
// track and the part below it the fill, and the value's number stands at
// the top. The number is drawn black or white, whichever reads on the part
// under it. The current value is kept as given, below the minimum or
// above the maximum included; only the drawing is clipped to the range.
class MProgressBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int currentValue READ currentValue WRITE setCurrentValue)
    Q_PROPERTY(QColor normalColor READ normalColor WRITE setNormalColor)
    Q_PROPERTY(QColor pressColor READ pressColor WRITE setPressColor)
    Q_PROPERTY(QColor pointPressColor READ pointPressColor WRITE setPointPressColor)
    Q_PROPERTY(QString sliderNormalImage READ sliderNormalImage WRITE setSliderNormalImage)
    Q_PROPERTY(QString sliderPressImage READ sliderPressImage WRITE setSliderPressImage)
    Q_PROPERTY(bool showValue READ showValue WRITE setShowValue)

public:
    explicit MProgressBar(QWidget *parent = nullptr);

    int getMinValue() const { return m_min; }
    void setMaxValue(int max);
    int maxValue() const { return m_max; }
    void setCurrentValue(int value);
    PK_STANDIN_ONLY int currentValue() const { return m_value; }

    void setNormalColor(const QColor &color);
    PK_STANDIN_ONLY QColor normalColor() const { return m_normalColor; }
    void setPressColor(const QColor &color);
    PK_STANDIN_ONLY QColor pressColor() const { return m_pressColor; }
    void setPointPressColor(const QColor &color);
    PK_STANDIN_ONLY QColor pointPressColor() const { return m_pointColor; }
    void setSliderNormalImage(const QString &path);
    void setSliderNormalImage(const QPixmap &pixmap);
    void setSliderPressImage(const QString &path);
    void setSliderPressImage(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString sliderNormalImage() const { return m_track.path(); }
    PK_STANDIN_ONLY QString sliderPressImage() const { return m_fill.path(); }
    PK_STANDIN_ONLY QPixmap sliderPressPixmap() const { return m_fill.pixmap(); }
    void setShowValue(bool show);
    PK_STANDIN_ONLY bool showValue() const { return m_showValue; }
    // Where the number is drawn, centred, and in which ink.
    PK_STANDIN_ONLY QRect valueRect() const;
    PK_STANDIN_ONLY QColor valueColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Room above the number of an upright bar.
    static const int ValueMargin = 4;

    // The value's share of the range, 0 to 1.
    double share() const;
    // The part drawn with the fill.
    QRect doneRect() const;

    KxImage m_track;
    KxImage m_fill;
    QColor m_normalColor;
    QColor m_pressColor;
    QColor m_pointColor;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_showValue = false;
};

#endif
