/*
 * Decides by text checks and lstat which directories and names count as update files, with hasFile
 * building on filePath, and filePath on the two name checks.
 */
#include "base/mappcontrol/updatemedium.h"

#include "util/paths.h"

#include "appdata/appdata.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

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
