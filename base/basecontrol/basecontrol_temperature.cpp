// Core temperature watchdog.

#include "base/basecontrol/basecontrol.h"

void BaseControl::getPlatformCoreTemperatureSlot()
{
    // Filled in with the core temperature watchdog.
}

void BaseControl::getPlatformCoreTemperatureTestSlot()
{
    // Filled in with the core temperature watchdog.
}
