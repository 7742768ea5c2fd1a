#ifndef PLATFORMCONTROL_H
#define PLATFORMCONTROL_H

#include "record/standinonly.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

// The platform service: MCU version, core temperature, MAC name, the pack
// versions and checksum check of an update pack, user update data, software
// reset. Every call is recorded under the source "platform" (getInstance is
// not). The checksum check answers only when the test (or the auto answer)
// says so, through ChecksumVerified.
class PlatformControl : public QObject
{
    Q_OBJECT

public:
    // Kind of user update data.
    enum DevType {
        DevTypeOta PK_STANDIN_ONLY = 5,
        DevTypeUsb PK_STANDIN_ONLY = 7,
    };

    // Null while the test control says the service is missing.
    static PlatformControl *getInstance();

    // Empty until the MCU has reported its version.
    QString getMcuVersion();
    int getPlatformCoreTemperature();
    QString getPlatformMacName();
    QString getCustomerVer(const QString &dir);
    QString getSDKVer(const QString &dir);
    // Returns at once; ChecksumVerified answers later.
    void startVerifyChecksum(const QString &dir);
    // Empty when there is none of that kind.
    QByteArray getUserUpdateData(DevType kind, const QString &lang);
    void softWareReset();

    // Test controls (not recorded). First state: MCU version empty,
    // temperature 50, MAC name "A1B2C3", no pack versions, no update data,
    // no checksum answer until asked.
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetMcuVersion(const QString &version);
    PK_STANDIN_ONLY static void testSetCoreTemperature(int temperature);
    PK_STANDIN_ONLY static void testSetMacName(const QString &name);
    PK_STANDIN_ONLY static void testSetPackVersions(const QString &dir, const QString &customer, const QString &sdk);
    PK_STANDIN_ONLY static void testSetUserUpdateData(DevType kind, const QByteArray &data);
    // Directories of the checks started and not yet answered, oldest first.
    PK_STANDIN_ONLY static QStringList testPendingChecksums();
    // Emits ChecksumVerified(state) now and drops the oldest pending check;
    // false when none was pending (the signal goes out anyway).
    PK_STANDIN_ONLY static bool testAnswerChecksum(int state);
    // From now on every check is answered with state from the event loop.
    PK_STANDIN_ONLY static void testSetChecksumAutoAnswer(bool on, int state = 0);

signals:
    // 0 for a good checksum.
    void ChecksumVerified(int state);

private:
    PlatformControl() = default;
    static PlatformControl *instance();
};

#endif
