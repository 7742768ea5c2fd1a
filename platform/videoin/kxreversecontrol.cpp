#include "videoin/kxreversecontrol.h"

#include "record/standinrecord.h"

namespace reversectrl {

namespace {

bool s_available = true;

void record(const char *name)
{
    standin::Record::add(QStringLiteral("reversectrl"), QLatin1String(name));
}

const int s_resetHook = standin::addResetHook([] { s_available = true; });

} // namespace

KXReverseControl *KXReverseControl::GetInstance()
{
    static KXReverseControl instance;
    record("GetInstance");
    return s_available ? &instance : nullptr;
}

void KXReverseControl::ReleaseInstance(KXReverseControl *)
{
    record("ReleaseInstance");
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
