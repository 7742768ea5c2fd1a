#ifndef BASECONTROL_H
#define BASECONTROL_H

#include "base/basecontrol/mcutypes.h"
#include "base/mappcontrol/mappcontrol.h"
#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/topdialog/topdialog.h"
#include "panekit_export.h"

#include "appframework/eventprivatedata.h"
#include "appframework/steerkeystudycmdtype.h"
#include "infomodule/candatabuffer.h"
#include "infomodule/infomodule.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class QEvent;
class QKeyEvent;
class QTimer;
class QTimerEvent;
class QWidget;
class BaseControlPrivate;
class ComDeviceSelect;
class ComMessage;
class FirstFrameMonitor;
class MThreadTimer;

// The one controller of the library. The host makes it with getInstance(),
// hands it every MCU key, machine state, MCU message and framework event, and
// finishes its start with createTouchKeySevice() and initMCMConnection().
//
// The declarations are grouped by concern; each group's bodies live in the
// basecontrol_<concern>.cpp file its comment names.
class PANEKIT_EXPORT BaseControl : public QObject
{
    Q_OBJECT
    // System views hand their framework events to customEvent.
    friend class BaseView;

public:
    ~BaseControl() override;

    // --- Object and start-up (basecontrol.cpp)
    static BaseControl *getInstance();
    // Starts the touch-key service, the heartbeat-packet relay and the
    // 7000 ms boot timer; returns the boot timer's id.
    int createTouchKeySevice();
    void initConnection();
    // True when the information module is held, fetching it if needed.
    bool checkspInfo();
    void setBackupPixmap(QSharedPointer<QPixmap> pixmap, QString key);
    QSharedPointer<QPixmap> getBackupPixmap(QString key);
    void ResetBackupPixmap(QString key);

    static BaseControl *baseCtrl;

public slots:
    void moduleOnOffChanged(bool onoff);

    // --- Heartbeat (basecontrol.cpp)
public slots:
    void systemHeartbeatTimerSlot();
signals:
    // Emitted by the host; the embedded MAppControl sends the packet.
    void beatHeartPacket();

    // --- MCU link (basecontrol_mcu.cpp)
public:
    void emitSendDataToMcuSignal(uint msg, uint param1, uint param2);
    void SendTimeClockToMcu(uint msg, uint param1);
    void SendMediaPlayInfoToMcu(unsigned char *data, int len);
    void SendKeyColorToMcu(uint param1, uint param2, uint param3);
    void SendKeyStudyCmdToMcu(STEER_KEY_STUDY_CMD_TYPE cmd, unsigned char param);
    void sendAppReadyToMcu();
    void SystemReset();
    void ACCReset();
    void SendBeatHeartOnOff(unsigned char on);
    void setRadioRegion(int region);
    void setSystemVolume(int volume);
    void Reset9288chip(int value);
    void RequestDigitalAmplifierInfo(int value);
    void RecevieMsgFromMcu(MCUSRV_TO_MAIN_APP_T data);
    void ReceiveKeyStudyMsgFromMcu(MCU_STEER_KEY_STUDY_DATA data);
    void resetSetupAutoExitTimer();
public slots:
    void SendDataToMcu(uint msg, uint param1, uint param2);
    void SendLongDataToMcu(uint msg, unsigned char *dabdata, int len);
    void SendLongDataToCAN(uint msg, unsigned char *dabdata, int len);
    void RecevieMCMMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T data);
    void CanInfoUpdateSlot(int cmd, CAN_DATA_BUFFER can_data);
    void CanTxDataSlot(CAN_TX_DATA_BUFFER tx_data);
