// Status bar: clock, mute, Bluetooth, radio, climate, titles, state buttons,
// notices, vehicle-module icons and the information module's entries.

#include "base/basebar/basebar.h"

#include "ui_combar.h"

#include "base/basecontrol/basecontrol.h"
#include "dialog/commessage/commessage.h"
#include "util/logging.h"
#include "util/picture.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "services/audiocontrol.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QTimerEvent>

namespace {

// The low-battery picture, used both when the warning first appears and when a blink brings it
// back, so the two places cannot drift apart.
const char kNoPowerImage[] = ":/vexv2_images/nopower.png";
// Length of one blink phase, picture or blank. A full cycle is two phases, about 2400 ms.
const int kBattBlinkMs = 1200;
// A notice time Qt would refuse (a negative one) stands for this.
const int kDefaultNoticeMs = 3000;
// The track groups asked for the streams that play, in this order.
const int kPlayingTrackGroups[] = {2, 3, 0};

// Passes the setting's own default along with the key. QVariant's toBool also reads the texts "0"
// and "false" as off.
bool readBoolSetting(const QString &key)
{
    return DataSaveControl::readSettingData(key, DataDefault::getDefault(key), QString()).toBool();
}

// Turns a climate reading in tenths of a degree into label text: 225 becomes "22.5°C".
QString temperatureText(int tenths)
{
    // 1270 and 1275 are end-of-scale markers, not temperatures. They must be tested before the
    // division, or the label would read 127.0 and 127.5 degrees.
    if (tenths == 1270)
        return QStringLiteral("LO");
    if (tenths == 1275)
        return QStringLiteral("HI");
    return QString::asprintf("%3.1f\u00B0C", double(float(tenths) / 10.0f));
}

void press(KxIconButton *button)
{
    button->setIsDown(true);
    button->setIsLock(true);
}

void release(KxIconButton *button)
{
    button->setIsDown(false);
}

} // namespace

// Formats the controller's clock in local time. Five past three in the afternoon gives "15:05"
// when timeMode() is set and "03:05 PM" when it is not.
void BaseBar::showTimer()
{
    const QDateTime now = QDateTime::fromTime_t(BaseControl::getInstance()->getCurrentTime());
    qCDebug(lcBar) << "zzzzzzzzzzzzzz" << "showTimer" << __LINE__;
    const QString text = now.toString(AppData::GetInstance()->timeMode() ? QStringLiteral("hh:mm")
                                                                         : QStringLiteral("hh:mm AP"));
    // A clock still in 1970 has not been set yet: keep what the label shows.
    if (now.toString(QStringLiteral("yyyy")) != QLatin1String("1970"))
        m_form->timerLab->setText(text);
}

void BaseBar::showTimerSlot()
{
    showTimer();
}

// The sender has already formatted this text, so neither timeMode() nor the 1970 check of
// showTimer applies here.
void BaseBar::Sync_time_Slot(QString currentTime)
{
    m_form->timerLab->setText(currentTime);
}

// Makes the audio control the source of the mute state: its answer is copied to AppData and then
// to the button.
void BaseBar::refreshMuteBtnSlot()
{
    AudioControl *audio = AudioControl::getInstance();
    AppData *data = AppData::GetInstance();
    // Until audio is initialised there is no state to trust, so the button and the stored value
    // keep what they had.
    if (!data->AudioInitOK() || !audio)
        return;
    const bool muted = audio->isMute();
    data->setMuteState(muted);
    qCDebug(lcBar) << "zzzzzzzzzzzzzzisMute" << muted << "[comwidget]" << "refreshMuteBtnSlot" << __LINE__;
    setMuteState(muted);
}

// Shows the mute button while muted and hides it otherwise. The two directions differ: unmuting
// also clears the state in AppData, while muting leaves it for the caller to store.
void BaseBar::setMuteState(bool mute)
{
    auto *button = findChild<KxIconButton *>(QStringLiteral("muteBtn"));
    if (!button)
        return;
    if (mute) {
        button->show();
    } else {
        button->hide();
        AppData::GetInstance()->setMuteState(false);
    }
}

