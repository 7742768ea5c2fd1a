#ifndef KXREVERSECONTROL_H
#define KXREVERSECONTROL_H

#include "record/standinonly.h"

namespace reversectrl {

// The reverse-camera layer control: puts the user-interface plane over the
// camera plane. Calls are recorded under the source "reversectrl". The object
// outlives resets.
class KXReverseControl
{
public:
    // Null while the test control says the control is missing.
    static KXReverseControl *GetInstance();
    // Gives back what GetInstance gave; the object itself stays.
    static void ReleaseInstance(KXReverseControl *instance);

    void enableUILayer();

    // Test control (not recorded).
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    // Instances given by GetInstance and not yet given back.
    PK_STANDIN_ONLY static int testOutstandingInstances();

private:
    KXReverseControl() = default;
};

} // namespace reversectrl

#endif