signals:
    void SendDataToMcuSignal(uint msg, uint param1, uint param2);
    void sigReceiveMcuMsg(MCUSRV_TO_MAIN_APP_T data);
    void sigReceiveKeyStudyMsg(MCU_STEER_KEY_STUDY_DATA data);
    void sigRadioRegionChanged(int region);
    void sigReceiveRadarMsg(MCUSRV_TO_MAIN_APP_T data);
    void sigReceiveTPEGMcuMsg(MCUSRV_TO_MAIN_APP_T data);
    void RecevieMCMMsgFromMcu(MCUSRV_TO_MAIN_APP_T data);
    void sigReceiveMcuMCMMsg(MCUSRV_TO_MAIN_APP_T data);

    // --- Framework events and the timer hub (basecontrol_events.cpp)
public:
    // Relays sigReceiveMcuMCMMsg to the "mcm" module's object, when there is one.
    void initMCMConnection();
    // A user event to the module of that name: sent, it returns the module's
    // answer; posted, -1. -1 with nothing sent when the module or its object
    // is missing.
    int sendUserEvent(const QString &module, int idx, QVariant param = QVariant(true), bool sync = true,
                      QSharedPointer<kxappframework::EventPrivateData> priv =
                          QSharedPointer<kxappframework::EventPrivateData>());
    // "FLIP": the first frame is on the screen. True for it, false for any
    // other type.
    bool nativeEvent(const QByteArray &eventType, void *message, long *result);
protected:
    void timerEvent(QTimerEvent *event) override;
    void customEvent(QEvent *event) override;

    // --- Information-module relays (connected by initConnection)
signals:
    void enableCarplay(bool enable);
    void enableWirelessCarPlay(bool enable);
    void enableWirelessAutolink(bool enable);
    void refreshTopbarMuteBtnSig();
    void changeAADeviceConnectState(const unsigned long long int &mac);
    void VechileStatusChanged(unsigned int item, int value);
    void SettingChangedSig(QString key, QVariant value);
    void phoneScreenResourceStateReleseChanged();
    void phoneScreenResourceStateGetChanged();
    void mediaInfoChangedSig(QString source);
    void signalMediaInfoToBottomBar(QString source);

    // --- MCU key intake and filter (basecontrol_keyfilter.cpp)
public slots:
    // The one filtered door for every key; survivors leave as mcuKeyPressed.
    void sendMcuKeyPressedSignal(int key, int val);
    bool IsKeyNotFilter(int nKey);
    bool IsKeyWithDownAndUp(int nKey);
public:
    // The framework key code of an MCU key; other keys come back unchanged.
    int mcuKeyToKeyInput(int key) const;
    void keyASRProcess(int key, bool down);
    void keyASRActivateVosk(bool);
    void HandleAirKey(int key, int status);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);
    // Test hook: the filter's memory (one per process) back to its first state.
    static void resetKeyFilter();
signals:
    void sigAirKeyStatusChanged(int key, int status);

    // --- MCU key dispatch and key handlers (basecontrol_keys.cpp)
public slots:
    void handleMcuKey(int key, int val);
    void mcuBeepSlot();
    void NaviBeep();
    void ejectSlot();
    void handleCigLightLeftBtnClick();
    void handleCigLightRightBtnClick();
    // The host's configurable favourite button (setupFavouriteItem).
    void handleFavouriteBtnClick();
    // The host's preset buttons: a radio preset step, else next or previous
    // track. The text is not read.
    void ToNextPreset(QString id);
    void ToPrevPreset(QString id);
    // One tick of the host's long-press timer for mLongPressKey.
    void longPressTimerSlot();
public:
    // The mute key pressed and released (toggles mute); not in fake power-off.
    void doMute();
    // Every key handleMcuKey does not name: call keys, factory keys and the
    // hand-over to the current source.
    void handleOtherKey(int key, int val);
    void handleMuteKey();
    void handleOpenSoundKey(int val);
    void handleDispKey();
    void handleClockKey();
    void handleMediaKey();
    void handleRadioKey();
    void handleUsbCardKey(int key, int val);
    void HomeKeyPressed();
    void handleMenuKey();
    void handleMenuLongKey();
