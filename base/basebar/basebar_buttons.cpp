// Status bar: clicks, releases, long presses and the brightness selector.

#include "base/basebar/basebar.h"

#include "ui_combar.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/mappcontrol.h"
#include "base/screensaver/screensaver.h"
#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "services/audiocontrol.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxiconbutton.h"

#include <QTimerEvent>

using kxappframework::ActivityManager;

namespace {

const int kVoiceKey = 0x110024C;
const int kVolumeRepeatMs = 250;
// The track group whose stream the volume button sets.
const int kMainTrackGroup = 0;

void mcuKey(int key, int value)
{
    BaseControl::getInstance()->sendMcuKeyPressedSignal(key, value);
}

void startActivity(const char *name, bool flag)
{
    ActivityManager::self()->startActivity(QLatin1String(name), flag);
}

// Sends the key with true and then with false, so the controller gets a complete pair. The Siri
// button and a long press on home share this path.
void voiceKey()
{
    BaseControl *control = BaseControl::getInstance();
    control->keyASRProcess(kVoiceKey, true);
    control->keyASRProcess(kVoiceKey, false);
}

void saveBrightness(const QString &key, int level)
{
    DataSaveControl::saveSettingData(key, level, QString(), true);
}

} // namespace

void BaseBar::btnClicked(QString id)
{
    BaseControl *control = BaseControl::getInstance();
    if (m_carPlayBtn && id == m_carPlayBtn->buttonID()) {
        if (m_state & StateAirPlay) {
            emit btnClickedSig(QStringLiteral("airplay"));
        } else {
            startActivity("carplay", false);
            control->sendUserEvent(QStringLiteral("carplay"), 7, QVariant(true), true);
        }
    } else if (m_phoneLinkBtn && id == m_phoneLinkBtn->buttonID()) {
        if (m_state & StateAndroidAuto) {
            const int answer = control->sendUserEvent(QStringLiteral("androidauto"), 6, QVariant(true), true);
            control->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), answer);
        } else if (m_state & StateAutoLink) {
            emit btnClickedSig(QStringLiteral("autolink"));
        } else if (m_state & StateIosMirror) {
            emit btnClickedSig(QStringLiteral("iosmirror"));
        }
    } else if (id == m_form->homeBtn->buttonID()) {
        control->showInfoPage(false);
        emit btnClickedSig(QStringLiteral("home"));
        qCDebug(lcBar) << "======================homeBtn";
    } else if (id == QLatin1String("VolAdjust") || id == QLatin1String("volume") || id == QLatin1String("ID_volumeBtn")) {
        AudioControl *audio = AudioControl::getInstance();
        if (!AppData::GetInstance()->AudioInitOK() || !audio)
            return;
        const QString stream = audio->getCurStreamType(AudioControl::AudioTag(kMainTrackGroup));
        const bool mute = audio->isMute();
        unsigned char volume = 0;
        audio->getVolumeByStreamType(stream.toUtf8().constData(), volume);
        control->volumeChanged(stream, volume, mute);
    } else if (id == QLatin1String("ID_disp")) {
        mcuKey(15, 0);
    } else if (id == QLatin1String("closescreen_ID")) {
        emit screenOffSig();
    } else if (id == QLatin1String("ID_camera")) {
        mcuKey(78, 0);
    } else if (id == QLatin1String("devicebtn")) {
        AppData *data = AppData::GetInstance();
        if (data->getSrcCanbeStarted() && data->phoneCallStatus() == 1) {
            qCDebug(lcBar) << "===>>start device activity";
            startActivity("device", true);
        }
    } else if (id == QLatin1String("ID_carinfo")) {
        control->showHideVEXInfo(true);
    } else if (id == QLatin1String("ID_vexrv")) {
        control->showHideVEXrv(true);
        control->showHideVEXags(false);
    } else if (id == QLatin1String("ID_vexags")) {
        control->showHideVEXags(true);
        control->showHideVEXrv(false);
    } else if (id == QLatin1String("setup")) {
        startActivity("setup", false);
    } else if (id == QLatin1String("ID_btBtn")) {
        emit btnClickedSig(QStringLiteral("btphone"));
    } else if (id == QLatin1String("ID_AVM")) {
        startActivity("avm", false);
    } else if (id == QLatin1String("ID_siriBtn")) {
        voiceKey();
    } else if (id == QLatin1String("ID_ToINFO")) {
        qCDebug(lcBar) << "======================ID_ToInFO 1";
        control->showInfoPage(true);
        emit btnClickedSig(QStringLiteral("home"));
    } else if (id == QLatin1String("ID_splitscreen")) {
        toggleSplitScreen();
    }
}

