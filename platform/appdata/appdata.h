#ifndef APPDATA_H
#define APPDATA_H

#include "record/standinonly.h"

#include <QString>

#include <atomic>

// The framework's run-time state store: one object, never null. Every value
// a getter reads can be set (the library's own setters, plus setters that
// stand for what the framework and its modules would write), and a setter's
// value is read back by its getter.
//
// First state (after every reset): a unit that has just booted. Start-up is
// not finished: AudioInitOK, getSrcCanbeStarted and isReadyReceiveMachineState
// are false until a test or the host sets them. Not reversing, no call (call
// status 1), no source (current, audio, last and split-screen sources 65535),
// no device present, split screen off, not muted, 12-hour clock, auto-connect
// allowed (1), MCU type -1 (the default MCU image), factory mode 0 (none),
// all other numbers 0, flags false and texts empty.
class AppData
{
public:
    // Values of the factory mode, 1 to 4 (0: not in a factory mode).
    enum MM_FactoryMode {
        MM_FACTORY_MODE_NONE PK_STANDIN_ONLY = 0,
        MM_FACTORY_MODE_1 PK_STANDIN_ONLY = 1,
        MM_FACTORY_MODE_2 PK_STANDIN_ONLY = 2,
        MM_FACTORY_MODE_3 PK_STANDIN_ONLY = 3,
        MM_FACTORY_MODE_4 PK_STANDIN_ONLY = 4
    };

    static AppData *GetInstance();

    // Update code: read and written directly. 0 while a USB update is
    // handled, 1 while an OTA update is prepared; the directory whose update
    // files are in use, without a trailing "/".
    int otaFlag = 0;
    QString updateDir;

    // Reverse gear and cameras.
    bool getIsReversing() const { return m.reversing; }
    void setIsReversing(bool reversing) { m.reversing = reversing; }
    // Written by the video path, possibly from another thread.
    PK_STANDIN_ONLY bool getIsFastReversing() const { return m_fastReversing; }
    void setIsFastReversing(bool reversing) { m_fastReversing = reversing; }
    PK_STANDIN_ONLY int getBootIsReversing() const { return m.bootReversing; }
    void setBootIsReversing(int reversing) { m.bootReversing = reversing; }
    bool getIsClockPageBeforeReverse() const { return m.clockPageBeforeReverse; }
    void setIsClockPageBeforeReverse(bool shown) { m.clockPageBeforeReverse = shown; }
    unsigned char getVex2CameraState() const { return m.vex2CameraState; } // 0 rear, 1 left, 2 right, 3 hitch
    void setVex2CameraState(unsigned char state) { m.vex2CameraState = state; }
    short VEXCameraType() const { return m.vexCameraType; }
    void setVEXCameraType(short type) { m.vexCameraType = type; }
    unsigned char userCamera() const { return m.userCamera; }
    PK_STANDIN_ONLY void setUserCamera(unsigned char camera) { m.userCamera = camera; }
    int get_turnlightState() const { return m.turnlightState; }
    void set_turnlightState(int state) { m.turnlightState = state; }

