// The controller's side of the RV control panel view. The view class is not
// part of the library yet: showHideRV creates nothing, so the members that
// feed an open view are never reached until it comes.

#include "base/vexfunviewV2/vexmaincontrol.h"

bool VEXMainControl::showHideRV(bool)
{
    return false;
}

void VEXMainControl::rvShowStatus(const VEXFrame &)
{
}

void VEXMainControl::rvShowOptions(const VEXFrame &)
{
}
