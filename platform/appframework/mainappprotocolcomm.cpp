/*
 * Takes the place of the MCU link: each send becomes an entry under the source "mcu", and nothing
 * is transmitted. Calls with plain numbers go through record and report success, while calls with
 * a buffer go through recordBytes, whose result depends on that buffer. Presence and clock sit in
 * one LinkState, written by setPresent and setCurrentTime and read by GetInstance and
 * getCurrentTime.
 */
#include "appframework/mainappprotocolcomm.h"

#include "record/standinrecord.h"

#include <QDateTime>

namespace kxappframework {

namespace {

struct LinkState
{
    bool present = true;
    // Kept apart from time so that a clock set to 0 still counts as set.
    bool timeSet = false;
    unsigned int time = 0;
};

LinkState &linkState()
{
    return standin::resettableState<LinkState>();
}

// The constant true lets a send method record and report success in one statement.
bool record(const char *name, const QVariantList &args)
{
    standin::Record::add(QStringLiteral("mcu"), QString::fromLatin1(name), args);
    return true;
}

// Takes args by value because the length is appended to it. SendLongDataToMcu(5, p, 3) with a
// valid p records the arguments 5 and 3 plus three bytes, and returns true.
bool recordBytes(const char *name, QVariantList args, const void *data, int len)
{
    args << len;
    // A null buffer or a length of 0 or less is still recorded, with the length as passed but no
    // bytes, and the caller gets false. The test also keeps a negative length from QByteArray,
    // which would then look for a terminating zero.
    const bool usable = data && len > 0;
    standin::Record::add(QStringLiteral("mcu"), QString::fromLatin1(name), args,
                         usable ? QByteArray(static_cast<const char *>(data), len) : QByteArray());
    return usable;
}

} // namespace

MainAppProtocolComm::MainAppProtocolComm() = default;

MainAppProtocolComm *MainAppProtocolComm::GetInstance()
{
    static MainAppProtocolComm link;
    // Absence only hides the object: callers must check for null on each fetch, while a pointer
    // fetched earlier still works and still records.
    return linkState().present ? &link : nullptr;
}

bool MainAppProtocolComm::SendDataToMcu(unsigned int msg, unsigned int param1, unsigned int param2)
{
    return record("SendDataToMcu", {msg, param1, param2});
}

bool MainAppProtocolComm::SendLongDataToMcu(unsigned int msg, const unsigned char *data, int len)
{
    return recordBytes("SendLongDataToMcu", {msg}, data, len);
}

bool MainAppProtocolComm::SendLongDataToCAN(unsigned int msg, const unsigned char *data, int len)
{
    return recordBytes("SendLongDataToCAN", {msg}, data, len);
}

bool MainAppProtocolComm::SendData(const void *data, int len)
{
    return recordBytes("SendData", {}, data, len);
}

bool MainAppProtocolComm::SendTimeClockToMcu(unsigned char msg, unsigned int param1)
{
    return record("SendTimeClockToMcu", {uint(msg), param1});
}

bool MainAppProtocolComm::SendMediaPlayInfoToMcu(const unsigned char *data, int len)
{
    return recordBytes("SendMediaPlayInfoToMcu", {}, data, len);
}

bool MainAppProtocolComm::SendKeyColorToMcu(unsigned int param1, unsigned int param2, unsigned int param3)
{
    return record("SendKeyColorToMcu", {param1, param2, param3});
}

bool MainAppProtocolComm::SendKeyStudyCmdToMcu(STEER_KEY_STUDY_CMD_TYPE cmd, unsigned char param)
{
    return record("SendKeyStudyCmdToMcu", {int(cmd), uint(param)});
}

bool MainAppProtocolComm::AppReady()
{
    return record("AppReady", {});
}

bool MainAppProtocolComm::SystemReset(int reason)
{
    return record("SystemReset", {reason});
}

bool MainAppProtocolComm::AccReset()
{
    return record("AccReset", {});
}

bool MainAppProtocolComm::SendBeatHeartOnOff(unsigned char on)
{
    return record("SendBeatHeartOnOff", {uint(on)});
}

bool MainAppProtocolComm::SendHeartbeattoMCU()
{
    return record("SendHeartbeattoMCU", {});
}

bool MainAppProtocolComm::SendCurSrcToMcu(int source, int param)
{
    return record("SendCurSrcToMcu", {source, param});
}

bool MainAppProtocolComm::setTime(long long *seconds)
{
    // A null pointer leaves an entry without arguments, which sets it apart from a time of 0, and
    // the call reports failure.
    if (!seconds) {
        record("setTime", {});
        return false;
    }
    // Records the value pointed to, not the pointer. The clock that getCurrentTime reads is left
    // unchanged.
    return record("setTime", {qint64(*seconds)});
}

unsigned int MainAppProtocolComm::getCurrentTime()
{
    const LinkState &state = linkState();
    // Follows the system clock until setCurrentTime is called; from then on the time stands still
    // at the value given.
    return state.timeSet ? state.time : static_cast<unsigned int>(QDateTime::currentSecsSinceEpoch());
}

void MainAppProtocolComm::setCurrentTime(unsigned int seconds)
{
    linkState().timeSet = true;
    linkState().time = seconds;
}

void MainAppProtocolComm::setPresent(bool present)
{
    linkState().present = present;
}

} // namespace kxappframework
