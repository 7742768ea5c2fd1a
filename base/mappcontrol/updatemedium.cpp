#include "base/mappcontrol/updatemedium.h"

#include "util/paths.h"

#include "appdata/appdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// PATH_MAX counts the terminating zero.
constexpr int MaxPathBytes = 4095;
} // namespace

bool UpdateMedium::isCleanDir(const QString &dir)
{
    // "/media/usb/" fails, since cleanPath drops the last slash.
    if (dir.size() < 2 || !dir.startsWith(QLatin1Char('/')) || QDir::cleanPath(dir) != dir)
        return false;
    const QByteArray utf8 = dir.toUtf8();
    // Text that does not survive the round trip, such as a lone surrogate, would name another path
    // on disk.
    if (utf8.size() > MaxPathBytes || QString::fromUtf8(utf8) != dir || dir.contains(QChar::ReplacementCharacter))
        return false;
    for (const QChar c : dir) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

bool UpdateMedium::isFileName(const QString &name)
{
    // The limit counts UTF-8 bytes: 128 two-byte letters make 256 and are refused.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) && name.toUtf8().size() <= 255;
}

QString UpdateMedium::filePath(const QString &dir, const QString &name)
{
    if (!isCleanDir(dir) || !isFileName(name))
        return QString();
    return panekit::Paths::resolve(dir + QLatin1Char('/') + name);
}

bool UpdateMedium::hasFile(const QString &dir, const QString &name)
{
    const QString path = filePath(dir, name);
    if (path.isEmpty())
        return false;
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString UpdateMedium::mcuImageName()
{
    const AppData *data = AppData::GetInstance();
    // A negative type selects the built-in name; a name from the data store must pass isFileName
    // as well.
    const QString name = data->getMcuType() < 0 ? QStringLiteral("kxpf_PU_STM32F103.img") : data->getMcuUpdateFileName();
    return isFileName(name) ? name : QString();
}

QStringList UpdateMedium::updateFileNames()
{
    QStringList names{QStringLiteral("ISP_UPDATE_PU.BIN"), QStringLiteral("ISPBOOOT.BIN"),
                      QStringLiteral("VELMAR_PACK.BIN"), QStringLiteral("SOFTWARE_INFO.BIN")};
    const QString mcu = mcuImageName();
    if (!mcu.isEmpty())
        names << mcu << mcu + QStringLiteral(".enc");
    return names;
}

QStringList UpdateMedium::controlFileNames()
{
    QStringList names{QStringLiteral("SHOW_CHECKBOX.BIN"), QStringLiteral("DEFAULT_AUTO_UPDATE.BIN"),
                      QStringLiteral("NOT_CHECK_FS"), QStringLiteral("_NO_MCU_UPDATE_FLAG.img")};
    const QString mcu = mcuImageName();
    if (!mcu.isEmpty())
        names << mcu + QStringLiteral(".bak") << mcu + QStringLiteral(".enc.bak");
    return names;
}

bool UpdateMedium::isControlFileName(const QString &name)
{
    QString bare = name;
    while (bare.endsWith(QLatin1Char('.')) || bare.endsWith(QLatin1Char(' ')))
        bare.chop(1);
    const QStringList names = controlFileNames();
    return std::any_of(names.begin(), names.end(),
                       [&bare](const QString &control) { return bare.compare(control, Qt::CaseInsensitive) == 0; });
}

UpdateMedium::DirState UpdateMedium::updateDirState(const QString &dir)
{
    if (dir.isEmpty())
        return DirState::Empty;
    if (!isCleanDir(dir))
        return DirState::Unusable;
    const QByteArray native = QFile::encodeName(panekit::Paths::resolve(dir));
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(native.constData(), W_OK | X_OK) != 0)
        return DirState::Unusable;
    return DirState::Usable;
}

QString UpdateMedium::unusableDirMessage()
{
    return QCoreApplication::translate(
        "UpdateMedium", "The storage for the upgrade files is not available, please check it and try again.");
}
