// Power, standby and ACC: the real power-off, the fake power-off state, the
// display standby, the machine-state word and the host's suspend hooks.

#include "base/basecontrol/basecontrol.h"

#include "base/TFTStandby/tftstandby.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/screensaver/screensaver.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/modulemanager.h"
#include "services/audiocontrol.h"
#include "services/displaycontrol.h"
#include "services/touchkeyservice.h"
#include "services/wificontrol.h"
#include "settings/datasavecontrol.h"
#include "settings/resumestridconst.h"
#include "settings/setupstridconst.h"

#include <QTimer>

namespace {

// Screen standby (4) and fake power-off (177) share this group; both send 1 for on and 0 for off.
constexpr uint McuGroup = 12;
constexpr uint SubScreenStandby = 4;
constexpr uint SubFakePowerOff = 177;
constexpr int PauseSourceKey = 63;
constexpr int ResumeSourceKey = 62;
constexpr int PowerOffDelayMs = 3000;
// Idle is 1, not 0, so a status of 0 counts as a call in the tests below. The phone code writes
// its own CallIdle into the same fields, and the two values must stay equal.
constexpr int CallIdle = 1;
constexpr int CarPlaySource = 53;
constexpr int DimmerByTimeOfDay = 3;
constexpr int AttachAndroidAuto = 1;
constexpr int AttachBluetooth = 2;

// Values of the high byte that handleMachineMiscState() takes from the word. Numbers missing here
// change nothing in this class but are still passed on to the current source.
enum MachineItem {
    ItemParking = 0,
    ItemReverse = 1,
    ItemIllumination = 2,
    ItemAcc = 4,
    ItemRestoreDefaults = 5,
    ItemRestoreAudioDefaults = 6,
    ItemPowerReady = 8,
    ItemPowerReadyToo = 18,
};

// "Visible" below means shown by its own state: a view stays shown while the
// UI layer above it is hidden for a moment.
void hideStandbyView()
{
    // With no view there is nothing to hide, and the test keeps getInstance() from being called
    // just for that.
    if (TFTStandby::instanceIsNull())
        return;
    TFTStandby *view = TFTStandby::getInstance();
    if (!view->isHidden())
        view->hideTFTStandby();
}

void hideScreenSaver()
{
    if (ScreenSaver::instanceIsNull())
        return;
    ScreenSaver *saver = ScreenSaver::getInstance();
    if (!saver->isHidden())
        saver->hideScreenSaver();
}

bool standbyViewShown()
{
    return !TFTStandby::instanceIsNull() && !TFTStandby::getInstance()->isHidden();
}

// Not over a live reverse view: the camera picture stays seen, and reverse
// released puts the view up once the flags still ask for it.
void showStandbyView(const BaseControl &c)
{
    if (c.mPrivate->checkUIShow())
        return;
    TFTStandby *view = TFTStandby::getInstance();
    if (view->isHidden())
        view->showTFTStandby();
}

// Display standby off here; the caller tells the MCU.
void dropStandby(BaseControl &c)
{
    c.mTFTStandby = false;
    hideStandbyView();
    hideScreenSaver();
}

void setCvbsOutDisable(bool disable)
{
    if (DisplayControl *display = DisplayControl::getInstance())
        display->setCvbsOutDisable(disable, false);
}

bool callsIdle(const AppData &data)
{
    // Both phones have to be idle; one call on either side is enough to hold back the resume key.
    return data.phoneCallStatus() == CallIdle && data.cpPhoneCallStatus() == CallIdle;
}

// Takes the pointer by reference so that the caller's member becomes null and a later prompt makes
// a new timer. A second call finds null and returns.
void stopAndRelease(QTimer *&timer)
{
    if (!timer)
        return;
    if (timer->isActive())
        timer->stop();
    timer->deleteLater();
    timer = nullptr;
}

} // namespace

// --- Real power-off

void BaseControl::KeyPowerProcess(bool flag)
{
    // The argument works the other way round from what one may expect: false starts the power-off
    // and true does nothing.
    if (flag)
        return;
    // The modules hear of it right away, about three seconds before the timer ends, and hear it
    // again on each further request.
    kxappframework::ModuleManager::self()->onPowerOff();
    // Re-armed per call: the power-off follows the last request by 3000 ms.
    if (mPowerOffTimerId != 0)
        killTimer(mPowerOffTimerId);
    // Requests at 0 and 2000 ms end at about 5000 ms, because the first timer is killed. A coarse
    // timer may be off by 5 percent, here 150 ms.
    mPowerOffTimerId = startTimer(PowerOffDelayMs, Qt::CoarseTimer);

    const AppData *data = AppData::GetInstance();
    if (data && (data->isHaveAndroidAuto() || data->isHaveCarplay())) {
        if (WifiControl *wifi = WifiControl::getInstance())
            wifi->disable("wlan0");
    }
}