// Asks the audio control first, then applies what AppData holds. With audio ready both steps
// agree; before that the first step does nothing and the stored state decides.
void BaseBar::initVolumeIcon()
{
    refreshMuteBtnSlot();
    s_gBasebarMute = AppData::GetInstance()->muteState();
    setMuteState(s_gBasebarMute);
}

void BaseBar::volumeChanged(QString volumeName, int value, bool isMute)
{
    // Only the low byte is kept: 30 stays 30, but 300 would be stored as 44.
    s_gBasebarVolVal = quint8(value & 0xFF);
    s_gBasebarMute = isMute;
    emit SendAdditionalMuteState(isMute);
    setMuteState(s_gBasebarMute);
    qCDebug(lcBar) << "zzzzzzzzzzzzzzBaseBarvolumeChanged" << volumeName << value << isMute << s_gBasebarMute
                   << "[comwidget]" << "volumeChanged" << __LINE__;
    // The reported flag is applied first so that the button reacts even before audio is ready.
    // Once it is ready, this call overrides the flag with the audio control's own answer.
    refreshMuteBtnSlot();
}

// Collects the stream types of the active tracks as map keys; the values are placeholders of 0.
// Two tracks on one stream give one entry, and the map sorts by name, so the order of the groups
// is not visible in the result.
void BaseBar::getActiveTracksStreamType(QMap<QString, int> &streams)
{
    AudioControl *audio = AudioControl::getInstance();
    // Leaves before the clear, so a caller's map comes back untouched while audio is not ready.
    if (!AppData::GetInstance()->AudioInitOK() || !audio)
        return;
    streams.clear();
    for (const int trackGroup : kPlayingTrackGroups) {
        const auto group = AudioControl::AudioTag(trackGroup);
        QStringList tracks;
        audio->getActiveTracksName(group, tracks);
        for (const QString &track : qAsConst(tracks)) {
            QString stream;
            audio->getTrackStreamType(group, track, stream);
            if (!stream.isEmpty())
                streams.insert(stream, 0);
        }
    }
    // The caller gets at least one stream to work on: with nothing playing, that is "media".
    if (streams.isEmpty())
        streams.insert(QStringLiteral("media"), 0);
}

// Levels 0 to 5 are accepted. Anything else is dropped and the last valid level stays on display.
void BaseBar::setBtSignal(int level)
{
    if (level < 0 || level > 5)
        return;
    if (auto *signal = findChild<KxMultipleButton *>(QStringLiteral("gsmsignal"))) {
        // The selector serves as an indicator here, and a disabled widget takes no touch input.
        if (signal->isEnabled())
            signal->setEnabled(false);
        signal->setCurrentValue(level);
    }
}

void BaseBar::setBattery(int level)
{
    if (level < 0 || level > 5)
        return;
    if (auto *battery = findChild<KxMultipleButton *>(QStringLiteral("gsmbattery")))
        battery->setCurrentValue(level);
}

