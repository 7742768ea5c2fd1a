/*
 * Runs ping on a worker thread and turns its exit code and packet loss summary into one of two
 * signals. The captured output is cut to a fixed length, printed to stdout and then parsed, so a
 * summary beyond the cut is not seen. A refused host ends the run with neither signal.
 */
#include "base/mapputils/mdetectnetworkthread.h"

#include "util/logging.h"
#include "util/programrunner.h"
#include "util/programs.h"

#include <cstdio>
#include <cstring>

namespace {
constexpr int MaxKeptOutput = 3071;
// Three requests, 2 s each, plus the start of the program.
constexpr int PingTimeoutMs = 15000;
} // namespace

MDetectNetworkThread::MDetectNetworkThread(QString host, QObject *parent)
    : QThread(parent)
    , m_host(host)
{
    // Queued to the thread that created the object, so deletion needs that thread's event loop;
    // the object must be on the heap.
    connect(this, SIGNAL(finished()), this, SLOT(deleteLater()));
}

MDetectNetworkThread::~MDetectNetworkThread() = default;

int MDetectNetworkThread::parsePacketLoss(const char *text)
{
    if (!text)
        return -1;
    const char *mark = std::strstr(text, "% packet loss");
    if (!mark)
        return -1;
    const char *p = mark;
    // "33.3333% packet loss": the fraction belongs to the number, whose
    // whole part is what counts.
    const char *fractionStart = p;
    while (fractionStart > text && fractionStart[-1] >= '0' && fractionStart[-1] <= '9')
        --fractionStart;
    // For "33.3333%" p moves back to the dot, so the digits before it give 33; "100%" has no dot
    // and p stays at the percent sign.
    if (fractionStart > text && fractionStart[-1] == '.' && fractionStart - 1 > text
        && fractionStart[-2] >= '0' && fractionStart[-2] <= '9')
        p = fractionStart - 1;
    const char *start = p;
    // Three digits at most, enough for 100 and too few to overflow the int.
    while (start > text && p - start < 3 && start[-1] >= '0' && start[-1] <= '9')
        --start;
    int loss = 0;
    for (const char *c = start; c < p; ++c)
        loss = loss * 10 + (*c - '0');
    return loss;
}

void MDetectNetworkThread::run()
{
    // A host taken for an option, or none, is no probe at all.
    if (m_host.isEmpty() || m_host.startsWith(QLatin1Char('-'))) {
        qCWarning(lcUpdate) << "network probe: refusing the host" << m_host.left(64);
        return;
    }
    const panekit::ProgramResult result = panekit::runProgram(
        QLatin1String(panekit::programs::Ping),
        {QStringLiteral("-c"), QStringLiteral("3"), QStringLiteral("-W"), QStringLiteral("2"), m_host}, PingTimeoutMs);
    const QByteArray kept = result.output.left(MaxKeptOutput);
    std::printf("===== ping command output =====\n%s\n=========================\n", kept.constData());
    std::fflush(stdout);
    const int loss = parsePacketLoss(kept.constData());
    const bool failed = !result.started || result.exitCode != 0;
    // Partial loss still passes; without a summary loss is -1, and the exit code alone decides.
    if (failed || loss > 99)
        emit abnormalResult();
    else
        emit normalResult();
}
