// Factory reset and settings push.

#include "base/basecontrol/basecontrol.h"

void BaseControl::showResetfactoryDialog(QString, int)
{
    // Filled in with factory reset.
}

void BaseControl::setFactoryDefault()
{
    // Filled in with factory reset.
}

void BaseControl::resetFactoryDefault()
{
    // Filled in with factory reset.
}

void BaseControl::SendSettingsToMCU()
{
    // Filled in with factory reset.
}

void BaseControl::RestoreDefaultData()
{
    // Filled in with factory reset.
}

void BaseControl::RestoreDefaultAudioData()
{
    // Filled in with factory reset.
}

void BaseControl::shutdownSlot()
{
    // Filled in with factory reset.
}