// One toggle per 4000 ms across every bar. The guard reads the clock seam; a
// clock set back (projection or positioning time) lets the next tap through
// instead of dropping every tap until the clock catches up.
void BaseBar::toggleSplitScreen()
{
    const qint64 now = panekit::Clock::currentMSecsSinceEpoch();
    qCDebug(lcBar) << "btnClicked" << "currentTime:" << now << "m_lastSplitClickTime:" << m_lastSplitClickTime;
    // With the last accepted tap at 10000, a tap at 12500 gives 2500 and is dropped, one at 14000
    // gives 4000 and passes, and one at 9000 gives -1000 and passes too.
    const qint64 elapsed = now - m_lastSplitClickTime;
    if (elapsed >= 0 && elapsed < m_splitClickGuard) {
        qCDebug(lcBar) << "[SplitScreen] click is so fast, should to avoid";
        return;
    }
    // Stored for accepted taps alone, so impatient tapping does not prolong the wait.
    m_lastSplitClickTime = now;
    AppData *data = AppData::GetInstance();
    const bool mode = !data->splitScreenMode();
    qCDebug(lcBar) << "==========ID_splitscreen clicked, mode=" << mode;
    data->setKeepLeftSource(true);
    MAppControl::getInstance()->splitScreenMode(mode ? 1 : 0);
    // The mode is read back instead of reusing the requested one, so the icon follows what AppData
    // holds after the call.
    refreshSplitScreenBtn(data->splitScreenMode());
}

void BaseBar::btnReleased(QString id)
{
    qCDebug(lcBar) << "basebarVolUBtn" << id << "btnReleased" << __LINE__;
    // Ends the repeat that btnLongClicked() started. After a short press there is none, and the
    // stop does nothing.
    if (id == QLatin1String("VOLUp"))
        stopVolumeRepeat(m_volUp);
    else if (id == QLatin1String("VOLDown"))
        stopVolumeRepeat(m_volDown);
}

void BaseBar::btnLongClicked(QString id)
{
    qCDebug(lcBar) << "zzzzzzzzzzzzzzbtnLongClicked" << id << "btnLongClicked" << __LINE__;
    if (id == QLatin1String("ID_alt")) {
        mcuKey(222, 0);
    } else if (id == QLatin1String("closescreen_ID")) {
        qCDebug(lcBar) << "zzzzzzzzzzzzzzs_gBasebarMute" << s_gBasebarMute;
        AudioControl *audio = AudioControl::getInstance();
        if (!audio)
            return;
        // The shared flag keeps the mute state read before the key goes out, and key 1 is sent
        // just when the sound was not muted.
        s_gBasebarMute = audio->isMute();
        qCDebug(lcBar) << "zzzzzzzzzzzzzzs_gBasebarMute1" << s_gBasebarMute;
        if (!s_gBasebarMute)
            mcuKey(1, 0);
    } else if (id == QLatin1String("VOLUp")) {
        startVolumeRepeat(m_volUp);
    } else if (id == QLatin1String("VOLDown")) {
        startVolumeRepeat(m_volDown);
    }
}

// A second long press before the release would otherwise lose the first
// timer, which then repeats the key until the volume hits its end.
void BaseBar::startVolumeRepeat(VolumeRepeat &repeat)
{
    stopVolumeRepeat(repeat);
    // sender() is valid while a slot runs because of a signal, so this must be called from the
    // long-press slot itself and not from a delayed call.
    repeat.source = qobject_cast<QWidget *>(sender());
    // A QPointer is null both when there was no button and when the button has been deleted. This
    // flag tells the two apart, so that a repeat without a known button is not stopped at its
    // first tick.
    repeat.tracksSource = !repeat.source.isNull();
    repeat.timerId = startTimer(kVolumeRepeatMs, Qt::CoarseTimer);
}