// --- Fake power-off

// The sound goes off for fake power-off. doMute does nothing once the flag
// is set, so the mute itself is made sure of afterwards.
static void muteForFakePowerOff(BaseControl &c, AppData &data, bool markMuted)
{
    AudioControl *audio = AudioControl::getInstance();
    // Sound that was already off is left as it is and not marked, so the mark stands for a mute
    // made here.
    if (!audio || audio->isMute())
        return;
    c.doMute();
    if (markMuted)
        data.setIsMuteForFakePowerOff(true);
    if (!audio->isMute())
        audio->setMute(true, false);
}

static void unmuteAfterFakePowerOff(BaseControl &c)
{
    AudioControl *audio = AudioControl::getInstance();
    // The callers clear mFakePowerOff before they come here, because doMute() does nothing while
    // it is set.
    if (audio && audio->isMute())
        c.doMute();
}

// The common end of entering fake power-off: dark screen, no video out, no
// Bluetooth (unless Android Auto needs it).
static void enterFakePowerOffTail(BaseControl &c, AppData &data, bool tellMcu, bool rememberSource)
{
    // Also over a flag that a camera, turn-light or voice key left set when
    // it hid the view: fake power-off is never without its dark screen.
    c.mTFTStandby = true;
    showStandbyView(c);
    if (tellMcu)
        c.SendDataToMcu(McuGroup, SubFakePowerOff, 1);
    setCvbsOutDisable(true);
    if (c.mInfoModule && !data.isHaveAndroidAuto())
        emit c.mInfoModule->signalBtDisConnectAll();
    if (rememberSource)
        data.setLastAudioSourceAfterFakepower(data.curAudioSource());
    data.setIsFakePowerOff(c.mFakePowerOff);
}

static void leaveFakePowerOffTail(BaseControl &c, AppData &data, bool tellMcu)
{
    if (c.mTFTStandby)
        dropStandby(c);
    if (tellMcu)
        c.SendDataToMcu(McuGroup, SubFakePowerOff, 0);
    if (callsIdle(data))
        c.sendMcuKeyPressedSignal(ResumeSourceKey, 0);
    setCvbsOutDisable(false);
    if (c.mInfoModule && !data.isHaveCarplay() && !data.isHaveAndroidAuto())
        emit c.mInfoModule->signalBtStartAutoConnection();
    data.setIsFakePowerOff(c.mFakePowerOff);
}

void BaseControl::HandleMcuFakerPowerInfo(int state)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    // A repeated report of 1 just drops Bluetooth again. Going through the whole entry would pause
    // once more and overwrite the remembered audio source.
    if (mFakePowerOff && state == 1) {
        if (mInfoModule && !data->isHaveAndroidAuto())
            emit mInfoModule->signalBtDisConnectAll();
        return;
    }

    const bool soundReady = data->AudioInitOK() || data->getSrcCanbeStarted();
    if (state != 0) {
        // Reverse gear blocks entering, so the screen is not darkened while the driver backs up.
        // Leaving with state 0 is not blocked.
        if (data->getIsReversing())
            return;
        // Sent while the flag is still clear, so that the key filter lets it by.
        sendMcuKeyPressedSignal(PauseSourceKey, 0);
        mFakePowerOff = true;
        if (soundReady)
            muteForFakePowerOff(*this, *data, false);
        enterFakePowerOffTail(*this, *data, false, true);
        return;
    }

    // Cleared first, because both the unmute and the resume key depend on it.
    mFakePowerOff = false;
    if (soundReady)
        unmuteAfterFakePowerOff(*this);
    leaveFakePowerOffTail(*this, *data, false);
}

void BaseControl::HandleCapacitorPowerKey(int val)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    // Compared with idle and not with active, since mBtCallState can also hold 7 once a call has
    // begun.
    const bool callUp = mBtCallState != CallIdle || mCpCallActive;
    // A call blocks entering, not leaving, so an incoming call can still wake the unit through
    // checkExitFakePowerOff().
    if (!mFakePowerOff && callUp) {
        emit promtMessageSgl(tr("Can't power off during a phone call."));
        return;
    }

    const bool soundReady = data->AudioInitOK();
    // The key is a toggle: if fake power-off is on, it leaves whatever val says. val matters for
    // entering alone.
    if (mFakePowerOff) {
        mFakePowerOff = false;
        if (soundReady)
            unmuteAfterFakePowerOff(*this);
        if (mBtCallState != CallIdle)
            data->setIsMuteForFakePowerOff(false);
        leaveFakePowerOffTail(*this, *data, true);
        return;
    }

    // Besides not telling the MCU, this way sends no pause key and does not remember the audio
    // source.
    if (val == 1) {
        // The quiet enter: the MCU is not told.
        mFakePowerOff = true;
        if (soundReady)
            muteForFakePowerOff(*this, *data, false);
        enterFakePowerOffTail(*this, *data, false, false);
        return;
    }

    // The order is the same as for the MCU's report: pause key, flag, mute, then the common end.
    sendMcuKeyPressedSignal(PauseSourceKey, 0);
    mFakePowerOff = true;
    if (soundReady)
        muteForFakePowerOff(*this, *data, true);
    enterFakePowerOffTail(*this, *data, true, true);
}

