#ifndef KXVIDEOIN_H
#define KXVIDEOIN_H

#include "record/standinonly.h"

#include <QVector>

namespace videoin {

class KXReverseControlCallback;

// The video-in service of the reverse camera. Every call is recorded under
// the source "videoin" with the member's name. The service object outlives
// resets; a reset forgets the callbacks and restores the first state
// (available, video signal present).
class KXVideoIn
{
public:
    // Null while the test control says the service is missing.
    static KXVideoIn *GetInstance();
    // Gives back what GetInstance gave; the object itself stays.
    static void ReleaseInstance(KXVideoIn *instance);

    // False for null or a callback already registered.
    bool registerCallback(KXReverseControlCallback *callback);
    // False for a callback that is not registered. No notification reaches
    // the callback once it returns.
    bool unregisterCallback(KXReverseControlCallback *callback);
    bool hasVideoSignal();

    // Test controls (not recorded). The notifications go, in registration
    // order, to the callbacks registered at the call and still registered
    // when their turn comes, so a callback may unregister (or delete)
    // itself or another from inside a notification.
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetHasVideoSignal(bool present);
    // Answers for the next polls, in order; then the steady answer again.
    PK_STANDIN_ONLY static void testQueueVideoSignals(const QVector<bool> &answers);
    // Instances given by GetInstance and not yet given back.
    PK_STANDIN_ONLY static int testOutstandingInstances();
    PK_STANDIN_ONLY static void testEnterReverseGear();
    PK_STANDIN_ONLY static void testLeaveReverseGear();
    PK_STANDIN_ONLY static void testLeaveFrontChannel();
    PK_STANDIN_ONLY static int testCallbackCount();

private:
    KXVideoIn() = default;
    static KXVideoIn *instance();
};

} // namespace videoin

#endif
