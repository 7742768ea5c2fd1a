// Reverse gear and cameras.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "util/logging.h"

void BaseControl::handleTurnlight(int)
{
    // Filled in with reverse gear and cameras.
}

QString BaseControl::getCamLastSource()
{
    qCDebug(lcReverse) << "zzzzzzzzzzzzzzcamLastSource" << mPrivate->camLastSource << "getCamLastSource" << __LINE__;
    return mPrivate->camLastSource;
}

void BaseControlPrivate::showReverseView(bool)
{
    // Filled in with reverse gear and cameras.
}

void BaseControl::CallingReverseSlot()
{
    // Filled in with reverse gear and cameras.
}

void BaseControl::handleCameraKey(int)
{
    // Filled in with reverse gear and cameras.
}

void BaseControl::showInfoPage(bool)
{
    // Filled in with reverse gear and cameras.
}
