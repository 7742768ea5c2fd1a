#ifndef CONNECTIONPROBE_H
#define CONNECTIONPROBE_H

#include <QByteArray>
#include <QGenericArgument>
#include <QMetaMethod>
#include <QObject>
#include <QVariantList>

// Looks at string-signature connections from a test without disturbing them.
namespace probe {

// QObject::receivers is protected; a pointer to it taken through a subclass
// may be applied to any object (plain C++), which lets a test count the
// connections of a signal.
struct Receivers : QObject
{
    static int of(const QObject *sender, const QByteArray &signal)
    {
        const QByteArray code = QByteArray::number(QSIGNAL_CODE) + QMetaObject::normalizedSignature(signal.constData());
        return (sender->*(&Receivers::receivers))(code.constData());
    }
};

inline int receivers(const QObject *sender, const QByteArray &signal)
{
    return Receivers::of(sender, signal);
}

// True when sender's signal is connected to receiver's method (a slot, or a
// signal when methodIsSignal): a unique connect is refused exactly then.
// A connection the probe made because none existed is removed again.
inline bool isConnected(QObject *sender, const QByteArray &signal, QObject *receiver, const QByteArray &method,
                        bool methodIsSignal = false)
{
    const QByteArray sig = QByteArray::number(QSIGNAL_CODE) + QMetaObject::normalizedSignature(signal.constData());
    const QByteArray meth = QByteArray::number(methodIsSignal ? QSIGNAL_CODE : QSLOT_CODE)
                            + QMetaObject::normalizedSignature(method.constData());
    const QMetaObject::Connection made =
        QObject::connect(sender, sig.constData(), receiver, meth.constData(), Qt::UniqueConnection);
    if (made) {
        QObject::disconnect(made);
        return false;
    }
    return true;
}

// Emits sender's signal with args, each converted to the parameter's type
// (a QVariant parameter takes the value as it is). False when the signal is
// missing or the arguments do not fit it.
inline bool emitSignal(QObject *sender, const QByteArray &signal, QVariantList args = QVariantList())
{
    const QMetaObject *meta = sender->metaObject();
    const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signal.constData()).constData());
    if (index < 0)
        return false;
    const QMetaMethod method = meta->method(index);
    if (method.parameterCount() != args.size() || args.size() > 10)
        return false;
    QGenericArgument a[10];
    for (int i = 0; i < args.size(); ++i) {
        const int type = method.parameterType(i);
        if (type == QMetaType::QVariant) {
            a[i] = QGenericArgument("QVariant", &args[i]);
            continue;
        }
        if (args[i].userType() != type && !args[i].convert(type))
            return false;
        a[i] = QGenericArgument(QMetaType::typeName(type), args[i].constData());
    }
    return method.invoke(sender, Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

} // namespace probe

#endif
