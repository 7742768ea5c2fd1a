// Script verb that shows the kit's dialogs on the unit's screen, as the
// controller and the host raise them.

#include "host.h"
#include "scriptrunner.h"

#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/commessage/commessage.h"
#include "dialog/topdialog/topdialog.h"

#include "appframework/uimanager.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

using kxappframework::UIManager;

QList<QPointer<QWidget>> &openDialogs()
{
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

// Prints each button answer, so that a script's taps show what they did.
template<typename Dialog, typename Id>
Dialog *announce(Dialog *dialog, void (Dialog::*clicked)(Id))
{
    QObject::connect(dialog, clicked, dialog, [](Id id) { host::say(QStringLiteral("dialog button %1").arg(int(id))); });
    return dialog;
}

QWidget *makeDialog(const QString &kind, const QString &text, QWidget *layer)
{
    const QRect main = UIManager::getMainAreaRect();
    if (kind == QLatin1String("message"))
        return announce(new ComDialog(main, text, 2, layer), &ComDialog::btnClicked);
    if (kind == QLatin1String("pair"))
        return announce(new ComDialog(main, text, layer), &ComDialog::btnClicked);
    if (kind == QLatin1String("message-strip")) {
        const QRect strip(main.x() + (main.width() - 800) / 2, main.y() + 20, 800, 70);
        auto *notice = new ComMessage(strip, text, layer);
        notice->setBackgroundColor(QColor(10, 10, 10));
        return notice;
    }
    if (kind == QLatin1String("confirm"))
        return announce(new ComConfirmDialog(main, text, 2, layer), &ComConfirmDialog::btnClicked);
    if (kind == QLatin1String("strip"))
        return announce(new TopDialog(UIManager::getSystemViewRect(), text,
                                      TopDialog::BtnFlag(TopDialog::BtnOk | TopDialog::BtnCancel), layer),
                        &TopDialog::btnClicked);
    return nullptr;
}

QString dialogVerb(const QStringList &args, host::Context &)
{
    const QString usage = QStringLiteral("needs a kind (message, pair, message-strip, confirm, strip) and a text, or close");
    if (args.isEmpty())
        return usage;
    if (args.first() == QLatin1String("close")) {
        for (const QPointer<QWidget> &dialog : qAsConst(openDialogs())) {
            if (dialog) {
                // Hidden now: deletion waits for the event loop, the next shot does not.
                dialog->hide();
                dialog->deleteLater();
            }
        }
        openDialogs().clear();
        return QString();
    }
    QWidget *layer = UIManager::getUIHerarchy(0);
    QWidget *dialog = makeDialog(args.first(), args.mid(1).join(QLatin1Char(' ')), layer);
    if (!dialog)
        return usage;
    openDialogs().append(dialog);
    dialog->show();
    dialog->raise();
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("dialog", "KIND [TEXT...] | close", dialogVerb);
