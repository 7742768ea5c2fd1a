// Script verbs for the MCU's keys and machine-state words. Both go through
// the controller's filtered door, as the host hands them on; each line
// prints what the key led to.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"

#include "record/standinrecord.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <limits>

namespace {

// Feeds keys, state words, focus key events, button clicks and held keys to the program and prints
// one line for each input, naming what followed. A verb checks its arguments and passes a closure
// to runAndReport, which clears the shared effects list, runs the closure and reads what the
// connections from watchController have added. Only what happens while the closure runs is
// reported: a signal that comes later is wiped by the next clear. MachineStateKey is the key code
// under which stateVerb sends its packed word.
constexpr int MachineStateKey = 0xFF0000;

// What the current key did, gathered by the connections below.
QStringList &effects()
{
    // One list for the whole program, so the connected lambdas can reach it without capturing
    // anything.
    static QStringList list;
    return list;
}

QString hex(int value)
{
    return QStringLiteral("0x") + QString::number(value, 16);
}

QString pressText(bool pressed)
{
    return pressed ? QStringLiteral("down") : QStringLiteral("up");
}

// Connects the controller's signals to the effects list. The controller is its own context, so the
// connections last as long as it does.
void watchController(BaseControl *control)
{
    // Called before each input, but connects only once; a second set of connections would list
    // each effect twice.
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    // "passed" is a mark that the key got through the filter, not an effect; runAndReport takes it
    // out before printing.
    QObject::connect(control, &BaseControl::mcuKeyPressed, control, [](int, int) { effects() << QStringLiteral("passed"); });
    QObject::connect(control, &BaseControl::baseKeyEvent, control, [](int key, bool pressed) {
        effects() << QStringLiteral("framework key ") + hex(key) + QLatin1Char(' ') + pressText(pressed);
    });
    QObject::connect(control, &BaseControl::carplayKeyDispatch, control, [](int key, bool pressed) {
        effects() << QStringLiteral("CarPlay key ") + hex(key) + QLatin1Char(' ') + pressText(pressed);
    });
    QObject::connect(control, &BaseControl::androidautoKeyDispatch, control, [](int key, bool pressed) {
        effects() << QStringLiteral("Android Auto key ") + hex(key) + QLatin1Char(' ') + pressText(pressed);
    });
    QObject::connect(control, &BaseControl::mcyKeyToCurSource, control, [](int key, int val) {
        effects() << QStringLiteral("to the source (%1, %2)").arg(key).arg(val);
    });
    QObject::connect(control, &BaseControl::promtMessageSgl, control,
                     [](const QString &text) { effects() << QStringLiteral("prompt \"") + text + QLatin1Char('"'); });
    QObject::connect(control, &BaseControl::sourceChangedSig, control,
                     [](const QString &id) { effects() << QStringLiteral("source changed ") + id; });
    QObject::connect(control, &BaseControl::showInfoPageSig, control,
                     [](bool state) { effects() << QStringLiteral("info page %1").arg(state); });
}

// Runs one input and prints what followed: the filter's verdict (for MCU
// keys), the activities started and the signals the controller sent on.
void runAndReport(const QString &label, const std::function<void()> &input, bool throughFilter)
{
    BaseControl *control = BaseControl::getInstance();
    watchController(control);
    effects().clear();
    // The record keeps earlier calls too, so the count before the input tells old starts from new
    // ones.
    const int activitiesBefore = standin::Record::count(QStringLiteral("activity"), QStringLiteral("startActivity"));

    input();

    // A copy, so the edits below leave the shared list alone.
    QStringList said = effects();
    // For a filtered key an empty list means that not even the "passed" mark arrived. This must be
    // tested before the mark is removed, or a key that passed without effect would read as
    // dropped.
    if (said.isEmpty() && throughFilter) {
        said << QStringLiteral("dropped by the filter");
    } else {
        said.removeAll(QStringLiteral("passed"));
        const QVector<standin::Call> started = standin::Record::of(QStringLiteral("activity"), QStringLiteral("startActivity"));
        // With 4 starts before the input and 6 after it, entries 4 and 5 are the new ones.
        for (int i = activitiesBefore; i < started.size(); ++i)
            said << QStringLiteral("start ") + started.at(i).args.value(0).toString();
        if (said.isEmpty())
            said << (throughFilter ? QStringLiteral("passed, no effect seen") : QStringLiteral("no effect seen"));
    }
    // A state word that passes but does nothing prints as "state 2 1 (word 0x201): passed, no
    // effect seen".
    host::say(label + QStringLiteral(": ") + said.join(QStringLiteral(", ")));
}

// Shared by keyVerb and stateVerb. The true at the end makes silence count as a drop by the
// filter.
void sendKey(const QString &label, int key, int val)
{
    runAndReport(label, [key, val] { BaseControl::getInstance()->sendMcuKeyPressedSignal(key, val); }, true);
}

QString keyVerb(const QStringList &args, host::Context &)
{
    constexpr qlonglong low = std::numeric_limits<int>::min();
    constexpr qlonglong high = std::numeric_limits<int>::max();
    int key = 0;
    int val = 0;
    // The size is checked first because at() needs the index to exist. The whole int range is
    // accepted, negative values included.
    if (args.size() != 2 || !host::parseInt(args.at(0), low, high, &key) || !host::parseInt(args.at(1), low, high, &val))
        return QStringLiteral("needs a key code and a value");
    sendKey(QStringLiteral("key %1 %2").arg(key).arg(val), key, val);
    return QString();
}

// The machine-state word: item in bits 8 to 15, state in bits 0 to 7.
QString stateVerb(const QStringList &args, host::Context &)
{
    int item = 0;
    int state = 0;
    if (args.size() != 2 || !host::parseInt(args.at(0), 0, 255, &item) || !host::parseInt(args.at(1), 0, 255, &state))
        return QStringLiteral("needs an item and a state, each 0 to 255");
    // Item 2 and state 1 give 0x201. The limits of 0 to 255 keep the state from spilling into the
    // item's bits.
    const int word = (item << 8) | state;
    sendKey(QStringLiteral("state %1 %2 (word %3)").arg(item).arg(state).arg(hex(word)), MachineStateKey, word);
    return QString();
}

// A framework key as the framework delivers it: a key event to the widget
// with the focus (the stream list takes the value and row keys).
QString fwkeyVerb(const QStringList &args, host::Context &)
{
    int code = 0;
    if (args.size() != 2 || !host::parseInt(args.at(0), 0, std::numeric_limits<int>::max(), &code)
        || (args.at(1) != QLatin1String("down") && args.at(1) != QLatin1String("up")))
        return QStringLiteral("needs a framework key code and down or up");
    const bool down = args.at(1) == QLatin1String("down");
    // Looked up before the run, so a missing focus is reported as an error and not as a key
    // without effect.
    QWidget *target = QApplication::focusWidget();
    if (!target)
        return QStringLiteral("no widget has the focus");
    // The label, with the target's class name, is built before the event goes out, so it does not
    // depend on the widget outliving the key.
    runAndReport(QStringLiteral("fwkey %1 %2 to %3").arg(hex(code), args.at(1), target->metaObject()->className()),
                 [target, code, down] {
                     // sendEvent delivers at once and does not take ownership, so the event can
                     // live on the stack. What the widget does with the key is printed only if it
                     // reaches a watched signal or starts an activity.
                     QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, code, Qt::NoModifier);
                     QApplication::sendEvent(target, &event);
                 },
                 false);
    return QString();
}

