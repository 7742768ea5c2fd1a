// Feeds arbitrary partition lists and partition tables to the pack's
// partition check. The input up to its first zero byte is the pack's
// "SOFTWARE_INFO.BIN", the rest the unit's "/application/MTDPARTS"; both
// are written into a sandbox under the root prefix, as the check reads
// them from files.

#include "base/mappcontrol/mappcontrol.h"
#include "util/paths.h"

#include "appdata/appdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

namespace {

MAppControl *g_control = nullptr;
QTemporaryDir *g_root = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Never destroyed: Qt's objects stay reachable until the process ends.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    g_root = new QTemporaryDir;
    panekit::Paths::setRoot(g_root->path());
    QDir().mkpath(g_root->path() + QStringLiteral("/media/sda1"));
    QDir().mkpath(g_root->path() + QStringLiteral("/application"));
    AppData::GetInstance()->updateDir = QStringLiteral("/media/sda1");
    g_control = new MAppControl(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf('\0');
    writeFile(g_root->path() + QStringLiteral("/media/sda1/SOFTWARE_INFO.BIN"), input.left(split < 0 ? input.size() : split));
    writeFile(g_root->path() + QStringLiteral("/application/MTDPARTS"), split < 0 ? QByteArray() : input.mid(split + 1));
    g_control->checkMtdPartsInfo();
    return 0;
}
