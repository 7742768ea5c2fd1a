// Brightness and dimmer.

#include "base/basecontrol/basecontrol.h"

void BaseControl::adjustBrightnessByTime()
{
    // Filled in with brightness and dimmer.
}