// Decides between the connected and the disconnected look of the Bluetooth group. It is connected
// when Bluetooth is switched on, a phone is connected, and the link is not taken by an auto-link
// session. That session counts only if its setting is on too, so StateAutoLink with the setting
// off does not hide the indicators.
void BaseBar::initgsmsignalandbattery()
{
    auto *signal = findChild<KxMultipleButton *>(QStringLiteral("gsmsignal"));
    auto *battery = findChild<KxMultipleButton *>(QStringLiteral("gsmbattery"));
    const bool btOn = readBoolSetting(SetupStrIdConst::setupBtOnOff);
    const bool autoLinkOn = readBoolSetting(SetupStrIdConst::setupAutoLinkOnOff);
    if (btOn && !(autoLinkOn && (m_state & StateAutoLink)) && (m_state & StateBtConnected)) {
        m_form->btLab->setIcon(QStringLiteral(":/basebar_images/bt-on.png"));
        if (signal)
            signal->show();
        if (battery)
            battery->show();
        // Showing the selectors does not refresh them, so the current levels are fetched. Without
        // the module they keep their last values.
        if (m_infoModule) {
            setBtSignal(infoInt(QStringLiteral("btSignal")));
            setBattery(infoInt(QStringLiteral("btBattery")));
        }
        return;
    }
    // Reaching this point with Bluetooth on and no auto-link means that no phone is connected. The
    // levels go to 0 so that old readings are not kept for the next phone.
    if (btOn && !(autoLinkOn && (m_state & StateAutoLink))) {
        setBtSignal(0);
        setBattery(0);
    }
    m_form->btLab->setIcon(QStringLiteral(":/basebar_images/bt-off.png"));
    if (signal)
        signal->hide();
    if (battery)
        battery->hide();
}

// Drives three buttons from one bit word: 0x8 shows TA, 0x4 shows TP, 0x1 shows ST, and 0x2 helps
// decide whether TA and TP look pressed. With 0xE both TA and TP are shown pressed; with 0xC both
// are shown released.
void BaseBar::setRadioState(unsigned int state)
{
    if (m_taBtn) {
        if (!(state & 0x8)) {
            m_taBtn->hide();
        } else {
            // TA needs 0x2 together with either 0x4 or a DabOrFmSrc() of 0. So 0xA, which lacks
            // 0x4, is shown pressed just for that source value.
            if ((state & 0x2) && ((state & 0x4) || AppData::GetInstance()->DabOrFmSrc() == 0))
                press(m_taBtn);
            else
                release(m_taBtn);
            if (m_taBtn->isHidden())
                m_taBtn->show();
        }
    }
    if (m_tpBtn) {
        if (state & 0x4) {
            // TP needs both other bits to look pressed, so 0x6 shows it released.
            if ((state & 0x2) && (state & 0x8))
                press(m_tpBtn);
            else
                release(m_tpBtn);
            m_tpBtn->show();
        } else {
            m_tpBtn->hide();
            release(m_tpBtn);
        }
        // This must follow the bit handling, which may just have shown the button; a nonzero
        // m_homeBarOfSource wins over the state word. The ST block ends the same way.
        if (m_homeBarOfSource != 0)
            m_tpBtn->hide();
    }
    if (m_stBtn) {
        if (state & 0x1) {
            press(m_stBtn);
            m_stBtn->show();
        } else {
            m_stBtn->hide();
            release(m_stBtn);
        }
        if (m_homeBarOfSource != 0)
            m_stBtn->hide();
    }
}

// Routes one climate entry to its widget. The widget types differ, the left temperature being a
// label and the right one a button, and findChild returns null for a wrong type, so a change of
// type in the form must be repeated here.
void BaseBar::setAirConditionState(QString key, int value)
{
    if (key == QLatin1String("airWingSpeed")) {
        if (auto *wind = findChild<KxMultipleButton *>(QStringLiteral("wind")))
            wind->setCurrentValue(value);
    } else if (key == QLatin1String("airBlowerDirection")) {
        if (auto *blower = findChild<KxMultipleButton *>(QStringLiteral("Blower")))
            blower->setCurrentValue(value);
    } else if (key == QLatin1String("airLeftTemperature")) {
        if (auto *left = findChild<QLabel *>(QStringLiteral("LTemperature")))
            left->setText(temperatureText(value));
    } else if (key == QLatin1String("airRightTemperature")) {
        if (auto *right = findChild<KxIconButton *>(QStringLiteral("right_temperature_btn")))
            right->setDisplayText(temperatureText(value));
    } else if (key == QLatin1String("wirelesscharge")) {
        if (auto *qi = findChild<KxIconButton *>(QStringLiteral("Qi_btn")))
            qi->hide();
    }
}

