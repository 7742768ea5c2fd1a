#ifndef APPDATA_H
#define APPDATA_H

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
        MM_FACTORY_MODE_NONE = 0,
        MM_FACTORY_MODE_1 = 1,
        MM_FACTORY_MODE_2 = 2,
        MM_FACTORY_MODE_3 = 3,
        MM_FACTORY_MODE_4 = 4
    };

    static AppData *GetInstance();

    // Update code: read and written directly. 0 while a USB update is
    // handled, 1 while an OTA update is prepared; the directory whose update
    // files are in use, without a trailing "/".
    int otaFlag = 0;
    QString updateDir;

    // Reverse gear and cameras.
    bool getIsReversing() const;
    void setIsReversing(bool reversing);
    // Written by the video path, possibly from another thread.
    bool getIsFastReversing() const;
    void setIsFastReversing(bool reversing);
    int getBootIsReversing() const;
    void setBootIsReversing(int reversing);
    bool getIsClockPageBeforeReverse() const;
    void setIsClockPageBeforeReverse(bool shown);
    unsigned char getVex2CameraState() const; // 0 rear, 1 left, 2 right, 3 hitch
    void setVex2CameraState(unsigned char state);
    short VEXCameraType() const;
    void setVEXCameraType(short type);
    unsigned char userCamera() const;
    void setUserCamera(unsigned char camera);
    int get_turnlightState() const;
    void set_turnlightState(int state);

    // Sources. Ids are the framework's source ids; 65535 is none.
    int curSource() const;
    void setCurSource(int source); // also sets GetCurSourceName to its activity name
    int curAudioSource() const;
    void setCurAudioSource(int source);
    int getLastSource() const;
    void setLastSource(int source);
    QString GetCurSourceName() const; // the activity in front
    void setCurSourceName(const QString &name);
    QString GetCurAduioSrcName() const; // activity name of the current audio source
    QString GetSourceName(int source) const; // empty for an id without an activity
    bool isAudioSource(int source) const;
    bool isCP_AA_SOURCE(int source) const; // 52 Android Auto, 53 Apple CarPlay
    bool getSrcCanbeStarted() const;
    void setSrcCanbeStarted(bool canBeStarted);
    bool isHomeActivity() const;
    void setIsHomeActivity(bool home);
    int getLastAudioSourceAfterFakepower() const;
    void setLastAudioSourceAfterFakepower(int source);
    int getStartActivityParam() const;
    void setStartActivityParam(int param);
    int getStartPasswordParam() const;
    void setStartPasswordParam(int param);
    int getWhichModeToEnter() const;
    void setWhichModeToEnter(int mode);
    int DabOrFmSrc() const;
    void setDabOrFmSrc(int source);
    bool RdsTaFlag() const;
    void setRdsTaFlag(bool flag);
    // ID3 title of the current audio source; clearID3Info with the current
    // audio source or 65535 (all) empties it.
    QString title() const;
    void setTitle(const QString &title);
    void clearID3Info(int source);
    int lastClearedID3Info() const; // the last source passed, -1 when none
    QString getDefaultRadioText() const;
    void setDefaultRadioText(const QString &text);

    // Connected devices.
    bool isHaveUSB() const;
    void setIsHaveUSB(bool have);
    bool isHaveSD() const;
    void setIsHaveSD(bool have);
    bool isHaveIpod() const;
    void setIsHaveIpod(bool have);
    int getDiscLoaderState() const; // 0: no disc
    void setDiscLoaderState(int state);
    bool getIsA2dpConnected() const;
    void setIsA2dpConnected(bool connected);
    bool isHaveCarplay() const;
    void setIsHaveCarplay(bool have);
    bool isHaveAndroidAuto() const;
    void setIsHaveAndroidAuto(bool have);
    bool isHaveAutoLink() const;
    void setIsHaveAutoLink(bool have);
    unsigned long long getAADeviceMac() const;
    void setAADeviceMac(unsigned long long mac);
    int getCanBeAutoConnect() const;
    void setCanBeAutoConnect(int can);
    int getCanBeAutoConnectAA() const;
    void setCanBeAutoConnectAA(int can);
    bool getFRXDialog() const;
    void setFRXDialog(bool shown);

    // Split screen.
    bool splitScreenMode() const;
    void setSplitScreenMode(bool on);
    int splitScreenLeftSrcId() const;
    void setSplitScreenLeftSrcId(int source);
    int splitScreenRightSrcId() const;
    void setSplitScreenRightSrcId(int source);
    bool keepLeftSource() const;
    void setKeepLeftSource(bool keep);
    bool checkIsSupportSplitScreen(int source) const; // the answer a test set, for every source
    void setSupportSplitScreen(bool supported);

    // Phone state. Call status: 1 idle, 2 incoming, 3 outgoing, 4 active.
    int phoneCallStatus() const;
    void setPhoneCallStatus(int status);
    int cpPhoneCallStatus() const;
    void setCpPhoneCallStatus(int status);
    int getSiriStatus() const;
    void setSiriStatus(int status);
    bool naviIsRunning() const;
    void setNaviIsRunning(bool running);
    bool isNaviAnnounce() const;
    void setIsNaviAnnounce(bool announce);

    // Mute.
    bool muteState() const;
    void setMuteState(bool mute);
    bool isMutebefore() const;
    void setIsMutebefore(bool mute);
    bool isMuteForLoudness() const;
    void setIsMuteForLoudness(bool mute);
    bool getIsMuteForFakePowerOff() const;
    void setIsMuteForFakePowerOff(bool mute);

    // Power, illumination and machine state.
    bool AudioInitOK() const;
    void setAudioInitOK(bool ok);
    bool isReadyReceiveMachineState() const;
    void setIsReadyReceiveMachineState(bool ready);
    bool getIsFakePowerOff() const;
    void setIsFakePowerOff(bool off);
    bool getAccState() const;
    void setAccState(bool state);
    bool getIsParking() const;
    void setIsParking(bool parking);
    bool getIlluminationStatus() const;
    void setIlluminationStatus(bool on);
    bool getIsIlluminationOn() const;
    void setIsIlluminationOn(bool on);
    unsigned char dimmerTimeState() const;
    void setDimmerTimeState(unsigned char state);
    int getBrightnessDafult() const;
    void setBrightnessDafult(int level);

    // Update, factory and test state.
    bool getIsUpdating() const;
    void setIsUpdating(bool updating);
    int getUpdateType() const;
    void setUpdateType(int mask);
    int getMcuType() const;
    void setMcuType(int type);
    QString getMcuUpdateFileName() const;
    void setMcuUpdateFileName(const QString &name);
    int getFactoryMode() const;
    void setFactoryMode(MM_FactoryMode mode);
    bool isShowMicGainSettings() const;
    void setIsShowMicGainSettings(bool show);
    bool getIsAutoTestScreenOn() const;
    void setIsAutoTestScreenOn(bool on);
    bool getIsAutoTestColorOn() const;
    void setIsAutoTestColorOn(bool on);
    bool screenShotMode() const;
    void setScreenShotMode(bool on);

    // Clock and keyboard.
    bool timeMode() const; // true: 24-hour clock
    void setTimeMode(bool twentyFourHours);
    bool CapsLockState() const;
    void setCapsLockState(bool on);

    // Vehicle-module flags.
    unsigned char swcBatteryStatus() const;
    void setSwcBatteryStatus(unsigned char status);
    unsigned char getVEXTmpsShowHide() const;
    void setVEXTmpsShowHide(unsigned char show);
    int getcurVEXView() const; // 1 generator, 2 RV
    void setcurVEXView(int view);
    bool getTpmsDontWarn() const;
    void setTpmsDontWarn(bool dontWarn);

    // Back to the first state (run by standin::resetAll).
    void reset();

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
