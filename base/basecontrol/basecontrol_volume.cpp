// Volume handling.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"

void BaseControl::volumeChanged(QString, int, bool)
{
    // Filled in with volume handling.
}

void BaseControl::streamTypeVolumeChanged(QMap<QString, int>, bool, bool)
{
    // Filled in with volume handling.
}

void BaseControl::refreshStreamTypeVolumesSlot(QMap<QString, int>)
{
    // Filled in with volume handling.
}

void BaseControl::reduceVolume()
{
    // Filled in with volume handling.
}

void BaseControl::recoveryVolume()
{
    // Filled in with volume handling.
}

void BaseControlPrivate::releaseVolumeOverlay()
{
    // Filled in with volume handling.
}
