// The controller's side of the speech interface. The slots are entry points
// the host's recogniser and navigation connect to; the controller itself has
// nothing to do for them.

#include "base/basecontrol/basecontrol.h"

void BaseControl::receiveSpeechComandSlot(int)
{
}

void BaseControl::naviAnnounce(int)
{
}
