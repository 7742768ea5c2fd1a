// Source switching.

#include "base/basecontrol/basecontrol.h"

void BaseControl::switchSrc()
{
    // Filled in with source switching.
}

void BaseControl::changeMediaSrcSlot(int, int)
{
    // Filled in with source switching.
}

void BaseControl::handleSourceKey(int)
{
    // Filled in with source switching.
}
