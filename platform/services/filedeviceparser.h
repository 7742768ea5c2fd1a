#ifndef FILEDEVICEPARSER_H
#define FILEDEVICEPARSER_H

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

// Kind of a mounted medium.
enum AppMediaType {
    AppMediaUnknown = 0,
    AppMediaUsb = 1,
    AppMediaCard = 2,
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
    static void testSetAvailable(bool available);
    static void testSetMountedDevices(AppMediaType type, const QStringList &dirs);
    // Forgets dir and emits deviceUnMounted(type, dir).
    static void testUnmount(AppMediaType type, const QString &dir);

signals:
    void deviceUnMounted(AppMediaType type, QString dir);

private:
    FileDeviceParser();
    static QSharedPointer<FileDeviceParser> instance();
};

#endif
