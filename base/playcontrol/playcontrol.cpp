/*
 * Supplies neutral defaults that a subclass overrides to handle keys itself.
 */
#include "base/playcontrol/playcontrol.h"

int PlayControl::getVolumeType() const
{
    return 0;
}

bool PlayControl::customKeyPress(QKeyEvent *)
{
    return false;
}

bool PlayControl::customKeyRelease(QKeyEvent *)
{
    return false;
}
