/*
 * Passes on a single key: handleMcuKey(0xFF0000, 5) emits mcuKeySignal and returns true, while any
 * other key returns false without a signal.
 */
#include "base/playcontrol/complaycontrol.h"

namespace {

constexpr int MachineStateKey = 0xFF0000;

} // namespace

int ComPlayControl::getVolumeType() const
{
    return 0;
}

bool ComPlayControl::customKeyPress(QKeyEvent *)
{
    return false;
}

bool ComPlayControl::customKeyRelease(QKeyEvent *)
{
    return false;
}

bool ComPlayControl::handleMcuKey(int key, int val)
{
    if (key != MachineStateKey)
        return false;
    emit mcuKeySignal(key, val);
    return true;
}
