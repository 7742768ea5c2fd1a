#ifndef PANEKIT_CONTROLSUPPORT_H
#define PANEKIT_CONTROLSUPPORT_H

#include "util/logging.h"

#include "appframework/activitymanager.h"
#include "appframework/mainappprotocolcomm.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

// Small steps the controller's concerns share.
namespace panekit::control {

// A setting as the store has it, its default when it was never saved.
inline QVariant readSetting(const QString &key)
{
    return DataSaveControl::readSettingData(key, DataDefault::getDefault(key), QString());
}

inline void saveSetting(const QString &key, const QVariant &value)
{
    DataSaveControl::saveSettingData(key, value, QString(), true);
}

// The MCU link, the one way the controller reaches it. The framework brings
// it up before the library runs; while it is missing (a host without one
// yet, a test that took it away) the caller skips its command, as calls on
// a missing information module are skipped.
inline kxappframework::MainAppProtocolComm *mcuLink()
{
    kxappframework::MainAppProtocolComm *link = kxappframework::MainAppProtocolComm::GetInstance();
    if (!link)
        qCDebug(lcMcu) << "no MCU link: command dropped";
    return link;
}

inline void startActivity(const QString &name)
{
    kxappframework::ActivityManager::self()->startActivity(name, false);
}

// Closing an object of the controller: every connection it makes cut, the
// object deleted later (it may be emitting the signal that got us here), the
// pointer cleared.
template <class T>
void closeObject(T *&object)
{
    if (!object)
        return;
    QObject::disconnect(object, nullptr, nullptr, nullptr);
    object->deleteLater();
    object = nullptr;
}

template <class T>
void closeObject(QPointer<T> &pointer)
{
    T *object = pointer.data();
    closeObject(object);
    pointer.clear();
}

} // namespace panekit::control

#endif
