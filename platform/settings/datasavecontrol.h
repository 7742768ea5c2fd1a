#ifndef DATASAVECONTROL_H
#define DATASAVECONTROL_H

#include "record/standinonly.h"

#include <QString>
#include <QVariant>

// The settings store: values by group and key, and the resume values of the
// sources, kept apart from the settings. In memory until setStorageFile picks
// an ini file (the demo host does; tests stay in memory). Every write is
// recorded under the source "settings"; standin::resetAll() empties the store
// and returns it to memory.
class DataSaveControl
{
public:
    // The stored value, or defaultValue when the key is empty or not stored.
    // From a file, the value comes back in the type of a valid default.
    static QVariant readSettingData(const QString &key, const QVariant &defaultValue = QVariant(),
                                    const QString &group = QString());
    // Stores value (an invalid value removes the key); syncNow writes the file
    // at once. False for an empty key.
    static bool saveSettingData(const QString &key, const QVariant &value,
                                const QString &group = QString(), bool syncNow = true);
    // Forgets every setting; the resume values stay.
    static void clearSettingData();

    // Invalid when nothing is stored.
    static QVariant readSrcResume(const QString &group, const QString &name);
    static bool saveSrcResume(const QString &group, const QString &name, const QVariant &value);

    // Keeps the store in the ini file at path from now on, reading what it
    // holds; an empty path goes back to an empty memory store.
    PK_STANDIN_ONLY static void setStorageFile(const QString &path);
    PK_STANDIN_ONLY static QString storageFile();
};

#endif
