// System clock.

#include "base/basecontrol/basecontrol.h"

void BaseControl::setTimer()
{
    // Filled in with the system clock.
}

void BaseControl::setDateVersion()
{
    // Filled in with the system clock.
}

void BaseControl::updateTime()
{
    // Filled in with the system clock.
}

void BaseControl::SendCPTimeCLKToMcuSlot(int, long)
{
    // Filled in with the system clock.
}

void BaseControl::updateSysTimeSlot()
{
    // Filled in with the system clock.
}
