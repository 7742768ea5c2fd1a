// The status bar: building one bar (time and heap bytes) and one
// information-module entry's refresh, each against the bare form
// (Ui_ComBar::setupUi on a plain widget) measured in the same run; the
// ratios are printed at the end.

#include "ui_combar.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"

#include "infomodule/infomodulestandin.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLoggingCategory>
#include <QMap>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

namespace {
// Only ever grows, since the delete operators subtract nothing. The difference between two loads
// is therefore bytes requested in between, by any thread, and not bytes still held.
std::atomic<long long> g_bytes{0};
}

// Replaces the global operator for the whole program; the standard library's default array form
// forwards here, so new[] is counted too. Memory that code takes straight from malloc bypasses the
// total.
void *operator new(std::size_t size)
{
    g_bytes.fetch_add(static_cast<long long>(size), std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here, so a request for 0 bytes
    // allocates 1 while the total grows by 0.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

// Sized form that compilers may pick from C++14 on. It has to release with free as well, because
// the block came from malloc.
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

const QRect kBarRect(0, 0, 136, 768);

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

void setBytesCounter(benchmark::State &state, long long bytes)
{
    // Divides by the iteration count so runs of different length compare: 3000 bytes over 3
    // iterations reports 1000.
    state.counters["heap_bytes"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}

void BM_FormSetupUi(benchmark::State &state)
{
    const long long before = g_bytes.load();
    for (auto _ : state) {
        QWidget widget;
        Ui_ComBar form;
        form.setupUi(&widget);
        benchmark::DoNotOptimize(form.bgMask);
    }
    setBytesCounter(state, g_bytes.load() - before);
}
BENCHMARK(BM_FormSetupUi);

void BM_BuildBar(benchmark::State &state)
{
    const long long before = g_bytes.load();
    for (auto _ : state) {
        // The bar is destroyed at the end of each pass, so the time includes teardown, just as it
        // does for the plain widget above.
        BaseBar bar(kBarRect);
        benchmark::DoNotOptimize(bar.state());
    }
    setBytesCounter(state, g_bytes.load() - before);
}
BENCHMARK(BM_BuildBar);

// One entry: the flag, then the whole refresh (clock, mute, Bluetooth,
// phone buttons).
void BM_EntryRefresh(benchmark::State &state)
{
    BaseBar bar(kBarRect);
    InfoModule *info = InfoModuleStandin::infoModule();
    bool on = false;
    for (auto _ : state) {
        // Flipped before each emission, so two in a row never carry the same flag: true, false,
        // true.
        on = !on;
        emit info->entryChangedSig(QStringLiteral("carplay"), on);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EntryRefresh);

// Keeps each run's time per iteration and bytes so that the ratios can be
// printed after the table.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const std::string name = run.benchmark_name();
            // All three benchmarks keep the default time unit, so these figures can be divided by
            // one another. A name reported again overwrites its earlier figure.
            m_time[name] = run.GetAdjustedRealTime();
            const auto bytes = run.counters.find("heap_bytes");
            // The entry refresh sets no byte counter, hence the check.
            if (bytes != run.counters.end())
                m_bytes[name] = bytes->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        const double form = m_time.value("BM_FormSetupUi");
        // A missing name reads as 0, so filtering out the setupUi run ends here instead of
        // dividing by zero.
        if (form <= 0)
            return;
        printf("bar build / setupUi: time %.2fx", m_time.value("BM_BuildBar") / form);
        if (m_bytes.value("BM_FormSetupUi") > 0)
            printf(", heap bytes %.2fx", m_bytes.value("BM_BuildBar") / m_bytes.value("BM_FormSetupUi"));
        printf("\nentry refresh / setupUi: time %.3fx\n", m_time.value("BM_EntryRefresh") / form);
    }

private:
    QMap<std::string, double> m_time;
    QMap<std::string, double> m_bytes;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(quietMessages);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    QApplication app(argc, argv);
    InfoModuleStandin::install();
    BaseControl::getInstance();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
