// Source switching: the source cycle, the SOURCE key, media-source changes
// and the returns to the current source.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"
#include "base/screensaver/screensaver.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/mainappprotocolcomm.h"
#include "services/audiocontrol.h"

#include <QTimer>

namespace src = panekit::source;
using panekit::control::startActivity;

namespace {

// Marked for the translation tools under the BaseControl context; tr() translates them at the
// point of use, so the text has to stay a plain literal here.
constexpr const char *PromptNoDevice = QT_TRANSLATE_NOOP("BaseControl", "No Device");
constexpr const char *PromptNoBtMusic = QT_TRANSLATE_NOOP("BaseControl", "Bluetooth music is not connected yet");

// Values of mSrcCycleIndex in the order the cycle runs. CycleEntries is the modulus of the wrap,
// so a new entry has to raise it and needs a case in both findNextEnableAudioSrcId and switchSrc.
constexpr int CycleUsb = 0;
constexpr int CycleBtMusic = 1;
constexpr int CycleAuxIn = 2;
constexpr int CyclePhone = 3;
constexpr int CycleEntries = 4;

constexpr int UserEventShowAndroidAuto = 6;
constexpr int UserEventShowCarPlay = 7;
constexpr int KeyPause = 63;
constexpr int KeyDisc = 88;

// True when the source is both the audio source and the current one, and home is not in front. A
// source playing behind home fails the test, so switchSrc opens its activity again.
bool inFront(const AppData *data, int source)
{
    return data->curAudioSource() == source && data->curSource() == source && !data->isHomeActivity();
}

// A visible screen saver goes; a hidden one stays for its next show.
void hideScreenSaver()
{
    if (ScreenSaver::instanceIsNull())
        return;
    ScreenSaver *saver = ScreenSaver::getInstance();
    if (saver && saver->isVisible())
        saver->hideScreenSaver();
}

} // namespace

void BaseControl::showCarPlayRequest()
{
    sendUserEvent(QStringLiteral("carplay"), UserEventShowCarPlay);
}

// The answer to the user event is handed on to the device list dialog, so the event has to go out
// first.
void BaseControl::showAndroidAutoSequence()
{
    const int answer = getInstance()->sendUserEvent(QStringLiteral("androidauto"), UserEventShowAndroidAuto);
    showDeviceListDialog(QStringLiteral("AndroidAuto"), answer);
}

bool BaseControl::btMusicLinked()
{
    const AppData *data = AppData::GetInstance();
    return infoSysState(QStringLiteral("btMusicMode")) && data && data->getIsA2dpConnected();
}

// Tests idx itself before stepping on, so an index that is still usable comes back unchanged. AUX
// ends every search: from 3 with no phone, USB or Bluetooth music, idx goes to 0, then 1, and
// stops at 2. An index outside 0 to 3, or missing AppData, leaves idx as it was.
void BaseControl::findNextEnableAudioSrcId(int &idx)
{
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    for (;;) {
        bool available = false;
        switch (idx) {
        case CycleUsb:
            available = data->isHaveUSB();
            break;
        case CycleBtMusic:
            // Bluetooth music already in front stays in the cycle even when the link test fails.
            available = inFront(data, src::BtMusic) || btMusicLinked();
            break;
        case CycleAuxIn:
            available = true;
            break;
        case CyclePhone:
            available = data->isHaveAndroidAuto() || data->isHaveCarplay();
            break;
        default:
            return;
        }
        if (available)
            return;
        idx = (idx + 1) % CycleEntries;
    }
}

// Carries out the choice held in mSrcCycleIndex. The timer stop and the signal come before the
// AppData test, so they happen without it too. An entry already in front is left alone; one whose
// device is absent gives a prompt and does not move on to the next entry.
void BaseControl::switchSrc()
{
    mSwitchSrcTimer->stop();
    emit tittleShowAudiorcForUswer(-1, false);
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    switch (mSrcCycleIndex) {
    case CycleUsb:
        if (inFront(data, src::Usb))
            return;
        if (data->isHaveUSB())
            startActivity(QStringLiteral("usb"));
        else
            emit promtMessageSgl(tr(PromptNoDevice));
        return;
    case CycleBtMusic:
        if (inFront(data, src::BtMusic))
            return;
        if (btMusicLinked())
            startActivity(QStringLiteral("btMusicMode"));
        else
            emit promtMessageSgl(tr(PromptNoBtMusic));
        return;
    case CycleAuxIn:
        if (!inFront(data, src::AuxIn))
            startActivity(QStringLiteral("auxin2"));
        return;
    case CyclePhone:
        // With both kinds of phone link present Android Auto wins, and CarPlay is not looked at.
        if (data->isHaveAndroidAuto()) {
            if (!inFront(data, src::AndroidAuto))
                startActivity(QStringLiteral("AndroidAuto"));
        } else if (data->isHaveCarplay()) {
            if (!inFront(data, src::CarPlay))
                showCarPlayRequest();
        } else {
            emit promtMessageSgl(tr(PromptNoDevice));
        }
        return;
    default:
        return;
    }
}

