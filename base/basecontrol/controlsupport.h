#ifndef PANEKIT_CONTROLSUPPORT_H
#define PANEKIT_CONTROLSUPPORT_H

#include "appframework/activitymanager.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"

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

inline void startActivity(const QString &name)
{
    kxappframework::ActivityManager::self()->startActivity(name, false);
}

} // namespace panekit::control

#endif
