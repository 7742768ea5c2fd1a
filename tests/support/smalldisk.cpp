/*
 * Runs the system's mount and umount programs, taking only a normal exit with code 0 within 10
 * seconds as success.
 */
#include "smalldisk.h"

#include "util/guardedprocess.h"

namespace {

bool runQuietly(const QString &program, const QStringList &args)
{
    panekit::GuardedProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

SmallDisk::SmallDisk(int kib, Access access)
{
    const QString options = QString("size=%1k,mode=0700").arg(kib) + (access == ReadOnly ? ",ro" : "");
    if (m_dir.isValid())
        m_mounted = runQuietly("mount", {"-t", "tmpfs", "-o", options, "tmpfs", m_dir.path()});
}

SmallDisk::~SmallDisk()
{
    // This runs before m_dir is destroyed, so the file system is detached before its folder is
    // removed.
    if (m_mounted)
        runQuietly("umount", {"-l", m_dir.path()});
}
