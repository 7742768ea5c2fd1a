/*
 * Records each call, getInstance included, and manages one object that is made on demand and
 * deleted on release.
 */
#include "services/firstframemonitor.h"

#include "record/standinrecord.h"

namespace {

FirstFrameMonitor *s_instance = nullptr;

void record(const char *name)
{
    standin::Record::add(QStringLiteral("firstframe"), QLatin1String(name));
}

} // namespace

FirstFrameMonitor *FirstFrameMonitor::getInstance()
{
    record("getInstance");
    if (!s_instance)
        s_instance = new FirstFrameMonitor;
    return s_instance;
}

void FirstFrameMonitor::releaseInstance()
{
    record("releaseInstance");
    // Pointers handed out earlier are invalid from here on. Deleting null does nothing, so
    // releasing twice is harmless, and the cleared pointer lets the next getInstance make a new
    // object.
    delete s_instance;
    s_instance = nullptr;
}

void FirstFrameMonitor::sendFlushDoneSignal()
{
    record("sendFlushDoneSignal");
}
