#include "appdata/appdata.h"

#include "record/standinrecord.h"

namespace {

const int kNoSource = 65535;

// Activity names of the framework's source ids.
QString activityName(int source)
{
    switch (source) {
    case 0: return QStringLiteral("radio");
    case 1: return QStringLiteral("disc");
    case 5: return QStringLiteral("auxin");
    case 7: return QStringLiteral("card");
    case 9: return QStringLiteral("ipod");
    case 10: return QStringLiteral("usb");
    case 11: return QStringLiteral("camera");
    case 12: return QStringLiteral("auxin2");
    case 21: return QStringLiteral("setup");
    case 27: return QStringLiteral("dab");
    case 52: return QStringLiteral("AndroidAuto");
    case 53: return QStringLiteral("carplay");
    case 56: return QStringLiteral("btMusicMode");
    case 67: return QStringLiteral("home");
    default: return QString();
    }
}

} // namespace

AppData::AppData() = default;

AppData *AppData::GetInstance()
{
    static AppData *store = [] {
        auto *s = new AppData;
        standin::addResetHook([s] { s->reset(); });
        return s;
    }();
    return store;
}

void AppData::reset()
{
    m = State();
    m_fastReversing = false;
    otaFlag = 0;
    updateDir.clear();
}

bool AppData::getIsFastReversing() const
{
    return m_fastReversing;
}

void AppData::setIsFastReversing(bool reversing)
{
    m_fastReversing = reversing;
}

int AppData::curSource() const
{
    return m.curSource;
}

void AppData::setCurSource(int source)
{
    m.curSource = source;
    m.curSourceName = activityName(source);
}

QString AppData::GetCurAduioSrcName() const
{
    return activityName(m.curAudioSource);
}

QString AppData::GetSourceName(int source) const
{
    return activityName(source);
}

bool AppData::isAudioSource(int source) const
{
    switch (source) {
    case 0: case 1: case 5: case 6: case 7: case 8: case 9: case 10:
    case 12: case 27: case 52: case 53: case 56:
        return true;
    default:
        return false;
    }
}

bool AppData::isCP_AA_SOURCE(int source) const
{
    return source == 52 || source == 53;
}

void AppData::clearID3Info(int source)
{
    m.lastClearedID3Info = source;
    if (source == kNoSource || source == m.curAudioSource)
        m.title.clear();
}

int AppData::lastClearedID3Info() const
{
    return m.lastClearedID3Info;
}

bool AppData::checkIsSupportSplitScreen(int source) const
{
    Q_UNUSED(source)
    return m.supportSplitScreen;
}

void AppData::setSupportSplitScreen(bool supported)
{
    m.supportSplitScreen = supported;
}

int AppData::getFactoryMode() const
{
    return m.factoryMode;
}

void AppData::setFactoryMode(MM_FactoryMode mode)
{
    m.factoryMode = mode;
}

