#ifndef KXIMAGE_H
#define KXIMAGE_H

#include "record/standinonly.h"

#include <QPixmap>
#include <QString>

class QPainter;
class QRect;

// One picture of a widget, given either as a path or as a pixmap. A path is
// loaded when it is drawn, so that resources registered later still show:
// first from the pixmap cache under the path itself (the host supplies its
// own pictures that way), else from the file, which Qt also finds without
// its suffix. A path that names no image gives a null pixmap, and the
// widget draws its flat look instead.
class PK_STANDIN_ONLY KxImage
{
public:
    KxImage() = default;

    void set(const QString &path);
    void set(const QPixmap &pixmap);

    // The path given last; empty when the picture came as a pixmap.
    QString path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty() && m_pixmap.isNull(); }
    QPixmap pixmap() const;

    // Draws the picture into rect: stretched to it, or at its own size in
    // its middle. Returns false when there is nothing to draw.
    bool draw(QPainter &painter, const QRect &rect, bool stretch, qreal opacity = 1.0) const;

private:
    QString m_path;
    QPixmap m_pixmap;
};

#endif
