// Software update: the medium's file system from the mount table, the
// program-output reader and the free-space query.

#include "base/mappcontrol/mappcontrol.h"

#include "util/logging.h"
#include "util/programrunner.h"
#include "util/programs.h"

#include <QDir>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace {

constexpr int ProgramTimeoutMs = 5000;
constexpr int MaxOutputLines = 4096;
const QString MediaPrefix = QStringLiteral("/media/");
const QString MountPrefix = QStringLiteral("/tmp/kx/mnt");
const QString InternalStorage = QStringLiteral("/media/flash/userdata");

// The program a command names: "mount" and "df" by their absolute paths,
// any other command only when it is an absolute path itself.
QString programOf(const char *command)
{
    const QString name = QString::fromLocal8Bit(command ? command : "");
    if (name == QLatin1String("mount"))
        return QLatin1String(panekit::programs::Mount);
    if (name == QLatin1String("df"))
        return QLatin1String(panekit::programs::Df);
    return name.startsWith(QLatin1Char('/')) ? name : QString();
}

// The program's output as lines of at most maxLength characters (a longer
// line comes back in pieces), without their newlines; not started: false.
bool outputLines(const char *command, int maxLength, QStringList &lines)
{
    lines.clear();
    const QString program = programOf(command);
    if (program.isEmpty()) {
        qCWarning(lcUpdate) << "refusing to start" << QString::fromLocal8Bit(command ? command : "").left(64)
                            << "by the search path";
        return false;
    }
    const panekit::ProgramResult result = panekit::runProgram(program, QStringList(), ProgramTimeoutMs);
    if (!result.started)
        return false;
    const QByteArray &out = result.output;
    int pos = 0;
    while (pos < out.size() && lines.size() < MaxOutputLines) {
        int end = out.indexOf('\n', pos);
        if (end < 0)
            end = out.size();
        const QByteArray line = out.mid(pos, end - pos);
        int piece = 0;
        do {
            lines.append(QString::fromLatin1(line.mid(piece, maxLength)));
            piece += maxLength;
        } while (piece < line.size() && lines.size() < MaxOutputLines);
        pos = end + 1;
    }
    return true;
}

// Where the mount table lists a medium: the leading "/media/" of its path
// stands for "/tmp/kx/mnt/" (a "/media" further on is part of its name);
// any other path is listed as it is.
QString mountPathOf(const QString &dev)
{
    if (!dev.startsWith(MediaPrefix))
        return dev;
    return MountPrefix + dev.mid(MediaPrefix.size() - 1);
}

// Mount point and type of a "DEV on MOUNTPOINT type TYPE (OPTIONS)" line.
bool parseMountLine(const QString &line, QString *mountPoint, QString *type)
{
    const int on = line.indexOf(QLatin1String(" on "));
    const int typeAt = line.lastIndexOf(QLatin1String(" type "));
    if (on < 0 || typeAt < on + 4)
        return false;
    *mountPoint = line.mid(on + 4, typeAt - on - 4);
    *type = line.mid(typeAt + 6).section(QLatin1Char(' '), 0, 0);
    return true;
}

// True when mountPoint is path or one of its ancestors.
bool holds(const QString &mountPoint, const QString &path)
{
    if (mountPoint == path || mountPoint == QLatin1String("/"))
        return true;
    return path.startsWith(mountPoint) && path.at(mountPoint.size()) == QLatin1Char('/');
}

bool isBelow(const QString &path, const QString &dir)
{
    return path == dir || path.startsWith(dir + QLatin1Char('/'));
}

// True when mountPoint may answer for path. A medium (a path under
// "/media/" other than the internal storage) is answered only by its own
// mount point, under "/media/" as named or under "/tmp/kx/mnt" as mapped:
// a medium missing from the list never takes the free space of "/" or of
// another file system.
bool answersFor(const QString &mountPoint, const QString &path)
{
    if (!path.startsWith(MediaPrefix) || isBelow(path, InternalStorage))
        return holds(mountPoint, path);
    if (mountPoint == path)
        return true;
    if (mountPoint.startsWith(MediaPrefix))
        return holds(mountPoint, path);
    return mountPoint.startsWith(MountPrefix + QLatin1Char('/')) && holds(mountPoint, mountPathOf(path));
}

} // namespace

int MAppControl::myexec(const char *command, QStringList &lines)
{
    return outputLines(command, 1023, lines) ? int(lines.size()) : -1;
}

MAppControl::E_FILE_SYSTEM_TYPE MAppControl::checkDeviceFileSystem(const QString &dev)
{
    const QString mountPath = mountPathOf(dev);
    qCInfo(lcUpdate) << "checkDeviceFileSystem" << dev << mountPath;
    QStringList lines;
    if (myexec(panekit::programs::Mount, lines) > 0) {
        for (const QString &line : qAsConst(lines)) {
            QString mountPoint;
            QString type;
            if (!parseMountLine(line, &mountPoint, &type) || mountPoint != mountPath)
                continue;
            if (type.contains(QLatin1String("vfat"))) {
                qCInfo(lcUpdate) << "device" << dev << "is vfat filesystem";
                return FILE_SYSTEM_VFAT;
            }
            if (type.contains(QLatin1String("exfat")))
                return FILE_SYSTEM_EXFAT;
            if (type.contains(QLatin1String("ntfs")))
                return FILE_SYSTEM_NTFS;
            return FILE_SYSTEM_OTHER;
        }
    }
    qCWarning(lcUpdate) << "checkDeviceFileSystem" << " detect error, can't find " << mountPath;
    return FILE_SYSTEM_VFAT;
}

int MAppControl::getDiskPartSize(QString path, int &free)
{
    free = -1;
    QStringList lines;
    if (!outputLines(panekit::programs::Df, 511, lines)) {
        std::fprintf(stderr, "popen failed: df could not be started\n");
        return -1;
    }
    const QString plain = QDir::cleanPath(path);
    int bestLength = -1;
    qint64 bestSize = -1;
    qint64 bestFree = -1;
    QString carried;
    for (const QString &line : qAsConst(lines)) {
        QStringList fields = (carried + QLatin1Char(' ') + line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        carried.clear();
        // A long device name may stand on a line of its own.
        if (fields.size() == 1) {
            carried = fields.first();
            continue;
        }
        if (fields.size() < 6)
            continue;
        bool sizeOk = false;
        bool freeOk = false;
        const qint64 size = fields.at(1).toLongLong(&sizeOk);
        const qint64 available = fields.at(3).toLongLong(&freeOk);
        if (!sizeOk || !freeOk)
            continue;
        const QString mountPoint = fields.mid(5).join(QLatin1Char(' '));
        if (answersFor(mountPoint, plain) && mountPoint.size() > bestLength) {
            bestLength = mountPoint.size();
            bestSize = size;
            bestFree = available;
        }
    }
    if (bestLength < 0)
        return -1;
    free = int(std::clamp<qint64>(bestFree, -1, INT_MAX));
    return int(std::clamp<qint64>(bestSize, -1, INT_MAX));
}
