// Preloaded into the ThreadSanitizer run: tells the sanitizer of Qt's own
// synchronisation, which it cannot see because Debian's Qt is not built for
// it (QMutex and QSemaphore sit on futexes, QThread::wait on a QMutex, the
// event queues on mutexes inside QtCore, whose calls to itself cannot be
// wrapped). Each entry point our code calls is wrapped here: the real one
// is called, and the happens-before edge it makes is announced. Without
// this, every access guarded by a Qt mutex shows as a race and a report
// means nothing.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QWaitCondition>

#include <sanitizer/tsan_interface.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>

// In the runtime, not in its header.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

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

// Threads that Qt starts for its own work and that run none of ours: the
// D-Bus connection thread (started by the network bearer plugins), the
// bearer thread, and QNetworkAccessManager's HTTP thread. They hand their
// results over through blocking queued calls whose semaphore lives inside
// QtCore, out of reach of these wrappers (and a caller blocked there counts
// as posting), so their own memory accesses are kept from the sanitizer and
// they wait for no poster: a race between two pieces of Qt is not ours to
// find, and none of our code runs there to race with.
bool qtOwnThread(const QThread *thread)
{
    const QString name = thread->objectName();
    return qstrcmp(thread->metaObject()->className(), "QDBusConnectionManager") == 0
           || name == QLatin1String("Qt bearer thread") || name == QLatin1String("QNetworkAccessManager thread");
}

// Inside a thread pool's start: a thread it makes now is one of its pooled
// threads. No code of ours uses a pool; QtGui shares its image scaling and
// conversion with the global one, handing the work over under QtCore's own
// locks, so those threads run Qt's code only and are kept out of view as
// the threads above are.
thread_local int t_poolStarting = 0;

struct PoolStart
{
    PoolStart() { ++t_poolStarting; }
    ~PoolStart() { --t_poolStarting; }
};

thread_local bool t_ignored = false;
// The QThread whose start() is creating a thread on this one.
thread_local const QThread *t_starting = nullptr;
thread_local bool t_startingQtOwn = false;

// Queued calls and posted events reach their thread through Qt's event
// queues: every signal, posted event and deleteLater() releases this, and
// every event delivered acquires it (QInternal's event callback, on every
// thread). Qt builds the event after the call has begun, so a poster is
// "posting" until the call returns (and releases once more), and an event
// is delivered only once every other thread has finished the post it was
// making: the event in hand came from one of those, or from one before.
char g_queue;

constexpr int MaxPosters = 256;
struct Poster
{
    std::atomic<bool> used{false};
    // Odd while posting.
    std::atomic<unsigned> seq{0};
};
Poster g_posters[MaxPosters];
std::atomic<int> g_posterCount{0};

struct PosterSlot
{
    Poster *poster = nullptr;
    int depth = 0;
    ~PosterSlot()
    {
        if (!poster)
            return;
        if (poster->seq.load() & 1u)
            poster->seq.fetch_add(1);
        poster->used = false;
        poster = nullptr;
    }
};
thread_local PosterSlot t_poster;
thread_local bool t_blocked = false;

Poster *ownPoster()
{
    if (t_poster.poster)
        return t_poster.poster;
    for (int i = 0; i < MaxPosters; ++i) {
        bool unused = false;
        if (g_posters[i].used.compare_exchange_strong(unused, true)) {
            int count = g_posterCount.load();
            while (count < i + 1 && !g_posterCount.compare_exchange_weak(count, i + 1)) {
            }
            t_poster.poster = &g_posters[i];
            return t_poster.poster;
        }
    }
    fputs("tsanqt: more than 256 threads posting at once\n", stderr);
    abort();
}

void beginPost()
{
    if (t_ignored)
        return;
    __tsan_release(&g_queue);
    if (t_poster.depth++ == 0)
        ownPoster()->seq.fetch_add(1);
}

void endPost()
{
    if (t_ignored)
        return;
    __tsan_release(&g_queue);
    if (--t_poster.depth == 0)
        t_poster.poster->seq.fetch_add(1);
}

struct Posting
{
    Posting() { beginPost(); }
    ~Posting() { endPost(); }
    Q_DISABLE_COPY(Posting)
};

// A poster that blocks (on a thread's end, a wait condition, a semaphore)
// has made its posts: it stops posting meanwhile, so that the thread it
// waits for does not wait for it in turn.
struct Blocked
{
    Blocked()
        : posting(!t_ignored && !t_blocked && t_poster.depth > 0)
    {
        if (!posting)
            return;
        t_blocked = true;
        __tsan_release(&g_queue);
        t_poster.poster->seq.fetch_add(1);
    }
    ~Blocked()
    {
        if (!posting)
            return;
        t_poster.poster->seq.fetch_add(1);
        t_blocked = false;
    }
    const bool posting;
    Q_DISABLE_COPY(Blocked)
};

