// Split screen.

#include "base/mappcontrol/mappcontrol.h"

void MAppControl::splitScreenMode(int)
{
    // Filled in with split screen.
}

void MAppControl::promptNoSupportSplitScreen()
{
    // Filled in with split screen.
}

void MAppControl::refreshSplitStateAfterCpAaExitSlot()
{
    // Filled in with split screen.
}
