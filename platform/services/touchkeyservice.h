#ifndef TOUCHKEYSERVICE_H
#define TOUCHKEYSERVICE_H

#include "record/standinonly.h"

// The touch-key service, which also runs the platform's auto-standby timer.
// Recorded under the source "touchkey": "GetInstance" once, on the call that
// creates the service, and every restartAutoStandbyTimer. A reset removes the
// service, so the next GetInstance creates (and records) it again.
class TouchKeyService
{
public:
    static TouchKeyService *GetInstance();

    void restartAutoStandbyTimer();

    // Test control: whether the service has been created.
    PK_STANDIN_ONLY static bool testExists();

private:
    TouchKeyService() = default;
};

#endif
