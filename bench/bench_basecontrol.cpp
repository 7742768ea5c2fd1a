// The controller: its construction from a cold start (time and resident
// memory, each run in a fresh process, since the controller is built once per
// process) and the rate of MCU commands through its wrappers to the link.

#include "base/basecontrol/basecontrol.h"

#include "record/standinrecord.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

const char *const ColdStartFlag = "--cold-start";
// The stand-in link keeps every call; it is emptied this often so that the
// record's growth does not become the figure.
constexpr benchmark::IterationCount RecordFlushEvery = 4096;

// Warnings and worse go to stderr, which keeps them out of the child's stdout, where the parent
// expects figures alone.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        fprintf(stderr, "%s\n", qPrintable(message));
}

long residentKib()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    // The second field of statm counts resident pages. With 4096-byte pages the factor is 4, so
    // 2500 pages give 10000 KiB. Failure to read gives -1.
    return fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// The child: builds the controller once and prints what it cost.
int coldStart(int argc, char **argv)
{
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    // Taken once QApplication exists, so its memory is not charged to the controller.
    const long before = residentKib();
    QElapsedTimer timer;
    timer.start();
    BaseControl *control = BaseControl::getInstance();
    const qint64 ns = timer.nsecsElapsed();
    const long after = residentKib();
    benchmark::DoNotOptimize(control);
    // The order is a contract with BM_ColdStartConstruction, which reads by position: nanoseconds,
    // KiB before, KiB after.
    printf("%lld %ld %ld\n", static_cast<long long>(ns), before, after);
    return 0;
}

void BM_ColdStartConstruction(benchmark::State &state)
{
    // Needs a live application object, which main creates before running the benchmarks.
    const QString self = QCoreApplication::applicationFilePath();
    double rssBefore = 0;
    double rssAdded = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(self, {QString::fromLatin1(ColdStartFlag)});
        // Also covers a child that never started, since the wait then returns false.
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the cold-start child failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            state.SkipWithError("the cold-start child printed no figures");
            return;
        }
        // Reports the child's own measurement, so process start-up and QApplication are left out:
        // 2500000 ns becomes 0.0025 s, shown as 2500 us.
        state.SetIterationTime(figures.at(0).toDouble() / 1e9);
        rssBefore += figures.at(1).toDouble();
        rssAdded += figures.at(2).toDouble() - figures.at(1).toDouble();
    }
    // The sums become means over the fixed 10 iterations.
    const double runs = double(state.iterations());
    state.counters["rss_before_KiB"] = rssBefore / runs;
    state.counters["rss_added_KiB"] = rssAdded / runs;
}
BENCHMARK(BM_ColdStartConstruction)->UseManualTime()->Iterations(10)->Unit(benchmark::kMicrosecond);

template<typename Send>
void runCommands(benchmark::State &state, Send send)
{
    // Fetched before the loop, so a first call that has to build the controller is not timed.
    BaseControl *control = BaseControl::getInstance();
    standin::Record::clear();
    benchmark::IterationCount n = 0;
    for (auto _ : state) {
        send(control);
        // Clears after command 4096, 8192 and so on, with the clock stopped so that emptying the
        // record costs the result nothing.
        if (++n % RecordFlushEvery == 0) {
            state.PauseTiming();
            standin::Record::clear();
            state.ResumeTiming();
        }
    }
    standin::Record::clear();
    state.SetItemsProcessed(state.iterations());
}

void BM_SendDataToMcu(benchmark::State &state)
{
    runCommands(state, [](BaseControl *control) { control->SendDataToMcu(12, 161, 5); });
}
BENCHMARK(BM_SendDataToMcu);

void BM_SendDataToMcuThroughSignal(benchmark::State &state)
{
    runCommands(state, [](BaseControl *control) { control->emitSendDataToMcuSignal(12, 128, 1); });
}
BENCHMARK(BM_SendDataToMcuThroughSignal);

void BM_CanTxFrame(benchmark::State &state)
{
    CAN_TX_DATA_BUFFER tx;
    // Matches the two items filled in below; change them together.
    tx.count = 2;
    tx.item[0] = 0x2A7;
    tx.item[1] = 0x56;
    // Capturing by reference is fine because runCommands returns before tx goes out of scope.
    runCommands(state, [&tx](BaseControl *control) { control->CanTxDataSlot(tx); });
}
BENCHMARK(BM_CanTxFrame);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Must come before the QApplication below: coldStart creates its own, and a process may hold
    // only one. The platform is already set above, so the child runs offscreen too.
    if (argc > 1 && std::strcmp(argv[1], ColdStartFlag) == 0)
        return coldStart(argc, argv);

    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
