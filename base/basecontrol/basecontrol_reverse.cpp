// Reverse gear and cameras: raising the camera activity and returning to
// what was in front, the turn-light and camera keys, the 360-degree camera
// command, the parking brake from other sensors and the reverse view.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/basecontrolprivate.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"
#include "base/reverseview/reverseview.h"
#include "base/screensaver/screensaver.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/uimanager.h"
#include "services/audiocontrol.h"

#include <QTimer>

#include <cstdio>

namespace src = panekit::source;
using panekit::control::startActivity;

namespace {

// Raises the camera activity for reversing, turn lights and the camera key, and afterwards brings
// back what was in front. showReverseView(true) records the current activity in camLastSource, and
// showReverseView(false) returns there through stopReverseLogic(), or to the phone if a call is
// up. A return to CarPlay or Android Auto may wait on mLastSrcDelayTimer; while that timer exists,
// a return is pending and the recorded name must not be overwritten. mCameraRaised marks a camera
// raised by the turn lights, so that only such a camera is taken down when they end. The remaining
// code handles volume while reversing, parking state and a checksummed camera command.
constexpr int DelayCamLastSrcMs = 3000;
// The argument of stopReverseLogic() is compared with this: values above it return to a projection
// at once, values up to it go through the delay timer. So 10 is immediate and 3 waits.
constexpr unsigned long ImmediateReturn = 3;
constexpr int UserEventShowCarPlay = 7;
constexpr uint Camera360Frame = 32;
constexpr int MachineStateKey = 0xFF0000;
constexpr int NaviKey = 89;
constexpr int LastSourceNavi = 4;

void startWithFlag(const QString &name)
{
    kxappframework::ActivityManager::self()->startActivity(name, true);
}

bool callUp(const AppData *data)
{
    return data->phoneCallStatus() != src::CallIdle;
}

// The source can still be the camera while the home activity covers it, hence both tests.
bool cameraInFront(const AppData *data)
{
    return data->curSource() == src::Camera && !data->isHomeActivity();
}

// The activity is still there to go back to.
bool available(const AppData *data, const QString &name)
{
    if (name == QLatin1String("card"))
        return data->isHaveSD();
    if (name == QLatin1String("usb"))
        return data->isHaveUSB();
    if (name == QLatin1String("ipod"))
        return data->isHaveIpod();
    if (name == QLatin1String("disc"))
        return data->getDiscLoaderState() != 0;
    if (name == QLatin1String("btMusicMode"))
        return data->getIsA2dpConnected();
    if (name == QLatin1String("carplay"))
        return data->isHaveCarplay();
    if (name == QLatin1String("AndroidAuto"))
        return data->isHaveAndroidAuto();
    if (name == QLatin1String("autolink"))
        return data->isHaveAutoLink();
    return true;
}

const char *yesNo(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// Hiding first decides between the recorded activity and the phone; showing first records where to
// return and then starts the camera. The order of the tests matters, as the first match decides
// whether camLastSource is replaced.
void BaseControlPrivate::showReverseView(bool show)
{
    AppData *data = AppData::GetInstance();
    if (!show) {
        qCDebug(lcReverse) << "showReverseView" << __LINE__ << "camLastSource" << camLastSource;
        if (!data)
            return;
        // Passing 10 makes stopReverseLogic() skip the delay. Split screen takes this path even
        // during a call.
        if (data->splitScreenMode() || (data->phoneCallStatus() == src::CallIdle && data->cpPhoneCallStatus() == 1)) {
            stopReverseLogic(10);
            return;
        }
        // A call is up: back to the phone.
        if (data->isHaveAndroidAuto()) {
            q->showAndroidAutoSequence();
        } else if (data->isHaveCarplay()) {
            startWithFlag(QStringLiteral("carplay"));
            q->sendUserEvent(QStringLiteral("carplay"), UserEventShowCarPlay);
        } else {
            startActivity(QStringLiteral("btphone"));
        }
        return;
    }

    q->mAppControl.hideDialogWhenReverse();
    if (data) {
        if (data->isHomeActivity()) {
            camLastSource = QStringLiteral("home");
        } else if (data->GetCurSourceName() == QLatin1String("avm")) {
            // With "avm" in front the camera is not started and camLastSource keeps its old value,
            // though the dialogs have already been hidden.
            return;
        } else if (q->mLastSrcDelayTimer
                   && (camLastSource == QLatin1String("carplay") || camLastSource == QLatin1String("AndroidAuto"))) {
            // A return to the projection is still pending: keep it.
        } else if (q->mCameraRaised) {
            // The camera is already up for another reason.
        } else {
            camLastSource = data->GetCurSourceName();
            if (camLastSource.isEmpty())
                camLastSource = QStringLiteral("home");
            if (camLastSource == QLatin1String("camera"))
                mVexCameraState = data->getVex2CameraState();
        }
        qCDebug(lcReverse) << "showReverseView" << __LINE__ << "camLastSource" << camLastSource
                           << data->getVex2CameraState() << mVexCameraState;
    }
    // Reached without AppData as well: the camera still comes up, only the place to return to is
    // not recorded.
    startWithFlag(QStringLiteral("camera"));
}

// Unlike the one-argument overload, this one creates and removes a ReverseView widget and leaves
// camLastSource alone. It returns true only when it has just made the view; an existing view and
// every hide give false.
bool BaseControlPrivate::showReverseView(bool show, bool)
{
    AppData *data = AppData::GetInstance();
    if (show) {
        ScreenSaver *saver = ScreenSaver::getInstance();
        if (saver && !saver->isHidden()) {
            saver->hideScreenSaver();
            // Remembers that the saver was up, so the hide branch below can bring it back; the
            // flag is cleared there to restore it once only.
            if (data)
                data->setIsClockPageBeforeReverse(true);
        }
        if (mReverseView)
            return false;
        mReverseView = new ReverseView(kxappframework::UIManager::getDeskTopRect(),
                                       kxappframework::UIManager::getUIHerarchy(0));
        mReverseView->show();
        return true;
    }
    if (mReverseView) {
        // Forgotten at once: a view asked for before the loop deletes this
        // one is a new view, not this one.
        mReverseView->deleteLater();
        mReverseView.clear();
    }
    if (data && data->getIsClockPageBeforeReverse()) {
        if (ScreenSaver *saver = ScreenSaver::getInstance())
            saver->showScreenSaver(0);
        data->setIsClockPageBeforeReverse(false);
    }
    return false;
}

// Does nothing until a source name has been recorded. If the recorded source has gone, for
// instance a USB stick pulled while the camera was up, home is started instead.
void BaseControlPrivate::stopReverseLogic(unsigned long n)
{
    const AppData *data = AppData::GetInstance();
    if (!data || camLastSource.size() <= 1)
        return;
    qCDebug(lcReverse) << "====>>stopReverseLogic " << camLastSource << n;
    if (!available(data, camLastSource)) {
        startActivity(QStringLiteral("home"));
        return;
    }
    if (camLastSource == QLatin1String("AndroidAuto")) {
        if (n > ImmediateReturn)
            q->showAndroidAutoSequence();
        else
            q->StartDelayCamLastSrc(true);
        return;
    }
    if (camLastSource == QLatin1String("carplay")) {
        qCDebug(lcReverse) << "======>>>>iscarplayCalling " << q->mCpCallActive;
        if (n > ImmediateReturn) {
            startActivity(QStringLiteral("carplay"));
            q->sendUserEvent(QStringLiteral("carplay"), UserEventShowCarPlay);
        } else {
            q->StartDelayCamLastSrc(true);
        }
        return;
    }
    startActivity(camLastSource);
}

void BaseControlPrivate::showOPSInitView(int value)
{
    if (mReverseView)
        mReverseView->showOPSInitView(value);
}

// Start while a return is pending restarts the full 3 seconds and makes no second timer. Stop must
// null the pointer, because showReverseView(true) reads a non-null pointer as a pending return.
void BaseControl::StartDelayCamLastSrc(bool start)
{
    if (!start) {
        if (mLastSrcDelayTimer) {
            disconnect(mLastSrcDelayTimer, SIGNAL(timeout()), this, SLOT(delayCamLastSrc()));
            // deleteLater() because delayCamLastSrc() calls this from the timer's own timeout,
            // where a direct delete would destroy the sender.
            mLastSrcDelayTimer->deleteLater();
            mLastSrcDelayTimer = nullptr;
        }
        return;
    }
    if (mLastSrcDelayTimer) {
        mLastSrcDelayTimer->start();
        return;
    }
    mLastSrcDelayTimer = new QTimer(this);
    mLastSrcDelayTimer->setInterval(DelayCamLastSrcMs);
    mLastSrcDelayTimer->setSingleShot(true);
    connect(mLastSrcDelayTimer, SIGNAL(timeout()), this, SLOT(delayCamLastSrc()));
    mLastSrcDelayTimer->start();
}

// Finishes a delayed return. The device is checked again, as it may have been unplugged during the
// wait; home then takes its place.
void BaseControl::delayCamLastSrc()
{
    const QString name = mPrivate->camLastSource;
    qCDebug(lcReverse) << "==>CarPlay in SpeechMode src:" << name;
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    if (name == QLatin1String("AndroidAuto")) {
        if (data->isHaveAndroidAuto())
            showAndroidAutoSequence();
        else
            startActivity(QStringLiteral("home"));
    } else if (name == QLatin1String("carplay")) {
        qCDebug(lcReverse) << "======>>>>iscarplayCalling " << yesNo(mCpCallActive);
        if (data->isHaveCarplay()) {
            startActivity(QStringLiteral("carplay"));
            sendUserEvent(QStringLiteral("carplay"), UserEventShowCarPlay);
        } else {
            startActivity(QStringLiteral("home"));
        }
    } else {
        // The voice assistant holds the screen: ask again later.
        if (data->getSiriStatus() > 0 && data->isHaveCarplay()) {
            // Stop and start replace the timer with a new one for another 3 seconds. The early
            // return leaves the volume recovery to the round that really goes back.
            StartDelayCamLastSrc(false);
            StartDelayCamLastSrc(true);
            return;
        }
        startActivity(name);
    }
    StartDelayCamLastSrc(false);
    recoveryVolume();
}

// Refreshes the main track's volume and then disposes of mCallEndTimer, if there is one, so the
// slot may also be called without the timer.
void BaseControl::CallingReverseSlot()
{
    const AppData *data = AppData::GetInstance();
    AudioControl *audio = AudioControl::getInstance();
    if (data && data->AudioInitOK() && audio)
        audio->refreshMainTrackStepVolume(1);
    if (mCallEndTimer) {
        mCallEndTimer->stop();
        disconnect(mCallEndTimer, SIGNAL(timeout()), this, SLOT(CallingReverseSlot()));
        mCallEndTimer->deleteLater();
        mCallEndTimer = nullptr;
    }
}

// Values 0 and 3 end the turn-light view, the others raise the camera with the low byte of val as
// its state. If the camera is already in front, mCameraRaised is not set here, so the end of the
// turn light does not take down a camera that someone else opened.
void BaseControl::enterTurnLightScreen(int val)
{
    AppData *data = AppData::GetInstance();
    if (!data || !data->getSrcCanbeStarted())
        return;
    if (callUp(data))
        emit phoneScreenResourceStateReleseChanged();
    if (val != 0 && val != 3) {
        data->setVex2CameraState(static_cast<unsigned char>(val & 0xFF));
        if (!cameraInFront(data)) {
            dialogTimeSlot();
            mPrivate->showReverseView(true);
            // Set only after showReverseView(true), which reads it: set earlier, it would keep
            // camLastSource from being recorded.
            mCameraRaised = true;
            exitTFTStandbyWithOutReason();
        }
    } else {
        data->setVex2CameraState(data->getIsReversing() ? 0 : data->userCamera());
        if (mCameraRaised)
            mPrivate->showReverseView(false);
        mCameraRaised = false;
        // Android Auto is left out because showReverseView(false) handles a call there with its
        // own sequence.
        if (callUp(data) && !data->getIsReversing() && !data->isHaveAndroidAuto())
            emit phoneScreenResourceStateGetChanged();
    }
    // checkspInfo() comes before each use of mInfoModule here and in handleTurnlight().
    if (checkspInfo())
        emit mInfoModule->vexEventChange(0);
}

void BaseControl::handleTurnlight(int val)
{
    enterTurnLightScreen(val);
    if (checkspInfo())
        emit mInfoModule->sigTurnlightChanged(val);
}

// With the camera in front, 7 selects camera type 1 and other values leave: to running navigation
// if that was the last source, else to the phone during a call, else to the normal source.
// Otherwise the key opens the camera, where 7 and 4 choose type 1 and 0 and other values keep the
// present type.
void BaseControl::handleCameraKey(int val)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    qCDebug(lcReverse) << "====>handleCameraKey " << data->getSrcCanbeStarted() << data->getIsReversing()
                       << yesNo(mCpCallActive) << data->curSource() << data->isHomeActivity() << val
                       << mPrivate->mVexCameraState;
    if (!data->getSrcCanbeStarted() || data->getIsReversing())
        return;
    if (cameraInFront(data)) {
        if (val == 7) {
            data->setVEXCameraType(1);
        } else if (data->getLastSource() == LastSourceNavi && data->naviIsRunning()) {
            emit mcuKeyPressed(NaviKey, 0);
        } else if (callUp(data) && !data->isHaveAndroidAuto()) {
            data->setVEXCameraType(0);
            emit phoneScreenResourceStateGetChanged();
        } else {
            data->setVEXCameraType(0);
            gotoCurrentNormalSource();
        }
        return;
    }
    if (val == 7)
        data->setVEXCameraType(1);
    else if (val == 4)
        data->setVEXCameraType(0);
    if (callUp(data))
        emit phoneScreenResourceStateReleseChanged();
    dialogTimeSlot();
    exitTFTStandbyWithOutReason();
    // Started directly and not through showReverseView(), so neither camLastSource nor
    // mCameraRaised changes.
    startActivity(QStringLiteral("camera"));
}

// State 3 lowers the volume unless a phone or CarPlay call is active; state 4 refreshes the main
// track's volume; other states do nothing.
void BaseControl::reverseWithOutParkAssist(unsigned int, int state)
{
    const AppData *data = AppData::GetInstance();
    AudioControl *audio = AudioControl::getInstance();
    if (!data || !data->AudioInitOK() || !audio)
        return;
    if (state == 3) {
        if (!callUp(data) && !mCpCallActive)
            reduceVolume();
    } else if (state == 4) {
        audio->refreshMainTrackStepVolume(1);
    }
}

// nType is only printed and does not go into the frame. Of the other arguments only the low byte
// is sent, so 0x101 goes out as 0x01.
void BaseControl::Send360CameraCmdToMCU(int nType, int value1, int value2, int status)
{
    std::printf("Send360CameraCmdToMCU  nType = %d,value1 =%d  value2 =%d\n", nType, value1, value2);
    std::fflush(stdout);
    unsigned char frame[8] = {0x08,
                              0x2E,
                              0x84,
                              0x03,
                              static_cast<unsigned char>(value1 & 0xFF),
                              static_cast<unsigned char>(value2 & 0xFF),
                              static_cast<unsigned char>(status & 0xFF),
                              0};
    unsigned int sum = 0;
    // The checksum covers bytes 2 to 6 and is the inverted low byte of their sum. With value1 1,
    // value2 2 and status 0 the sum is 0x84 + 0x03 + 1 + 2 + 0 = 0x8A, so the last byte is 0x75.
    for (int i = 2; i <= 6; ++i)
        sum += frame[i];
    frame[7] = static_cast<unsigned char>(~sum & 0xFF);
    SendLongDataToMcu(Camera360Frame, frame, sizeof frame);
}

// Emits the key signal directly, while parkingChangeByCAN() sends the same key and value through
// sendMcuKeyPressedSignal().
void BaseControl::parkingChangeByOtherWay(bool parked)
{
    emit mcuKeyPressed(MachineStateKey, parked ? 1 : 0);
}

void BaseControl::parkingChangeByCAN(bool parked)
{
    sendMcuKeyPressedSignal(MachineStateKey, parked ? 1 : 0);
}

void BaseControl::showReverseView(bool en)
{
    mPrivate->showReverseView(en);
}

void BaseControl::showInfoPage(bool show)
{
    emit showInfoPageSig(show);
}

QString BaseControl::getCamLastSource()
{
    qCDebug(lcReverse) << "zzzzzzzzzzzzzzcamLastSource" << mPrivate->camLastSource << "getCamLastSource" << __LINE__;
    return mPrivate->camLastSource;
}

void BaseControl::showOPSReverseView(bool, bool)
{
}

void BaseControl::hideOPSViewSlot()
{
}

void BaseControl::gpsParkingStatus(bool)
{
}

void BaseControl::parkingControlBySpeedChanged(float)
{
}

void BaseControl::radarWarningSigTest()
{
}
