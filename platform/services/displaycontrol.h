#ifndef DISPLAYCONTROL_H
#define DISPLAYCONTROL_H

#include "record/standinonly.h"

// The display service: the composite video output. Calls are recorded under
// the source "display" (getInstance is not).
class DisplayControl
{
public:
    // Null while the test control says the service is missing.
    static DisplayControl *getInstance();

    bool setCvbsOutDisable(bool disable, bool keepLayer);

    // Test controls (not recorded).
    PK_STANDIN_ONLY static void testSetAvailable(bool available);

private:
    DisplayControl() = default;
};

#endif