    // Sources. Ids are the framework's source ids; 65535 is none.
    int curSource() const { return m.curSource; }
    void setCurSource(int source); // also sets GetCurSourceName to its activity name
    int curAudioSource() const { return m.curAudioSource; }
    void setCurAudioSource(int source) { m.curAudioSource = source; }
    int getLastSource() const { return m.lastSource; }
    PK_STANDIN_ONLY void setLastSource(int source) { m.lastSource = source; }
    QString GetCurSourceName() const { return m.curSourceName; } // the activity in front
    PK_STANDIN_ONLY void setCurSourceName(const QString &name) { m.curSourceName = name; }
    QString GetCurAduioSrcName() const; // activity name of the current audio source
    QString GetSourceName(int source) const; // empty for an id without an activity
    bool isAudioSource(int source) const;
    bool isCP_AA_SOURCE(int source) const; // 52 Android Auto, 53 Apple CarPlay
    bool getSrcCanbeStarted() const { return m.srcCanbeStarted; }
    PK_STANDIN_ONLY void setSrcCanbeStarted(bool canBeStarted) { m.srcCanbeStarted = canBeStarted; }
    bool isHomeActivity() const { return m.homeActivity; }
    PK_STANDIN_ONLY void setIsHomeActivity(bool home) { m.homeActivity = home; }
    PK_STANDIN_ONLY int getLastAudioSourceAfterFakepower() const { return m.lastAudioSourceAfterFakepower; }
    void setLastAudioSourceAfterFakepower(int source) { m.lastAudioSourceAfterFakepower = source; }
    PK_STANDIN_ONLY int getStartActivityParam() const { return m.startActivityParam; }
    void setStartActivityParam(int param) { m.startActivityParam = param; }
    PK_STANDIN_ONLY int getStartPasswordParam() const { return m.startPasswordParam; }
    void setStartPasswordParam(int param) { m.startPasswordParam = param; }
    PK_STANDIN_ONLY int getWhichModeToEnter() const { return m.whichModeToEnter; }
    void setWhichModeToEnter(int mode) { m.whichModeToEnter = mode; }
    int DabOrFmSrc() const { return m.dabOrFmSrc; }
    PK_STANDIN_ONLY void setDabOrFmSrc(int source) { m.dabOrFmSrc = source; }
    bool RdsTaFlag() const { return m.rdsTaFlag; }
    void setRdsTaFlag(bool flag) { m.rdsTaFlag = flag; }
    // ID3 title of the current audio source; clearID3Info with the current
    // audio source or 65535 (all) empties it.
    QString title() const { return m.title; }
    PK_STANDIN_ONLY void setTitle(const QString &title) { m.title = title; }
    void clearID3Info(int source);
    PK_STANDIN_ONLY int lastClearedID3Info() const { return m.lastClearedID3Info; } // the last source passed, -1 when none
    PK_STANDIN_ONLY QString getDefaultRadioText() const { return m.defaultRadioText; }
    void setDefaultRadioText(const QString &text) { m.defaultRadioText = text; }

    // Connected devices.
    bool isHaveUSB() const { return m.haveUSB; }
    PK_STANDIN_ONLY void setIsHaveUSB(bool have) { m.haveUSB = have; }
    bool isHaveSD() const { return m.haveSD; }
    PK_STANDIN_ONLY void setIsHaveSD(bool have) { m.haveSD = have; }
    bool isHaveIpod() const { return m.haveIpod; }
    PK_STANDIN_ONLY void setIsHaveIpod(bool have) { m.haveIpod = have; }
    int getDiscLoaderState() const { return m.discLoaderState; } // 0: no disc
    PK_STANDIN_ONLY void setDiscLoaderState(int state) { m.discLoaderState = state; }
    bool getIsA2dpConnected() const { return m.a2dpConnected; }
    PK_STANDIN_ONLY void setIsA2dpConnected(bool connected) { m.a2dpConnected = connected; }
    bool isHaveCarplay() const { return m.haveCarplay; }
    PK_STANDIN_ONLY void setIsHaveCarplay(bool have) { m.haveCarplay = have; }
    bool isHaveAndroidAuto() const { return m.haveAndroidAuto; }
    PK_STANDIN_ONLY void setIsHaveAndroidAuto(bool have) { m.haveAndroidAuto = have; }
    bool isHaveAutoLink() const { return m.haveAutoLink; }
    PK_STANDIN_ONLY void setIsHaveAutoLink(bool have) { m.haveAutoLink = have; }
    unsigned long long getAADeviceMac() const { return m.aaDeviceMac; }
    PK_STANDIN_ONLY void setAADeviceMac(unsigned long long mac) { m.aaDeviceMac = mac; }
    PK_STANDIN_ONLY int getCanBeAutoConnect() const { return m.canBeAutoConnect; }
    void setCanBeAutoConnect(int can) { m.canBeAutoConnect = can; }
    PK_STANDIN_ONLY int getCanBeAutoConnectAA() const { return m.canBeAutoConnectAA; }
    void setCanBeAutoConnectAA(int can) { m.canBeAutoConnectAA = can; }
    PK_STANDIN_ONLY bool getFRXDialog() const { return m.frxDialog; }
    void setFRXDialog(bool shown) { m.frxDialog = shown; }

    // Split screen.
    bool splitScreenMode() const { return m.splitScreenMode; }
    void setSplitScreenMode(bool on) { m.splitScreenMode = on; }
    int splitScreenLeftSrcId() const { return m.splitScreenLeftSrcId; }
    void setSplitScreenLeftSrcId(int source) { m.splitScreenLeftSrcId = source; }
    int splitScreenRightSrcId() const { return m.splitScreenRightSrcId; }
    void setSplitScreenRightSrcId(int source) { m.splitScreenRightSrcId = source; }
    bool keepLeftSource() const { return m.keepLeftSource; }
    void setKeepLeftSource(bool keep) { m.keepLeftSource = keep; }
    // The answer a test set, for every source.
    bool checkIsSupportSplitScreen(int) const { return m.supportSplitScreen; }
    PK_STANDIN_ONLY void setSupportSplitScreen(bool supported) { m.supportSplitScreen = supported; }

