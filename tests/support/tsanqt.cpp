// Preloaded into the ThreadSanitizer run: tells the sanitizer of Qt's own
// synchronisation, which it cannot see because Debian's Qt is not built for
// it (QMutex and QSemaphore sit on futexes, QThread::wait on a QMutex).
// Each entry point our code calls is wrapped here: the real one is called,
// and the happens-before edge it makes is announced. Without this, every
// access guarded by a Qt mutex shows as a race and a report means nothing.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <dlfcn.h>
#include <pthread.h>

namespace {

template <typename F>
F next(const char *symbol)
{
    void *f = dlsym(RTLD_NEXT, symbol);
    if (!f)
        abort();
    return reinterpret_cast<F>(f);
}

#define PK_REAL(type, symbol) static const auto real = next<type>(symbol)

// Threads started through pthread_create, by their start argument (for a
// QThread, the QThread itself), and whether their start routine has
// returned. QThread::wait can return before that (the thread wakes its
// waiters from inside), so the waiter is held until the edge is made.
struct ThreadEnds
{
    std::mutex mutex;
    std::condition_variable ended;
    std::unordered_map<const void *, bool> done;
};

ThreadEnds &threadEnds()
{
    static ThreadEnds *ends = new ThreadEnds;
    return *ends;
}

// Queued calls and posted deletions reach the GUI thread through Qt's event
// queue: every signal emitted and every deleteLater() releases this, and
// every event delivered on the GUI thread acquires it.
char g_queue;

class QueueFilter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *) override
    {
        __tsan_acquire(&g_queue);
        return false;
    }
};

void releaseQueue()
{
    __tsan_release(&g_queue);
    static std::atomic<bool> installed{false};
    QCoreApplication *app = QCoreApplication::instance();
    if (installed.load() || !app || QThread::currentThread() != app->thread())
        return;
    installed = true;
    app->installEventFilter(new QueueFilter);
}

struct Start
{
    void *(*routine)(void *);
    void *arg;
};

void *startThread(void *p)
{
    const Start start = *static_cast<Start *>(p);
    free(p);
    void *result = start.routine(start.arg);
    ThreadEnds &ends = threadEnds();
    {
        std::lock_guard<std::mutex> lock(ends.mutex);
        __tsan_release(start.arg);
        __tsan_release(&g_queue);
        ends.done[start.arg] = true;
    }
    ends.ended.notify_all();
    return result;
}

void awaitThreadEnd(const void *thread)
{
    ThreadEnds &ends = threadEnds();
    std::unique_lock<std::mutex> lock(ends.mutex);
    const auto it = ends.done.find(thread);
    if (it == ends.done.end())
        return;
    ends.ended.wait(lock, [&ends, thread] { return ends.done[thread]; });
    __tsan_acquire(const_cast<void *>(thread));
}

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*routine)(void *), void *arg)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    PK_REAL(Create, "pthread_create");
    auto *start = static_cast<Start *>(malloc(sizeof(Start)));
    start->routine = routine;
    start->arg = arg;
    {
        ThreadEnds &ends = threadEnds();
        std::lock_guard<std::mutex> lock(ends.mutex);
        ends.done[arg] = false;
    }
    const int rc = real(thread, attr, startThread, start);
    if (rc != 0) {
        free(start);
        ThreadEnds &ends = threadEnds();
        std::lock_guard<std::mutex> lock(ends.mutex);
        ends.done.erase(arg);
    }
    return rc;
}

void QMutex::lock() QT_MUTEX_LOCK_NOEXCEPT
{
    PK_REAL(void (*)(QMutex *), "_ZN6QMutex4lockEv");
    real(this);
    __tsan_acquire(this);
}