void BaseControl::checkExitFakePowerOff()
{
    // Without this test the toggle would switch fake power-off on for a unit that is awake.
    if (mFakePowerOff)
        HandleCapacitorPowerKey(0);
}

// --- Machine-state word

static void handlePowerReady(BaseControl &c, AppData &data, int state)
{
    // State 0 is the closing side: video out off, source paused, sound muted. Any other state
    // undoes this. Note that AppData's ACC state is set to true for 0 and to false otherwise.
    if (state == 0) {
        data.setAccState(true);
        setCvbsOutDisable(true);
        if (c.mInfoModule) {
            // With Android Auto connected its Bluetooth link is kept and type 1 is saved;
            // otherwise the links are dropped and type 2 is saved.
            if (data.isHaveAndroidAuto()) {
                DataSaveControl::saveSettingData(SetupStrIdConst::setupAndroidAutoAttachType, AttachAndroidAuto);
            } else {
                emit c.mInfoModule->signalBtDisConnectAll();
                DataSaveControl::saveSettingData(SetupStrIdConst::setupAndroidAutoAttachType, AttachBluetooth);
            }
            // CarPlay as the audio source gets no pause key.
            if (data.curAudioSource() != CarPlaySource)
                emit c.mcuKeyPressed(PauseSourceKey, 0);
        }
    } else {
        data.setAccState(false);
        setCvbsOutDisable(false);
        // With CarPlay connected there is neither a Bluetooth reconnect nor a resume key.
        if (c.mInfoModule && !data.isHaveCarplay()) {
            // Read with true, whatever the store's own default says.
            const bool autoConnect = DataSaveControl::readSettingData(SetupStrIdConst::AutoConnectMode, true).toBool();
            if (autoConnect && !data.isHaveCarplay())
                emit c.mInfoModule->signalBtStartAutoConnection();
            emit c.mcuKeyPressed(ResumeSourceKey, 0);
        }
    }
    if (data.AudioInitOK()) {
        if (AudioControl *audio = AudioControl::getInstance())
            audio->setMute(state == 0, false);
    }
}

void BaseControl::handleMachineMiscState(int key, int value)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    // The word holds the item in bits 8 to 15 and its state in bits 0 to 7. 0x0181 is item 1 with
    // state 0x81, which masked with 0x7F leaves 1: reverse is engaged. 0x0180 leaves 0: it is not.
    const int item = (value >> 8) & 0xFF;
    const int state = value & 0xFF;

    switch (item) {
    case ItemParking:
        data->setIsParking(state != 0);
        // The signal has its own numbering: 0 for parking, 2 for reverse, 3 for ACC off. These are
        // not the item numbers.
        emit VechileStatusChanged(0, state != 0 ? 1 : 0);
        break;
    case ItemReverse: {
        // Bit 7 alone is no reverse gear.
        const bool engaged = (state & 0x7F) != 0;
        qCInfo(lcPower) << (engaged ? "==================>>>>setIsReversing true" : "==================>>>>setIsReversing false");
        data->setIsReversing(engaged);
        emit VechileStatusChanged(2, engaged ? 1 : 0);
        break;
    }
    case ItemIllumination: {
        const int dimmer = DataSaveControl::readSettingData(SetupStrIdConst::setupDimmer, 0).toInt();
        data->setIlluminationStatus(state != 0);
        // The lamp state is stored in every case, but with dimmer setting 3 the brightness does
        // not follow it.
        if (dimmer != DimmerByTimeOfDay)
            HandleIllumiChange(state != 0);
        break;
    }
    case ItemAcc:
        qCInfo(lcPower) << "acc state:" << state;
        // Just the change to 0 acts here. The volume data is dealt with before handleAccOff()
        // starts the power-off.
        if (state == 0) {
            RestoreVolumeData(0);
            emit VechileStatusChanged(3, 1);
            handleAccOff();
        }
        break;
    case ItemRestoreDefaults:
        RestoreVolumeData(1);
        RestoreDefaultData();
        // Sent last, so that the MCU receives the restored values and not the old ones.
        SendSettingsToMCU();
        break;
    case ItemRestoreAudioDefaults:
        RestoreVolumeData(1);
        RestoreDefaultAudioData();
        SendSettingsToMCU();
        break;
    case ItemPowerReady:
    case ItemPowerReadyToo:
        // Before the unit is ready the word is not even handed on.
        if (!data->isReadyReceiveMachineState())
            return;
        handlePowerReady(*this, *data, state);
        break;
    default:
        break;
    }
    // Comes after the switch, so the source that gets the word finds AppData already updated.
    // Unknown items are passed on too.
    emit mcyKeyToCurSource(key, value);
}