    // Phone state. Call status: 1 idle, 2 incoming, 3 outgoing, 4 active.
    int phoneCallStatus() const { return m.phoneCallStatus; }
    void setPhoneCallStatus(int status) { m.phoneCallStatus = status; }
    int cpPhoneCallStatus() const { return m.cpPhoneCallStatus; }
    PK_STANDIN_ONLY void setCpPhoneCallStatus(int status) { m.cpPhoneCallStatus = status; }
    int getSiriStatus() const { return m.siriStatus; }
    PK_STANDIN_ONLY void setSiriStatus(int status) { m.siriStatus = status; }
    bool naviIsRunning() const { return m.naviIsRunning; }
    PK_STANDIN_ONLY void setNaviIsRunning(bool running) { m.naviIsRunning = running; }
    bool isNaviAnnounce() const { return m.naviAnnounce; }
    PK_STANDIN_ONLY void setIsNaviAnnounce(bool announce) { m.naviAnnounce = announce; }

    // Mute.
    bool muteState() const { return m.muteState; }
    void setMuteState(bool mute) { m.muteState = mute; }
    bool isMutebefore() const { return m.muteBefore; }
    void setIsMutebefore(bool mute) { m.muteBefore = mute; }
    bool isMuteForLoudness() const { return m.muteForLoudness; }
    void setIsMuteForLoudness(bool mute) { m.muteForLoudness = mute; }
    PK_STANDIN_ONLY bool getIsMuteForFakePowerOff() const { return m.muteForFakePowerOff; }
    void setIsMuteForFakePowerOff(bool mute) { m.muteForFakePowerOff = mute; }

    // Power, illumination and machine state.
    bool AudioInitOK() const { return m.audioInitOK; }
    PK_STANDIN_ONLY void setAudioInitOK(bool ok) { m.audioInitOK = ok; }
    bool isReadyReceiveMachineState() const { return m.readyReceiveMachineState; }
    PK_STANDIN_ONLY void setIsReadyReceiveMachineState(bool ready) { m.readyReceiveMachineState = ready; }
    PK_STANDIN_ONLY bool getIsFakePowerOff() const { return m.fakePowerOff; }
    void setIsFakePowerOff(bool off) { m.fakePowerOff = off; }
    PK_STANDIN_ONLY bool getAccState() const { return m.accState; }
    void setAccState(bool state) { m.accState = state; }
    PK_STANDIN_ONLY bool getIsParking() const { return m.parking; }
    void setIsParking(bool parking) { m.parking = parking; }
    PK_STANDIN_ONLY bool getIlluminationStatus() const { return m.illuminationStatus; }
    void setIlluminationStatus(bool on) { m.illuminationStatus = on; }
    bool getIsIlluminationOn() const { return m.illuminationOn; }
    void setIsIlluminationOn(bool on) { m.illuminationOn = on; }
    unsigned char dimmerTimeState() const { return m.dimmerTimeState; }
    void setDimmerTimeState(unsigned char state) { m.dimmerTimeState = state; }
    PK_STANDIN_ONLY int getBrightnessDafult() const { return m.brightnessDefault; }
    void setBrightnessDafult(int level) { m.brightnessDefault = level; }

    // Update, factory and test state.
    bool getIsUpdating() const { return m.updating; }
    PK_STANDIN_ONLY void setIsUpdating(bool updating) { m.updating = updating; }
    PK_STANDIN_ONLY int getUpdateType() const { return m.updateType; }
    void setUpdateType(int mask) { m.updateType = mask; }
    int getMcuType() const { return m.mcuType; }
    PK_STANDIN_ONLY void setMcuType(int type) { m.mcuType = type; }
    QString getMcuUpdateFileName() const { return m.mcuUpdateFileName; }
    PK_STANDIN_ONLY void setMcuUpdateFileName(const QString &name) { m.mcuUpdateFileName = name; }
    int getFactoryMode() const { return m.factoryMode; }
    void setFactoryMode(MM_FactoryMode mode) { m.factoryMode = mode; }
    bool isShowMicGainSettings() const { return m.showMicGainSettings; }
    void setIsShowMicGainSettings(bool show) { m.showMicGainSettings = show; }
    PK_STANDIN_ONLY bool getIsAutoTestScreenOn() const { return m.autoTestScreenOn; }
    void setIsAutoTestScreenOn(bool on) { m.autoTestScreenOn = on; }
    PK_STANDIN_ONLY bool getIsAutoTestColorOn() const { return m.autoTestColorOn; }
    void setIsAutoTestColorOn(bool on) { m.autoTestColorOn = on; }
    bool screenShotMode() const { return m.screenShotMode; }
    PK_STANDIN_ONLY void setScreenShotMode(bool on) { m.screenShotMode = on; }