private:
    // A state of the information module; false while the module is missing.
    bool infoSysState(const QString &name) const;
    // A key for a phone projection (Android Auto, else CarPlay): val 1
    // pressed, 0 or 128 released, any other value nothing.
    void dispatchProjectionKey(bool androidAuto, int key, int val);
    // The same key pressed, then released.
    void tapProjectionKey(bool androidAuto, int key);
    // Forgets that the voice key went to a CarPlay call (resetKeyFilter).
    static void resetVoiceKeyPairing();
signals:
    void mcuKeyPressed(int key, int val);
    void mcyKeyToCurSource(int key, int val);
    void dtvKeyDispatch(int key, int val);
    void ipodKeyDispatch(int key, int val);
    void dabKeyDispatch(int key, int val);
    void discKeyDispatch(int key, int val);
    void mcuBeepSig();
    void baseKeyEvent(int key, bool pressed);
    void keyDispatch(int key, bool pressed);
    void androidautoKeyDispatch(int key, bool pressed);
    void carplayKeyDispatch(int key, bool pressed);
    void btPhoneKeyDispatch(int key, int val);
    void radioKeyDispatch(int key, int val);
    void usbsdKeyDispatch(int key, int val);
    void SiriusXMDispatch(int key, int val);
    void btmusicKeyDispatch(int key, int val);
    void sourceChangedSig(QString id);
    void showInfoPageSig(bool state);

    // --- Source switching (basecontrol_sources.cpp)
public:
    void handleSourceKey(int val);
    // Steps idx to the next available entry of the source cycle (0 USB,
    // 1 Bluetooth music, 2 aux-in, 3 phone projection); the host steps
    // mSrcCycleIndex with it and runs mSwitchSrcTimer.
    void findNextEnableAudioSrcId(int &idx);
public slots:
    void switchSrc();
    void changeMediaSrcSlot(int cur, int to);
    void gotoCurrentAudioSource();
    void gotoCurrentNormalSource();
    void currentSrcChange(int srcid);
    void runDiscSrcSlot();
    void deleInfoMedia(int key, int val);
    void tiggerAudioSrcSwitch(bool);
signals:
    void tittleShowAudiorcForUswer(int Audiorc, bool isShow);
private:
    friend class MAppControl;
    friend class BaseControlPrivate;
    // User event 7 to "carplay".
    void showCarPlayRequest();
    // User event 6 to "androidauto"; its answer picks the phone chooser.
    void showAndroidAutoSequence();
    bool btMusicLinked();

    // --- Radio traffic announcements (basecontrol_ta.cpp)
public:
    void handleRadioTAEvent(int key, int val);
    void DABTAControl(int);
public slots:
    void dabTAEnd();
private:
    void killTATimer(int &id);

    // --- Split screen (basecontrol_split.cpp)
public slots:
    void resetAASplitScreen();

    // --- Phone calls (basecontrol_phone.cpp)
public slots:
    void btPhoneCallStatesChangedSlot(int event);
    void cpPhoneCallStatesChangedSlot(int event);
    // Answers or ends a Bluetooth call by the key (91, 189 answer; 91, 190 end).
    void HandleBTKeyByModule(int nKey);
    // The phone view in its Bluetooth set-up mode (host entry).
    void changeToBTSetupMode();
public:
    // The 36-byte call-state frame (long command 230): 2 incoming,
    // 3 outgoing, 4 active; any other state idle.
    void SendBTStateToMCU(int state);
    void handleBTKey(int key, int val);
    void handleBTHungup();
    // The configurable phone button and its long press; the arguments are
    // not read.
    void handleTessaroBTKey(int key, int val);
    void handleTessaroBTLongKey(int key, int val);
    // Tells the user which phone projection holds the Bluetooth function.
    void showBtBusyPrompt();
    // The search-device question's OK: hides the module dialog and opens the
    // connected-device or phone view.
    void goToBluetoothView();
    void goToSetupDeviceView();

    // --- Phone-projection prompts and device choice (basecontrol_projection.cpp)
