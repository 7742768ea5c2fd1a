#ifndef VEXFIXTURE_H
#define VEXFIXTURE_H

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "record/standinrecord.h"

#include <QByteArray>
#include <QVector>

#include <cstring>
#include <initializer_list>

// Module frames and MCU records as the module and the MCU make them. The
// checksum is worked out here, not by the library's codec.
namespace vex {

inline QByteArray frame(int id, std::initializer_list<int> payload)
{
    QByteArray f;
    f.append(char(payload.size() + 4));
    f.append(char(0x03));
    f.append(char(id));
    int sum = 0x03 + id;
    for (int b : payload) {
        f.append(char(b));
        sum += b;
    }
    f.append(char(sum & 0xFF));
    f.append(char(0x30));
    return f;
}

inline MCUSRV_TO_MAIN_APP_T record(const QByteArray &frame)
{
    MCUSRV_TO_MAIN_APP_T r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.data, frame.constData(), size_t(qMin(frame.size(), int(sizeof r.data))));
    return r;
}

// The frames sent to the module (MCU long command 0xEB), in order.
inline QVector<QByteArray> sentFrames()
{
    QVector<QByteArray> frames;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendLongDataToMcu"))) {
        if (call.args.value(0).toUInt() == 0xEB && call.args.value(1).toInt() == call.bytes.size())
            frames << call.bytes;
    }
    return frames;
}

// One link tick of the controller, after a heartbeat so that the watchdog
// stays quiet.
inline bool tick(VEXMainControl *control)
{
    control->ReceiveMcuVEXMsgSlot(record(frame(0x20, {1})));
    return QMetaObject::invokeMethod(control, "vextimeoutstart");
}

// Sends whatever the controller's queue still holds (a shared controller
// keeps what earlier tests queued), then forgets the record.
inline void drain(VEXMainControl *control)
{
    for (int i = 0; i < VEXMainControl::QueueSize + 2; ++i)
        tick(control);
    standin::Record::clear();
}

} // namespace vex

#endif