void BaseBar::setTitleLab()
{
    auto *titleBkg = findChild<QLabel *>(QStringLiteral("titleBkg"));
    // Hidden before the source is looked at, so that a logo left by source 8 does not stay behind
    // another title.
    if (titleBkg)
        titleBkg->hide();
    auto *title = findChild<KxRollingText *>(QStringLiteral("titleLab"));
    if (!title)
        return;
    // The title for a source number not listed below.
    const char *text = "Sources";
    switch (AppData::GetInstance()->curAudioSource()) {
    case 0:
        text = "Radio";
        break;
    case 5:
        text = "AV In";
        break;
    case 8:
        showSiriusXmTitle(title, titleBkg);
        return;
    case 10:
        text = "USB";
        break;
    case 12:
        text = "Aux-In";
        break;
    case 52:
        text = "Android Auto";
        break;
    case 53:
        text = "Apple CarPlay";
        break;
    case 56:
        text = "BT Music";
        break;
    default:
        break;
    }
    // The English literal is the lookup key. A text with no translation is shown as it stands.
    title->setText(QCoreApplication::translate("BaseBar", text));
}

// The logo stands in for the title; the host supplies it.
void BaseBar::showSiriusXmTitle(KxRollingText *title, QLabel *titleBkg)
{
    // Emptied so that the previous source's text does not show together with the logo.
    title->setText(QString());
    if (!titleBkg)
        return;
    const QPixmap pixmap = panekit::loadPicture(QStringLiteral(":/images/SiriusXM_LOGO2.png"));
    // Fits the logo into 122 by 34 without distortion: a 244 by 34 picture becomes 122 by 17. A
    // picture that failed to load is passed on unscaled, which leaves the label empty.
    titleBkg->setPixmap(pixmap.isNull() ? pixmap : pixmap.scaled(122, 34, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    titleBkg->show();
}

// Empty text is ignored rather than clearing the title, and a size of 0 or less keeps the current
// font.
void BaseBar::setCurrentTitle(QString text, int fontSize)
{
    auto *title = findChild<KxRollingText *>(QStringLiteral("titleLab"));
    if (!title || text.isEmpty())
        return;
    if (fontSize > 0) {
        // Changes a copy of the current font, so family and weight survive the new size.
        QFont font = title->font();
        font.setPointSize(fontSize);
        title->setFont(font);
    }
    title->setText(text);
}

void BaseBar::DispStateSlot(int state)
{
    auto *disp = findChild<KxIconButton *>(QStringLiteral("dispButton"));
    if (!disp)
        return;
    switch (state) {
    case 0:
        disp->setNormalImage(QStringLiteral(":/basebar_images/screen0-N.png"));
        disp->setPressImage(QStringLiteral(":/basebar_images/screen0-P.png"));
        break;
    case 1:
        disp->setNormalImage(QStringLiteral(":/basebar_images/screen1-N.png"));
        // States 1 and 2 use the normal picture for the press as well, so the button does not
        // change under the finger.
        disp->setPressImage(QStringLiteral(":/basebar_images/screen1-N.png"));
        break;
    case 2:
        disp->setNormalImage(QStringLiteral(":/basebar_images/screen2-N.png"));
        disp->setPressImage(QStringLiteral(":/basebar_images/screen2-N.png"));
        break;
    default:
        break;
    }
}

void BaseBar::brightnessChangeSlot(int value)
{
    auto *selector = findChild<KxMultipleButton *>(QStringLiteral("closescreenmult"));
    if (!selector || value > 20)
        return;
    // Splits the level into three steps: up to 7 gives 0, 8 to 14 gives 1, and 15 to 20 gives 2.
    // Levels above 20 were turned away earlier.
    selector->setCurrentValue(value <= 7 ? 0 : value <= 14 ? 1 : 2);
}

void BaseBar::refreshSplitScreenBtn(bool on)
{
    if (!m_splitBtn)
        return;
    // The picture shows the opposite of the current state: the full pair while the split is on,
    // the split pair while it is off.
    if (on) {
        m_splitBtn->setNormalImage(QStringLiteral(":/basebar_images/full-N.png"));
        m_splitBtn->setPressImage(QStringLiteral(":/basebar_images/full-P.png"));
    } else {
        m_splitBtn->setNormalImage(QStringLiteral(":/basebar_images/split-N.png"));
        m_splitBtn->setPressImage(QStringLiteral(":/basebar_images/split-P.png"));
    }
}

void BaseBar::changeAAState(bool state)
{
    if (!m_phoneLinkBtn)
        return;
    m_phoneLinkBtn->setNormalImage(QStringLiteral(":/basebar_images/01_android_auto"));
    m_phoneLinkBtn->setVisible(state);
}

// Entry point for named state changes. Each name is turned into a state flag, a level or a call to
// one of the setters above, and refreshComBar then redraws the bar, even for a name that matched
// nothing.
void BaseBar::entryChangedSlot(QString activityName, QVariant data)
{
    // The entry named by m_disActivity is ignored completely, including the redraw.
    if (activityName == m_disActivity)
        return;
    if (m_carPlayBtn && activityName == m_carPlayBtn->buttonID()) {
        setState(StateCarPlay, data.toBool());
    } else if (m_phoneLinkBtn && activityName == m_phoneLinkBtn->buttonID()) {
        setState(StateAndroidAuto, data.toBool());
    } else if (activityName == QLatin1String("autolink")) {
        setState(StateAutoLink, data.toBool());
    } else if (activityName == QLatin1String("iosmirror")) {
        setState(StateIosMirror, data.toBool());
    } else if (activityName == QLatin1String("btphone")) {
        // Phone and music share one connected flag. When one of them ends, the other is asked, so
        // closing the phone while music mode is still on keeps the flag set.
        setState(StateBtConnected, data.toBool() || infoState(QStringLiteral("btMusicMode")));
    } else if (activityName == QLatin1String("btMusicMode")) {
        setState(StateBtConnected, data.toBool() || infoState(QStringLiteral("btphone")));
    } else if (activityName == QLatin1String("btSignal")) {
        setBtSignal(data.toInt());
    } else if (activityName == QLatin1String("btBattery")) {
        setBattery(data.toInt());
    } else if (activityName == QLatin1String("airplay")) {
        setState(StateAirPlay, data.toBool());
    } else if (activityName == QLatin1String("volume")) {
        const bool mute = data.toBool();
        AppData::GetInstance()->setMuteState(mute);
        s_gBasebarVolVal = mute;
        setMuteState(mute);
        emit SendAdditionalMuteState(mute);
    } else if (activityName == QLatin1String("radioState")) {
        setRadioState(data.toUInt());
    } else if (activityName == QLatin1String("airWingSpeed") || activityName == QLatin1String("airBlowerDirection")
               || activityName == QLatin1String("airCircle") || activityName == QLatin1String("airLeftTemperature")
               || activityName == QLatin1String("airRightTemperature")
               || activityName == QLatin1String("airOutTemperature")
               || activityName == QLatin1String("wirelesscharge")) {
        setAirConditionState(activityName, data.toInt());
    }
    refreshComBar();
}

void BaseBar::showAudioSrcTips(int Audiorc, bool isShow)
{
    auto *tips = findChild<QLabel *>(QStringLiteral("srcTips"));
    if (!tips)
        return;
    tips->clear();
    static const char *const kSources[] = {"USB", "BT Music", "AUX", "SmartLink"};
    // Guards the index into kSources, which has entries 0 to 3. The label has already been cleared
    // by then.
    if (Audiorc < 0 || Audiorc > 3)
        return;
    if (!isShow) {
        tips->clear();
        tips->hide();
        return;
    }
    // The text goes out through the controller, whose constructor connects this signal to its
    // module dialog; the label itself is not filled.
    emit BaseControl::getInstance()->promtMessageSgl(QCoreApplication::translate("QObject", kSources[Audiorc]));
}

// Shows one reusable notice and returns the id of the timer that limits it. A second call while it
// is visible replaces the text and restarts the time.
int BaseBar::notifyADAS(const QString &tip, int ms)
{
    if (!m_notice) {
        m_notice = new ComMessage(QRect(100, 150, 824, 240), tip, kxappframework::UIManager::getUIHerarchy(0));
        m_notice->setWordWarp(true);
        m_notice->setBackgroundColor(QColor(10, 10, 10, 255));
    } else {
        m_notice->setTip(tip);
    }
    m_notice->show();
    // Without this, the earlier notice's timer would keep running and could cut the new one short.
    if (m_noticeTimerId)
        killTimer(m_noticeTimerId);
    // Refused, the timer would never end the notice.
    if (ms < 0) {
        qCWarning(lcBar) << "notice time" << ms << "ms is negative, using" << kDefaultNoticeMs << "ms";
        ms = kDefaultNoticeMs;
    }
    m_noticeTimerId = startTimer(ms, Qt::CoarseTimer);
    return m_noticeTimerId;
}

void BaseBar::updatetmpsui()
{
    m_form->tmpswarning->setVisible(AppData::GetInstance()->getVEXTmpsShowHide() == 1);
}

// Status 2 starts the blinking warning and any other value hides it. The second argument is not
// read.
void BaseBar::vexSWCBatteryStatus(int lstatus, int)
{
    auto *battery = findChild<KxBackgroundImage *>(QStringLiteral("SWCBatStatus"));
    if (!battery)
        return;
    // Stopped before the new state is applied: showLowBattery overwrites the timer id, so a
    // repeated status 2 would otherwise leave a second timer running that nobody could kill.
    stopBattBlink();
    if (lstatus == 2)
        showLowBattery(battery);
    else
        battery->hide();
}

void BaseBar::showLowBattery(KxBackgroundImage *battery)
{
    battery->setPixmap(QString::fromLatin1(kNoPowerImage));
    battery->show();
    m_battBlinkTimerId = startTimer(kBattBlinkMs, Qt::CoarseTimer);
    m_battImageShown = true;
}

void BaseBar::stopBattBlink()
{
    if (m_battBlinkTimerId)
        killTimer(m_battBlinkTimerId);
    m_battBlinkTimerId = 0;
}

// Swaps picture and blank on each tick, with m_battImageShown remembering the phase. It does not
// end the blinking itself; stopBattBlink does.
void BaseBar::battBlinkTick()
{
    if (auto *battery = findChild<KxBackgroundImage *>(QStringLiteral("SWCBatStatus"))) {
        if (m_battImageShown) {
            // No picture loads under this name, so the pixmap is null and the widget goes blank
            // while remaining shown.
            battery->setPixmap(QPixmap(QStringLiteral(" ")));
            m_battImageShown = false;
        } else {
            battery->setPixmap(QString::fromLatin1(kNoPowerImage));
            m_battImageShown = true;
        }
    }
    killTimer(m_battBlinkTimerId);
    m_battBlinkTimerId = startTimer(kBattBlinkMs, Qt::CoarseTimer);
}

void BaseBar::DvrTopBarSlot(bool show)
{
    if (auto *dvr = findChild<KxIconButton *>(QStringLiteral("openDVRBtn")))
        dvr->setVisible(show);
}

void BaseBar::refreshTpmsWarnSlot(bool)
{
}

void BaseBar::manualGearShiftTipSlot(int)
{
}

void BaseBar::slotCanModuleNewData(CAN_DATA_BUFFER)
{
}
