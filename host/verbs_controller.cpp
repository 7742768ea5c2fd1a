// Script verbs that feed the controller: the host's heartbeat packet and the
// MCU service's messages.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"

#include <QByteArray>
#include <QObject>

#include <cstring>

namespace {

QString heartbeatVerb(const QStringList &args, host::Context &)
{
    if (!args.isEmpty())
        return QStringLiteral("takes no arguments");
    emit BaseControl::getInstance()->beatHeartPacket();
    return QString();
}

// Prints each message the controller relays to the host's listeners.
void printRelayedMessage(const MCUSRV_TO_MAIN_APP_T &message)
{
    const QByteArray head(reinterpret_cast<const char *>(message.head), sizeof message.head);
    QByteArray data(reinterpret_cast<const char *>(message.data), sizeof message.data);
    // Trailing zeros are noise in the printout; the message itself stays whole.
    while (!data.isEmpty() && data.endsWith('\0'))
        data.chop(1);
    host::say(QStringLiteral("MCU -> relayed head [") + QString::fromLatin1(head.toHex(' ')) + QStringLiteral("] data [")
              + QString::fromLatin1(data.toHex(' ')) + QLatin1Char(']'));
}

// The bytes of a 268-byte MCU message in hex (one or more bytes per word,
// "0x" allowed), the rest zero; relayed as the host relays what the MCU sends.
QString mcuVerb(const QStringList &args, host::Context &)
{
    QByteArray bytes;
    const QString error = host::parseHexBytes(args, &bytes);
    if (!error.isEmpty())
        return error;
    if (bytes.isEmpty())
        return QStringLiteral("needs the message bytes in hex");
    if (bytes.size() > int(sizeof(MCUSRV_TO_MAIN_APP_T)))
        return QStringLiteral("an MCU message holds at most 268 bytes");

    MCUSRV_TO_MAIN_APP_T message;
    std::memset(&message, 0, sizeof message);
    std::memcpy(&message, bytes.constData(), size_t(bytes.size()));

    BaseControl *control = BaseControl::getInstance();
    static const QMetaObject::Connection printer =
        QObject::connect(control, &BaseControl::sigReceiveMcuMsg, control, printRelayedMessage);
    Q_UNUSED(printer)
    control->RecevieMsgFromMcu(message);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("heartbeat", "", heartbeatVerb);
PANEKIT_HOST_VERB("mcu", "HEX...", mcuVerb);
