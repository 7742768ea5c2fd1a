#ifndef PANEKIT_REMOVEPATH_H
#define PANEKIT_REMOVEPATH_H

#include "panekit_export.h"

#include <QString>

namespace panekit {

// Removes path with everything in it, as "rm -rf" does, without a shell: a
// symbolic link or a file at path is removed itself, never followed; a
// directory goes with its contents, links inside it removed, not followed.
// A missing path counts as removed. False, with a log line, when anything
// stays.
PANEKIT_EXPORT bool removePath(const QString &path);

} // namespace panekit

#endif
