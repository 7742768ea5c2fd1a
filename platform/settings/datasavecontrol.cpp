/*
 * Keeps settings and resume values behind one mutex, either in two memory maps or in an ini file
 * through QSettings. The public calls take the lock and hand their map and prefix to read or
 * write, which pick the file if one is open and the map otherwise. Switching storage empties the
 * maps, so values are not carried over. read and write do not lock, so call them only with the
 * mutex held; it is not recursive, so code under it must not call back into the public functions.
 */
#include "settings/datasavecontrol.h"

#include "record/standinrecord.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QVariantHash>

#include <memory>

namespace {

// Resume values live under this prefix in the file, apart from the settings.
const QString kResumePrefix = QStringLiteral("SrcResume/");

// Does not use resettableState, which assigns a fresh State: a QMutex cannot be assigned, so
// resetStore empties the other fields one by one.
struct Store
{
    QMutex mutex;
    QHash<QString, QVariantHash> settings;   // memory: group -> key -> value
    QHash<QString, QVariantHash> resume;     // memory: group -> name -> value
    std::unique_ptr<QSettings> file;
};

Store &store()
{
    static Store s;
    return s;
}

// Group "mainVolume" with key "media" gives "mainVolume/media"; an empty group gives the bare key.
QString fileKey(const QString &group, const QString &key)
{
    return group.isEmpty() ? key : group + QLatin1Char('/') + key;
}

QVariant read(const QHash<QString, QVariantHash> &memory, const QString &prefix,
              const QString &group, const QString &key, const QVariant &defaultValue)
{
    Store &s = store();
    if (!s.file) {
        const auto g = memory.constFind(group);
        if (g == memory.constEnd())
            return defaultValue;
        return g->value(key, defaultValue);
    }
    const QString full = prefix + fileKey(group, key);
    if (!s.file->contains(full))
        return defaultValue;
    const QVariant stored = s.file->value(full);
    // An ini file holds text, so a saved true can come back as the string "true"; a bool default
    // turns it into a bool again. convert may change its variant even when it fails, so it works
    // on a copy and the stored value is returned untouched in that case.
    if (defaultValue.isValid()) {
        QVariant typed = stored;
        if (typed.convert(defaultValue.userType()))
            return typed;
    }
    return stored;
}

void write(QHash<QString, QVariantHash> &memory, const QString &prefix, const QString &group,
           const QString &key, const QVariant &value, bool syncNow)
{
    Store &s = store();
    if (!s.file) {
        // An invalid value means removal. The contains check below keeps that from adding an empty
        // group, which memory[group] would do.
        if (value.isValid())
            memory[group].insert(key, value);
        else if (memory.contains(group))
            memory[group].remove(key);
        return;
    }
    const QString full = prefix + fileKey(group, key);
    if (value.isValid())
        s.file->setValue(full, value);
    else
        s.file->remove(full);
    // Without this, QSettings writes the change later by itself, at the latest when it is
    // destroyed.
    if (syncNow)
        s.file->sync();
}

void resetStore()
{
    QMutexLocker lock(&store().mutex);
    // Closes the file but does not erase it: its contents stay on disk, including changes
    // QSettings writes as it is destroyed.
    store().file.reset();
    store().settings.clear();
    store().resume.clear();
}

const int s_resetHook = standin::addResetHook(resetStore);

} // namespace

QVariant DataSaveControl::readSettingData(const QString &key, const QVariant &defaultValue, const QString &group)
{
    if (key.isEmpty())
        return defaultValue;
    QMutexLocker lock(&store().mutex);
    return read(store().settings, QString(), group, key, defaultValue);
}

bool DataSaveControl::saveSettingData(const QString &key, const QVariant &value, const QString &group, bool syncNow)
{
    // Recorded before the key is checked, so a refused save appears as well.
    standin::Record::add(QStringLiteral("settings"), QStringLiteral("saveSettingData"),
                         {key, value, group, syncNow});
    if (key.isEmpty()) {
        qWarning("settings: saveSettingData without a key ignored");
        return false;
    }
    QMutexLocker lock(&store().mutex);
    write(store().settings, QString(), group, key, value, syncNow);
    return true;
}

void DataSaveControl::clearSettingData()
{
    standin::Record::add(QStringLiteral("settings"), QStringLiteral("clearSettingData"));
    QMutexLocker lock(&store().mutex);
    Store &s = store();
    s.settings.clear();
    if (!s.file)
        return;
    // QSettings::clear would take the resume values too, so groups are removed one by one. The
    // slash is added for the comparison because childGroups gives "SrcResume" while the prefix
    // ends in a slash.
    const QStringList groups = s.file->childGroups();
    for (const QString &g : groups)
        if (g + QLatin1Char('/') != kResumePrefix)
            s.file->remove(g);
    // Settings of the empty group sit at the top level of the file, where childGroups does not
    // list them.
    const QStringList keys = s.file->childKeys();
    for (const QString &k : keys)
        s.file->remove(k);
    s.file->sync();
}

QVariant DataSaveControl::readSrcResume(const QString &group, const QString &name)
{
    if (name.isEmpty())
        return QVariant();
    QMutexLocker lock(&store().mutex);
    // The invalid default makes read skip its type conversion, so a value from a file comes back
    // in whatever type QSettings gives.
    return read(store().resume, kResumePrefix, group, name, QVariant());
}

bool DataSaveControl::saveSrcResume(const QString &group, const QString &name, const QVariant &value)
{
    standin::Record::add(QStringLiteral("settings"), QStringLiteral("saveSrcResume"), {group, name, value});
    if (name.isEmpty()) {
        qWarning("settings: saveSrcResume without a name ignored");
        return false;
    }
    QMutexLocker lock(&store().mutex);
    // Resume values are synced on each save; there is no syncNow choice as for settings.
    write(store().resume, kResumePrefix, group, name, value, true);
    return true;
}

void DataSaveControl::setStorageFile(const QString &path)
{
    QMutexLocker lock(&store().mutex);
    Store &s = store();
    s.settings.clear();
    s.resume.clear();
    // The old file is closed before the new one opens, so its pending changes are written first,
    // even if both paths are the same.
    s.file.reset();
    if (!path.isEmpty())
        s.file.reset(new QSettings(path, QSettings::IniFormat));
}

QString DataSaveControl::storageFile()
{
    QMutexLocker lock(&store().mutex);
    return store().file ? store().file->fileName() : QString();
}