public slots:
    void hidePairInfo();
    void showPairInfoInfo(unsigned int pass_key, QString name, bool autopair);
    void ShowCallRequestInfo();
    void ShowCallRequestInfo_DialogInVisibleSlot();
    void showFRXDialog(QString text);
    void showBluetoohVisibledialog(QString content);
    void showcarplayconfirmdialogSlot(QString content);
    void showbtpairedmaxdialogSlot();
    void showavailabledialogSlot(QString content);
    void showCPWirelessTimeoutdialogSlot(QString content);
    void showAAconfirmdialogSlot(QString content);
    void showBluetoohAutoConnectDialog(QString content);
    void hideBluetoohAutoConnectDialog();
    // The phone chooser and its timer closed.
    void exitSelectSlot();
    // Android Auto woken by the first-run question, or connected to the
    // remembered phone; both say "Android Auto is connecting...".
    void aaFRXSignalEmit();
    void directToAndroidAuto();
    void setAutoAA(bool on);
    // The answers and time-outs of the questions.
    void aaFRXDialogClickSlot(ComDialog::BtnId id);
    void showAAconfirm_btnClickedSlot(ComDialog::BtnId id);
    void showcarplayconfirm_btnClickedSlot(ComDialog::BtnId id);
    void showbtpairedmax_btnClickedSlot(ComDialog::BtnId id);
    void showBluetoohVisible_btnClickedSlot(ComDialog::BtnId id);
    void showBluetoohAutoConnect_btnClickedSlot(ComDialog::BtnId id);
    void ShowCallRequestInfo_btnClickedSlot(ComDialog::BtnId id);
    // Answers a question the host raises.
    void showUsbAaAttach_btnClickedSlot(ComDialog::BtnId id);
    void showavailable_dialogClickedSlot(bool inDialog);
    void confirmCPDialogTimeSlot();
    void btAutoConnectDialogTimeSlot();
public:
    // The module's state: 0 start the activity, 1 leave it, 2 show the phone
    // chooser, 3 close it, 4 ask for wireless Android Auto.
    void showDeviceSelectDialog(QString name, int state);
    // The same without the question of state 4.
    void showDeviceListDialog(QString name, int state);
private:
    // The chooser handed to deleteLater and forgotten; its timer stopped.
    void dropChooser();
public:
    // The show request of a projection source: 53 CarPlay, 52 Android Auto
    // (its answer to the device chooser); other ids nothing.
    void sendCPAAEvent(int src);
signals:
    void sigHidePairInfo();
    void ShowCallRequestInfo_OKClicked();
    void ShowCallRequestInfo_NOClicked();

    // --- Power, standby and ACC (basecontrol_power.cpp)
public slots:
    void screenTouchSlot();
    void exitScreenSaver();
    // Screen standby off at the MCU, saver and standby view hidden; the
    // standby flag is left as it is.
    void exitTFTStandbyWithOutReason();
    // The power key: fake power-off on (val 1 quietly) and off.
    void HandleCapacitorPowerKey(int val);
    // Leaves display standby, except in fake power-off.
    void exitTFTStandby();
    // Display standby on and off, with the MCU's screen-standby command.
    void enterTFTStandby();
    void checkExitFakePowerOff();
    void suspendBeginSlot();
    void resumeBeginSlot();
public:
    // false arms the 3000 ms power-off; true does nothing.
    void KeyPowerProcess(bool flag);
    // Key 122: the MCU's fake power-off state.
    void HandleMcuFakerPowerInfo(int state);
    // The machine-state word of key 0xFF0000: item in bits 8..15, state in 0..7.
    void handleMachineMiscState(int key, int value);
    // Remembers the resume source, then powers off.
    void handleAccOff();
    void checkAndExitTFTStandby();
    void handleTFTStandbyKey();
    void restartAutoStandbyTimer();
    // Reverse gear released: a standby view hidden by the reverse gear comes
    // back while fake power-off or display standby still holds.
    void restoreStandbyAfterReverse();

    // --- Core temperature watchdog (basecontrol_temperature.cpp)
public slots:
    void getPlatformCoreTemperatureSlot();
    void getPlatformCoreTemperatureTestSlot();
