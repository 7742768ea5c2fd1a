// Script verbs for the MCU's keys and machine-state words. Both go through
// the controller's filtered door, as the host hands them on; each line
// prints what the key led to.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"

#include "record/standinrecord.h"

#include <QObject>
#include <QStringList>

#include <limits>

namespace {

constexpr int MachineStateKey = 0xFF0000;

// What the current key did, gathered by the connections below.
QStringList &effects()
{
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

void watchController(BaseControl *control)
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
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
}

// Sends one key and prints what followed: the filter's verdict, the
// activities started and the signals the controller sent on.
void sendKey(const QString &label, int key, int val)
{
    BaseControl *control = BaseControl::getInstance();
    watchController(control);
    effects().clear();
    const int activitiesBefore = standin::Record::count(QStringLiteral("activity"), QStringLiteral("startActivity"));

    control->sendMcuKeyPressedSignal(key, val);

    QStringList said = effects();
    if (said.isEmpty()) {
        said << QStringLiteral("dropped by the filter");
    } else {
        said.removeAll(QStringLiteral("passed"));
        const QVector<standin::Call> started = standin::Record::of(QStringLiteral("activity"), QStringLiteral("startActivity"));
        for (int i = activitiesBefore; i < started.size(); ++i)
            said << QStringLiteral("start ") + started.at(i).args.value(0).toString();
        if (said.isEmpty())
            said << QStringLiteral("passed, no effect seen");
    }
    host::say(label + QStringLiteral(": ") + said.join(QStringLiteral(", ")));
}

QString keyVerb(const QStringList &args, host::Context &)
{
    constexpr qlonglong low = std::numeric_limits<int>::min();
    constexpr qlonglong high = std::numeric_limits<int>::max();
    int key = 0;
    int val = 0;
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
    const int word = (item << 8) | state;
    sendKey(QStringLiteral("state %1 %2 (word %3)").arg(item).arg(state).arg(hex(word)), MachineStateKey, word);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("key", "CODE VALUE", keyVerb);
PANEKIT_HOST_VERB("state", "ITEM STATE", stateVerb);
