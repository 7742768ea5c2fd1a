/*
 * Deletes whatever one path names, choosing the Qt call by the kind of entry.
 */
#include "util/removepath.h"

#include "util/logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace panekit {

bool removePath(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, which still has to be removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    // removeRecursively removes links inside without following them.
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
    if (!removed)
        qCWarning(lcRunner) << "could not remove" << path;
    return removed;
}

} // namespace panekit
