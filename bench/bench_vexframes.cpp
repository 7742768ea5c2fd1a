// Vehicle-module frames per second through the reader: the codec alone, and
// whole MCU messages through the controller's frame slot. The reader's
// printouts go to /dev/null and its log lines to a handler that drops them,
// so the figures are the reader's own work.

#include "vexfixture.h"

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexframe.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QVector>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using vex::frame;
using vex::record;

// One frame of each id the module sends, as they arrive in the record.
QVector<MCUSRV_TO_MAIN_APP_T> everyId()
{
    const QVector<QByteArray> frames{
        frame(0x07, {0x00, 0x20, 0x54}), frame(0x20, {1}), frame(0x21, {1}), frame(0x23, {1}),
        frame(0x24, {0x10, 0x31, 0xF6, 0xFF, 5, 2, 0x21}), frame(0x25, {0x0F, 10, 5, 2, 3, 10, 22, 0, 6, 0}),
        frame(0x26, {1}), frame(0x27, {1}), frame(0x28, {0x73, 0x1B}), frame(0x31, {0x49, 0x92, 0x24}),
        frame(0x32, {0x23}), frame(0x33, {0x7D}), frame(0x34, {1, 2, 3, 4, 5, 6, 7, 0xFF}),
        frame(0x41, {0x21, 0x10, 0x01, 0x19, 0x08, 0x01}), frame(0x53, {0xA8, 0x85, 0x45})};
    QVector<MCUSRV_TO_MAIN_APP_T> messages;
    messages.reserve(frames.size());
    for (const QByteArray &f : frames)
        messages.append(record(f));
    return messages;
}

void BM_ReadFrame(benchmark::State &state)
{
    const QVector<MCUSRV_TO_MAIN_APP_T> messages = everyId();
    int i = 0;
    for (auto _ : state) {
        const MCUSRV_TO_MAIN_APP_T &m = messages.at(i);
        benchmark::DoNotOptimize(VEXFrame::read(m.data, int(sizeof m.data)));
        i = (i + 1) % messages.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadFrame);

void BM_ReadRejected(benchmark::State &state)
{
    QByteArray bad = frame(0x34, {1, 2, 3, 4, 5, 6, 7, 0xFF});
    bad[1] = 0x04;
    const MCUSRV_TO_MAIN_APP_T m = record(bad);
    for (auto _ : state)
        benchmark::DoNotOptimize(VEXFrame::read(m.data, int(sizeof m.data)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRejected);

// Blind-spot traffic through the controller with the popup off and no view
// open: levels, faults, presence and distances that change on every frame,
// as a module reports a car passing by.
void BM_ControllerBlindSpot(benchmark::State &state)
{
    DataSaveControl::saveSettingData(SetupStrIdConst::setupBSDPopup, false);
    VEXMainControl control;
    QVector<MCUSRV_TO_MAIN_APP_T> messages;
    for (int k = 0; k < 8; ++k) {
        messages << record(frame(0x31, {1 << k, 0, 0})) << record(frame(0x32, {(k + 1) << 4 | 1}))
                 << record(frame(0x33, {0xFF >> k})) << record(frame(0x34, {k, k, k, k, k, k, k, k}));
    }
    int i = 0;
    for (auto _ : state) {
        control.ReceiveMcuVEXMsgSlot(messages.at(i));
        i = (i + 1) % messages.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ControllerBlindSpot);

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(discard);
    benchmark::Initialize(&argc, argv);

    // The reader prints every frame it takes: keep the figures on the real
    // standard output and send the printouts to /dev/null.
    fflush(stdout);
    const int results = dup(fileno(stdout));
    if (results < 0 || !freopen("/dev/null", "w", stdout))
        return 1;
    std::ofstream out("/proc/self/fd/" + std::to_string(results));
    benchmark::ConsoleReporter reporter(isatty(results) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                        : benchmark::ConsoleReporter::OO_Tabular);
    reporter.SetOutputStream(&out);
    reporter.SetErrorStream(&out);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
