/*
 * Records the video output request and reports success for it. A flag decides whether callers get
 * the service or null, and a reset hook registered during static initialisation turns it back on.
 */
#include "services/displaycontrol.h"

#include "record/standinrecord.h"

namespace {

bool s_available = true;

const int s_resetHook = standin::addResetHook([] { s_available = true; });

} // namespace

DisplayControl *DisplayControl::getInstance()
{
    static DisplayControl instance;
    // The object exists either way, so pointers obtained earlier outlast a switch to unavailable.
    return s_available ? &instance : nullptr;
}

bool DisplayControl::setCvbsOutDisable(bool disable, bool keepLayer)
{
    standin::Record::add(QStringLiteral("display"), QStringLiteral("setCvbsOutDisable"), {disable, keepLayer});
    return true;
}

void DisplayControl::testSetAvailable(bool available)
{
    s_available = available;
}
