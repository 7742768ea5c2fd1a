#ifndef PANEKIT_SIBLINGFILE_H
#define PANEKIT_SIBLINGFILE_H

#include "panekit_export.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace panekit {

// Files that replace another one only once they are complete: written under
// a fresh name in the target's folder (same file system, so the rename is
// atomic), synced, then renamed over the target. A failed or cancelled
// write leaves the old target as it was.

// Creates path anew: a stale entry is unlinked first (a planted link goes,
// its target is left alone), then O_CREAT|O_EXCL|O_NOFOLLOW. Returns the
// descriptor or -1.
PANEKIT_EXPORT int createExclusive(const QByteArray &path, mode_t mode);

// A new, empty file beside target with a hidden random name. Returns the
// descriptor (or -1) and the file's path in tempPath.
PANEKIT_EXPORT int createSibling(const QString &target, QString *tempPath, mode_t mode = 0644);

// fsync and close fd (when not -1), rename tempPath over target and sync the
// folder. On failure tempPath is removed and false returned.
PANEKIT_EXPORT bool commitSibling(int fd, const QString &tempPath, const QString &target);

} // namespace panekit

#endif
