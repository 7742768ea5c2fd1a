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

// For createSibling: the new file stands in for the file at target, so it
// takes that regular file's mode (and its owner and group where the process
// may give them); with nothing there, 0666 less the umask.
constexpr int KeepTargetMode = -1;

// A new, empty file beside target with a hidden random name (".NAME.<16 hex
// digits>.part"), after the earlier ones of the same target are removed
// (removeStaleSiblings). mode: exactly these permission bits, or
// KeepTargetMode. Returns the descriptor (or -1) and the file's path in
// tempPath.
PANEKIT_EXPORT int createSibling(const QString &target, QString *tempPath, int mode = KeepTargetMode);

// Removes what an interrupted write to target left behind: the regular
// files of target's own temporary name pattern in its folder. Links,
// folders and every other name stay. A write to target still in progress
// elsewhere loses its temporary, as two writers of one file must not run at
// once anyway.
PANEKIT_EXPORT void removeStaleSiblings(const QString &target);

// fsync and close fd (when not -1), rename tempPath over target and sync the
// folder. On failure tempPath is removed and false returned.
PANEKIT_EXPORT bool commitSibling(int fd, const QString &tempPath, const QString &target);

} // namespace panekit

#endif