public:
    // Test hook: the self-test's made-up temperature back to 60.
    static void resetTemperatureTest();

    // --- Brightness and dimmer (basecontrol_brightness.cpp)
public:
    // Straight to the MCU link; both level setters restart the display key's
    // stepping.
    void setBrightness(int level);
    void setBacklightType(int type);
    void setDimmerAutoModeCtrl(int mode);
    // Day (false) or night (true) by the dimmer mode.
    void HandleIllumiChange(bool illumi);
    void adjustBrightnessByIllu(bool on);
    // The time-of-day switch, run on every heartbeat tick.
    void adjustBrightnessByTime();

    // --- System clock (basecontrol_clock.cpp)
public:
    // The MCU link's clock, seconds since 1970; 0 while there is no link.
    uint getCurrentTime();
    void setTime(long long *seconds);
    QString getDateVersion();
    // Arms mClockTimer for the next whole minute (100 ms while the clock
    // still reads 1970).
    void setTimer();
    void setDateVersion();
    // The build stamp "yyyyMMdd_hhmm" of a compiler date ("Jul  3 2026") and
    // time ("11:11:05").
    static QString dateVersionOf(const char *date, const char *time);
    // Milliseconds from now to the next whole minute; 100 for a clock at 1970.
    static int msecsToNextMinute(const QDateTime &now);
public slots:
    void updateTime();
    void SendCPTimeCLKToMcuSlot(int msg, long param1);
private slots:
    void updateSysTimeSlot();
signals:
    // "hh:mm" (24-hour clock) or "hh:mm AP", at every whole minute.
    void Sync_time_Sig(QString text);

    // --- Factory reset and settings push (basecontrol_factory.cpp)
public:
    void setFactoryDefault();
    // "sync", then the 50 ms timer whose tick tells the MCU and powers off.
    void startFactoryDefaultTimer();
    // Called by the machine-state items "restore defaults" and "restore
    // audio defaults"; the settings themselves are the store's.
    void RestoreDefaultData();
    void RestoreDefaultAudioData();
    void SendSettingsToMCU();
    // Wi-Fi off, then the Bluetooth ACC hook (host entry).
    void factoryHandler();
public slots:
    void resetFactoryDefault();
    void clearSettingData();
    void showResetfactoryDialog(QString msg, int time);
    void closeResetfactoryDialog();
    void shutdownSlot();
private slots:
    void confirmfactoryDialogClickSLOT(ComConfirmDialog::BtnId id);
signals:
    void ResetfactoryMessageSgl(QString msg, int time);
    void factoryResetSig();

    // --- Factory auto-test over the MCU link (basecontrol_autotest.cpp)
public:
    // The tester's requests as the host splits them from the MCU's message;
    // data points at the request's payload (at most 256 bytes are read).
    void ReceiveAutoTestFromMcu(int type, unsigned char *data);
    void ReceiveScreenAutoTestFromMcu(int type, unsigned char *data);
    void ReceiveAutoTestDataFromMcu(unsigned char *data);
    void ReceiveAutoTestWifiFromMcu(unsigned char *data);
    void openCloseBTWifi(bool open);
    void changeWifiSwitch(bool on);
public slots:
    void SendAutoTestStateToMCU(int nType, bool nState);
    void SendBTAutoTestStateToMCU(int nType, bool nState);
    void SendAutoTestDataToMCU(uint key, uint value);
    void SendAutoTestDataToMCU(uint key1, uint key2, uint value);
signals:
    void refreshSetupWiFiTestItemStatus(bool haveAndroidAuto);
    void autoTestScreenShowColor(int Color);
    void testViewInit();

    // --- Speech interface (basecontrol_speech.cpp)
public slots:
    void receiveSpeechComandSlot(int command);
    void naviAnnounce(int p);

    // --- Prompts and dialog management (basecontrol_prompts.cpp)
