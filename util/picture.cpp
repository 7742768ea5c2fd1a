/*
 * Looks in QPixmapCache first and loads from the path only on a miss.
 */
#include "util/picture.h"

#include <QPixmapCache>

namespace panekit {

QPixmap loadPicture(const QString &path)
{
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture))
        picture.load(path);
    return picture;
}

} // namespace panekit
