#ifndef FILEDEVICEPARSER_H
#define FILEDEVICEPARSER_H

#include "record/standinonly.h"

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Kind of a mounted medium.
enum AppMediaType {
    AppMediaUnknown PK_STANDIN_ONLY = 0,
    AppMediaUsb PK_STANDIN_ONLY = 1,
    AppMediaCard PK_STANDIN_ONLY = 2,
};
Q_DECLARE_METATYPE(AppMediaType)

// The mounted-media service: the directories of the mounted media by kind,
// and deviceUnMounted when one goes. Calls are recorded under the source
// "filedevice" (getInstance is not). The meta-type "AppMediaType" is
// registered when the service is first created.
class FileDeviceParser : public QObject
{
    Q_OBJECT

public:
    // Null while the test control says the service is missing.
    static QSharedPointer<FileDeviceParser> getInstance();

    QStringList getMountDeviceByType(AppMediaType type);

    // Test controls (not recorded). First state: nothing mounted.
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetMountedDevices(AppMediaType type, const QStringList &dirs);
    // Forgets dir and emits deviceUnMounted(type, dir).
    PK_STANDIN_ONLY static void testUnmount(AppMediaType type, const QString &dir);

signals:
    void deviceUnMounted(AppMediaType type, QString dir);

private:
    FileDeviceParser();
    static QSharedPointer<FileDeviceParser> instance();
};

#endif