public slots:
    void showModuleDialog(QString str, int timeOutMS = 0);
    void showCanDialog(QString msg, int time);
    void showAcceptDialog(QString msg, int time);
    void unsupportedDevicePlugin();
    void notifyUSBIFTest(const QString &str, int time);
    void notifyMFiTest(const QString &str, int time);
    void hideModuleDialog();
    void dialogTimeSlot();
    void showDeviceModuleDialog(QString name);
    void showDvrStopdialogSlot(QString content);
    void dialogClicked(bool inDialog);
    void dialogClick();
    void dialogTimeSlotMine();
    void showSearchDeviceDialog(QString text, int timeOutMS);
    // The host's entry; the int is not read.
    void showSearchDeviceDialog(int);
    void confirmDialogClickSLOT(ComDialog::BtnId id);
    void closeCanDialog();
    void closeAcceptDialog();
    void ShowDeviceModuleDialog_btnClickedSlot(ComDialog::BtnId id);
    // The question builders of the phone-projection prompts: the caller
    // connects the answer.
    void reinitializesModuledialog(QString text, int btnNum, int ms);
    void reinitializesNonInvasivedialog(QString text, TopDialog::BtnFlag flags, int ms);
    void showTpmsDialog(QString str, int timeOutMS = 0);
    void TpmsConfirmClicked(ComDialog::BtnId id);
    void showTopTip(const QString &text);
    void showBlackPage();
    // Interface only; they change nothing.
    void showPairDialog(QString str, bool autopair, int timeOutMS = 0);
    void hideWarningPage();
    void setPasswordLockTime(int seconds, QString text);
private:
    // The shared dialog timer started with ms; made on first use, its end
    // then goes to endSlot (a SLOT() string; dialogTimeSlot when null).
    void startSharedDialogTimer(int ms, const char *endSlot = nullptr);
public:
    // A module dialog made while reversing (hidden and deaf for good) is
    // closed, so that the next builder makes a new one.
    void dropInertModuleDialog();
signals:
    void promtMessageSgl(QString msg);
    void canMessageSgl(QString msg, int time);
    void acceptMessageSgl(QString msg, int time);

    // --- Reverse gear and cameras (basecontrol_reverse.cpp)
public:
    void handleTurnlight(int val);
    void handleCameraKey(int val);
    QString getCamLastSource();
    void showInfoPage(bool show);
    // Starts (or restarts) the 3000 ms restore of the source left for the
    // camera, or cancels it.
    void StartDelayCamLastSrc(bool start);
    // The volume at a reverse without park assist; msg is not read.
    void reverseWithOutParkAssist(unsigned int msg, int state);
    // The parking brake from another sensor, as the machine-state word:
    // straight to the dispatch, or through the key filter.
    void parkingChangeByOtherWay(bool parked);
    void parkingChangeByCAN(bool parked);
public slots:
    void delayCamLastSrc();
    // The call-end timer's end.
    void CallingReverseSlot();
    void enterTurnLightScreen(int val);
    void showReverseView(bool en);
    void Send360CameraCmdToMCU(int nType, int value1, int value2, int status);
    // Interface only; they do nothing.
    void showOPSReverseView(bool, bool);
    void hideOPSViewSlot();
    void gpsParkingStatus(bool);
    void parkingControlBySpeedChanged(float speed);
    void radarWarningSigTest();
signals:
    void signalReverseStateChange();
    void adjustBaseBarByReverseSig(bool show);
    void agsiconsetshow_sign();

    // --- Vehicle-module relays (basecontrol_vex.cpp)
public slots:
    void RecevieVEXMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T data);
    // The status bar's module buttons: car information (all module views),
    // RV panel and generator auto-start.
    void showHideVEXInfo(bool show);
    void showHideVEXrv(bool show);
    void showHideVEXags(bool show);
signals:
    void RecevieVEXMsgFromMcu(MCUSRV_TO_MAIN_APP_T data);
    void sigReceiveMcuVEXMsg(MCUSRV_TO_MAIN_APP_T data);
    void reverseStartSig();
    void agsrvicon_able_sign(QString id, bool show);
    void agshomeiconshow_sign(bool show);
    void agsrvhomeiconenable_sign(bool show);

    // --- Volume handling (basecontrol_volume.cpp)
