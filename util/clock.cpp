/*
 * Answers the wall-clock, uptime and sleep calls either from the system or from fixed values that
 * the setters install. Two flags choose the source, one for wall time and one for uptime, so
 * either can be fixed alone. All state is in process-wide atomics, so a fixed value holds for
 * every thread until reset.
 */
#include "util/clock.h"

#include <QThread>

#include <atomic>
#include <time.h>

namespace panekit {

namespace {
std::atomic<bool> g_fixedWall{false};
std::atomic<qint64> g_wall{0};
std::atomic<bool> g_fixedUptime{false};
std::atomic<qint64> g_uptime{0};
}

qint64 Clock::currentMSecsSinceEpoch()
{
    if (g_fixedWall)
        return g_wall;
    return QDateTime::currentMSecsSinceEpoch();
}

QDateTime Clock::currentDateTime()
{
    if (g_fixedWall)
        return QDateTime::fromMSecsSinceEpoch(g_wall);
    return QDateTime::currentDateTime();
}

qint64 Clock::uptimeMSecs()
{
    if (g_fixedUptime)
        return g_uptime;
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void Clock::sleepMSecs(qint64 msecs)
{
    if (msecs <= 0)
        return;
    if (g_fixedWall) {
        advance(msecs);
        return;
    }
    QThread::msleep(static_cast<unsigned long>(msecs));
}

void Clock::setCurrentMSecsSinceEpoch(qint64 msecs)
{
    // Value before flag: a reader that sees the flag set then also sees this value, not the old
    // one.
    g_wall = msecs;
    g_fixedWall = true;
}

void Clock::setUptimeMSecs(qint64 msecs)
{
    g_uptime = msecs;
    g_fixedUptime = true;
}

void Clock::advance(qint64 msecs)
{
    if (!g_fixedWall)
        setCurrentMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
    g_wall += msecs;
    if (g_fixedUptime)
        g_uptime += msecs;
}

void Clock::reset()
{
    g_fixedWall = false;
    g_fixedUptime = false;
    g_wall = 0;
    g_uptime = 0;
}

} // namespace panekit
