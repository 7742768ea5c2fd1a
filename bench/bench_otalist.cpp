// The OTA software list at its largest: a list file of 1 MiB (500 entries of
// three files each, their changelogs padded to the size bound) read and shown
// as the end of the list download does. The list reads it and fills its
// table on the GUI thread, so every event the GUI thread handles from the
// download's final status until the table is painted is timed; the longest
// is printed against the goal of 100 ms, beside the reading and the filling
// of the table on their own (the median of Runs).

#include "base/basecontrol/controlsupport.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "util/paths.h"
#include "util/programrunner.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "settings/setupstridconst.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int Entries = 500;
constexpr int ListBytes = 1024 * 1024;
constexpr double GoalMs = 100.0;
constexpr int Runs = 5;
const QString OtaDir = QStringLiteral("/media/flash/userdata");

void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// The agent of the list download, started and never ending: the benchmark
// ends the download itself.
class IdleAgent : public panekit::ProgramHandle
{
public:
    using panekit::ProgramHandle::ProgramHandle;
    bool isRunning() const override { return true; }
    void terminate() override {}
};

class IdleRunner : public panekit::ProgramRunner
{
public:
    panekit::ProgramResult run(const QString &, const QStringList &, int) override { return {}; }
    bool startDetached(const QString &, const QStringList &) override { return false; }
    panekit::ProgramHandle *start(const QString &, const QStringList &, QObject *parent) override
    {
        return new IdleAgent(parent);
    }
};

// Times every event the GUI thread handles, outermost only.
class TimingApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        QElapsedTimer timer;
        timer.start();
        const bool handled = QApplication::notify(receiver, event);
        const double ms = timer.nsecsElapsed() / 1e6;
        --m_depth;
        if (m_timing && ms > m_longestMs) {
            m_longestMs = ms;
            m_longestType = event->type();
        }
        return handled;
    }

    void startTiming()
    {
        m_longestMs = 0;
        m_longestType = QEvent::None;
        m_timing = true;
    }
    void stopTiming() { m_timing = false; }
    double longestMs() const { return m_longestMs; }
    int longestType() const { return int(m_longestType); }

private:
    int m_depth = 0;
    bool m_timing = false;
    double m_longestMs = 0;
    QEvent::Type m_longestType = QEvent::None;
};

QByteArray bigList()
{
    QJsonArray list;
    for (int i = 0; i < Entries; ++i) {
        QJsonArray files;
        for (const char *name : {"VELMAR_PACK.BIN", "SOFTWARE_INFO.BIN", "kxpf_PU_STM32F103.img"}) {
            files.append(QJsonObject{{"filename", QLatin1String(name)},
                                     {"url", QStringLiteral("https://ota.example.net/v%1/%2").arg(i).arg(QLatin1String(name))},
                                     {"md5sum", QString(32, QLatin1Char('0' + i % 10))}});
        }
        list.append(QJsonObject{{"source", "Cloud"},
                                {"version", QStringLiteral("2.%1#&#build").arg(i)},
                                {"releaseDate", "2026-12-20"},
                                {"changelog", QString()},
                                {"fileList", files}});
    }
    const int bare = QJsonDocument(list).toJson(QJsonDocument::Compact).size();
    // The room left goes into the changelogs, evenly.
    const int pad = (ListBytes - bare) / Entries;
    for (int i = 0; i < Entries; ++i) {
        QJsonObject entry = list.at(i).toObject();
        entry.insert("changelog", QString(pad, QLatin1Char('c')));
        list.replace(i, entry);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

void runEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, SLOT(quit()));
    loop.exec();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TimingApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    QTemporaryDir root;
    panekit::Paths::setRoot(root.path());
    QDir().mkpath(panekit::Paths::resolve(OtaDir));
    AppData::GetInstance()->updateDir = OtaDir;
    panekit::control::saveSetting(SetupStrIdConst::otaListUrl, QStringLiteral("http://127.0.0.1:9/list.json"));
    IdleRunner runner;
    panekit::ProgramRunner::setInstance(&runner);
    kxappframework::UIManager::screenWindow()->show();

    const QByteArray json = bigList();
    const QString listPath = panekit::Paths::resolve(OtaDir + QStringLiteral("/otaConfigureFile"));
    const QString readPath = panekit::Paths::resolve(OtaDir + QStringLiteral("/list.json"));
    if (!writeFile(readPath, json))
        return 1;

    // Reading and filling the table, each on its own.
    std::vector<double> readMs;
    std::vector<double> fillMs;
    for (int i = 0; i < Runs; ++i) {
        OtaAvailableSwList view(kxappframework::UIManager::getUIHerarchy(0));
        QElapsedTimer timer;
        timer.start();
        if (!view.parseJsonFile(readPath, false)) {
            std::fprintf(stderr, "the list was not read\n");
            return 1;
        }
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        view.addListItem(0);
        fillMs.push_back(timer.nsecsElapsed() / 1e6);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The whole end of the download, as the event loop runs it.
    std::vector<double> longest;
    int longestType = 0;
    int rows = 0;
    for (int i = 0; i < Runs; ++i) {
        auto *view = new OtaAvailableSwList(kxappframework::UIManager::getUIHerarchy(0));
        // Where the agent would have left it: the list clears the place first.
        if (!writeFile(listPath, json))
            return 1;
        runEvents(50);
        app.startTiming();
        QMetaObject::invokeMethod(view, "downloadStatusSlot", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("otaConfigureFile")),
                                  Q_ARG(MFileCopyDownloadStatus, MFileCopyDownloadFinished));
        runEvents(300);
        app.stopTiming();
        longest.push_back(app.longestMs());
        if (app.longestMs() >= *std::max_element(longest.begin(), longest.end()))
            longestType = app.longestType();
        auto *table = view->findChild<QTableWidget *>(QStringLiteral("swList"));
        rows = table ? table->rowCount() : 0;
        delete view;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (rows != Entries) {
        std::fprintf(stderr, "the table shows %d rows, not %d\n", rows, Entries);
        return 1;
    }

    const double worst = *std::max_element(longest.begin(), longest.end());
    std::printf("OTA list of %d bytes, %d entries:\n", int(json.size()), Entries);
    std::printf("  reading it: %.1f ms, filling the table: %.1f ms (medians of %d)\n", median(readMs), median(fillMs),
                Runs);
    std::printf("  longest GUI-thread step from the final status to the painted table: %.1f ms (median %.1f, "
                "event type %d)\n",
                worst, median(longest), longestType);
    std::printf("  goal: no step above %.0f ms: %s (%.2f of it)\n", GoalMs, worst <= GoalMs ? "meets" : "MISSES",
                worst / GoalMs);
    panekit::ProgramRunner::setInstance(nullptr);
    panekit::Paths::setRoot(QString());
    return 0;
}