void awaitPosters()
{
    const Poster *own = t_poster.poster;
    const int count = g_posterCount.load();
    std::chrono::steady_clock::time_point deadline{};
    for (int i = 0; i < count; ++i) {
        const Poster &p = g_posters[i];
        if (&p == own || !p.used.load())
            continue;
        const unsigned seq = p.seq.load();
        if (!(seq & 1u))
            continue;
        while (p.seq.load() == seq) {
            const auto now = std::chrono::steady_clock::now();
            if (deadline == std::chrono::steady_clock::time_point{}) {
                deadline = now + std::chrono::seconds(5);
            } else if (now > deadline) {
                // Never seen: a poster blocked where no wrapper sees it.
                fputs("tsanqt: a posting thread did not finish its post within 5 s\n", stderr);
                break;
            }
            sched_yield();
        }
    }
}

bool eventDelivered(void **)
{
    if (t_ignored)
        return false;
    awaitPosters();
    __tsan_acquire(&g_queue);
    return false;
}

struct Installer
{
    Installer() { QInternal::registerCallback(QInternal::EventNotifyCallback, eventDelivered); }
} g_installer;

// QThread emits finished() from inside QtCore after run() has returned, and
// its last steps (the thread's mutex, its wait condition) follow: from the
// first slot of finished() until the thread's routine has returned, the
// thread counts as posting.
thread_local bool t_finishing = false;

void watchFinish(QThread *thread)
{
    QObject::connect(
        thread, &QThread::finished, thread,
        [] {
            if (t_finishing)
                return;
            t_finishing = true;
            beginPost();
        },
        Qt::DirectConnection);
}

struct Start
{
    void *(*routine)(void *);
    void *arg;
    bool ignored;
};

void *startThread(void *p)
{
    const Start start = *static_cast<Start *>(p);
    free(p);
    if (start.ignored) {
        t_ignored = true;
        __tsan_ignore_thread_begin();
    }
    void *result = start.routine(start.arg);
    if (start.ignored)
        __tsan_ignore_thread_end();
    if (t_finishing) {
        t_finishing = false;
        endPost();
    }
    ThreadEnds &ends = threadEnds();
    {
        std::lock_guard<std::mutex> lock(ends.mutex);
        // A thread kept out of view has no accesses to order; and a pool
        // may already have deleted its QThread (it waits for it inside
        // QtCore), so its address is no longer ours to touch.
        if (!start.ignored) {
            __tsan_release(start.arg);
            __tsan_release(&g_queue);
        }
        ends.done[start.arg] = true;
    }
    ends.ended.notify_all();
    return result;
}

// Waits until the routine of a thread started here has returned, and
// acquires its end; nothing for any other, nor on the thread itself.
void awaitThreadEnd(const QThread *thread)
{
    if (thread == QThread::currentThread())
        return;
    Blocked blocked;
    ThreadEnds &ends = threadEnds();
    std::unique_lock<std::mutex> lock(ends.mutex);
    const auto it = ends.done.find(thread);
    if (it == ends.done.end())
        return;
    ends.ended.wait(lock, [&ends, thread] { return ends.done[thread]; });
    __tsan_acquire(const_cast<QThread *>(thread));
}

} // namespace

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attr, void *(*routine)(void *), void *arg)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    PK_REAL(Create, "pthread_create");
    auto *start = static_cast<Start *>(malloc(sizeof(Start)));
    start->routine = routine;
    start->arg = arg;
    start->ignored = (arg == t_starting && t_startingQtOwn) || t_poolStarting > 0;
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
    Blocked blocked;
    __tsan_release(mutex);
    const bool woken = real(this, mutex, deadline);
    __tsan_acquire(mutex);
    return woken;
}

bool QWaitCondition::wait(QMutex *mutex, unsigned long time)
{
    PK_REAL(bool (*)(QWaitCondition *, QMutex *, unsigned long), "_ZN14QWaitCondition4waitEP6QMutexm");
    Blocked blocked;
    __tsan_release(mutex);
    const bool woken = real(this, mutex, time);
    __tsan_acquire(mutex);
    return woken;
}

void QSemaphore::acquire(int n)
{
    PK_REAL(void (*)(QSemaphore *, int), "_ZN10QSemaphore7acquireEi");
    Blocked blocked;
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
    Blocked blocked;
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
    Blocked blocked;
    const bool finished = real(this, deadline);
    if (finished)
        awaitThreadEnd(this);
    return finished;
}

bool QThread::wait(unsigned long time)
{
    PK_REAL(bool (*)(QThread *, unsigned long), "_ZN7QThread4waitEm");
    Blocked blocked;
    const bool finished = real(this, time);
    if (finished)
        awaitThreadEnd(this);
    return finished;
}

void QMetaObject::activate(QObject *sender, const QMetaObject *m, int localSignalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, const QMetaObject *, int, void **), "_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    Posting posting;
    real(sender, m, localSignalIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, int, void **), "_ZN11QMetaObject8activateEP7QObjectiPPv");
    Posting posting;
    real(sender, signalIndex, argv);
}

void QMetaObject::activate(QObject *sender, int signalOffset, int localSignalIndex, void **argv)
{
    PK_REAL(void (*)(QObject *, int, int, void **), "_ZN11QMetaObject8activateEP7QObjectiiPPv");
    Posting posting;
    real(sender, signalOffset, localSignalIndex, argv);
}

