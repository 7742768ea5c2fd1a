// Core temperature watchdog: three hot samples in a row mute, three very hot
// ones reset the system through the MCU.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/logging.h"

#include "appframework/mainappprotocolcomm.h"
#include "services/audiocontrol.h"
#include "services/platformcontrol.h"

#include <QTimer>

namespace {

// The two levels overlap: a sample of 115 or more also counts as a hot one, so the critical level
// has to stay above the hot one and be tested first.
constexpr int HotCelsius = 110;
constexpr int CriticalCelsius = 115;
constexpr int SamplesInARow = 3;
// After a mute the count stands here, so one more hot sample mutes again
// when the user has unmuted meanwhile.
constexpr int RearmedHotCount = 2;
constexpr int WatchdogResetReason = 30;
constexpr int SelfTestResetReason = 1;

constexpr int SelfTestStart = 60;
constexpr int SelfTestStep = 10;
int m_lastCoreTemp = SelfTestStart;

void systemReset(int reason)
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->SystemReset(reason);
}

} // namespace

// Keeps two counts of samples in a row. A very hot sample raises both, a hot one raises the first
// and clears the second, a cooler one clears both. So 116, 116, 112 mutes at the third sample,
// while 116, 116, 116 resets. Without a platform service the counts stand and -1 is logged.
void BaseControl::getPlatformCoreTemperatureSlot()
{
    PlatformControl *platform = PlatformControl::getInstance();
    const int t = platform ? platform->getPlatformCoreTemperature() : -1;
    if (platform) {
        mCoreTemperature = t;
        if (t >= CriticalCelsius) {
            ++mOver110Count;
            ++mOver115Count;
            if (mOver115Count >= SamplesInARow) {
                systemReset(WatchdogResetReason);
                // Cleared so that another reset takes three new very hot samples.
                mOver110Count = 0;
                mOver115Count = 0;
                qCWarning(lcPower) << "CRITICAL: Temperature over 115 to restart and num over 3!";
            }
        } else if (t >= HotCelsius) {
            mOver115Count = 0;
            ++mOver110Count;
            AudioControl *audio = AudioControl::getInstance();
            // While audio is already muted the count goes on rising without a new mute. Without an
            // audio service the signal still goes out.
            if (mOver110Count >= SamplesInARow && !(audio && audio->isMute())) {
                qCWarning(lcPower) << "CRITICAL: Temperature over 110 to mute and num over 3!";
                if (audio)
                    audio->setMute(true, false);
                emit refreshTopbarMuteBtnSig();
                mOver110Count = RearmedHotCount;
            }
        } else {
            mOver110Count = 0;
            mOver115Count = 0;
        }
    }
    qCDebug(lcPower) << "getPlatformCoreTemperatureSlot" << __LINE__ << "current CoreTemperature:" << t;
}

// Walks a made-up temperature through the same limits, without waiting for three samples. From 60
// the calls give 70, 80, 90 and 100 with no action, 110 mutes, and 120 asks for the reset and
// stops the timer.
void BaseControl::getPlatformCoreTemperatureTestSlot()
{
    qCDebug(lcPower) << "getPlatformCoreTemperatureTestSlot" << __LINE__ << "getPlatformCoreTemperatureTestSlot ======>"
                     << "m_lastCoreTemp:" << m_lastCoreTemp;
    m_lastCoreTemp += SelfTestStep;
    if (m_lastCoreTemp >= CriticalCelsius) {
        qCWarning(lcPower) << "Temperature over 115 to restart !";
        systemReset(SelfTestResetReason);
        mTemperatureTestTimer->stop();
    } else if (m_lastCoreTemp >= HotCelsius) {
        if (AudioControl *audio = AudioControl::getInstance())
            audio->setMute(true, false);
        qCWarning(lcPower) << "CRITICAL: Temperature over 110 to mute !";
    } else {
        qCDebug(lcPower) << "CRITICAL: Temperature others nothing to do !";
    }
}

// Needed before a second run: the value stays at 120 after the first, so the next step would go
// straight to the reset.
void BaseControl::resetTemperatureTest()
{
    m_lastCoreTemp = SelfTestStart;
}
