// Script verbs for USB software update: media mounted and removed with the
// files they hold in the host's sandbox, the port a medium sits on, what the
// mount table says of it, and the platform's checksum answer.

#include "host.h"
#include "scriptrunner.h"

#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/paths.h"
#include "util/programs.h"

#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "services/filedeviceparser.h"
#include "services/platformcontrol.h"
#include "services/usbcontrol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QWidget>

namespace {

QMap<QString, QString> g_fsTypes;

bool isUnitPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path && path != QLatin1String("/");
}

void publishMountTable()
{
    QByteArray table = "/dev/root on / type ext4 (rw,relatime)\n";
    int n = 0;
    for (auto it = g_fsTypes.cbegin(); it != g_fsTypes.cend(); ++it, ++n) {
        // The unit lists a medium under "/media/" at "/tmp/kx/mnt/".
        const QString mountPoint = it.key().startsWith(QLatin1String("/media/"))
            ? QStringLiteral("/tmp/kx/mnt") + it.key().mid(6)
            : it.key();
        table += QStringLiteral("/dev/sd%1 on %2 type %3 (rw,relatime)\n")
                     .arg(QChar('a' + n % 26), mountPoint, it.value())
                     .toUtf8();
    }
    host::setProgramOutput(QLatin1String(panekit::programs::Mount), table);
}

// mount DIR [FILE...]: the medium's files (NAME or NAME=SIZE) are made
// afresh in the sandbox, then the information module reports the mount.
QString mountVerb(const QStringList &args, host::Context &)
{
    if (args.isEmpty() || !isUnitPath(args.first()))
        return QStringLiteral("needs an absolute medium directory");
    const QString dir = args.first();
    QDir medium(panekit::Paths::resolve(dir));
    if (medium.exists() && !medium.removeRecursively())
        return QStringLiteral("cannot empty ") + medium.path();
    if (!QDir().mkpath(medium.path()))
        return QStringLiteral("cannot create ") + medium.path();
    for (const QString &entry : args.mid(1)) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".."))
            return QStringLiteral("bad file name '%1'").arg(entry);
        QFile file(medium.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.resize(entry.section(QLatin1Char('='), 1).toLongLong()))
            return QStringLiteral("cannot write ") + file.fileName();
    }
    emit InfoModuleStandin::infoModule()->usbDeviceMounted(dir);
    return QString();
}

QString unmountVerb(const QStringList &args, host::Context &)
{
    if (args.size() != 1)
        return QStringLiteral("needs the medium directory");
    FileDeviceParser::testUnmount(AppMediaUsb, args.first());
    return QString();
}

QString usbportVerb(const QStringList &args, host::Context &)
{
    qlonglong id = 0;
    if (args.size() != 2 || !host::parseNumber(args.at(1), &id))
        return QStringLiteral("needs the medium directory and a controller number");
    UsbControl::testSetHwCtrlId(args.first(), int(id));
    return QString();
}

QString fstypeVerb(const QStringList &args, host::Context &)
{
    if (args.size() != 2 || !isUnitPath(args.first()))
        return QStringLiteral("needs the medium directory and a file-system type");
    g_fsTypes.insert(args.first(), args.at(1));
    publishMountTable();
    return QString();
}

QString checksumVerb(const QStringList &args, host::Context &)
{
    qlonglong state = 0;
    if (args.size() != 1 || !host::parseNumber(args.first(), &state))
        return QStringLiteral("needs the checksum state (0 good)");
    if (!PlatformControl::testAnswerChecksum(int(state)))
        return QStringLiteral("no checksum check was pending");
    return QString();
}

// file PATH [WORD...]: a file of the unit (such as "/application/MTDPARTS")
// in the sandbox, holding the words as one line.
QString fileVerb(const QStringList &args, host::Context &)
{
    if (args.isEmpty() || !isUnitPath(args.first()))
        return QStringLiteral("needs an absolute path");
    const QString path = panekit::Paths::resolve(args.first());
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write ") + path;
    if (args.size() > 1)
        file.write(args.mid(1).join(QLatin1Char(' ')).toUtf8() + '\n');
    return QString();
}

// The unit restarts after an application update; the demo takes the black
// page and the hidden update dialog down instead, to go on.
QString blackpageVerb(const QStringList &args, host::Context &)
{
    if (args != QStringList{QStringLiteral("clear")})
        return QStringLiteral("usage: blackpage clear");
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    for (QWidget *page : layer->findChildren<QWidget *>(QStringLiteral("kxMaskBackground")))
        page->deleteLater();
    for (SystemUpdateCheck *dialog : layer->findChildren<SystemUpdateCheck *>()) {
        if (dialog->isHidden())
            dialog->deleteLater();
    }
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("mount", "DIR [FILE[=SIZE]...]", mountVerb);
PANEKIT_HOST_VERB("unmount", "DIR", unmountVerb);
PANEKIT_HOST_VERB("usbport", "DIR ID", usbportVerb);
PANEKIT_HOST_VERB("fstype", "DIR TYPE", fstypeVerb);
PANEKIT_HOST_VERB("checksum", "STATE", checksumVerb);
PANEKIT_HOST_VERB("file", "PATH [WORD...]", fileVerb);
PANEKIT_HOST_VERB("blackpage", "clear", blackpageVerb);
