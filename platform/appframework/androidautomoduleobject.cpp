/*
 * Answers the phone query from data stored beforehand by setOnlinePhones. Storing emits nothing,
 * so listeners learn of a new list only at the next getOnlineAADevice.
 */
#include "appframework/androidautomoduleobject.h"

#include "record/standinrecord.h"

#include <QMetaType>

namespace kxappframework {

AndroidAutoModuleObject::AndroidAutoModuleObject(QObject *parent)
    : ModuleObject(QStringLiteral("androidauto"), parent)
{
    // A queued connection looks the argument type up by this name, so its spelling must match the
    // signal's normalised signature.
    qRegisterMetaType<QSharedPointer<QHash<quint64, QString> > >("QSharedPointer<QHash<quint64,QString> >");
}

void AndroidAutoModuleObject::setOnlinePhones(quint64 connectedId, const QSharedPointer<QHash<quint64, QString> > &phones)
{
    m_connectedId = connectedId;
    // Only the pointer is shared, so later edits to the caller's hash show up in the answers.
    m_phones = phones;
}

void AndroidAutoModuleObject::getOnlineAADevice()
{
    standin::Record::add(QStringLiteral("module"), QStringLiteral("getOnlineAADevice"));
    // Before any setOnlinePhones call this sends id 0 and a null pointer.
    emit refreshAAOnlineDevices(m_connectedId, m_phones);
}

void AndroidAutoModuleObject::changeAADeviceConnectState(const unsigned long long int id)
{
    standin::Record::add(QStringLiteral("module"), QStringLiteral("changeAADeviceConnectState"),
                         {QVariant::fromValue<qulonglong>(id)});
}

} // namespace kxappframework
