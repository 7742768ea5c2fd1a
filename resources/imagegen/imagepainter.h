#ifndef PANEKIT_IMAGEGEN_IMAGEPAINTER_H
#define PANEKIT_IMAGEGEN_IMAGEPAINTER_H

#include <QByteArray>
#include <QImage>

namespace imagegen {

struct ManifestEntry;

// Draws the plain look of one manifest entry: flat shapes, rounded corners
// and the entry's short label.
class ImagePainter
{
public:
    // ARGB32 image at exactly the entry's size.
    static QImage draw(const ManifestEntry &entry);

    // The same picture with a colour table of at most 256 entries when that
    // can be had by snapping channels to a coarser step, else unchanged.
    static QImage compact(const QImage &image);

    // PNG bytes at the highest compression.
    static QByteArray encodePng(const QImage &image);
};

} // namespace imagegen

#endif
