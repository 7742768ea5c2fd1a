// Feeds arbitrary bytes to the OTA list reader as the downloaded list file,
// then fills the table from whatever it kept. The view's own list download
// goes to a runner that starts nothing. The table's rows of one input live
// until the next, which would send libFuzzer's leak check (a scan of the
// whole heap) after most inputs: otalist.options leaves leaks to the check
// at exit.

#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "util/paths.h"
#include "util/programrunner.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>

namespace {

class NoRunner : public panekit::ProgramRunner
{
public:
    panekit::ProgramResult run(const QString &, const QStringList &, int) override { return {}; }
    bool startDetached(const QString &, const QStringList &) override { return false; }
};

NoRunner g_runner;
OtaAvailableSwList *g_view = nullptr;
QString g_listPath;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

// Qt 5.15's JSON parser itself leaks on a duplicate key whose first value is
// an object (corpus input regression-duplicate-key); Debian's Qt has no
// symbols to name the function, so this target alone lets Qt Core's go.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libQt5Core.so\nleak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's objects stay reachable until the process ends.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(discard);
    panekit::ProgramRunner::setInstance(&g_runner);
    static QTemporaryDir *root = new QTemporaryDir;
    panekit::Paths::setRoot(root->path());
    QDir().mkpath(root->path() + QStringLiteral("/media/flash/userdata"));
    AppData::GetInstance()->updateDir = QStringLiteral("/media/flash/userdata");
    g_listPath = root->path() + QStringLiteral("/list.json");
    g_view = new OtaAvailableSwList(kxappframework::UIManager::getUIHerarchy(0));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile file(g_listPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    g_view->updateListData();
    g_view->parseJsonFile(g_listPath, size % 2 == 1);
    g_view->addListItem(0);
    // The table lets its old row widgets go with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
