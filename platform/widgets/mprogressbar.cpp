/*
 * Paints the bar in layers: track, fill, knob, number. The setters store their value and ask for a
 * repaint; no geometry is cached. share() turns value and range into a fraction and doneRect()
 * turns that into the filled rectangle, which both paintEvent() and valueColor() use, so the ink
 * matches what lies under the number.
 */
#include "widgets/mprogressbar.h"

#include <QImage>
#include <QPainter>
#include <QVariant>

#include <cmath>

namespace {

// The colour a text stands on: a picture's mean colour, or the flat colour.
QColor groundOf(const KxImage &image, const QColor &flat)
{
    const QPixmap pm = image.pixmap();
    if (pm.isNull())
        return flat;
    // Smooth scaling to a single pixel blends the whole picture: half black and half white gives a
    // mid grey.
    return pm.toImage().scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
}

// Black or white, whichever reads better on ground.
QColor inkFor(const QColor &ground)
{
    // Undoes the sRGB gamma, as luminance is a weighted sum of linear light.
    auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const qreal luminance = 0.2126 * linear(ground.redF()) + 0.7152 * linear(ground.greenF()) + 0.0722 * linear(ground.blueF());
    // Near 0.179 black and white have equal contrast. The default fill (0, 170, 255) comes to
    // about 0.36 and gets black; the default track (90, 90, 90) comes to about 0.10 and gets
    // white.
    return luminance > 0.179 ? Qt::black : Qt::white;
}

} // namespace

MProgressBar::MProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_normalColor(90, 90, 90)
    , m_pressColor(0, 170, 255)
    , m_pointColor(255, 255, 255)
{
}

void MProgressBar::setMaxValue(int max)
{
    // A maximum below the minimum becomes the minimum, which leaves an empty range.
    m_max = qMax(m_min, max);
    update();
}

void MProgressBar::setCurrentValue(int value) { m_value = value; update(); }
void MProgressBar::setNormalColor(const QColor &color) { m_normalColor = color; update(); }
void MProgressBar::setPressColor(const QColor &color) { m_pressColor = color; update(); }
void MProgressBar::setPointPressColor(const QColor &color) { m_pointColor = color; update(); }
void MProgressBar::setSliderNormalImage(const QString &path) { m_track.set(path); update(); }
void MProgressBar::setSliderNormalImage(const QPixmap &pixmap) { m_track.set(pixmap); update(); }
void MProgressBar::setSliderPressImage(const QString &path) { m_fill.set(path); update(); }
void MProgressBar::setSliderPressImage(const QPixmap &pixmap) { m_fill.set(pixmap); update(); }
void MProgressBar::setShowValue(bool show) { m_showValue = show; update(); }

double MProgressBar::share() const
{
    const int span = m_max - m_min;
    // An empty range gives 0 instead of a division by zero. On 0 to 200, a value of 50 gives 0.25
    // and 250 gives 1.
    return span > 0 ? qBound(0.0, double(m_value - m_min) / span, 1.0) : 0.0;
}

QRect MProgressBar::doneRect() const
{
    // At share 0.25, a lying bar 200 wide is filled for 50 pixels, while an upright one 200 high
    // is filled from 50 down. So share 0 fills an upright bar wholly, and share 1 empties it.
    QRect done = rect();
    if (property("showvertical").toBool()) {
        // The value counts down from the top, as a gauge's empty part: the
        // fill is what lies below it.
        done.setTop(done.top() + int(height() * share()));
    } else {
        done.setWidth(int(width() * share()));
    }
    return done;
}

QRect MProgressBar::valueRect() const
{
    // Upright, the number stands at the top, clear of what the middle of
    // the bar may carry.
    if (property("showvertical").toBool())
        return QRect(0, ValueMargin, width(), fontMetrics().height());
    return rect();
}

QColor MProgressBar::valueColor() const
{
    const QRect done = doneRect();
    const QPoint middle = valueRect().center();
    // The centre of the number decides, so a number straddling the edge gets one ink throughout.
    const bool onFill = property("showvertical").toBool() ? middle.y() >= done.top()
                                                          : middle.x() <= done.right() && !done.isEmpty();
    return inkFor(onFill ? groundOf(m_fill, m_pressColor) : groundOf(m_track, m_normalColor));
}

void MProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool vertical = property("showvertical").toBool();
    const QRect all = rect();
    const double share = this->share();
    const QRect done = doneRect();
    if (!m_track.draw(p, all, true))
        p.fillRect(all, m_normalColor);
    if (!done.isEmpty()) {
        const QPixmap fill = m_fill.pixmap();
        if (fill.isNull()) {
            p.fillRect(done, m_pressColor);
        } else {
            // The press image covers the whole bar; only its done part shows.
            p.save();
            // Without the restore below, this clip would also cut the number.
            p.setClipRect(done);
            p.drawPixmap(all, fill);
            p.restore();
        }
    }
    if (m_track.isEmpty() && m_fill.isEmpty() && share > 0.0) {
        const int knob = vertical ? all.width() : all.height();
        QRect point(0, 0, knob, knob);
        // The knob is as wide as the bar is thick and centred on the fill's edge, so near the ends
        // part of it falls outside. The intersection below then makes it a narrower ellipse.
        point.moveCenter(vertical ? QPoint(all.center().x(), done.top()) : QPoint(done.right(), all.center().y()));
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_pointColor);
        p.drawEllipse(point.intersected(all));
    }
    if (m_showValue) {
        p.setPen(valueColor());
        // Shows the unclipped value: 120 on a bar up to 100 reads 120.
        p.drawText(valueRect(), Qt::AlignCenter, QString::number(m_value));
    }
}
