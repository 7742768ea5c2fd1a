/*
 * Hands out one shared control object and keeps count of the handouts still open. GetInstance
 * raises the count only when it returns the object, and ReleaseInstance lowers it for a non-null
 * pointer.
 */
#include "videoin/kxreversecontrol.h"

#include "record/standinrecord.h"

namespace reversectrl {

namespace {

bool s_available = true;
int s_outstanding = 0;

void record(const char *name)
{
    standin::Record::add(QStringLiteral("reversectrl"), QLatin1String(name));
}

// The constant exists for its initialiser's side effect, which registers the reset.
const int s_resetHook = standin::addResetHook([] {
    s_available = true;
    s_outstanding = 0;
});

} // namespace

KXReverseControl *KXReverseControl::GetInstance()
{
    static KXReverseControl instance;
    record("GetInstance");
    if (!s_available)
        return nullptr;
    ++s_outstanding;
    return &instance;
}

void KXReverseControl::ReleaseInstance(KXReverseControl *given)
{
    record("ReleaseInstance");
    if (given)
        --s_outstanding;
}

int KXReverseControl::testOutstandingInstances()
{
    return s_outstanding;
}

void KXReverseControl::enableUILayer()
{
    record("enableUILayer");
}

void KXReverseControl::testSetAvailable(bool available)
{
    s_available = available;
}

} // namespace reversectrl
