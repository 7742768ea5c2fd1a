#ifndef KXAPPFRAMEWORK_MAINAPPPROTOCOLCOMM_H
#define KXAPPFRAMEWORK_MAINAPPPROTOCOLCOMM_H

#include "record/standinonly.h"

#include "appframework/steerkeystudycmdtype.h"

namespace kxappframework {

// The MCU link. Every call is recorded under source "mcu", name = the
// member, args = its value arguments, and a copy of the bytes for the calls
// that take a buffer (taken during the call; the caller keeps its buffer).
// A null buffer or a length below 1 is recorded with no bytes and answered
// false. The other calls answer true.
class MainAppProtocolComm
{
public:
    // The one link; null only while a test has taken the link away.
    static MainAppProtocolComm *GetInstance();

    bool SendDataToMcu(unsigned int msg, unsigned int param1, unsigned int param2);
    bool SendLongDataToMcu(unsigned int msg, const unsigned char *data, int len);
    bool SendLongDataToCAN(unsigned int msg, const unsigned char *data, int len);
    bool SendData(const void *data, int len);
    bool SendTimeClockToMcu(unsigned char msg, unsigned int param1);
    bool SendMediaPlayInfoToMcu(const unsigned char *data, int len);
    bool SendKeyColorToMcu(unsigned int param1, unsigned int param2, unsigned int param3);
    bool SendKeyStudyCmdToMcu(STEER_KEY_STUDY_CMD_TYPE cmd, unsigned char param);
    bool AppReady();
    bool SystemReset(int reason);
    bool AccReset();
    bool SendBeatHeartOnOff(unsigned char on);
    bool SendHeartbeattoMCU();
    bool SendCurSrcToMcu(int source, int param);
    // Recorded with the seconds pointed to (no argument for a null pointer,
    // answered false); the link's clock is not changed by it.
    bool setTime(long long *seconds);
    // Seconds since the epoch: the value a test set, else the system clock.
    unsigned int getCurrentTime();

    // Stand-in control (tests, host).
    PK_STANDIN_ONLY static void setCurrentTime(unsigned int seconds);
    PK_STANDIN_ONLY static void setPresent(bool present);

private:
    MainAppProtocolComm();
};

} // namespace kxappframework

#endif
