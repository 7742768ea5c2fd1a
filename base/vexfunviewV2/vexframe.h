#ifndef VEXFRAME_H
#define VEXFRAME_H

#include "panekit_export.h"

// One frame of the vehicle interface module, either way:
//   N, 0x03, id, payload (P bytes, fixed per id), checksum, 0x30
// where the checksum is 0x03 + id + the payload bytes, modulo 256. N is
// never trusted: every position follows from the id's fixed payload length.
//
// read() validates a received frame in the link's order and prints it the
// way the link's logs have always looked; the accessors decode the payload
// fields of each received id. build() makes every frame the head unit sends.
class PANEKIT_EXPORT VEXFrame
{
public:
    static constexpr unsigned char Start = 0x03;
    static constexpr unsigned char Terminator = 0x30;
    // Length byte, start byte, id, checksum and terminator.
    static constexpr int Overhead = 5;
    // Every frame of either direction fits one slot of the outgoing queue.
    static constexpr int MaxLength = 16;
    static constexpr int SensorCount = 8;

    enum Verdict {
        Accepted,
        TooShort,      // fewer bytes than the id's frame needs
        BadStart,      // byte 1 is not 0x03
        UnknownId,     // not an id the module sends
        BadTerminator,
        BadChecksum,
        NotChecked,    // 0x26 and 0x27: printed, never acted on
        BadValue       // a heartbeat above 1
    };

    // Payload bits of message 0x53 (options and button states).
    enum RvOption {
        RvBlackHeaterOn, RvGrayHeaterOn, RvPumpOn, RvWaterHeaterGasOn, RvWaterHeater110On,
        RvShorePowerFaultFitted, RvLpGasFitted, RvPumpFitted, RvFreshTankFitted, RvBlackTankFitted,
        RvGrayTankFitted, RvEmergencyFitted, RvAgsFitted,
        RvSlide1Fitted, RvSlide2Fitted, RvBlackHeaterFitted, RvGrayHeaterFitted,
        RvWaterHeaterGasFitted, RvWaterHeater110Fitted, RvGasFaultFitted
    };

    // Enable bits of message 0x25 (d0).
    enum AgsEnable { AgsEnabled = 0, AgsStartTemperatureEnabled = 1, AgsQuietTimeEnabled = 2, AgsBatteryLevelsEnabled = 3 };

    // Validates the frame at data (size bytes readable), in this order:
    // start byte, known id, terminator, print to standard output (every id
    // but 0x07), checksum (not for 0x26 and 0x27), heartbeat value. Only an
    // Accepted frame is to be acted on.
    static VEXFrame read(const unsigned char *data, int size);

    // Writes the frame of a sent id into out and returns its length; 0 when
    // the id is not one the head unit sends, the payload is not that id's
    // length, or out is too small.
    static int build(unsigned char id, const unsigned char *payload, int length, unsigned char *out, int outSize);

    Verdict verdict() const { return m_verdict; }
    bool isAccepted() const { return m_verdict == Accepted; }
    unsigned char id() const { return m_bytes[2]; }
    int payloadLength() const { return m_payloadLength; }
    const unsigned char *payload() const { return m_bytes + 3; }
    // Payload byte k; 0 outside the payload.
    unsigned char d(int k) const { return k >= 0 && k < m_payloadLength ? m_bytes[3 + k] : 0; }

    // 0x07: steering-wheel remote battery and camera choice.
    unsigned char swcBatteryByte() const { return d(1); }
    static int swcBatteryState(unsigned char byte) { return (byte >> 4) & 3; }
    bool cameraRequested() const { return (d(2) & 0x14) != 0; }
    unsigned char cameraChoice() const { return d(2) >> 6; }

    // 0x20: link heartbeat.
    bool linkUp() const { return d(0) == 1; }

    // 0x21 and 0x23: answers.
    bool acknowledged() const { return (d(0) & 1) != 0; }

    // 0x24: generator display data.
    int agsBatteryMillivolts() const { return d(0) | (d(1) << 8); }
    int agsTemperatureF() const { return static_cast<short>(d(2) | (d(3) << 8)); }
    unsigned char agsStatusBits() const { return d(4); }
    unsigned char agsRetryCount() const { return d(5); }
    unsigned char agsFaultCode() const { return d(6); }

    // 0x25: generator values.
    bool agsEnable(AgsEnable bit) const { return (d(0) >> bit) & 1; }
    int agsStartBatteryMillivolts() const { return 10500 + 100 * d(1); }
    int agsStopBatteryMillivolts() const { return 13200 + 100 * d(2); }
    int agsRuntimeMinMinutes() const { return 10 + 10 * d(3); }
    int agsRuntimeMaxMinutes() const { return 120 + 10 * d(4); }
    int agsStartTemperatureF() const { return 65 + d(5); }
    int agsQuietStartHour() const { return d(6); }
    int agsQuietStartMinute() const { return d(7); }
    int agsQuietStopHour() const { return d(8); }
    int agsQuietStopMinute() const { return d(9); }

    // 0x28: RV status. Tank codes 0..3, LP gas in tenths 0..15.
    bool rvShorePowerFault() const { return d(0) & 1; }
    bool rvGasFault() const { return (d(0) >> 1) & 1; }
    unsigned int rvLpGasLevel() const { return d(0) >> 4; }
    unsigned int rvBlackTank() const { return (d(1) >> 4) & 3; }
    unsigned int rvGrayTank() const { return (d(1) >> 2) & 3; }
    unsigned int rvFreshTank() const { return d(1) & 3; }

    // 0x31: blind-spot levels, 3 bits per sensor.
    unsigned int bsdLevels() const { return d(0) | (d(1) << 8) | (d(2) << 16); }
    static unsigned char bsdLevel(unsigned int levels, int sensor) { return (levels >> (3 * sensor)) & 7; }

    // 0x32: blind-spot fault byte; the sensor index 0..7, or -1 when the
    // byte names none; the fault code 0..15.
    static int bsdFaultSensor(unsigned char fault);
    static unsigned char bsdFaultCode(unsigned char fault) { return fault & 0x0F; }

    // 0x33: presence bits (bit k: sensor k fitted).
    static bool bsdFitted(unsigned char presence, int sensor) { return (presence >> sensor) & 1; }

    // 0x34: distance of sensor k; 0xFF: no value.
    static constexpr unsigned char NoDistance = 0xFF;

    // 0x41: one tyre: its id and the five bytes of its record after the id.
    static constexpr int TyreDataLength = 5;
    unsigned char tyreId() const { return d(0); }
    const unsigned char *tyreData() const { return payload() + 1; }

    // 0x53: RV options and button states.
    bool rvOption(RvOption option) const;

private:
    VEXFrame() = default;

    unsigned char m_bytes[MaxLength] = {};
    int m_payloadLength = 0;
    Verdict m_verdict = TooShort;
};

#endif
