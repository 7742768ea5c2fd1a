// The controller's side of the tyre-pressure view. The view class is not
// part of the library yet: showHideTPMS creates nothing, so the members
// that feed an open view are never reached until it comes.

#include "base/vexfunviewV2/vexmaincontrol.h"

bool VEXMainControl::showHideTPMS(bool)
{
    return false;
}

void VEXMainControl::initTPMSDisplay()
{
}

void VEXMainControl::tpmsShowRecord(const unsigned char *)
{
}

void VEXMainControl::tpmsTyreHeard(unsigned char, int)
{
}

void VEXMainControl::sendstoptoVex()
{
    // An open view sends its own stop request when it goes.
    if (m_tpmsView)
        return;
    sendRequest(0x14, 2);
}