void QObject::deleteLater()
{
    PK_REAL(void (*)(QObject *), "_ZN7QObject11deleteLaterEv");
    Posting posting;
    real(this);
}

void QCoreApplication::postEvent(QObject *receiver, QEvent *event, int priority)
{
    PK_REAL(void (*)(QObject *, QEvent *, int), "_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    Posting posting;
    real(receiver, event, priority);
}

bool QMetaObject::invokeMethod(QObject *obj, const char *member, Qt::ConnectionType type, QGenericReturnArgument ret,
                               QGenericArgument val0, QGenericArgument val1, QGenericArgument val2,
                               QGenericArgument val3, QGenericArgument val4, QGenericArgument val5,
                               QGenericArgument val6, QGenericArgument val7, QGenericArgument val8,
                               QGenericArgument val9)
{
    using Invoke = bool (*)(QObject *, const char *, Qt::ConnectionType, QGenericReturnArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument,
                            QGenericArgument, QGenericArgument, QGenericArgument, QGenericArgument);
    PK_REAL(Invoke, "_ZN11QMetaObject12invokeMethodEP7QObjectPKcN2Qt14ConnectionTypeE22QGenericReturnArgument16QGenericArgumentS7_S7_S7_S7_S7_S7_S7_S7_S7_");
    // A blocking call waits for the receiver: released before, no more.
    if (type == Qt::BlockingQueuedConnection) {
        if (!t_ignored)
            __tsan_release(&g_queue);
        return real(obj, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7, val8, val9);
    }
    Posting posting;
    return real(obj, member, type, ret, val0, val1, val2, val3, val4, val5, val6, val7, val8, val9);
}

void QThreadPool::start(QRunnable *runnable, int priority)
{
    PK_REAL(void (*)(QThreadPool *, QRunnable *, int), "_ZN11QThreadPool5startEP9QRunnablei");
    PoolStart pool;
    real(this, runnable, priority);
}

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    PK_REAL(void (*)(QThreadPool *, std::function<void()>, int), "_ZN11QThreadPool5startESt8functionIFvvEEi");
    PoolStart pool;
    real(this, std::move(functionToRun), priority);
}

bool QThreadPool::tryStart(QRunnable *runnable)
{
    PK_REAL(bool (*)(QThreadPool *, QRunnable *), "_ZN11QThreadPool8tryStartEP9QRunnable");
    PoolStart pool;
    return real(this, runnable);
}

bool QThreadPool::tryStart(std::function<void()> functionToRun)
{
    PK_REAL(bool (*)(QThreadPool *, std::function<void()>), "_ZN11QThreadPool8tryStartESt8functionIFvvEE");
    PoolStart pool;
    return real(this, std::move(functionToRun));
}

void QThread::start(Priority priority)
{
    PK_REAL(void (*)(QThread *, Priority), "_ZN7QThread5startENS_8PriorityE");
    t_starting = this;
    t_startingQtOwn = qtOwnThread(this);
    real(this, priority);
    t_starting = nullptr;
}

// Not running any more: finished, or in its last steps after run(), which
// the caller may now rely on (it may delete the thread; ~QThread would wait
// for those steps).
bool QThread::isRunning() const
{
    PK_REAL(bool (*)(const QThread *), "_ZNK7QThread9isRunningEv");
    const bool running = real(this);
    if (!running)
        awaitThreadEnd(this);
    return running;
}

bool QThread::isFinished() const
{
    PK_REAL(bool (*)(const QThread *), "_ZNK7QThread10isFinishedEv");
    const bool finished = real(this);
    if (finished)
        awaitThreadEnd(this);
    return finished;
}

// The constructors, under their symbols (a constructor defined here would
// construct the object twice): each thread gets its watch on finished()
// before any other connection.
extern "C" void pkQThreadCtor1(QThread *thread, QObject *parent) __asm__("_ZN7QThreadC1EP7QObject");
extern "C" void pkQThreadCtor2(QThread *thread, QObject *parent) __asm__("_ZN7QThreadC2EP7QObject");

extern "C" void pkQThreadCtor1(QThread *thread, QObject *parent)
{
    PK_REAL(void (*)(QThread *, QObject *), "_ZN7QThreadC1EP7QObject");
    real(thread, parent);
    watchFinish(thread);
}

extern "C" void pkQThreadCtor2(QThread *thread, QObject *parent)
{
    PK_REAL(void (*)(QThread *, QObject *), "_ZN7QThreadC2EP7QObject");
    real(thread, parent);
    watchFinish(thread);
}

// A thread's GLib context (its event dispatcher, with the eventfd that
// wakes it) is made on that thread and reaches others through an atomic
// in QtCore: what the context is made of happens before any wake-up.
extern "C" void *g_main_context_new()
{
    PK_REAL(void *(*)(), "g_main_context_new");
    void *context = real();
    __tsan_release(context);
    return context;
}

extern "C" void g_main_context_wakeup(void *context)
{
    PK_REAL(void (*)(void *), "g_main_context_wakeup");
    __tsan_acquire(context);
    real(context);
}