void BaseControl::handleAccOff()
{
    const AppData *data = AppData::GetInstance();
    QString name = data ? data->GetCurAduioSrcName() : QString();
    const QVariant resume = DataSaveControl::readSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName);
    const QString stored = resume.isValid() ? resume.toString() : QString();
    qCInfo(lcPower) << "======>>handleAccOff resume src " << name;

    // Only these sources come back by themselves after the next start.
    if (name != QLatin1String("radio") && name != QLatin1String("auxin") && name != QLatin1String("siriusxm"))
        name = QStringLiteral("none");
    // Saves a write when nothing changed: radio now and radio stored writes nothing, while CarPlay
    // now and radio stored writes "none". If nothing valid was stored, the name differs and is
    // written.
    if (name != stored)
        DataSaveControl::saveSrcResume(ResumeStrIdConst::activityGroup, ResumeStrIdConst::activityName, name);
    KeyPowerProcess(false);
}

// --- Display standby

void BaseControl::enterTFTStandby()
{
    bool leave = mTFTStandby;
    // A flag without its view (a camera, turn-light or voice key hid it) is
    // no standby to leave: the view comes back and the screen goes off.
    if (!standbyViewShown() && !mPrivate->checkUIShow())
        leave = false;
    if (leave) {
        dropStandby(*this);
    } else {
        mTFTStandby = true;
        showStandbyView(*this);
    }
    SendDataToMcu(McuGroup, SubScreenStandby, mTFTStandby ? 1 : 0);
}

void BaseControl::exitTFTStandby()
{
    // While fake power-off is on, the dark screen belongs to it and is ended by
    // leaveFakePowerOffTail().
    if (!mTFTStandby || mFakePowerOff)
        return;
    mTFTStandby = false;
    exitTFTStandbyWithOutReason();
}

void BaseControl::exitTFTStandbyWithOutReason()
{
    // Tests nothing and leaves mTFTStandby alone, so a caller that ends a standby has to clear the
    // flag itself, as exitTFTStandby() does.
    SendDataToMcu(McuGroup, SubScreenStandby, 0);
    hideScreenSaver();
    hideStandbyView();
}

void BaseControl::checkAndExitTFTStandby()
{
    if (!mTFTStandby)
        return;
    dropStandby(*this);
    SendDataToMcu(McuGroup, SubScreenStandby, 0);
}

void BaseControl::handleTFTStandbyKey()
{
    const AppData *data = AppData::GetInstance();
    if (data && !data->getIsReversing() && data->VEXCameraType() == 0)
        enterTFTStandby();
}

void BaseControl::exitScreenSaver()
{
    hideScreenSaver();
}

// Reverse gear hid the standby view, and hiding deletes it: look for a view
// that no longer shows, not for one that still exists.
void BaseControl::restoreStandbyAfterReverse()
{
    if (!mFakePowerOff && !mTFTStandby)
        return;
    if (!TFTStandby::instanceIsNull() && !TFTStandby::getInstance()->isHidden())
        return;
    TFTStandby::getInstance()->showTFTStandby();
    // Here mTFTStandby is certainly set, so 1 goes out. In fake power-off the MCU gets no screen
    // standby message.
    if (!mFakePowerOff)
        SendDataToMcu(McuGroup, SubScreenStandby, mTFTStandby ? 1 : 0);
}

// --- Host hooks

void BaseControl::suspendBeginSlot()
{
    // The timers go before the dialogs, so no time-out arrives for a dialog that is about to be
    // deleted.
    stopAndRelease(mSecondDialogTimer);
    stopAndRelease(mDeviceSelectTimer);
    stopAndRelease(mDialogTimer);
    if (mDeviceSelect)
        mDeviceSelect->deleteLater();
    // deleteLater() acts later, in the event loop, so the pointer is cleared now. showFRXDialog(),
    // for one, takes a pointer that is set for an open dialog and would show nothing.
    if (mModuleDialog) {
        mModuleDialog->deleteLater();
        mModuleDialog = nullptr;
    }
    if (mTopDialog) {
        mTopDialog->deleteLater();
        mTopDialog = nullptr;
    }
}

void BaseControl::resumeBeginSlot()
{
}

void BaseControl::restartAutoStandbyTimer()
{
    TouchKeyService::GetInstance()->restartAutoStandbyTimer();
}

void BaseControl::screenTouchSlot()
{
}
