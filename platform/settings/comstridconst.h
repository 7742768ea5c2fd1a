#ifndef COMSTRIDCONST_H
#define COMSTRIDCONST_H

#include <QString>

// Store names shared by several views.
class ComStrIdConst
{
public:
    // Group of the per-stream volumes, keyed by stream name.
    static const QString mainVolumeGroup;
    // Key (empty group) of the mute state the volume overlay keeps.
    static const QString systemMute;
};

#endif
