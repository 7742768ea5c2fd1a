// The key path: keys per second from the controller's filtered door to the
// dispatch signal, the cost of one key, and the heap allocations per key
// (every malloc, calloc and realloc of the thread, so operator new and Qt's
// containers too).
//
// The information module's relays are cut for the run: the stand-in module
// records every key it is handed, and that record is not the library's cost.

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "util/clock.h"

#include "allocationcounter.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {

constexpr qint64 Start = 1700000000000;
// Set when a run allocated on the key path: the program then fails.
bool g_allocatingRuns = false;
// Far enough apart that the repeat filter lets every key through.
constexpr qint64 KeyGapMs = 250;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

// The controller with the given source playing and the filter's memory
// set by one key at the start time.
BaseControl *preparedController(int audioSource, int key, int val)
{
    BaseControl *control = BaseControl::getInstance();
    QObject::disconnect(control, nullptr, InfoModuleStandin::infoModule(), nullptr);
    BaseControl::resetKeyFilter();
    control->mFakePowerOff = false;
    control->mTFTStandby = false;
    AppData::GetInstance()->setCurAudioSource(audioSource);
    panekit::Clock::setCurrentMSecsSinceEpoch(Start);
    control->sendMcuKeyPressedSignal(key, val);
    return control;
}

// Measures the key sent again and again; expectedPerKey is how often
// arrival is emitted for each measured key (0 when the filter drops it).
template <typename Signal>
void measureKeys(benchmark::State &state, BaseControl *control, int key, int val, qint64 gapMs, Signal arrival,
                 long long expectedPerKey)
{
    long long arrivals = 0;
    QObject guard;
    QObject::connect(control, arrival, &guard, [&arrivals] { ++arrivals; });

    long long allocations = 0;
    {
        pk::AllocationCounter counter;
        for (auto _ : state) {
            panekit::Clock::advance(gapMs);
            control->sendMcuKeyPressedSignal(key, val);
        }
        allocations = counter.count();
    }

    if (arrivals != expectedPerKey * static_cast<long long>(state.iterations()))
        state.SkipWithError("the keys did not arrive as expected");
    state.SetItemsProcessed(state.iterations());
    state.counters["allocs_per_key"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    if (allocations != 0) {
        state.SetLabel("ALLOCATES: the goal is 0 per key");
        g_allocatingRuns = true;
    }
}

// A key that no table names, to the DTV source: the filter, the dispatch
// table, the hand-on signal and the source's dispatch signal.
void BM_KeyToSourceDispatch(benchmark::State &state)
{
    BaseControl *control = preparedController(6, 33, 1);
    measureKeys(state, control, 33, 1, KeyGapMs, &BaseControl::dtvKeyDispatch, 1);
}
BENCHMARK(BM_KeyToSourceDispatch);

// Volume down: two framework key events per key.
void BM_VolumeKey(benchmark::State &state)
{
    BaseControl *control = preparedController(0, 16, 1);
    measureKeys(state, control, 16, 1, KeyGapMs, &BaseControl::baseKeyEvent, 2);
}
BENCHMARK(BM_VolumeKey);

// Next, released, to CarPlay: translated and sent pressed and released.
void BM_ProjectionKey(benchmark::State &state)
{
    BaseControl *control = preparedController(53, 3, 0);
    measureKeys(state, control, 3, 0, KeyGapMs, &BaseControl::carplayKeyDispatch, 2);
}
BENCHMARK(BM_ProjectionKey);

// A repeat 100 ms after the first key: the cost of a dropped key. Dropped
// keys are not recorded, so every one stays 100 ms after the first.
void BM_RepeatDropped(benchmark::State &state)
{
    BaseControl *control = preparedController(6, 33, 1);
    panekit::Clock::advance(100);
    measureKeys(state, control, 33, 1, 0, &BaseControl::dtvKeyDispatch, 0);
}
BENCHMARK(BM_RepeatDropped);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    InfoModuleStandin::install();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_allocatingRuns)
        fprintf(stderr, "bench_keys: the key path allocates (goal: 0 allocations per key)\n");
    return g_allocatingRuns ? 1 : 0;
}