// The order of the tests matters: a call with the camera in front, then the camera alone, then a
// module camera chosen behind another source, and last the plain press, which ends at home.
// Reverse gear blocks them all.
void BaseControl::handleSourceKey(int val)
{
    AppData *data = AppData::GetInstance();
    if (!data || data->getIsReversing())
        return;
    const bool cameraInFront = data->curSource() == src::Camera;
    if (cameraInFront && data->phoneCallStatus() != src::CallIdle) {
        kxappframework::ActivityManager::self()->stopActivity(QStringLiteral("camera"));
        data->setVEXCameraType(0);
        if (data->isHaveAndroidAuto()) {
            startActivity(QStringLiteral("AndroidAuto"));
            showAndroidAutoSequence();
        } else {
            emit phoneScreenResourceStateGetChanged();
        }
        return;
    }
    // With a module camera chosen, a val of 1 is ignored, while 4 clears the choice and goes back
    // to the source. With camera type 0 any val goes back.
    if (cameraInFront) {
        // Values 4 and 7 leave whatever camera is chosen.
        if (val != 4 && val != 7 && data->VEXCameraType() != 0)
            return;
        data->setVEXCameraType(0);
        gotoCurrentNormalSource();
        return;
    }
    // A camera is chosen but something else is in front: a phone projection drops the choice and
    // is brought back, and for other sources the press does nothing.
    if (data->VEXCameraType() != 0) {
        if (data->curSource() == src::CarPlay || data->curSource() == src::AndroidAuto) {
            data->setVEXCameraType(0);
            gotoCurrentNormalSource();
        }
        return;
    }
    AudioControl *audio = AudioControl::getInstance();
    // A mute is lifted here only when it carries the loudness flag, and the flag goes with it; any
    // other mute survives the key.
    if (data->isMuteForLoudness() && audio && audio->isMute()) {
        data->setIsMuteForLoudness(false);
        audio->setMute(false, false);
    }
    hideScreenSaver();
    if (data->isHomeActivity() || infoSysState(QStringLiteral("btPhoneCallState")))
        return;
    startActivity(QStringLiteral("home"));
}

// Follows a change of audio source from cur to to. Phone projections get their whole switch here,
// from the notification to the MCU message; for other targets just the mute, dialog and leaving
// steps apply.
void BaseControl::changeMediaSrcSlot(int cur, int to)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    AudioControl *audio = AudioControl::getInstance();
    if (cur != to && audio && audio->isMute())
        doMute();
    dialogTimeSlot();
    if (data->isCP_AA_SOURCE(to)) {
        // Read before the change is announced and stored, so it describes the left half as it was
        // under the old source.
        const bool leftIsAudio = data->isAudioSource(data->splitScreenLeftSrcId());
        kxappframework::ActivityManager::self()->notifySourceChange(to, src::None, src::None);
        data->setCurAudioSource(to);
        if (auto *mcu = panekit::control::mcuLink())
            mcu->SendCurSrcToMcu(to, 0);
        data->clearID3Info(src::None);
        emit mediaInfoChangedSig(QStringLiteral("base"));
        bool shown = false;
        if (to == src::CarPlay && data->isHaveCarplay() && !data->getIsReversing()) {
            showCarPlayRequest();
            shown = true;
        }
        // The left half falls back to home when CarPlay was requested or an audio source stood
        // there. Android Auto never sets shown, so for it the left half alone decides.
        if ((shown || leftIsAudio) && data->splitScreenMode()) {
            data->setSplitScreenLeftSrcId(src::Home);
            startActivity(QStringLiteral("home"));
        }
    }
    if (cur == src::BtMusic && to != src::BtMusic) {
        emit mcuKeyPressed(KeyPause, 0);
        return;
    }
    // Keeps the last radio text as the default; an empty title leaves the stored one in place.
    if (cur == src::Radio && !data->title().isEmpty())
        data->setDefaultRadioText(data->title());
}

