// Radio traffic announcements.

#include "base/basecontrol/basecontrol.h"

void BaseControl::dabTAEnd()
{
    // Filled in with radio traffic announcements.
}

void BaseControl::handleRadioTAEvent(int, int)
{
    // Filled in with radio traffic announcements.
}
