#ifndef PANEKIT_PICTURE_H
#define PANEKIT_PICTURE_H

#include "panekit_export.h"

#include <QPixmap>
#include <QString>

namespace panekit {

// The picture at path: from the pixmap cache under the path itself (the host
// supplies its own pictures that way), else from the file or resource, which
// is also found without its suffix. Null when path names no picture.
PANEKIT_EXPORT QPixmap loadPicture(const QString &path);

} // namespace panekit

#endif
