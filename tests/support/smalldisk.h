#ifndef SMALLDISK_H
#define SMALLDISK_H

#include <QString>
#include <QTemporaryDir>

// A small, full-able file system for the tests of what happens when the
// disk fills up: a tmpfs of the given size mounted on a temporary folder,
// unmounted again on destruction; read-only, for the tests of a folder no
// one may write, root included. Where mounting is not allowed, isMounted()
// is false and the test skips with a message.
class SmallDisk
{
public:
    enum Access { ReadWrite, ReadOnly };
    explicit SmallDisk(int kib, Access access = ReadWrite);
    ~SmallDisk();

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

#define PK_NEED_SMALL_DISK(disk) \
    do { \
        if (!(disk).isMounted()) \
            QSKIP("cannot mount a small tmpfs here (needs root): full-disk case skipped"); \
    } while (0)

#endif