public slots:
    void volumeChanged(QString volumeName, int value, bool isMute);
    void streamTypeVolumeChanged(QMap<QString, int> activeVolumes, bool preMute, bool curMute);
    void refreshStreamTypeVolumesSlot(QMap<QString, int> activeVolumes);
    // User event 25 to the settings module: the rotary's stream and volume.
    void volumeChangedByRotary(QString type, int volume);
    // The stream list's exit; a time-out also tells the settings module.
    void exitListSlot(bool isTimeoutFlag);
    void refreshAudioStreamType();
public:
    // Mode 0 (ACC off): each stored stream volume kept under the
    // setupprogvolume cap; mode 1: every stream back to its default.
    void RestoreVolumeData(int mode);
    // Leave the volume unchanged.
    void reduceVolume();
    void recoveryVolume();
    // The media volume at percent (0..100) of itself, and set again as it is.
    void reduceVolumeOpt(int percent);
    void recoveryVolumeOpt();

public:
    // --- Members, in order
    MAppControl mAppControl;
    int mSrcCycleIndex = 0;
    bool mFakePowerOff = false;
    bool mTFTStandby = false;
    bool mCpCallActive = false;
    QTimer *mLastSrcDelayTimer = nullptr;   // reverse gear: 3000 ms restore of the source left for the camera
    BaseControlPrivate *mPrivate = nullptr;
    QPointer<QWidget> mSecondDialog;        // prompts: closed by dialogTimeSlotMine
    QTimer *mSecondDialogTimer = nullptr;
    QTimer *mCallEndTimer = nullptr;        // phone calls: a call that ended during reverse gear
    QPointer<ComMessage> mTopTip;           // prompts: the top tip strip
    // The long press: the host owns, starts and connects the timer to
    // longPressTimerSlot, and sets the key held.
    QTimer *mLongPressTimer = nullptr;
    int mLongPressKey = 0;
    quint16 mLongPressCount = 0;
    int mBtCallState = 1;
    int mPowerOffTimerId = 0;
    QString mDateVersion;
    MThreadTimer *mHeartbeatThread = nullptr;
    int mBootTimerId = 0;
    quint8 mBootTick = 0;
    // The dialogs, all made on first use.
    ComDialog *mModuleDialog = nullptr;
    ComConfirmDialog *mResetFactoryDialog = nullptr;
    TopDialog *mTopDialog = nullptr;
    ComConfirmDialog *mCanDialog = nullptr;
    ComConfirmDialog *mAcceptDialog = nullptr;
    QTimer *mDialogTimer = nullptr;
    QTimer *mShutdownTimer = nullptr;
    QPointer<ComDeviceSelect> mDeviceSelect;
    QTimer *mDeviceSelectTimer = nullptr;
    FirstFrameMonitor *mFirstFrameMonitor = nullptr;
    QTimer *mTemperatureTimer = nullptr;
    QTimer *mTemperatureTestTimer = nullptr;
    int mCoreTemperature = -1;
    int mOver110Count = 0;
    int mOver115Count = 0;
    QTimer *mSwitchSrcTimer = nullptr;
    QTimer *mClockTimer = nullptr;
    QTimer *mTopTipTimer = nullptr;
    int mDispKeyStep = 0;
    int mLastTAAudioSrc = 0;
    int mTARetryTimerId = 0;
    int mFactoryDefaultTimerId = 0;
    int mTAResumeTimerId = 0;
    bool mCameraRaised = false;             // the camera was raised by reverse gear or a turn light
    QSharedPointer<InfoModule> mInfoModule;

private:
    explicit BaseControl(QObject *parent = nullptr);
    Q_DISABLE_COPY(BaseControl)

    // The third and seventh ticks of the boot timer run the boot steps.
    void bootTick();
};

#endif
