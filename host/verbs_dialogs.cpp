// Script verb that shows the kit's dialogs on the unit's screen, as the
// controller and the host raise them.

#include "host.h"
#include "scriptrunner.h"

#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/comlist/comlist.h"
#include "dialog/comloading/comloading.h"
#include "dialog/commessage/commessage.h"
#include "dialog/compassword/compassword.h"
#include "dialog/comtoast/comtoast.h"
#include "dialog/topdialog/topdialog.h"

#include "appframework/uimanager.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

using kxappframework::UIManager;

// Builds one of the kit's dialogs from a script line, shows it on layer 0 and keeps track of it
// until a later close. dialogVerb splits the line into kind and text, makeDialog chooses the
// constructor and connects the signals that print, and a null result comes back to the script as
// the usage text. openDialogs is the state shared between calls: it holds guarded pointers, so a
// dialog destroyed elsewhere reads as null. Several dialogs can be open together, and close takes
// them all down.
QList<QPointer<QWidget>> &openDialogs()
{
    // Made on the first call and kept until the program ends; callers get a reference because they
    // append to it and clear it.
    static QList<QPointer<QWidget>> dialogs;
    return dialogs;
}

// Prints each button answer, so that a script's taps show what they did.
template<typename Dialog, typename Id>
Dialog *announce(Dialog *dialog, void (Dialog::*clicked)(Id))
{
    // The dialog is both sender and context, so the connection ends with it. Id is deduced from
    // the signal, which lets one template serve dialogs whose button types differ.
    QObject::connect(dialog, clicked, dialog, [](Id id) { host::say(QStringLiteral("dialog button %1").arg(int(id))); });
    return dialog;
}

QImage swatch(const QColor &colour)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(colour);
    return image;
}

// The titled list with a few named pictures; a tap prints the title and name.
QWidget *makeList(const QString &title, QWidget *layer)
{
    const QRect main = UIManager::getMainAreaRect();
    // QMap orders by key, so the rows reach the list as Amber, Blue, Green and not in the order
    // written here.
    const QMap<QString, QImage> rows{{QStringLiteral("Blue"), swatch(QColor(40, 90, 200))},
                                     {QStringLiteral("Amber"), swatch(QColor(230, 160, 30))},
                                     {QStringLiteral("Green"), swatch(QColor(40, 160, 80))}};
    // Half the main area's width, centred: with a width of 1000 the list starts 250 in and is 500
    // wide. The full height is used.
    auto *list = new ComList(title.isEmpty() ? QStringLiteral("Wallpapers") : title, rows,
                             QRect(main.x() + main.width() / 4, main.y(), main.width() / 2, main.height()), layer);
    QObject::connect(list, &ComList::itemClicked, list, [](const QString &t, const QString &item) {
        host::say(QStringLiteral("list: itemClicked %1 %2").arg(t, item));
    });
    return list;
}

// The PIN view over the whole screen; prints what it reports.
QWidget *makePin(const QString &tip, QWidget *layer)
{
    auto *pin = new ComPassWord(QRect(QPoint(0, 0), UIManager::screenSize()), false, layer);
    // Without a tip the view keeps whatever message it starts with.
    if (!tip.isEmpty())
        pin->setMessage(tip);
    QObject::connect(pin, &ComPassWord::inputFinished, pin, [](int data) {
        host::say(QStringLiteral("pin: inputFinished %1").arg(data));
    });
    QObject::connect(pin, &ComPassWord::exit, pin, [] { host::say(QStringLiteral("pin: exit")); });
    return pin;
}

// Creates the dialog as a child of the layer without showing it. Null stands for an unknown kind
// and for a toast without a valid time; dialogVerb answers both in the same way.
QWidget *makeDialog(const QString &kind, const QString &text, QWidget *layer)
{
    const QRect main = UIManager::getMainAreaRect();
    if (kind == QLatin1String("message"))
        return announce(new ComDialog(main, text, 2, layer), &ComDialog::btnClicked);
    if (kind == QLatin1String("pair"))
        return announce(new ComDialog(main, text, layer), &ComDialog::btnClicked);
    if (kind == QLatin1String("message-strip")) {
        // Centred, 20 below the top of the main area: a main area 1280 wide gives an offset of
        // (1280 - 800) / 2 = 240. Below a width of 800 the offset turns negative and the strip
        // sticks out on both sides.
        const QRect strip(main.x() + (main.width() - 800) / 2, main.y() + 20, 800, 70);
        auto *notice = new ComMessage(strip, text, layer);
        notice->setBackgroundColor(QColor(10, 10, 10));
        return notice;
    }
    if (kind == QLatin1String("confirm"))
        return announce(new ComConfirmDialog(main, text, 2, layer), &ComConfirmDialog::btnClicked);
    // Placed by the system view rectangle, where the other message kinds use the main area.
    if (kind == QLatin1String("strip"))
        return announce(new TopDialog(UIManager::getSystemViewRect(), text,
                                      TopDialog::BtnFlag(TopDialog::BtnOk | TopDialog::BtnCancel), layer),
                        &TopDialog::btnClicked);
    if (kind == QLatin1String("loading"))
        return new ComLoading(main, layer);
    if (kind == QLatin1String("toast")) {
        // TEXT... MS: the last word is the display time.
        QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        qlonglong ms = 0;
        // The empty check has to come first, since last() needs at least one word. "toast Saved ok
        // 1500" shows "Saved ok" for 1500 ms; a number alone gives a toast with an empty text.
        if (words.isEmpty() || !host::parseNumber(words.last(), &ms))
            return nullptr;
        words.removeLast();
        return new ComToast(main, words.join(QLatin1Char(' ')), int(ms), QString(), layer);
    }
    if (kind == QLatin1String("list"))
        return makeList(text, layer);
    if (kind == QLatin1String("pin"))
        return makePin(text, layer);
    return nullptr;
}

// An empty result means the verb did its work; any other text tells the script why it did not.
QString dialogVerb(const QStringList &args, host::Context &)
{
    const QString usage = QStringLiteral("needs a kind (message, pair, message-strip, confirm, strip, loading, "
                                         "toast TEXT MS, list [TITLE], pin [TIP]) and a text, or close");
    if (args.isEmpty())
        return usage;
    if (args.first() == QLatin1String("close")) {
        // qAsConst keeps the loop from detaching the list. Dialogs already deleted are null here
        // and are skipped.
        for (const QPointer<QWidget> &dialog : qAsConst(openDialogs())) {
            if (dialog) {
                // Hidden now: deletion waits for the event loop, the next shot does not.
                dialog->hide();
                dialog->deleteLater();
            }
        }
        // Also drops the null entries, and keeps a second close from handling dialogs that still
        // wait for their deletion.
        openDialogs().clear();
        return QString();
    }
    QWidget *layer = UIManager::getUIHerarchy(0);
    // "dialog message Engine is hot" gives the kind "message" and the text "Engine is hot". A
    // missing text becomes an empty string and is no error here.
    QWidget *dialog = makeDialog(args.first(), args.mid(1).join(QLatin1Char(' ')), layer);
    if (!dialog)
        return usage;
    // Added to the dialogs already open, not in place of them; raise() below puts the newest on
    // top of its siblings.
    openDialogs().append(dialog);
    dialog->show();
    dialog->raise();
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("dialog", "KIND [TEXT...] | toast TEXT MS | close", dialogVerb);
