/*
 * Checks and decodes frames from the vehicle interface module and assembles the frames sent to it.
 * Two tables fix the payload length per id, one for each direction, and read() and build() take
 * their positions from these lengths and not from the frame's length byte. Both directions share
 * the checksum routine, and read() reports its outcome as a verdict inside the returned frame.
 */
#include "base/vexfunviewV2/vexframe.h"

#include "util/logging.h"

#include <cstdio>
#include <cstring>

namespace {

struct ReceivedId
{
    // The payload plus Overhead must fit VEXFrame::MaxLength, because read() copies the whole
    // frame into that buffer. The largest entry, 0x25, needs 10 + 5 = 15 of the 16 bytes.
    unsigned char id;
    int payload;
    // Frame bytes printed from byte 1 on; 0: the id is not printed.
    int printed;
    // Required when printed is above 0. It may take at most 14 values, the number print() passes.
    const char *format;
};

// The formats are the link's own log lines; the tools that read them match
// them to the letter.
const ReceivedId kReceived[] = {
    {0x07, 3, 0, nullptr},
    {0x20, 1, 5, "=======>>>recv VEX AGS combar icon show or hide(0x20) to VEX [ %x %x %x %x %x ]\n"},
    {0x21, 1, 5, "=======>>>recv VEX AGS Data Request Response(0x21) to VEX [ %x %x %x %x %x ]\n"},
    {0x23, 1, 5, "=======>>>recv VEX AGS Control Response(0x23) to VEX [ %x %x %x %x %x ]\n"},
    {0x24, 7, 11, "=======>>>recv AGS Display(0x24) Data [ %x %x %x %x %x %x %x %x %x %x %x ]\n"},
    {0x25, 10, 14, "=======>>>recv AGS Control Value Get(0x25) Data [ %x %x %x %x %x %x %x %x %x %x %x %x %x %x ]\n"},
    {0x26, 1, 5, "=======>>>recv VEX AGS Reset Response(0x26) to VEX [ %x %x %x %x %x ]\n"},
    {0x27, 1, 5, "=======>>>recv VEX AGS Manual Control Response(0x27) to VEX [ %x %x %x %x %x ]\n"},
    {0x28, 2, 6, "=======>>>recv VEX RV Status(0x28) to VEX [ %x %x %x %x %x %x ]\n"},
    {0x31, 3, 7, "=======>>>recv VEX BSD Warnning Level Message(0x31) Data [ %x %x %x %x %x %x %x ]\n"},
    {0x32, 1, 5, "=======>>>recv VEX BSD Error message(0x32) Data [ %x %x %x %x %x ]\n"},
    {0x33, 1, 5, "=======>>>recv VEX BSD sensor check message(0x33) Data [ %x %x %x %x %x ]\n"},
    {0x34, 8, 5, "=======>>>recv VEX BSD Distance message(0x34) Data [ %x %x %x %x %x]\n"},
    {0x41, 6, 10, "=======>>>recv VEX TPMS message(0x41) Data [ %x %x %x %x %x %x %x %x %x %x ]\n"},
    {0x53, 3, 7, "=======>>>recv VEX RV Options & Button Status(0x53) to VEX [ %x %x %x %x %x %x %x ]\n"},
};

struct SentId
{
    unsigned char id;
    int payload;
};

const SentId kSent[] = {
    {0x14, 1},  // tyre-pressure data request
    {0x21, 1},  // generator data request
    {0x23, 10}, // generator control set
    {0x26, 1},  // generator fault reset
    {0x27, 1},  // generator manual control
    {0x29, 7},  // generator clock
    {0x51, 2},  // RV control
    {0x53, 1},  // RV data request
};

// Byte and bit of each RvOption, in the enum's order.
const unsigned char kRvOptionBits[][2] = {
    {0, 7}, {0, 6}, {0, 5}, {0, 4}, {0, 3},
    {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
    {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6},
};
// Checks the count only; a reordered enum or table would still compile and decode the wrong bits.
static_assert(sizeof(kRvOptionBits) / sizeof(kRvOptionBits[0]) == VEXFrame::RvGasFaultFitted + 1,
              "one byte and bit per RvOption");

const ReceivedId *receivedId(unsigned char id)
{
    for (const ReceivedId &r : kReceived) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// Payload length of an id the head unit sends, or -1.
int sentPayloadLength(unsigned char id)
{
    for (const SentId &s : kSent) {
        if (s.id == id)
            return s.payload;
    }
    return -1;
}

unsigned char checksum(unsigned char id, const unsigned char *payload, int length)
{
    // Summed in a wide type and cut to the low byte at the end. For id 0x21 with payload 0x01 it
    // is 0x03 + 0x21 + 0x01 = 0x25.
    unsigned int sum = VEXFrame::Start + id;
    for (int i = 0; i < length; ++i)
        sum += payload[i];
    return static_cast<unsigned char>(sum);
}

void print(const ReceivedId &entry, const unsigned char *frame)
{
    // Holds 14 values, so printed must not exceed 14, nor payload + 4, the bytes that follow byte
    // 0.
    unsigned int v[14] = {};
    for (int i = 0; i < entry.printed; ++i)
        v[i] = frame[1 + i];
    // printf ignores the values its format does not take.
    printf(entry.format, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
}

} // namespace

VEXFrame VEXFrame::read(const unsigned char *data, int size)
{
    VEXFrame frame;
    // Three bytes are the least needed to look at the start byte and the id.
    if (!data || size < 3) {
        frame.m_verdict = TooShort;
        return frame;
    }
    // Copied before the checks so that id() also answers for a rejected frame; the payload length
    // stays 0 until the full frame has been copied.
    std::memcpy(frame.m_bytes, data, 3);
    if (data[1] != Start) {
        frame.m_verdict = BadStart;
        return frame;
    }
    const ReceivedId *entry = receivedId(data[2]);
    if (!entry) {
        frame.m_verdict = UnknownId;
        return frame;
    }
    // For 0x07 the length is 3 + 5 = 8: payload at 3 to 5, checksum at 6, terminator at 7. Bytes
    // beyond that are ignored.
    const int length = entry->payload + Overhead;
    if (size < length) {
        frame.m_verdict = TooShort;
        return frame;
    }
    std::memcpy(frame.m_bytes, data, length);
    frame.m_payloadLength = entry->payload;
    if (data[length - 1] != Terminator) {
        frame.m_verdict = BadTerminator;
        return frame;
    }
    // Comes before the checksum test, so a frame that fails it still shows up in the log.
    if (entry->printed > 0)
        print(*entry, data);
    if (entry->id == 0x41)
        qCDebug(lcVex) << "0x41 mesg userful";
    if (entry->id == 0x26 || entry->id == 0x27) {
        frame.m_verdict = NotChecked;
        return frame;
    }
    if (data[length - 2] != checksum(entry->id, data + 3, entry->payload)) {
        if (entry->id == 0x07 || entry->id == 0x31)
            qCDebug(lcVex) << "VEXMainControl check CS fail";
        frame.m_verdict = BadChecksum;
        return frame;
    }
    if (entry->id == 0x20 && data[3] > 1) {
        frame.m_verdict = BadValue;
        return frame;
    }
    frame.m_verdict = Accepted;
    return frame;
}

int VEXFrame::build(unsigned char id, const unsigned char *payload, int length, unsigned char *out, int outSize)
{
    // A negative length is refused first; otherwise -1 would match the -1 that sentPayloadLength()
    // gives for an unknown id. On refusal out is left untouched.
    if (length < 0 || length != sentPayloadLength(id) || (length > 0 && !payload) || !out || outSize < length + Overhead)
        return 0;
    // Counts the bytes after this one. A data request with id 0x21 and payload 0x01 becomes 05 03
    // 21 01 25 30, and 6 is returned.
    out[0] = static_cast<unsigned char>(length + 4);
    out[1] = Start;
    out[2] = id;
    std::memcpy(out + 3, payload, length);
    out[3 + length] = checksum(id, payload, length);
    out[4 + length] = Terminator;
    return length + Overhead;
}

int VEXFrame::bsdFaultSensor(unsigned char fault)
{
    // The high nibble numbers the sensors from 1: 0x35 gives index 2, while 0x05 gives -1 and 0x90
    // gives 8, both reported as -1.
    const int sensor = (fault >> 4) - 1;
    return sensor >= 0 && sensor < SensorCount ? sensor : -1;
}

bool VEXFrame::rvOption(RvOption option) const
{
    // RvPumpOn is entry 2, {0, 5}, so it reads bit 5 of payload byte 0. The option must be a
    // listed enum value, as the index is not checked.
    const unsigned char *bit = kRvOptionBits[option];
    return (d(bit[0]) >> bit[1]) & 1;
}
