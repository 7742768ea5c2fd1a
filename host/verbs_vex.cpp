// Script verb that sends a vehicle-module frame as the MCU relays it.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"

#include <cstring>

namespace {

// The frame's bytes in hex go at byte 12 of a zeroed 268-byte MCU message,
// which the host hands to the controller as it hands every module message.
QString vexVerb(const QStringList &args, host::Context &)
{
    QByteArray frame;
    const QString error = host::parseHexBytes(args, &frame);
    if (!error.isEmpty())
        return error;
    MCUSRV_TO_MAIN_APP_T message;
    if (frame.isEmpty() || frame.size() > int(sizeof message.data))
        return QStringLiteral("needs the frame bytes in hex, at most 256");
    std::memset(&message, 0, sizeof message);
    std::memcpy(message.data, frame.constData(), size_t(frame.size()));
    emit BaseControl::getInstance()->RecevieVEXMsgFromMcu(message);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("vex", "HEX...", vexVerb);