// The host's own buttons wired to the controller.
QString buttonVerb(const QStringList &args, host::Context &)
{
    static const QStringList names{QStringLiteral("favourite"), QStringLiteral("cigleft"), QStringLiteral("cigright"),
                                   QStringLiteral("next"), QStringLiteral("prev")};
    // Checking against the list here is what lets the last else below stand for "prev" alone.
    if (args.size() != 1 || !names.contains(args.first()))
        return QStringLiteral("needs one of ") + names.join(QStringLiteral(", "));
    const QString name = args.first();
    runAndReport(QStringLiteral("button ") + name,
                 [name] {
                     BaseControl *control = BaseControl::getInstance();
                     if (name == QLatin1String("favourite"))
                         control->handleFavouriteBtnClick();
                     else if (name == QLatin1String("cigleft"))
                         control->handleCigLightLeftBtnClick();
                     else if (name == QLatin1String("cigright"))
                         control->handleCigLightRightBtnClick();
                     else if (name == QLatin1String("next"))
                         control->ToNextPreset(QStringLiteral("ID_next"));
                     else
                         control->ToPrevPreset(QStringLiteral("ID_prev"));
                 },
                 false);
    return QString();
}

// The long press as the host runs it: its timer on the controller's tick
// slot for a held framework key, TICKS real ticks or until the controller
// stops the timer.
QString keyholdVerb(const QStringList &args, host::Context &)
{
    int code = 0;
    int ticks = 0;
    if (args.size() != 2 || !host::parseInt(args.at(0), 0, std::numeric_limits<int>::max(), &code)
        || !host::parseInt(args.at(1), 1, 100, &ticks))
        return QStringLiteral("needs a framework key code and 1 to 100 ticks");
    BaseControl *control = BaseControl::getInstance();
    // The controller's own timer, not one made here, so the controller can stop it during the
    // hold.
    QTimer *timer = control->mLongPressTimer;
    if (!timer)
        return QStringLiteral("the host has not started the library");
    runAndReport(QStringLiteral("keyhold %1 %2").arg(hex(code)).arg(ticks),
                 [control, timer, code, ticks] {
                     // The counter writes to this local through a reference, so it has to be
                     // disconnected before the closure returns.
                     int seen = 0;
                     const QMetaObject::Connection counter =
                         QObject::connect(timer, &QTimer::timeout, timer, [&seen] { ++seen; });
                     // Key and count are set before the timer starts, so the first tick already
                     // sees a fresh hold of this key.
                     control->mLongPressKey = code;
                     control->mLongPressCount = 0;
                     timer->start();
                     // Ends at the wanted number of ticks or as soon as the timer is stopped. The
                     // event loop runs in slices of a fifth of LongPressTickMs, so both conditions
                     // are looked at several times in that span.
                     while (seen < ticks && timer->isActive())
                         host::runEventLoop(host::LongPressTickMs / 5);
                     QObject::disconnect(counter);
                     // Must be read before stop() below, after which the timer would look stopped
                     // in every case.
                     const bool stopped = !timer->isActive();
                     timer->stop();
                     // Added after the loop, so the tick count follows the signals seen during the
                     // hold. It also means this verb never prints "no effect seen".
                     effects() << QStringLiteral("%1 ticks").arg(seen)
                                      + (stopped ? QStringLiteral(", timer stopped") : QString());
                 },
                 false);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("key", "CODE VALUE", keyVerb);
PANEKIT_HOST_VERB("state", "ITEM STATE", stateVerb);
PANEKIT_HOST_VERB("fwkey", "CODE down|up", fwkeyVerb);
PANEKIT_HOST_VERB("button", "favourite|cigleft|cigright|next|prev", buttonVerb);
PANEKIT_HOST_VERB("keyhold", "CODE TICKS", keyholdVerb);