    // Clock and keyboard.
    bool timeMode() const { return m.timeMode; } // true: 24-hour clock
    void setTimeMode(bool twentyFourHours) { m.timeMode = twentyFourHours; }
    bool CapsLockState() const { return m.capsLock; }
    void setCapsLockState(bool on) { m.capsLock = on; }

    // Vehicle-module flags.
    unsigned char swcBatteryStatus() const { return m.swcBatteryStatus; }
    void setSwcBatteryStatus(unsigned char status) { m.swcBatteryStatus = status; }
    unsigned char getVEXTmpsShowHide() const { return m.vexTmpsShowHide; }
    void setVEXTmpsShowHide(unsigned char show) { m.vexTmpsShowHide = show; }
    PK_STANDIN_ONLY int getcurVEXView() const { return m.curVEXView; } // 1 generator, 2 RV
    void setcurVEXView(int view) { m.curVEXView = view; }
    PK_STANDIN_ONLY bool getTpmsDontWarn() const { return m.tpmsDontWarn; }
    void setTpmsDontWarn(bool dontWarn) { m.tpmsDontWarn = dontWarn; }

    // Back to the first state (run by standin::resetAll).
    PK_STANDIN_ONLY void reset();

private:
    struct State
    {
        bool reversing = false;
        int bootReversing = 0;
        bool clockPageBeforeReverse = false;
        unsigned char vex2CameraState = 0;
        short vexCameraType = 0;
        unsigned char userCamera = 0;
        int turnlightState = 0;

        int curSource = 65535;
        int curAudioSource = 65535;
        int lastSource = 65535;
        QString curSourceName;
        bool srcCanbeStarted = false;
        bool homeActivity = false;
        int lastAudioSourceAfterFakepower = 65535;
        int startActivityParam = 0;
        int startPasswordParam = 0;
        int whichModeToEnter = 0;
        int dabOrFmSrc = 0;
        bool rdsTaFlag = false;
        QString title;
        int lastClearedID3Info = -1;
        QString defaultRadioText;

        bool haveUSB = false;
        bool haveSD = false;
        bool haveIpod = false;
        int discLoaderState = 0;
        bool a2dpConnected = false;
        bool haveCarplay = false;
        bool haveAndroidAuto = false;
        bool haveAutoLink = false;
        unsigned long long aaDeviceMac = 0;
        int canBeAutoConnect = 1;
        int canBeAutoConnectAA = 1;
        bool frxDialog = false;

        bool splitScreenMode = false;
        int splitScreenLeftSrcId = 65535;
        int splitScreenRightSrcId = 65535;
        bool keepLeftSource = false;
        bool supportSplitScreen = false;

        int phoneCallStatus = 1;
        int cpPhoneCallStatus = 1;
        int siriStatus = 0;
        bool naviIsRunning = false;
        bool naviAnnounce = false;

        bool muteState = false;
        bool muteBefore = false;
        bool muteForLoudness = false;
        bool muteForFakePowerOff = false;

        bool audioInitOK = false;
        bool readyReceiveMachineState = false;
        bool fakePowerOff = false;
        bool accState = false;
        bool parking = false;
        bool illuminationStatus = false;
        bool illuminationOn = false;
        unsigned char dimmerTimeState = 0;
        int brightnessDefault = 0;

        bool updating = false;
        int updateType = 0;
        int mcuType = -1;
        QString mcuUpdateFileName;
        int factoryMode = MM_FACTORY_MODE_NONE;
        bool showMicGainSettings = false;
        bool autoTestScreenOn = false;
        bool autoTestColorOn = false;
        bool screenShotMode = false;

        bool timeMode = false;
        bool capsLock = false;

        unsigned char swcBatteryStatus = 0;
        unsigned char vexTmpsShowHide = 0;
        int curVEXView = 0;
        bool tpmsDontWarn = false;
    };

    AppData();

    State m;
    std::atomic<bool> m_fastReversing{false};
};

#endif
