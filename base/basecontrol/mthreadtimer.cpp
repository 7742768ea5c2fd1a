/*
 * Emits a periodic beat from its own thread, waiting on a condition with a deadline so that stop()
 * can cut the wait short. stop() and the loop share the mutex and the interruption request.
 */
#include "base/basecontrol/mthreadtimer.h"

#include "util/logging.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

MThreadTimer::MThreadTimer(QObject *parent, int intervalMs)
    : QThread(parent)
    , mIntervalMs(intervalMs)
{
}

MThreadTimer::~MThreadTimer()
{
    qCDebug(lcEvents) << "QUIT_MThreadTimer" << "[mappcontrol]" << "~MThreadTimer";
    stop();
}

int MThreadTimer::interval() const
{
    return mIntervalMs;
}

void MThreadTimer::stop()
{
    // Set before the wake, or the woken loop would see no request and wait on.
    requestInterruption();
    {
        // Taken so that the wake cannot fall between the loop's check of the
        // request and its wait.
        QMutexLocker locker(&mMutex);
        mWake.wakeAll();
    }
    wait();
}

void MThreadTimer::run()
{
    while (!isInterruptionRequested()) {
        QMutexLocker locker(&mMutex);
        QDeadlineTimer beat(mIntervalMs);
        // An early wake without a request resumes waiting for the same deadline.
        while (!isInterruptionRequested() && !beat.hasExpired())
            mWake.wait(&mMutex, beat);
        if (isInterruptionRequested())
            return;
        emit sysHeartBeatSig();
    }
}
