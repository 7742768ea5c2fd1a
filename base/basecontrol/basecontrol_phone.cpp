// Phone calls and Bluetooth keys.

#include "base/basecontrol/basecontrol.h"

void BaseControl::btPhoneCallStatesChangedSlot(int)
{
    // Filled in with phone calls.
}

void BaseControl::cpPhoneCallStatesChangedSlot(int)
{
    // Filled in with phone calls.
}

void BaseControl::handleBTKey(int, int)
{
    // Filled in with phone calls.
}

void BaseControl::handleBTHungup()
{
    // Filled in with phone calls.
}

void BaseControl::handleTessaroBTKey(int, int)
{
    // Filled in with phone calls.
}

void BaseControl::goToBluetoothView()
{
    // Filled in with phone calls.
}

void BaseControl::HandleBTKeyByModule(int)
{
    // Filled in with phone calls.
}
