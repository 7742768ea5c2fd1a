#ifndef MAPPCONTROL_H
#define MAPPCONTROL_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include "infomodule/infomodule.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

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

    // --- Split screen
    void splitScreenMode(int on);
    void promptNoSupportSplitScreen();

    // --- Software update
    void hideDialogWhenReverse();

    static MAppControl *s_mApp_Ctrl;

    // --- Members, in order
    QSharedPointer<InfoModule> mInfoModule;
    // Software update: the USB-port prompt timer, the pack size, the open
    // confirmation dialog and OTA list.
    int mUsbPortTimerId = 0;
    qint64 mUpdatePackSize = 0;
    SystemUpdateCheck *mSystemUpdateCheck = nullptr;
    OtaAvailableSwList *mOtaSwList = nullptr;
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

protected:
    // --- Software update: the USB-port prompt timer
    void timerEvent(QTimerEvent *event) override;

private:
    Q_DISABLE_COPY(MAppControl)
};

#endif
