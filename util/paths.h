#ifndef PANEKIT_PATHS_H
#define PANEKIT_PATHS_H

#include "panekit_export.h"

#include <QString>

namespace panekit {

// Fixed system paths ("/media/flash/...", "/application/MTDPARTS", the update
// medium) resolve under one root prefix. It is empty on the unit; tests point
// it at a temporary folder, the demo host at its own sandbox (PANEKIT_ROOT).
class PANEKIT_EXPORT Paths
{
public:
    static QString root();
    static void setRoot(const QString &root);
    // path with the root prefix in front; path must be absolute.
    static QString resolve(const QString &path);
};

} // namespace panekit

#endif
