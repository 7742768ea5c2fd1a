// Script verbs for what the framework and its modules would change: the data
// store's fields and the information module's signals.

#include "host.h"
#include "scriptrunner.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "services/audiocontrol.h"

#include <QMap>
#include <QMetaMethod>
#include <QVariant>

#include <limits>

namespace {

// A field takes a flag (0, 1, true, false) or a number within its range.
struct Field
{
    // The word a script uses for the field; the lookup is case-sensitive.
    const char *name;
    // Holds Flag for a field that takes a flag; otherwise the smallest number accepted, with both
    // bounds included.
    qlonglong low;
    qlonglong high;
    // A plain function pointer, so the lambdas in the table cannot capture anything; the store
    // arrives as an argument.
    void (*set)(AppData *data, int value);
};

// Marks a flag field through its low bound, so a number field must not start its range at -1.
constexpr qlonglong Flag = -1;
constexpr qlonglong IntMax = std::numeric_limits<int>::max();

// Both macros wrap a setter in a lambda so that setters with different parameter types fit the one
// pointer type. A flag reaches its setter as a bool.
#define PK_FLAG(name, setter) { name, Flag, Flag, [](AppData *d, int v) { d->setter(v != 0); } }
#define PK_NUMBER(name, low, high, setter) { name, low, high, [](AppData *d, int v) { d->setter(v); } }

// Error messages list the fields in this order. Names must be unique, since dataVerb stops at the
// first match.
const Field fields[] = {
    // Sources and devices.
    PK_NUMBER("source", 0, 65535, setCurSource),
    PK_NUMBER("audioSource", 0, 65535, setCurAudioSource),
    PK_NUMBER("lastSource", 0, 65535, setLastSource),
    PK_FLAG("sourcesCanStart", setSrcCanbeStarted),
    PK_FLAG("home", setIsHomeActivity),
    PK_FLAG("usb", setIsHaveUSB),
    PK_FLAG("sd", setIsHaveSD),
    PK_FLAG("ipod", setIsHaveIpod),
    PK_NUMBER("disc", 0, IntMax, setDiscLoaderState),
    PK_FLAG("a2dp", setIsA2dpConnected),
    PK_FLAG("carplay", setIsHaveCarplay),
    PK_FLAG("androidAuto", setIsHaveAndroidAuto),
    PK_FLAG("autoLink", setIsHaveAutoLink),
    // Split screen.
    PK_FLAG("splitScreen", setSplitScreenMode),
    // Phone. Call status: 1 idle, 2 incoming, 3 outgoing, 4 active.
    PK_NUMBER("callStatus", 0, 255, setPhoneCallStatus),
    PK_NUMBER("cpCallStatus", 0, 255, setCpPhoneCallStatus),
    PK_NUMBER("siri", 0, 255, setSiriStatus),
    PK_FLAG("navi", setNaviIsRunning),
    PK_FLAG("naviAnnounce", setIsNaviAnnounce),
    // Reverse gear.
    PK_FLAG("reversing", setIsReversing),
    PK_FLAG("fastReversing", setIsFastReversing),
    // Mute.
    // The audio service mutes with the data store, as on the unit.
    { "mute", Flag, Flag, [](AppData *d, int v) {
          // The store is updated even when there is no audio control to mute.
          d->setMuteState(v != 0);
          if (AudioControl *audio = AudioControl::getInstance())
              audio->setMute(v != 0, false);
      } },
    // Power, illumination and machine state.
    PK_FLAG("audioReady", setAudioInitOK),
    PK_FLAG("machineStateReady", setIsReadyReceiveMachineState),
    PK_FLAG("fakePowerOff", setIsFakePowerOff),
    PK_FLAG("acc", setAccState),
    PK_FLAG("parking", setIsParking),
    PK_FLAG("illumination", setIsIlluminationOn),
    // Update and factory state.
    PK_FLAG("updating", setIsUpdating),
    // Clock.
    PK_FLAG("clock24", setTimeMode),
    // Vehicle module: the tyre warning on the status bar.
    PK_NUMBER("tpms", 0, 1, setVEXTmpsShowHide),
};

#undef PK_FLAG
#undef PK_NUMBER

QString fieldNames()
{
    QStringList names;
    for (const Field &field : fields)
        names << QLatin1String(field.name);
    return names.join(QStringLiteral(", "));
}

// Accepts exactly these four spellings, so "True" or "2" is refused. *value is left alone on
// failure.
bool parseFlag(const QString &text, int *value)
{
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        *value = 1;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        *value = 0;
    else
        return false;
    return true;
}

// Finds the field by name, checks the value against that field's own rule and only then calls its
// setter, so a refused word changes nothing in the store.
QString dataVerb(const QStringList &args, host::Context &)
{
    if (args.size() != 2)
        return QStringLiteral("needs a field and a value; fields: ") + fieldNames();
    for (const Field &field : fields) {
        if (args.first() != QLatin1String(field.name))
            continue;
        int value = 0;
        // Flags must be told apart first: their bounds are both -1, which as a number range would
        // accept nothing but -1.
        if (field.low == Flag) {
            if (!parseFlag(args.at(1), &value))
                return QStringLiteral("'") + args.at(1) + QStringLiteral("' is not 0, 1, true or false");
        } else if (!host::parseInt(args.at(1), field.low, field.high, &value)) {
            return QStringLiteral("'%1' is not a number from %2 to %3").arg(args.at(1)).arg(field.low).arg(field.high);
        }
        field.set(AppData::GetInstance(), value);
        return QString();
    }
    return QStringLiteral("unknown field '") + args.first() + QStringLiteral("'; fields: ") + fieldNames();
}

// Stream volumes as "name=value,name=value".
QString toVolumes(const QString &word, QVariant *value)
{
    // "a=5,b=7" gives two entries. A name given twice keeps its last volume, and empty parts
    // between commas are skipped.
    QMap<QString, int> volumes;
    for (const QString &pair : word.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf(QLatin1Char('='));
        int volume = 0;
        // Zero or less means the "=" is missing or has no name before it. The split is at the
        // first "=", so "a=1=2" fails because "1=2" is not a number.
        if (equals <= 0 || !host::parseInt(pair.mid(equals + 1), 0, std::numeric_limits<int>::max(), &volume))
            return QStringLiteral("'") + pair + QStringLiteral("' is not NAME=VOLUME");
        volumes.insert(pair.left(equals), volume);
    }
    *value = QVariant::fromValue(volumes);
    return QString();
}

// One script word as a value of a signal's parameter type.
QString toArgument(const QString &word, int type, QVariant *value)
{
    // The type is the id the signal's meta-data gives for the parameter. A non-empty result is an
    // error, and infoVerb then emits nothing.
    switch (type) {
    case QMetaType::QString:
        *value = word;
        return QString();
    case QMetaType::QVariant: {
        // An entry's value: a flag, a number, or else text.
        int flag = 0;
        qlonglong number = 0;
        // Only the words count as flags here: "1" becomes the int 1, not true.
        if (word == QLatin1String("true") || word == QLatin1String("false"))
            *value = parseFlag(word, &flag) && flag;
        else if (host::parseNumber(word, &number))
            *value = int(number);
        else
            *value = word;
        return QString();
    }
    case QMetaType::Bool: {
        int flag = 0;
        if (!parseFlag(word, &flag))
            return QStringLiteral("'") + word + QStringLiteral("' is not 0, 1, true or false");
        *value = bool(flag);
        return QString();
    }
    case QMetaType::QByteArray: {
        // The parameter gets one script word, so its bytes are written together, as in "0530" for
        // 05 30.
        QByteArray bytes;
        const QString error = host::parseHexBytes({word}, &bytes);
        *value = bytes;
        return error;
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULongLong:
    case QMetaType::Float: {
        // Starts out as text, so a Float is converted straight from the word and "0.5" keeps its
        // fraction. The integer types go through parseNumber first, which lets them take "0x10" as
        // well.
        QVariant number(word);
        qlonglong integer = 0;
        if (type != QMetaType::Float && !host::parseNumber(word, &integer))
            return QStringLiteral("'") + word + QStringLiteral("' is not a number");
        // The parsed integer replaces the text so that the check below can compare numbers. For a
        // UInt, -1 converts to 4294967295, which no longer reads "-1" and is refused.
        if (type != QMetaType::Float)
            number = integer;
        // A round trip that changes the number means it does not fit.
        if (!number.convert(type) || (type != QMetaType::Float && number.toString() != QString::number(integer)))
            return QStringLiteral("'") + word + QStringLiteral("' does not fit the parameter");
        *value = number;
        return QString();
    }
    default:
        // This id is looked up at run time, so it cannot be a case label.
        if (type == QMetaType::type("QMap<QString,int>"))
            return toVolumes(word, value);
        return QStringLiteral("a parameter of type ") + QLatin1String(QMetaType::typeName(type))
            + QStringLiteral(" cannot be given in a script");
    }
}

// Emits a signal of the information module by name; a text parameter last
// takes the rest of the line.
QString infoVerb(const QStringList &args, host::Context &)
{
    InfoModule *module = InfoModuleStandin::infoModule();
    // The module is null-checked as well, before its meta-object is read.
    if (args.isEmpty() || !module)
        return QStringLiteral("needs a signal of the information module");
    const QMetaObject *meta = module->metaObject();
    QMetaMethod signal;
    // Starting at methodOffset leaves out inherited methods, so QObject's own signals such as
    // destroyed cannot be emitted from a script.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        // The loop does not stop at a match: among overloads the last one in the meta-object's
        // order is used.
        if (method.methodType() == QMetaMethod::Signal && method.name() == args.first().toLatin1())
            signal = method;
    }
    if (!signal.isValid())
        return QStringLiteral("the information module has no signal '") + args.first() + QLatin1Char('\'');

    QStringList words = args.mid(1);
    const int count = signal.parameterCount();
    // For a signal taking (int, QString), the words "3 hello big world" become "3" and "hello big
    // world". Words were split at blanks before, so a run of blanks comes back as a single space.
    if (count > 0 && signal.parameterType(count - 1) == QMetaType::QString && words.size() > count) {
        const QString rest = words.mid(count - 1).join(QLatin1Char(' '));
        words = words.mid(0, count - 1) << rest;
    }
    // Checked after the joining, so a text parameter cannot be left out to mean empty text.
    if (words.size() != count)
        return QStringLiteral("needs ") + QString::fromLatin1(signal.methodSignature());

    const QList<QByteArray> typeNames = signal.parameterTypes();
    // Ten is the most arguments QMetaMethod::invoke takes. The generic arguments hold only
    // pointers into values and typeNames, so both must live until the call is done.
    QVariant values[10];
    QGenericArgument arguments[10];
    for (int i = 0; i < count; ++i) {
        // Every word is converted before the signal is emitted; one bad word means no emission at
        // all.
        const QString error = toArgument(words.at(i), signal.parameterType(i), &values[i]);
        if (!error.isEmpty())
            return error;
        // A QVariant parameter is passed as the variant itself.
        const void *data = signal.parameterType(i) == QMetaType::QVariant ? static_cast<const void *>(&values[i])
                                                                          : values[i].constData();
        arguments[i] = QGenericArgument(typeNames.at(i).constData(), data);
    }
    // The direct call emits the signal before this verb returns, so directly connected slots have
    // run by the time runScript clears the record. Entries past count stay default-built, which
    // marks them as unused.
    signal.invoke(module, Qt::DirectConnection, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                  arguments[5], arguments[6], arguments[7], arguments[8], arguments[9]);
    return QString();
}

} // namespace

// Runs during static initialisation, before main. The usage text is what runScript prints after
// the verb's name when a line fails.
PANEKIT_HOST_VERB("data", "FIELD VALUE", dataVerb);
PANEKIT_HOST_VERB("info", "SIGNAL [ARG...]", infoVerb);