void BaseBar::stopVolumeRepeat(VolumeRepeat &repeat)
{
    if (repeat.timerId)
        killTimer(repeat.timerId);
    // Clears the id together with the button, so timerEvent() no longer matches this repeat.
    repeat = VolumeRepeat();
}

void BaseBar::volumeRepeatTick(VolumeRepeat &repeat, int key)
{
    // The release of a deleted or hidden button never comes.
    if (repeat.tracksSource && (!repeat.source || repeat.source->isHidden())) {
        stopVolumeRepeat(repeat);
        return;
    }
    mcuKey(key, 0);
}

void BaseBar::homeLongPress()
{
    m_form->homeBtn->setStartTimer(false);
    voiceKey();
}

void BaseBar::homeLongRelease()
{
}

// Turns the three positions of the selector into levels 5, 10 and 20, applies the level at once
// and saves it. Any other position gives level 0, and ids other than 0 are ignored.
void BaseBar::buttonClicked(int id, int value)
{
    if (id != 0)
        return;
    int level = 0;
    switch (value) {
    case 0:
        level = 5;
        break;
    case 1:
        level = 10;
        break;
    case 2:
        level = 20;
        break;
    default:
        break;
    }
    BaseControl::getInstance()->setBrightness(level);
    saveBrightness(SetupStrIdConst::setupBrightNess, level);
    // The dimmer setting decides which second key gets the level: 1 picks the day key, 0 picks day
    // or night by the illumination state, and other values save no second key. With dimmer 0,
    // illumination on and position 2, level 20 goes to the general and the night key.
    const int dimmer = DataSaveControl::readSettingData(SetupStrIdConst::setupDimmer,
                                                        DataDefault::getDefault(SetupStrIdConst::setupDimmer),
                                                        QString()).toInt();
    const bool illumination = AppData::GetInstance()->getIsIlluminationOn();
    if (dimmer == 1)
        saveBrightness(SetupStrIdConst::setupDayBrightNess, level);
    else if (dimmer == 0)
        saveBrightness(illumination ? SetupStrIdConst::setupNightBrightNess : SetupStrIdConst::setupDayBrightNess, level);
    // Emitted after the saves, so a listener that reads the settings finds the new level.
    emit sigBasebarBrightnessChanged(level);
}

void BaseBar::startBTSourceSlot()
{
    // The AutoLink state is asked from the module at the moment of the tap, not taken from
    // m_state. Without a module the tap is ignored.
    if (m_infoModule && !infoState(QStringLiteral("autolink")))
        mcuKey(91, 0);
}

void BaseBar::ShowScreenSaver()
{
    if (ScreenSaver *saver = ScreenSaver::getInstance())
        saver->showScreenSaver(0);
}

void BaseBar::btnClickeAndActionBySelf(QString id)
{
    // The id compared here is the button's id, which is spelled differently from the object name
    // tmpswarning used to find the button.
    if (id == QLatin1String("tmps_waringv3"))
        BaseControl::getInstance()->showHideVEXInfo(true);
}

void BaseBar::lrBatPressSlot()
{
    // The status is read again at the tap, since it may have changed after the picture appeared.
    // The mask keeps bits 4 and 5, so 0x20 shows the notice for 3000 ms while 0x30 does not.
    if ((AppData::GetInstance()->swcBatteryStatus() & 0x30) == 0x20)
        notifyADAS(QStringLiteral("Battery of steering wheel remote is low. Replace battery (CR2032)."), 3000);
}

void BaseBar::clickTpmsSlot(QString)
{
    qCDebug(lcBar) << "zzzzzzzzzzzzzz" << "clickTpmsSlot" << __LINE__;
    startActivity("tpms", false);
}

void BaseBar::tousb()
{
    startActivity("usb", true);
}

void BaseBar::maskClicked(QPoint)
{
}
