/*
 * Turns slot calls and signal emissions into entries of the shared record. The slots add their own
 * entry, while a recorder object made in the constructor listens to the signals the class declares
 * and converts their raw argument pointers to variants. That conversion looks types up by name, so
 * the constructor also registers the ones Qt doesn't know. System states sit in a separate hash
 * and leave no trace in the record.
 */
#include "infomodule/infomodule.h"

#include "record/standinrecord.h"

#include <QMetaMethod>
#include <QVector>

namespace {

const QString kSource = QStringLiteral("info");

void record(const char *name, const QVariantList &args = QVariantList())
{
    standin::Record::add(kSource, QString::fromLatin1(name), args);
}

// Records every emission of the signals an object's own class declares, with
// their arguments. Each signal is connected to a slot index of its own past
// QObject's methods, answered in qt_metacall (the way QSignalSpy listens).
class SignalRecorder : public QObject
{
public:
    // Being a QObject child of the sender, the recorder is deleted with it and needs no other
    // owner.
    explicit SignalRecorder(QObject *sender)
        : QObject(sender)
    {
        // The recorder is made in the body of the InfoModule constructor, where metaObject()
        // already answers for InfoModule. Made from a base constructor, it would see only the
        // base's methods and miss these signals.
        const QMetaObject *meta = sender->metaObject();
        // Starting at methodOffset() leaves out inherited signals such as QObject's destroyed().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // The slot index is computed before the append, so it matches the position the signal
            // is about to take: the first signal gets QObject's method count + 0, the next + 1. A
            // direct connection runs inside the emission, while the argument pointers are still
            // valid, and on the emitting thread.
            QMetaObject::connect(sender, i, this, QObject::staticMetaObject.methodCount() + m_signals.size(),
                                 Qt::DirectConnection);
            m_signals.append(method);
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void **args) override
    {
        // QObject takes its own method count off the id. What remains is an index into m_signals,
        // and a negative result means QObject handled the call itself.
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < m_signals.size())
            recordEmission(m_signals.at(id), args);
        // Ids past the recorder's own are passed on reduced by its count, as the qt_metacall
        // convention expects.
        return id - m_signals.size();
    }

private:
    static void recordEmission(const QMetaMethod &method, void **args)
    {
        QVariantList values;
        // args[0] is reserved for the return value, so parameter k is at args[k + 1]. For
        // SettingChangedSig the key is args[1] and the value args[2]. A QVariant parameter is
        // copied as it is instead of being wrapped in another variant, and an unregistered type
        // leaves an invalid variant so that later arguments keep their positions.
        for (int k = 0; k < method.parameterCount(); ++k) {
            const int type = method.parameterType(k);
            if (type == QMetaType::QVariant)
                values << *static_cast<const QVariant *>(args[k + 1]);
            else if (type == QMetaType::UnknownType)
                values << QVariant();
            else
                values << QVariant(type, args[k + 1]);
        }
        standin::Record::add(kSource, QString::fromLatin1(method.name()), values);
    }

    QVector<QMetaMethod> m_signals;
};

} // namespace

InfoModule::InfoModule(QObject *parent)
    : kxappframework::ModuleObject(QStringLiteral("info"), parent)
{
    // These names must match the spelling in the signal signatures and be registered before the
    // first emission; otherwise the parameter type is unknown and the argument is recorded as an
    // invalid variant.
    qRegisterMetaType<CAN_DATA_BUFFER>("CAN_DATA_BUFFER");
    qRegisterMetaType<QMap<QString, int>>("QMap<QString,int>");
    qRegisterMetaType<unsigned long long>("unsigned long long int");
    new SignalRecorder(this);
}

InfoModule::~InfoModule() = default;

QVariant InfoModule::getSysState(const QString &key) const
{
    return m_sysStates.value(key);
}

void InfoModule::setSysState(const QString &key, const QVariant &value)
{
    m_sysStates.insert(key, value);
}

void InfoModule::clearSysStates()
{
    m_sysStates.clear();
}

// This slot and the ones below only add an entry; they emit no signal, so one call doesn't show up
// again through the recorder.
void InfoModule::AcceptCall()
{
    record("AcceptCall");
}

void InfoModule::AcceptCall2()
{
    record("AcceptCall2");
}

void InfoModule::RejectCall()
{
    record("RejectCall");
}

void InfoModule::RejectCall2()
{
    record("RejectCall2");
}

void InfoModule::RejectIncomingCall()
{
    record("RejectIncomingCall");
}

void InfoModule::activityEnable(const QString &activity, bool enable)
{
    record("activityEnable", {activity, enable});
}

void InfoModule::autoPlayAAMedia()
{
    record("autoPlayAAMedia");
}

void InfoModule::goToSetupPage(int page)
{
    record("goToSetupPage", {page});
}

void InfoModule::baseBarVolUpdateSlot(int volume, bool mute)
{
    record("baseBarVolUpdateSlot", {volume, mute});
}

void InfoModule::baseKeyEvent(int key, bool pressed)
{
    record("baseKeyEvent", {key, pressed});
}

void InfoModule::VechileStatusChanged(unsigned int item, int value)
{
    // The item is stored as an unsigned variant and the value as a signed one, following the
    // parameter types.
    record("VechileStatusChanged", {item, value});
}