// Plain values.
bool AppData::getIsReversing() const { return m.reversing; }
void AppData::setIsReversing(bool value) { m.reversing = value; }
int AppData::getBootIsReversing() const { return m.bootReversing; }
void AppData::setBootIsReversing(int value) { m.bootReversing = value; }
bool AppData::getIsClockPageBeforeReverse() const { return m.clockPageBeforeReverse; }
void AppData::setIsClockPageBeforeReverse(bool value) { m.clockPageBeforeReverse = value; }
unsigned char AppData::getVex2CameraState() const { return m.vex2CameraState; }
void AppData::setVex2CameraState(unsigned char value) { m.vex2CameraState = value; }
short AppData::VEXCameraType() const { return m.vexCameraType; }
void AppData::setVEXCameraType(short value) { m.vexCameraType = value; }
unsigned char AppData::userCamera() const { return m.userCamera; }
void AppData::setUserCamera(unsigned char value) { m.userCamera = value; }
int AppData::get_turnlightState() const { return m.turnlightState; }
void AppData::set_turnlightState(int value) { m.turnlightState = value; }
int AppData::curAudioSource() const { return m.curAudioSource; }
void AppData::setCurAudioSource(int value) { m.curAudioSource = value; }
int AppData::getLastSource() const { return m.lastSource; }
void AppData::setLastSource(int value) { m.lastSource = value; }
QString AppData::GetCurSourceName() const { return m.curSourceName; }
void AppData::setCurSourceName(const QString &value) { m.curSourceName = value; }
bool AppData::getSrcCanbeStarted() const { return m.srcCanbeStarted; }
void AppData::setSrcCanbeStarted(bool value) { m.srcCanbeStarted = value; }
bool AppData::isHomeActivity() const { return m.homeActivity; }
void AppData::setIsHomeActivity(bool value) { m.homeActivity = value; }
int AppData::getLastAudioSourceAfterFakepower() const { return m.lastAudioSourceAfterFakepower; }
void AppData::setLastAudioSourceAfterFakepower(int value) { m.lastAudioSourceAfterFakepower = value; }
int AppData::getStartActivityParam() const { return m.startActivityParam; }
void AppData::setStartActivityParam(int value) { m.startActivityParam = value; }
int AppData::getStartPasswordParam() const { return m.startPasswordParam; }
void AppData::setStartPasswordParam(int value) { m.startPasswordParam = value; }
int AppData::getWhichModeToEnter() const { return m.whichModeToEnter; }
void AppData::setWhichModeToEnter(int value) { m.whichModeToEnter = value; }
int AppData::DabOrFmSrc() const { return m.dabOrFmSrc; }
void AppData::setDabOrFmSrc(int value) { m.dabOrFmSrc = value; }
bool AppData::RdsTaFlag() const { return m.rdsTaFlag; }
void AppData::setRdsTaFlag(bool value) { m.rdsTaFlag = value; }
QString AppData::title() const { return m.title; }
void AppData::setTitle(const QString &value) { m.title = value; }
QString AppData::getDefaultRadioText() const { return m.defaultRadioText; }
void AppData::setDefaultRadioText(const QString &value) { m.defaultRadioText = value; }
bool AppData::isHaveUSB() const { return m.haveUSB; }
void AppData::setIsHaveUSB(bool value) { m.haveUSB = value; }
bool AppData::isHaveSD() const { return m.haveSD; }
void AppData::setIsHaveSD(bool value) { m.haveSD = value; }
bool AppData::isHaveIpod() const { return m.haveIpod; }
void AppData::setIsHaveIpod(bool value) { m.haveIpod = value; }
int AppData::getDiscLoaderState() const { return m.discLoaderState; }
void AppData::setDiscLoaderState(int value) { m.discLoaderState = value; }
bool AppData::getIsA2dpConnected() const { return m.a2dpConnected; }
void AppData::setIsA2dpConnected(bool value) { m.a2dpConnected = value; }
bool AppData::isHaveCarplay() const { return m.haveCarplay; }
void AppData::setIsHaveCarplay(bool value) { m.haveCarplay = value; }
bool AppData::isHaveAndroidAuto() const { return m.haveAndroidAuto; }
void AppData::setIsHaveAndroidAuto(bool value) { m.haveAndroidAuto = value; }
bool AppData::isHaveAutoLink() const { return m.haveAutoLink; }
void AppData::setIsHaveAutoLink(bool value) { m.haveAutoLink = value; }
unsigned long long AppData::getAADeviceMac() const { return m.aaDeviceMac; }
void AppData::setAADeviceMac(unsigned long long value) { m.aaDeviceMac = value; }
int AppData::getCanBeAutoConnect() const { return m.canBeAutoConnect; }
void AppData::setCanBeAutoConnect(int value) { m.canBeAutoConnect = value; }
int AppData::getCanBeAutoConnectAA() const { return m.canBeAutoConnectAA; }
void AppData::setCanBeAutoConnectAA(int value) { m.canBeAutoConnectAA = value; }
bool AppData::getFRXDialog() const { return m.frxDialog; }
void AppData::setFRXDialog(bool value) { m.frxDialog = value; }
bool AppData::splitScreenMode() const { return m.splitScreenMode; }
void AppData::setSplitScreenMode(bool value) { m.splitScreenMode = value; }
int AppData::splitScreenLeftSrcId() const { return m.splitScreenLeftSrcId; }
void AppData::setSplitScreenLeftSrcId(int value) { m.splitScreenLeftSrcId = value; }
int AppData::splitScreenRightSrcId() const { return m.splitScreenRightSrcId; }
void AppData::setSplitScreenRightSrcId(int value) { m.splitScreenRightSrcId = value; }
bool AppData::keepLeftSource() const { return m.keepLeftSource; }
void AppData::setKeepLeftSource(bool value) { m.keepLeftSource = value; }
int AppData::phoneCallStatus() const { return m.phoneCallStatus; }
void AppData::setPhoneCallStatus(int value) { m.phoneCallStatus = value; }
int AppData::cpPhoneCallStatus() const { return m.cpPhoneCallStatus; }
void AppData::setCpPhoneCallStatus(int value) { m.cpPhoneCallStatus = value; }
int AppData::getSiriStatus() const { return m.siriStatus; }
void AppData::setSiriStatus(int value) { m.siriStatus = value; }
bool AppData::naviIsRunning() const { return m.naviIsRunning; }
void AppData::setNaviIsRunning(bool value) { m.naviIsRunning = value; }
bool AppData::isNaviAnnounce() const { return m.naviAnnounce; }
void AppData::setIsNaviAnnounce(bool value) { m.naviAnnounce = value; }
bool AppData::muteState() const { return m.muteState; }
void AppData::setMuteState(bool value) { m.muteState = value; }
bool AppData::isMutebefore() const { return m.muteBefore; }
void AppData::setIsMutebefore(bool value) { m.muteBefore = value; }
bool AppData::isMuteForLoudness() const { return m.muteForLoudness; }
void AppData::setIsMuteForLoudness(bool value) { m.muteForLoudness = value; }
bool AppData::getIsMuteForFakePowerOff() const { return m.muteForFakePowerOff; }
void AppData::setIsMuteForFakePowerOff(bool value) { m.muteForFakePowerOff = value; }
bool AppData::AudioInitOK() const { return m.audioInitOK; }
void AppData::setAudioInitOK(bool value) { m.audioInitOK = value; }
bool AppData::isReadyReceiveMachineState() const { return m.readyReceiveMachineState; }
void AppData::setIsReadyReceiveMachineState(bool value) { m.readyReceiveMachineState = value; }
bool AppData::getIsFakePowerOff() const { return m.fakePowerOff; }
void AppData::setIsFakePowerOff(bool value) { m.fakePowerOff = value; }
bool AppData::getAccState() const { return m.accState; }
void AppData::setAccState(bool value) { m.accState = value; }
bool AppData::getIsParking() const { return m.parking; }
void AppData::setIsParking(bool value) { m.parking = value; }
bool AppData::getIlluminationStatus() const { return m.illuminationStatus; }
void AppData::setIlluminationStatus(bool value) { m.illuminationStatus = value; }
bool AppData::getIsIlluminationOn() const { return m.illuminationOn; }
void AppData::setIsIlluminationOn(bool value) { m.illuminationOn = value; }
unsigned char AppData::dimmerTimeState() const { return m.dimmerTimeState; }
void AppData::setDimmerTimeState(unsigned char value) { m.dimmerTimeState = value; }
int AppData::getBrightnessDafult() const { return m.brightnessDefault; }
void AppData::setBrightnessDafult(int value) { m.brightnessDefault = value; }
bool AppData::getIsUpdating() const { return m.updating; }
void AppData::setIsUpdating(bool value) { m.updating = value; }
int AppData::getUpdateType() const { return m.updateType; }
void AppData::setUpdateType(int value) { m.updateType = value; }
int AppData::getMcuType() const { return m.mcuType; }
void AppData::setMcuType(int value) { m.mcuType = value; }
QString AppData::getMcuUpdateFileName() const { return m.mcuUpdateFileName; }
void AppData::setMcuUpdateFileName(const QString &value) { m.mcuUpdateFileName = value; }
bool AppData::isShowMicGainSettings() const { return m.showMicGainSettings; }
void AppData::setIsShowMicGainSettings(bool value) { m.showMicGainSettings = value; }
bool AppData::getIsAutoTestScreenOn() const { return m.autoTestScreenOn; }
void AppData::setIsAutoTestScreenOn(bool value) { m.autoTestScreenOn = value; }
bool AppData::getIsAutoTestColorOn() const { return m.autoTestColorOn; }
void AppData::setIsAutoTestColorOn(bool value) { m.autoTestColorOn = value; }
bool AppData::screenShotMode() const { return m.screenShotMode; }
void AppData::setScreenShotMode(bool value) { m.screenShotMode = value; }
bool AppData::timeMode() const { return m.timeMode; }
void AppData::setTimeMode(bool value) { m.timeMode = value; }
bool AppData::CapsLockState() const { return m.capsLock; }
void AppData::setCapsLockState(bool value) { m.capsLock = value; }
unsigned char AppData::swcBatteryStatus() const { return m.swcBatteryStatus; }
void AppData::setSwcBatteryStatus(unsigned char value) { m.swcBatteryStatus = value; }
unsigned char AppData::getVEXTmpsShowHide() const { return m.vexTmpsShowHide; }
void AppData::setVEXTmpsShowHide(unsigned char value) { m.vexTmpsShowHide = value; }
int AppData::getcurVEXView() const { return m.curVEXView; }
void AppData::setcurVEXView(int value) { m.curVEXView = value; }
bool AppData::getTpmsDontWarn() const { return m.tpmsDontWarn; }
void AppData::setTpmsDontWarn(bool value) { m.tpmsDontWarn = value; }
