/*
 * Replaces a file in one step: createSibling() clears leftovers and opens a fresh temporary in the
 * target's folder, the caller writes to the descriptor, and commitSibling() syncs, closes and
 * renames it over the target. The caller owns the descriptor until commitSibling() closes it.
 * isSiblingName() has to accept the names createSibling() builds, so both use RandomDigits and
 * Suffix. createExclusive() stands apart and opens a given path anew.
 */
#include "util/siblingfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace panekit {

namespace {

constexpr int RandomDigits = 16;
constexpr char Suffix[] = ".part";

// ".NAME." followed by RandomDigits hex digits and ".part".
bool isSiblingName(const char *entry, const QByteArray &prefix)
{
    const size_t length = strlen(entry);
    const size_t suffix = sizeof Suffix - 1;
    // For target "a.txt" the prefix ".a.txt." has 7 bytes, so a match is 7 + 16 + 5 = 28 bytes
    // long. Checking the length first keeps the pointer arithmetic below inside the entry.
    if (length != size_t(prefix.size()) + RandomDigits + suffix
        || strncmp(entry, prefix.constData(), size_t(prefix.size())) != 0 || strcmp(entry + length - suffix, Suffix) != 0)
        return false;
    for (const char *c = entry + prefix.size(); c < entry + prefix.size() + RandomDigits; ++c) {
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f')))
            return false;
    }
    return true;
}

// The new file's owner, group and mode as the old target's, so that
// replacing it changes no rights; owner first, as a change of owner clears
// the set-id bits.
bool takeTargetMode(int fd, const QString &target)
{
    struct stat st;
    // With no regular file at target there is nothing to copy, which counts as success: the new
    // file keeps the mode open() gave it.
    if (::lstat(QFile::encodeName(target).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return true;
    struct stat own;
    if (::fstat(fd, &own) == 0 && (own.st_uid != st.st_uid || own.st_gid != st.st_gid)) {
        // Owner and group where the process may give them, else the group
        // alone; otherwise the file stays the writer's.
        const bool given = ::fchown(fd, st.st_uid, st.st_gid) == 0 || ::fchown(fd, uid_t(-1), st.st_gid) == 0;
        Q_UNUSED(given)
    }
    if (::fchmod(fd, st.st_mode & 07777) != 0)
        return false;
    return true;
}

} // namespace

int createExclusive(const QByteArray &path, mode_t mode)
{
    // ENOENT only means there was nothing to remove; a folder at path makes unlink() fail and ends
    // here with -1.
    if (::unlink(path.constData()) != 0 && errno != ENOENT)
        return -1;
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

void removeStaleSiblings(const QString &target)
{
    const QFileInfo info(target);
    const QByteArray prefix = '.' + QFile::encodeName(info.fileName()) + '.';
    DIR *dir = ::opendir(QFile::encodeName(info.absolutePath()).constData());
    if (!dir)
        return;
    // This descriptor belongs to dir, and closedir() closes it too.
    const int dirFd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        if (!isSiblingName(entry->d_name, prefix))
            continue;
        // Whatever the entry has become meanwhile, unlinkat() follows no
        // link and removes no folder.
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

int createSibling(const QString &target, QString *tempPath, int mode)
{
    const QFileInfo info(target);
    removeStaleSiblings(info.absoluteFilePath());
    // Only a name that already exists leads to another try; other errors end the loop at once.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QStringLiteral("%1/.%2.%3%4")
                                 .arg(info.absolutePath(), info.fileName())
                                 .arg(QRandomGenerator::system()->generate64(), RandomDigits, 16, QLatin1Char('0'))
                                 .arg(QLatin1String(Suffix));
        const QByteArray encoded = QFile::encodeName(name);
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              mode == KeepTargetMode ? 0666 : mode_t(mode));
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return -1;
        // open() applied the umask, so an explicit mode is set again here: 0666 under umask 022
        // opens as 0644 and becomes 0666.
        const bool moded = mode == KeepTargetMode ? takeTargetMode(fd, info.absoluteFilePath())
                                                  : ::fchmod(fd, mode_t(mode)) == 0;
        if (!moded) {
            ::close(fd);
            ::unlink(encoded.constData());
            return -1;
        }
        *tempPath = name;
        return fd;
    }
    return -1;
}

bool commitSibling(int fd, const QString &tempPath, const QString &target)
{
    const QByteArray temp = QFile::encodeName(tempPath);
    bool ok = true;
    if (fd >= 0) {
        ok = ::fsync(fd) == 0;
        // close() stands left of && so that it runs even after a failed fsync().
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
    // The rename has already taken effect, so the result of the folder sync does not change the
    // return value.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace panekit
