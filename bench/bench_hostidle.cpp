// The idle demo host: how often it wakes while a script waits, against the
// timer events the library's own timers deliver in that time. A host that
// polls wakes far more often than the library's timers.

#include "host.h"

#include "appframework/uimanager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

class TimerCounter : public QObject
{
public:
    int timers = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Timer)
            ++timers;
        return false;
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    kxappframework::UIManager::screenWindow()->show();
    host::startLibrary();
    host::runEventLoop(200);

    TimerCounter counter;
    app.installEventFilter(&counter);
    int wakeups = 0;
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, &counter,
                     [&wakeups] { ++wakeups; });
    constexpr int Ms = 3000;
    QElapsedTimer clock;
    clock.start();
    host::runEventLoop(Ms);
    const double seconds = clock.elapsed() / 1000.0;
    printf("idle host over %.1f s: %d wake-ups (%.1f/s), %d timer events of the library (%.1f/s)\n", seconds, wakeups,
           wakeups / seconds, counter.timers, counter.timers / seconds);
    return 0;
}