bool QMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    PK_REAL(bool (*)(QMutex *, int), "_ZN6QMutex7tryLockEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QMutex::unlock() noexcept
{
    PK_REAL(void (*)(QMutex *), "_ZN6QMutex6unlockEv");
    __tsan_release(this);
    real(this);
}

// The slow paths of the inline QBasicMutex locking (its fast paths are
// atomics in our own code, which the sanitizer sees).
void QBasicMutex::lockInternal() QT_MUTEX_LOCK_NOEXCEPT
{
    PK_REAL(void (*)(QBasicMutex *), "_ZN11QBasicMutex12lockInternalEv");
    real(this);
    __tsan_acquire(this);
}

bool QBasicMutex::lockInternal(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    PK_REAL(bool (*)(QBasicMutex *, int), "_ZN11QBasicMutex12lockInternalEi");
    const bool locked = real(this, timeout);
    if (locked)
        __tsan_acquire(this);
    return locked;
}

void QBasicMutex::unlockInternal() noexcept
{
    PK_REAL(void (*)(QBasicMutex *), "_ZN11QBasicMutex14unlockInternalEv");
    __tsan_release(this);
    real(this);
}

// A wait gives the mutex up and takes it back.
bool QWaitCondition::wait(QMutex *mutex, QDeadlineTimer deadline)
{
    PK_REAL(bool (*)(QWaitCondition *, QMutex *, QDeadlineTimer), "_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    __tsan_release(mutex);
    const bool woken = real(this, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

bool QWaitCondition::wait(QMutex *mutex, unsigned long time)
{
    PK_REAL(bool (*)(QWaitCondition *, QMutex *, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    __tsan_release(mutex);
    const bool woken = real(this, mutex, time);
    __tsan_acquire(mutex);
    return woken;
}

void QSemaphore::acquire(int n)
{
    PK_REAL(void (*)(QSemaphore *, int), "_ZN10QSemaphore7acquireEi");
    real(this, n);
    __tsan_acquire(this);
}

bool QSemaphore::tryAcquire(int n)
{
    PK_REAL(bool (*)(QSemaphore *, int), "_ZN10QSemaphore10tryAcquireEi");
    const bool acquired = real(this, n);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

bool QSemaphore::tryAcquire(int n, int timeout)
{
    PK_REAL(bool (*)(QSemaphore *, int, int), "_ZN10QSemaphore10tryAcquireEii");
    const bool acquired = real(this, n, timeout);
    if (acquired)
        __tsan_acquire(this);
    return acquired;
}

void QSemaphore::release(int n)
{
    PK_REAL(void (*)(QSemaphore *, int), "_ZN10QSemaphore7releaseEi");
    __tsan_release(this);
    real(this, n);
}

// What the thread did happens before its successful wait returns.
bool QThread::wait(QDeadlineTimer deadline)
{
    PK_REAL(bool (*)(QThread *, QDeadlineTimer), "_ZN7QThread4waitE14QDeadlineTimer");
    const bool finished = real(this, deadline);
    if (finished)
        awaitThreadEnd(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    PK_REAL(bool (*)(QThread *, unsigned long), "_ZN7QThread4waitEm");
    const bool finished = real(this, time);
    if (finished)
        awaitThreadEnd(this);
    return finished;
}

void QMetaObject::activate(QObject *sender, const QMetaObject *m, int localSignalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, const QMetaObject *, int, void **), "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    releaseQueue();
    real(sender, m, localSignalIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, int, void **), "_ZN11QMetaObject8activateEP7QObjectiPPv");
    releaseQueue();
    real(sender, signalIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalOffset, int localSignalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, int, int, void **), "_ZN11QMetaObject8activateEP7QObjectiiPPv");
    releaseQueue();
    real(sender, signalOffset, localSignalIndex, argv);
}

void QObject::deleteLater()
{
    PK_REAL(void (*)(QObject *), "_ZN7QObject11deleteLaterEv");
    releaseQueue();
    real(this);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    PK_REAL(void (*)(QObject *, QEvent *, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    releaseQueue();
    real(receiver, event, priority);
}
