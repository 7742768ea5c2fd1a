#ifndef PANEKIT_FORMSCALE_H
#define PANEKIT_FORMSCALE_H

#include "panekit_export.h"

#include <QRect>
#include <QSize>

class QWidget;

namespace panekit {

// A form laid out by fixed places for one screen, shown on another screen:
// each place keeps its share of the screen, and texts and pictures shrink or
// grow with their places. On the screen the form was drawn for it changes
// nothing at all.
class PANEKIT_EXPORT FormScale
{
public:
    FormScale(const QSize &formScreen, const QSize &screen);

    bool isIdentity() const { return m_identity; }
    QRect map(const QRect &rect) const;
    // Back to the form's screen (to within a pixel where the form shrank).
    QRect unmap(const QRect &rect) const;
    // A size limit; QWIDGETSIZE_MAX stays unlimited.
    QSize mapLimit(const QSize &size) const;
    // Rounded down.
    int mapFontSize(int size) const;

    // Every widget below root: places, size limits, the fonts set on it, font
    // sizes in style sheets and rich texts; pictures are drawn to the new
    // places. root's own font too, but not its geometry, which is its owner's.
    // Run it once, on the widgets the form made: what is built later is
    // laid out for the screen already.
    void apply(QWidget *root) const;

private:
    qreal m_sx = 1.0;
    qreal m_sy = 1.0;
    bool m_identity = true;
};

} // namespace panekit

#endif
