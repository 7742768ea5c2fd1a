// The controller's side of the generator auto-start view. The view class is
// not part of the library yet: showHideAGS creates nothing, so the members
// that feed an open view are never reached until it comes.

#include "base/vexfunviewV2/vexmaincontrol.h"

bool VEXMainControl::showHideAGS(bool)
{
    return false;
}

void VEXMainControl::agsShowDisplay(const VEXFrame &)
{
}

void VEXMainControl::agsShowValues(const VEXFrame &)
{
}
