// Power, standby and ACC.

#include "base/basecontrol/basecontrol.h"

void BaseControl::screenTouchSlot()
{
    // Filled in with power, standby and ACC.
}

void BaseControl::exitScreenSaver()
{
    // Filled in with power, standby and ACC.
}

void BaseControl::exitTFTStandbyWithOutReason()
{
    // Filled in with power, standby and ACC.
}

void BaseControl::HandleCapacitorPowerKey(int)
{
    // Filled in with power, standby and ACC.
}

void BaseControl::exitTFTStandby()
{
    // Filled in with power, standby and ACC.
}

void BaseControl::HandleMcuFakerPowerInfo(int)
{
    // Filled in with power, standby and ACC.
}

void BaseControl::handleMachineMiscState(int, int)
{
    // Filled in with power, standby and ACC.
}

void BaseControl::handleTFTStandbyKey()
{
    // Filled in with power, standby and ACC.
}

void BaseControl::enterTFTStandby()
{
    // Filled in with power, standby and ACC.
}
