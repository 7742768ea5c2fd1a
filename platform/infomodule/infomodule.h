#ifndef INFOMODULE_H
#define INFOMODULE_H

#include "record/standinonly.h"

#include "appframework/moduleobject.h"
#include "infomodule/candatabuffer.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>

// The information module, and the object of the framework module "info"
// (Module::getModuleObj of its InfoModulePlugin returns this object), so the
// module's signals, its slots and the events posted or sent to it (recorded
// as a ModuleObject does, module name "info") all meet here.
//
// Every emission of a signal below, whoever emits it, is recorded under
// source "info" with the signal's name and arguments; so is every call of an
// operation or slot. System states are read with getSysState (not recorded);
// a test sets them. The types of the signals are registered under the names
// they are spelt with ("CAN_DATA_BUFFER", "QMap<QString,int>",
// "unsigned long long int").
class InfoModule : public kxappframework::ModuleObject
{
    Q_OBJECT

public:
    explicit InfoModule(QObject *parent = nullptr);
    ~InfoModule() override;

    // A system state by key ("carplay", "AndroidAuto", "btPhoneCallState",
    // "btSignal", ...); an invalid value (false, 0) for a key never set.
    QVariant getSysState(const QString &key) const;

    // Stand-in control (tests, host).
    PK_STANDIN_ONLY void setSysState(const QString &key, const QVariant &value);
    PK_STANDIN_ONLY void clearSysStates();

public slots:
    // Call control of the Bluetooth phone; the forms ending in 2 serve while
    // Android Auto is connected.
    void AcceptCall();
    void AcceptCall2();
    void RejectCall();
    void RejectCall2();
    void RejectIncomingCall();
    void activityEnable(const QString &activity, bool enable);
    void autoPlayAAMedia();
    void goToSetupPage(int page);
    void baseBarVolUpdateSlot(int volume, bool mute);
    void baseKeyEvent(int key, bool pressed);
    void VechileStatusChanged(unsigned int item, int value);

signals:
    // Emitted by the library (its relays and operations).
    void mcuKeyPressed(int key, int value);
    void enableCarplaySgl(bool enable);
    void enableCarplayWifiSgl(bool enable);
    void enableAutolinkWifiSgl(bool enable);
    void refreshTopbarMuteBtnSig();
    void changeAADeviceConnectState(const unsigned long long int &mac);
    void ShowCallRequestInfo_okbtnClicked();
    void ShowCallRequestInfo_nobtnClicked();
    void androidautoKeyDispatch(int key, bool pressed);
    void carplayKeyDispatch(int key, bool pressed);
    void btPhoneKeyDispatch(int key, int value);
    void SettingChangedSig(QString key, QVariant value);
    void keyDispatch(int key, bool pressed);
    void radioKeyDispatch(int key, int value);
    void usbsdKeyDispatch(int key, int value);
    void btmusicKeyDispatch(int key, int value);
    void phoneScreenResourceStateReleseChanged();
    void phoneScreenResourceStateGetChanged();
    void mediaInfoChangedSig(QString source);
    void nmeaSpeedChanged(float speed);
    void vexSWCBatteryStatus(int lstatus, int rstatus);
    void vexEventChange(int event);
    void sigTurnlightChanged(int state);
    void sigSetAutoAA(bool on);
    void signalFRXActivated();
    void signalBtDisConnectAll();
    void signalBtStartAutoConnection();
    void signalBluetoothACCHandler();
    void signalBtAutoTestConnection(QByteArray address);
    void signalATDeleteParedDevice();
    void signalCheckBtAutoTestConnected(QByteArray address);
    void signalReceiveAutoTestData(QByteArray data);

    // Emitted by the module (a test or the host emits them).
    void volumeChanged(QString stream, int volume, bool mute);
    void streamTypeVolumeChanged(QMap<QString, int> volumes, bool show, bool mute);
    void refreshStreamTypeVolumes(QMap<QString, int> volumes);
    void unsupportDevicePlugin();
    void notifyUSBIFTest(QString text, int time);
    void notifyMFiTest(QString text, int time);
    void btSendPairInfo(unsigned int code, QString name, bool show);
    void CallRequestInfo();
    void ShowCallRequestInfo_DialogInVisible();
    void moduleOnOffChanged(bool onoff);
    void changeMediaSrcSig(int cur, int to);
    void btCallStatesChange(int state);
    void cpPhoneCallSig(int state);
    void autoTestResponseSignal(int type, bool state);
    void exitScreenSaver();
    void usbDeviceMounted(QString dev);
    void canInfoUpdateSig(int cmd, CAN_DATA_BUFFER data);
    void SendCPTimeCLKToMcu(int msg, long seconds);
    void refreshSplitStateAfterCpAaExitSig();
    void entryChangedSig(QString key, QVariant value);
    void changeAAState(bool state);
    void btDeviceNotReady(int state);

private:
    QHash<QString, QVariant> m_sysStates;
};

#endif
