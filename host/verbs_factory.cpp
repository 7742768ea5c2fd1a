// Script verbs for the factory side of the controller: the reset and its
// confirmation, the tester's auto-test requests and speech commands.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/speechcontrol/speechbasecontrol.h"
#include "dialog/comconfirmdialog/comconfirmdialog.h"

#include <QByteArray>
#include <QCoreApplication>

#include <climits>

namespace {

// Turns script lines into calls on the controller and on a speech object. factoryVerb starts the
// reset, raises its confirmation and answers it; autotestVerb has payloadOf pack hex words into a
// fixed block and picks the controller method by kind; speechVerb hands on a single number.
// Arguments are checked before anything is called, and a verb returns an empty string once its
// call is made or a text saying what was wrong.
QString factoryVerb(const QStringList &args, host::Context &)
{
    BaseControl *control = BaseControl::getInstance();
    const QString what = args.value(0);
    // The size check sends a line such as "reset now" on to the closing help text, so stray words
    // cannot start a reset.
    if (what == QLatin1String("reset") && args.size() == 1) {
        control->resetFactoryDefault();
        return QString();
    }
    if (what == QLatin1String("confirm") && args.size() > 1) {
        // Raises the controller's own signal, so what appears depends on the slots connected to
        // it.
        emit control->ResetfactoryMessageSgl(args.mid(1).join(QLatin1Char(' ')), 0);
        return QString();
    }
    if ((what == QLatin1String("ok") || what == QLatin1String("cancel")) && args.size() == 1) {
        // Read anew on each call, because the dialog comes and goes between script lines.
        ComConfirmDialog *dialog = control->mResetFactoryDialog;
        if (!dialog)
            return QStringLiteral("no confirmation is shown");
        // Emits the dialog's signal directly, so the connected slots run as for a button, but no
        // mouse event passes through the widget.
        emit dialog->btnClicked(what == QLatin1String("ok") ? ComConfirmDialog::BtnOk : ComConfirmDialog::BtnCancel);
        // The script runs outside an event loop: a dialog let go goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QString();
    }
    return QStringLiteral("takes reset, confirm TEXT, ok or cancel");
}

// The request's payload: 256 bytes, the given ones first.
QString payloadOf(const QStringList &words, QByteArray *payload)
{
    const QString error = host::parseHexBytes(words, payload);
    if (!error.isEmpty())
        return error;
    // The receiving methods get a bare pointer without a length, so the block must be exactly 256
    // bytes. This check also keeps the padding count below from going negative.
    if (payload->size() > 256)
        return QStringLiteral("a request holds at most 256 bytes");
    // Three given bytes are followed by 253 zeros; a full 256 get none.
    payload->append(QByteArray(256 - payload->size(), '\0'));
    return QString();
}

QString autotestVerb(const QStringList &args, host::Context &)
{
    BaseControl *control = BaseControl::getInstance();
    const QString kind = args.value(0);
    // bt and screen carry a type before the payload, so their bytes start at word 2 and those of
    // the other kinds at word 1. "bt 3 0A 0B" has type 3 and payload 0A 0B.
    const bool typed = kind == QLatin1String("bt") || kind == QLatin1String("screen");
    qlonglong type = 0;
    if (typed && (args.size() < 2 || !host::parseNumber(args.at(1), &type) || type < 0 || type > 255))
        return QStringLiteral("needs a test type from 0 to 255");
    QByteArray payload;
    // An unknown kind is refused only at the end of the chain below, so an error in its payload is
    // reported first.
    const QString error = payloadOf(args.mid(typed ? 2 : 1), &payload);
    if (!error.isEmpty())
        return error;
    // Points into payload's own buffer, so it is valid only until this function returns.
    auto *bytes = reinterpret_cast<unsigned char *>(payload.data());
    if (kind == QLatin1String("bt"))
        control->ReceiveAutoTestFromMcu(int(type), bytes);
    else if (kind == QLatin1String("screen"))
        control->ReceiveScreenAutoTestFromMcu(int(type), bytes);
    else if (kind == QLatin1String("data"))
        control->ReceiveAutoTestDataFromMcu(bytes);
    else if (kind == QLatin1String("wifi"))
        control->ReceiveAutoTestWifiFromMcu(bytes);
    else
        return QStringLiteral("takes bt TYPE HEX..., screen TYPE HEX..., data HEX... or wifi HEX...");
    return QString();
}

QString speechVerb(const QStringList &args, host::Context &)
{
    qlonglong command = 0;
    // Parsed as 64 bits and checked against the int range, so the cast below cannot change the
    // number.
    if (args.size() != 1 || !host::parseNumber(args.first(), &command) || command < INT_MIN || command > INT_MAX)
        return QStringLiteral("needs one speech command number");
    // Created at the first valid command and then reused, so anything the object remembers carries
    // over to later commands.
    static SpeechBasecontrol speech;
    speech.speechAction(int(command));
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("factory", "reset|confirm TEXT|ok|cancel", factoryVerb);
PANEKIT_HOST_VERB("autotest", "bt TYPE HEX...|screen TYPE HEX...|data HEX...|wifi HEX...", autotestVerb);
PANEKIT_HOST_VERB("speech", "COMMAND", speechVerb);
