/*
 * Keeps the touch-key service in one owning slot, which the first GetInstance fills and a reset
 * empties. The reset deletes the object, so a pointer taken before it must not be used afterwards;
 * ask GetInstance again.
 */
#include "services/touchkeyservice.h"

#include "record/standinrecord.h"

#include <memory>

namespace {

std::unique_ptr<TouchKeyService> &slot()
{
    static std::unique_ptr<TouchKeyService> s;
    return s;
}

const int s_resetHook = standin::addResetHook([] { slot().reset(); });

} // namespace

TouchKeyService *TouchKeyService::GetInstance()
{
    if (!slot()) {
        slot().reset(new TouchKeyService);
        standin::Record::add(QStringLiteral("touchkey"), QStringLiteral("GetInstance"));
    }
    return slot().get();
}

void TouchKeyService::restartAutoStandbyTimer()
{
    standin::Record::add(QStringLiteral("touchkey"), QStringLiteral("restartAutoStandbyTimer"));
}

bool TouchKeyService::testExists()
{
    return slot() != nullptr;
}
