// Factory auto-test over the MCU link.

#include "base/basecontrol/basecontrol.h"

void BaseControl::SendBTAutoTestStateToMCU(int, bool)
{
    // Filled in with the factory auto-test.
}

void BaseControl::SendAutoTestStateToMCU(int, bool)
{
    // Filled in with the factory auto-test.
}
