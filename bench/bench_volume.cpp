// The volume side: changes per second fed to the live overlay, against
// changes that each make a new overlay (the first change after 3 s of
// quiet), and the stream list's close. A run fails when two overlays live
// at once or when the list still refreshes after it said it closed.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/volumeview/comvolumewidget.h"
#include "dialog/comlistview/comlistview.h"

#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

namespace {

// Set only by fail() and read at the end of main(), so a failed check also reaches the exit status
// and not just the benchmark's report.
bool g_failedRuns = false;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings and worse still reach stderr; debug and info lines are dropped, so printing them
    // does not weigh on the timings.
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

int liveOverlays()
{
    // The search goes down through all levels below layer 0. An overlay waiting for its deferred
    // delete still counts until that delete has run.
    return kxappframework::UIManager::getUIHerarchy(0)->findChildren<ComVolumeWidget *>().size();
}

void dropOverlay(BaseControl *control)
{
    control->mPrivate->releaseVolumeOverlay();
    // main() never starts an event loop, so a delete queued with deleteLater() would stay pending.
    // Sending those events here makes the overlay go before the next change is fed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One change that finds no overlay: made, fed and shown, then gone again.
void changeToNewOverlay(BaseControl *control, int value)
{
    control->volumeChanged(QStringLiteral("media"), value, false);
    dropOverlay(control);
}

void fail(benchmark::State &state, const char *why)
{
    // Marks this run as failed in the report, while the flag below carries the failure over to
    // main().
    state.SkipWithError(why);
    g_failedRuns = true;
}

void BM_ChangeLiveOverlay(benchmark::State &state)
{
    BaseControl *control = BaseControl::getInstance();
    // The same change finding no overlay, for the ratio: only the change is
    // timed, as in BM_ChangeNewOverlay.
    constexpr int NewRuns = 200;
    // Twenty untimed rounds (200 / 10) come first, so one-time costs of the first overlays stay
    // out of newNs.
    for (int i = 0; i < NewRuns / 10; ++i)
        changeToNewOverlay(control, 10 + i % 2);
    QElapsedTimer clock;
    qint64 newNs = 0;
    for (int i = 0; i < NewRuns; ++i) {
        // The clock restarts in each pass and is read before dropOverlay(), so newNs sums the
        // changes alone and not the teardown.
        clock.start();
        control->volumeChanged(QStringLiteral("media"), 10 + i % 2, false);
        newNs += clock.nsecsElapsed();
        dropOverlay(control);
    }
    // Nanoseconds become seconds first: 200 changes in 50,000,000 ns are 0.05 s, which gives 4000
    // per second.
    const double newPerSecond = NewRuns / (newNs / 1e9);

    // Puts the overlay up before the timed loop, so that its first change already finds one.
    control->volumeChanged(QStringLiteral("media"), 20, false);
    int value = 0;
    for (auto _ : state)
        control->volumeChanged(QStringLiteral("media"), 10 + (value++ % 30), false);
    state.SetItemsProcessed(state.iterations());

    // Zero overlays fail here as well as two: the changes must have kept feeding the one made
    // before the loop.
    if (liveOverlays() != 1)
        fail(state, "not exactly one overlay after the changes");
    // The ratio needs a live rate taken with the same clock as the new-overlay rate, hence this
    // second, hand-timed series.
    clock.start();
    const int liveRuns = 2000;
    for (int i = 0; i < liveRuns; ++i)
        control->volumeChanged(QStringLiteral("media"), 10 + i % 30, false);
    const double livePerSecond = liveRuns / (clock.nsecsElapsed() / 1e9);
    state.counters["new_overlay_per_s"] = newPerSecond;
    state.counters["live_vs_new"] = livePerSecond / newPerSecond;
    dropOverlay(control);
}
BENCHMARK(BM_ChangeLiveOverlay);

void BM_ChangeNewOverlay(benchmark::State &state)
{
    BaseControl *control = BaseControl::getInstance();
    int value = 0;
    int most = 0;
    for (auto _ : state) {
        control->volumeChanged(QStringLiteral("media"), 10 + (value++ % 30), false);
        state.PauseTiming();
        // Counted before the drop and with the timing paused. The highest count of all passes is
        // kept, so one bad pass is enough to fail the run, and so is a run in which no overlay
        // appeared.
        most = std::max(most, liveOverlays());
        dropOverlay(control);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
    if (most != 1)
        fail(state, "a change made a second overlay");
}
BENCHMARK(BM_ChangeNewOverlay);

// A list shown, then timed out: its refresh timer must be stopped by then.
void BM_StreamListOpenAndTimeOut(benchmark::State &state)
{
    QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
    QMap<QString, int> streams{{"media", 20}, {"phone", 12}, {"voice", 18}};
    bool refreshAfterExit = false;
    bool allExited = true;
    for (auto _ : state) {
        // Nothing here deletes the list: it has to remove itself on the time-out, which the check
        // after the loop verifies.
        auto *list = new ComListView(QRect(), layer, streams);
        bool exited = false;
        QObject::connect(list, &ComListView::exitListSig, list, [&exited] { exited = true; });
        QObject::connect(list, &ComListView::refreshAudioStreamType, list,
                         [&exited, &refreshAfterExit] { refreshAfterExit |= exited; });
        QTimer *idle = nullptr;
        for (QTimer *timer : list->findChildren<QTimer *>()) {
            // The idle timer is recognised by its interval alone, so no other timer of the list
            // may share IdleMs.
            if (timer->interval() == ComListView::IdleMs)
                idle = timer;
        }
        // Emits the time-out at once instead of waiting IdleMs. Slots connected directly have run
        // when the call returns, so exited is up to date below.
        QMetaObject::invokeMethod(idle, "timeout", Qt::DirectConnection);
        // The timers must be looked at before the deferred delete is sent, while the list still
        // exists. One active timer is enough to count as a refresh after the exit.
        for (QTimer *timer : list->findChildren<QTimer *>())
            refreshAfterExit |= timer->isActive();
        allExited &= exited;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    state.SetItemsProcessed(state.iterations());
    if (!allExited || !layer->findChildren<ComListView *>().isEmpty())
        fail(state, "a list did not close on its idle time-out");
    if (refreshAfterExit)
        fail(state, "a list timer still ran after exitListSig");
}
BENCHMARK(BM_StreamListOpenAndTimeOut);

} // namespace

int main(int argc, char **argv)
{
    // A platform chosen by the caller is kept, so the bench can also run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    // Installed ahead of QApplication, so messages from its start-up are filtered too.
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // Has to come before the benchmarks, which are the first here to ask for BaseControl.
    InfoModuleStandin::install();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_failedRuns)
        fprintf(stderr, "bench_volume: two overlays or a list timer after its exit\n");
    return g_failedRuns ? 1 : 0;
}
