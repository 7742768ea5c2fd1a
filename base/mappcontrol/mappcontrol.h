#ifndef MAPPCONTROL_H
#define MAPPCONTROL_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include "infomodule/infomodule.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class QTimer;
class QTimerEvent;
class SystemUpdateCheck;
class OtaAvailableSwList;

// The application-control object. BaseControl embeds one (heartbeat packet,
// source start, split screen and every update operation run on it); the
// object of getInstance() serves only the status bar's split-screen button.
class PANEKIT_EXPORT MAppControl : public QObject
{
    Q_OBJECT

public:
    explicit MAppControl(QObject *parent = nullptr);
    ~MAppControl() override;

    // The status bar's own object, made on the first call; never the
    // controller's embedded one.
    static MAppControl *getInstance();

    // --- Core: heartbeat packet and MCU version
    // Asks the MCU for its version while none is known.
    void checkMcuVersion();

    // --- Source switching: the returns to the current source
    void gotoCurrentAudioSourceImpl();
    void gotoCurrentNormalSourceImpl();

    // --- Split screen
    void splitScreenMode(int on);
    void promptNoSupportSplitScreen();

    // --- Software update
    // File system of a medium, as the mount table names it.
    enum E_FILE_SYSTEM_TYPE {
        FILE_SYSTEM_VFAT = 0, // also: the medium is not in the mount table
        FILE_SYSTEM_OTHER = 1,
        FILE_SYSTEM_EXFAT = 2,
        FILE_SYSTEM_NTFS = 3
    };

    // Closes an open OTA list; the confirmation dialog stays.
    void hideDialogWhenReverse();
    // OTA: opens the software list once Wi-Fi allows it (always false);
    // chooses the update directory (true when one has room); hands the
    // downloaded files over to the confirmation dialog (autoUpdate confirms
    // without asking); removes an earlier pack and MCU image from dir.
    bool checkOTAUpdateFile();
    bool checkOTAStorageSpace();
    bool requestOTAUpdate(bool autoUpdate);
    void deleteOTAUpdateFile(QString dir);
    // Looks for update files in dev and asks the user; autoUpdate confirms
    // without asking. True when update files were found and taken up.
    bool checkUpdateFile(const QString &dev, bool autoUpdate);
    // Mask of the update files directly in dir (1 application image, 2 MCU
    // firmware, 16 pack with its partition list); packSize gets the pack's
    // size, found is only ever set.
    int getUpdateFileType(QString dir, QString packName, qint64 &packSize, bool &found, bool);
    // Starts the checksum check of the pack in dir; the dialog shows the answer.
    void verifyVelmarPack(QString dir);
    // True when every partition the pack lists has the unit's size.
    bool checkMtdPartsInfo();
    E_FILE_SYSTEM_TYPE checkDeviceFileSystem(const QString &dev);
    // Runs one program (no shell, no arguments) and returns its output
    // lines, or -1 when it cannot be started. "mount" and "df" run by their
    // absolute paths; any other command must be an absolute path.
    int myexec(const char *command, QStringList &lines);
    // Size of the file system holding path, in 1-kilobyte blocks, with its
    // free space in free; both -1 when it is not found.
    int getDiskPartSize(QString path, int &free);

    static MAppControl *s_mApp_Ctrl;

    // --- Members, in order
    QSharedPointer<InfoModule> mInfoModule;
    // Software update: the USB-port prompt timer, the pack size, the open
    // confirmation dialog and OTA list.
    int mUsbPortTimerId = 0;
    qint64 mUpdatePackSize = 0;
    SystemUpdateCheck *mSystemUpdateCheck = nullptr;
    OtaAvailableSwList *mOtaSwList = nullptr;
    // Pack checks asked for and not answered yet, oldest first: an answer
    // goes only to the dialog and directory that asked.
    struct PendingChecksum
    {
        QPointer<QObject> dialog;
        QString dir;
    };
    QVector<PendingChecksum> mPendingChecksums;
    // Split screen.
    QTimer *mSplitRefreshTimer = nullptr;

signals:
    void promtMessageSgl(QString msg, int time);
    void dabTAEnd();
    void dabUpdateStart();

public slots:
    // --- Core
    void beatHeartPacketSlot();
    void btDeviceNotReadySlot(int state);

    // --- Split screen
    void refreshSplitStateAfterCpAaExitSlot();

    // --- Software update
    void usbDeviceMountSlot(const QString &dev);
    void ChecksumVerified(int state);
    void SystemUpdateViewExit();
    void OtaListViewExit();

private slots:
    // --- Split screen: every widget told of the change (at most 1000)
    void splitScreenBroadcast();

protected:
    // --- Software update: the USB-port prompt timer
    void timerEvent(QTimerEvent *event) override;

private:
    // --- Software update: a pack below 16,000,000 bytes holds only a logo.
    bool updatePackIsLogo() const;
    // The confirmation dialog, made when none is held.
    SystemUpdateCheck *updateDialog();
    // The USB-port prompt follows in 1500 ms.
    void startUsbPortPrompt();
    // Examines dir's file system for dialog: false when it refuses.
    bool acceptFileSystem(SystemUpdateCheck *dialog, const QString &dir);

    Q_DISABLE_COPY(MAppControl)
};

#endif
