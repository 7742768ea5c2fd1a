#ifndef FUZZ_VEXMESSAGES_H
#define FUZZ_VEXMESSAGES_H

// The input of the vehicle-module targets: a chain of 268-byte MCU
// messages, each written as its 12-byte head followed by its data (the
// frame the library reads at data[0]). head[3] is the length of the data
// written; 0 means the data is the rest of the input, so a file holding a
// single message is just that message, its data cut at 256 bytes and
// zero-filled.
//
// The message head, which the library never reads, also steers the
// harness: bit 0 of head[0] runs a link tick after the frame (ticks()),
// bit 2 queues the message's data as an outgoing frame of head[1] bytes
// (queueFrame()), bit 3 fires the tyre-pressure view's running no-data
// timers (vexviews), bit 6 makes it 1 + (head[2] & 31) ticks, so that one
// message can run the heartbeat watchdog out. So the link's states are
// reached without waiting on real timers.

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexframe.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QTimer>
#include <QTimerEvent>

#include <cstdlib>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzzvex {

constexpr size_t HeadSize = sizeof(MCUSRV_TO_MAIN_APP_T::head);
constexpr size_t MaxMessages = 64;

enum Steer : uint8_t {
    SteerTick = 1,
    SteerQueue = 4,
    SteerTyreTimers = 8,
    SteerMany = 64,
};

// Calls handle(message) for each message of the chain, in order; handle
// must not write to the message.
template<typename Handle>
void forEachMessage(const uint8_t *data, size_t size, Handle handle)
{
    MCUSRV_TO_MAIN_APP_T message = {};
    // Bytes of data the last message wrote: only those need zeroing again.
    size_t written = 0;
    for (size_t count = 0; size > 0 && count < MaxMessages; ++count) {
        const size_t head = std::min(size, HeadSize);
        std::memcpy(message.head, data, head);
        std::memset(message.head + head, 0, HeadSize - head);
        data += head;
        size -= head;
        const size_t declared = message.head[3];
        const size_t length = declared == 0 ? size : std::min(size, declared);
        const size_t kept = std::min(length, sizeof message.data);
        std::memcpy(message.data, data, kept);
        if (written > kept)
            std::memset(message.data + kept, 0, written - kept);
        written = kept;
        data += length;
        size -= length;
        handle(message);
    }
}

// SteerTick: the ticks the message asks for, while the link runs. Each
// tick is handed to beforeTick first.
template<typename BeforeTick>
void ticks(VEXMainControl *control, const MCUSRV_TO_MAIN_APP_T &message, BeforeTick beforeTick)
{
    const int count = message.head[0] & SteerMany ? 1 + (message.head[2] & 31) : 1;
    for (int i = 0; i < count && control->tickTimer()->isActive(); ++i) {
        beforeTick();
        QTimerEvent tick(control->tickTimer()->timerId());
        QCoreApplication::sendEvent(control->tickTimer(), &tick);
    }
}

inline void ticks(VEXMainControl *control, const MCUSRV_TO_MAIN_APP_T &message)
{
    ticks(control, message, [] {});
}

// SteerQueue: hands the message's data to the controller's queue, as a
// view does. Mostly lengths a slot takes, a few on either side that it
// refuses: each refusal logs a warning, and building those lines costs
// more than the rest of the frame.
inline void queueFrame(VEXMainControl *control, MCUSRV_TO_MAIN_APP_T &message)
{
    // The private slot, looked up once: a lookup by name would cost more
    // than the frame.
    static const QMetaMethod slot = [] {
        const QMetaObject &meta = VEXMainControl::staticMetaObject;
        return meta.method(meta.indexOfMethod(QMetaObject::normalizedSignature("saveheadsenddata(unsigned char*,long)")));
    }();
    unsigned char *bytes = message.data;
    long length = static_cast<signed char>(message.head[1]) % (VEXFrame::MaxLength + 2);
    // QMetaMethod::invoke takes the parameter types as moc spells them.
    if (!slot.invoke(control, Qt::DirectConnection, QGenericArgument("unsigned char*", &bytes),
                     QGenericArgument("long", &length)))
        std::abort();
}

} // namespace fuzzvex

#endif
