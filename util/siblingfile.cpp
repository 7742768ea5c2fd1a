/*
 * Creates files that cannot collide with or follow an existing entry, and replaces a target in one
 * step. createSibling() opens a temporary, the caller writes to it, and commitSibling() closes it
 * and renames it over the target or deletes it.
 */
#include "util/siblingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace panekit {

int createExclusive(const QByteArray &path, mode_t mode)
{
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return -1;
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

int createSibling(const QString &target, QString *tempPath, mode_t mode)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Staying in the target's folder keeps the later rename() within one directory. For /a/b
        // the name is /a/.b., 16 hex digits, then .part.
        const QString name = QStringLiteral("%1/.%2.%3.part")
                                 .arg(info.absolutePath(), info.fileName())
                                 .arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
        const int fd = ::open(QFile::encodeName(name).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        // Only a name already taken is worth another try.
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0)
                *tempPath = name;
            return fd;
        }
    }
    return -1;
}

bool commitSibling(int fd, const QString &tempPath, const QString &target)
{
    const QByteArray temp = QFile::encodeName(tempPath);
    bool ok = true;
    if (fd >= 0) {
        // Syncing before the rename keeps the target's name from pointing at data not yet on disk.
        ok = ::fsync(fd) == 0;
        ok = ::close(fd) == 0 && ok;
    }
    if (ok)
        ok = ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        ::unlink(temp.constData());
        return false;
    }
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace panekit