void BaseControl::gotoCurrentAudioSource()
{
    mAppControl.gotoCurrentAudioSourceImpl();
}

// Clears the camera mark before the return, so the source is started with mCameraRaised already
// false.
void BaseControl::gotoCurrentNormalSource()
{
    mCameraRaised = false;
    mAppControl.gotoCurrentNormalSourceImpl();
}

void BaseControl::currentSrcChange(int)
{
    hideScreenSaver();
    exitTFTStandby();
}

void BaseControl::runDiscSrcSlot()
{
    const AppData *data = AppData::GetInstance();
    if (data && !data->getIsReversing() && data->phoneCallStatus() == src::CallIdle)
        sendMcuKeyPressedSignal(KeyDisc, 0);
}

// Routes a media key by the audio source, not by what is on screen, so the keys still reach the
// playing source behind home. Sources without a case drop the key.
void BaseControl::deleInfoMedia(int key, int val)
{
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    switch (data->curAudioSource()) {
    case src::Radio:
        emit radioKeyDispatch(key, val);
        break;
    case src::SiriusXm:
        emit SiriusXMDispatch(key, val);
        break;
    case src::Usb:
        emit usbsdKeyDispatch(key, val);
        break;
    case src::AndroidAuto:
        // Phone projections take a translated key as a press and release pair, so val plays no
        // part for them.
        emit androidautoKeyDispatch(mcuKeyToKeyInput(key), true);
        emit androidautoKeyDispatch(mcuKeyToKeyInput(key), false);
        break;
    case src::CarPlay:
        emit carplayKeyDispatch(mcuKeyToKeyInput(key), true);
        emit carplayKeyDispatch(mcuKeyToKeyInput(key), false);
        break;
    case src::BtMusic:
        emit btmusicKeyDispatch(key, val);
        break;
    default:
        break;
    }
}

void BaseControl::tiggerAudioSrcSwitch(bool)
{
}

// Starts the activity named after the current audio source. A phone projection needs its own
// request as well, made only while that phone is connected; without a name the radio starts.
void MAppControl::gotoCurrentAudioSourceImpl()
{
    const AppData *data = AppData::GetInstance();
    const QString name = data ? data->GetCurAduioSrcName() : QString();
    if (name.isEmpty()) {
        startActivity(QStringLiteral("radio"));
        return;
    }
    startActivity(name);
    BaseControl *control = BaseControl::getInstance();
    // data needs no test here: without it the name is empty and the radio branch has already
    // returned.
    if (name == QLatin1String("carplay") && data->isHaveCarplay())
        control->showCarPlayRequest();
    else if (name == QLatin1String("AndroidAuto") && data->isHaveAndroidAuto())
        control->showAndroidAutoSequence();
}

// Unlike the audio return, this looks at the last source first, so a projection comes back even if
// other audio is current. A missing phone, USB, card or iPod turns into the radio: with USB as
// audio source and the stick pulled, the name becomes radio before anything is started.
void MAppControl::gotoCurrentNormalSourceImpl()
{
    const AppData *data = AppData::GetInstance();
    if (!data)
        return;
    const QString radio = QStringLiteral("radio");
    const int audio = data->curAudioSource();
    QString name;
    if (data->getLastSource() == src::CarPlay)
        name = data->isHaveCarplay() ? QStringLiteral("carplay") : radio;
    else if (data->getLastSource() == src::AndroidAuto)
        name = data->isHaveAndroidAuto() ? QStringLiteral("AndroidAuto") : radio;
    else if ((audio == src::Usb && !data->isHaveUSB()) || (audio == src::Card && !data->isHaveSD())
             || (audio == src::Ipod && !data->isHaveIpod()))
        name = radio;
    else
        name = data->GetCurAduioSrcName();
    if (name.isEmpty())
        name = radio;
    startActivity(name);
    BaseControl *control = BaseControl::getInstance();
    if (name == QLatin1String("AndroidAuto"))
        control->showAndroidAutoSequence();
    else if (name == QLatin1String("carplay"))
        control->showCarPlayRequest();
}
