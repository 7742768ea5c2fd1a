#ifndef FIRSTFRAMEMONITOR_H
#define FIRSTFRAMEMONITOR_H

// Tells the platform that the first frame reached the screen. Recorded under
// the source "firstframe": getInstance, sendFlushDoneSignal, releaseInstance.
// The monitor outlives resets (the controller keeps its pointer); only
// releaseInstance ends it.
class FirstFrameMonitor
{
public:
    static FirstFrameMonitor *getInstance();
    static void releaseInstance();

    void sendFlushDoneSignal();

private:
    FirstFrameMonitor() = default;
};

#endif
