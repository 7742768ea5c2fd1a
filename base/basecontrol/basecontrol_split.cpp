// Split screen.

#include "base/basecontrol/basecontrol.h"

void BaseControl::resetAASplitScreen()
{
    // Filled in with split screen.
}
