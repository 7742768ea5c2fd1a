/*
 * Keeps the service's state in one struct behind a lock and passes notifications to the registered
 * callbacks. The service object holds no data itself: its members lock the shared state, read or
 * change it and return. The test functions either set the answers given later or go through
 * notify, which runs the callbacks on the calling thread.
 */
#include "videoin/kxvideoin.h"

#include "videoin/kxreversecontrolcallback.h"

#include "record/standinrecord.h"

#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QVector>

namespace videoin {

KXCallbackBase::~KXCallbackBase() = default;
KXReverseControlCallback::~KXReverseControlCallback() = default;

namespace {

// The service may be asked from the camera's thread. A callback runs with
// the lock held, so that unregisterCallback on another thread waits for it;
// the lock is recursive, so that the callback itself may unregister.
struct State
{
    QRecursiveMutex mutex;
    bool available = true;
    bool signal = true;
    // Bare pointers that are not owned, so clearing the list deletes no callback.
    QVector<KXReverseControlCallback *> callbacks;
    int outstanding = 0;
    QVector<bool> queuedSignals;
};

State &state()
{
    static State s;
    return s;
}

void record(const char *name)
{
    standin::Record::add(QStringLiteral("videoin"), QLatin1String(name));
}

// Iterates over a copy, so a callback may change the live list. If A and B are registered and A
// unregisters B, B is still in the copy but fails the check against the live list. A callback
// added meanwhile waits for the next notification.
void notify(void (KXReverseControlCallback::*notification)())
{
    QVector<KXReverseControlCallback *> targets;
    {
        QMutexLocker lock(&state().mutex);
        targets = state().callbacks;
    }
    for (KXReverseControlCallback *cb : qAsConst(targets)) {
        // Locked anew for each callback, so another thread can unregister between two calls but
        // not during one.
        QMutexLocker lock(&state().mutex);
        if (state().callbacks.contains(cb))
            (cb->*notification)();
    }
}

void resetState()
{
    QMutexLocker lock(&state().mutex);
    state().available = true;
    state().signal = true;
    state().callbacks.clear();
    state().outstanding = 0;
    state().queuedSignals.clear();
}

const int s_resetHook = standin::addResetHook(resetState);

} // namespace

KXVideoIn *KXVideoIn::instance()
{
    static KXVideoIn s;
    return &s;
}

KXVideoIn *KXVideoIn::GetInstance()
{
    record("GetInstance");
    QMutexLocker lock(&state().mutex);
    if (!state().available)
        return nullptr;
    // Counted after the availability check, so a null result leaves nothing to give back.
    ++state().outstanding;
    return instance();
}

void KXVideoIn::ReleaseInstance(KXVideoIn *given)
{
    record("ReleaseInstance");
    QMutexLocker lock(&state().mutex);
    if (given)
        --state().outstanding;
}

bool KXVideoIn::registerCallback(KXReverseControlCallback *callback)
{
    record("registerCallback");
    QMutexLocker lock(&state().mutex);
    // Refusing duplicates keeps one entry per pointer, which is why a single removeOne is enough
    // in unregisterCallback.
    if (!callback || state().callbacks.contains(callback))
        return false;
    state().callbacks.append(callback);
    return true;
}

bool KXVideoIn::unregisterCallback(KXReverseControlCallback *callback)
{
    record("unregisterCallback");
    QMutexLocker lock(&state().mutex);
    return callback && state().callbacks.removeOne(callback);
}

bool KXVideoIn::hasVideoSignal()
{
    record("hasVideoSignal");
    QMutexLocker lock(&state().mutex);
    // With false and true queued and a steady false, three polls return false, true, false.
    if (!state().queuedSignals.isEmpty())
        return state().queuedSignals.takeFirst();
    return state().signal;
}

void KXVideoIn::testSetAvailable(bool available)
{
    QMutexLocker lock(&state().mutex);
    state().available = available;
}

void KXVideoIn::testSetHasVideoSignal(bool present)
{
    QMutexLocker lock(&state().mutex);
    state().signal = present;
}

void KXVideoIn::testEnterReverseGear()
{
    notify(&KXReverseControlCallback::onEnterReverseGear);
}

void KXVideoIn::testLeaveReverseGear()
{
    notify(&KXReverseControlCallback::onLeaveReverseGear);
}

void KXVideoIn::testLeaveFrontChannel()
{
    notify(&KXReverseControlCallback::onLeaveFrontChannel);
}

void KXVideoIn::testQueueVideoSignals(const QVector<bool> &answers)
{
    QMutexLocker lock(&state().mutex);
    state().queuedSignals += answers;
}

int KXVideoIn::testOutstandingInstances()
{
    QMutexLocker lock(&state().mutex);
    return state().outstanding;
}

int KXVideoIn::testCallbackCount()
{
    QMutexLocker lock(&state().mutex);
    return state().callbacks.size();
}

} // namespace videoin
