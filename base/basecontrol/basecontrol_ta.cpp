// Radio traffic announcements: the radio comes to the front while one is
// read out, and the source it replaced comes back after it.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"

#include "appdata/appdata.h"

namespace src = panekit::source;
using panekit::control::startActivity;

namespace {

constexpr int TARetryMs = 1000;
constexpr int TAResumeMs = 500;
constexpr int FwMediaPlay = 0x1100230;

// The saved source's activity, or the radio's when that source is gone.
QString returnActivity(const AppData *data, int saved)
{
    const QString name = data->GetSourceName(saved);
    // SiriusXM, DTV and none have no activity of their own.
    if (name.isEmpty())
        return QStringLiteral("radio");
    // A disc counts as gone at loader state 0, and Bluetooth music when A2DP is down; the rest go
    // by their device flags. Names not listed here are returned as they are.
    const bool gone = (name == QLatin1String("usb") && !data->isHaveUSB())
                      || (name == QLatin1String("card") && !data->isHaveSD())
                      || (name == QLatin1String("disc") && data->getDiscLoaderState() == 0)
                      || (name == QLatin1String("ipod") && !data->isHaveIpod())
                      || (name == QLatin1String("AndroidAuto") && !data->isHaveAndroidAuto())
                      || (name == QLatin1String("carplay") && !data->isHaveCarplay())
                      || (name == QLatin1String("btMusicMode") && !data->getIsA2dpConnected());
    return gone ? QStringLiteral("radio") : name;
}

} // namespace

// An id of 0 means no timer is running. Resetting it matters, because the retry timer is started
// only when its id is 0.
void BaseControl::killTATimer(int &id)
{
    if (id == 0)
        return;
    killTimer(id);
    id = 0;
}

// A val of 0 starts an announcement and any other ends it. From USB in front, 0 saves USB, sets
// the flag and starts the radio; a later 1 starts USB again and clears both. Whatever branch is
// taken, the key is also passed on to the current source.
void BaseControl::handleRadioTAEvent(int key, int val)
{
    // A new event cancels a resume still pending from the previous return.
    killTATimer(mTAResumeTimerId);
    AppData *data = AppData::GetInstance();
    if (!data) {
        emit mcyKeyToCurSource(key, val);
        return;
    }
    const bool callIdle = data->phoneCallStatus() == src::CallIdle;

    if (val == 0) {
        const bool radioInFront = data->curAudioSource() == src::Radio && data->curSource() == src::Radio
                                  && !data->isHomeActivity();
        // During a call, in reverse gear or with the radio already in front, the flag stays
        // untouched and no source is saved.
        if (callIdle && !data->getIsReversing() && !radioInFront) {
            data->setRdsTaFlag(true);
            mLastTAAudioSrc = data->curAudioSource();
            killTATimer(mTARetryTimerId);
            startActivity(QStringLiteral("radio"));
        }
    } else if (!data->RdsTaFlag() || data->curAudioSource() == mLastTAAudioSrc) {
        data->setRdsTaFlag(false);
        killTATimer(mTARetryTimerId);
    } else if (data->getIsReversing() || !callIdle || mCpCallActive) {
        // Retried every second, through the key path, until it can return.
        if (mTARetryTimerId == 0)
            mTARetryTimerId = startTimer(TARetryMs, Qt::CoarseTimer);
    } else {
        // The name is worked out before mLastTAAudioSrc is cleared below, and the radio stands in
        // when the saved device has gone.
        const QString name = returnActivity(data, mLastTAAudioSrc);
        startActivity(name);
        const bool androidAuto = name == QLatin1String("AndroidAuto");
        const bool carPlay = name == QLatin1String("carplay");
        if (androidAuto)
            showAndroidAutoSequence();
        else if (carPlay)
            showCarPlayRequest();
        // Projections also get a timer of half a second, besides the play key sent below at once.
        if (androidAuto || carPlay)
            mTAResumeTimerId = startTimer(TAResumeMs, Qt::CoarseTimer);
        data->setRdsTaFlag(false);
        mLastTAAudioSrc = 0;
        killTATimer(mTARetryTimerId);
        if (androidAuto) {
            emit androidautoKeyDispatch(FwMediaPlay, true);
            emit androidautoKeyDispatch(FwMediaPlay, false);
        } else if (carPlay) {
            emit carplayKeyDispatch(FwMediaPlay, true);
            emit carplayKeyDispatch(FwMediaPlay, false);
        }
    }
    emit mcyKeyToCurSource(key, val);
}

void BaseControl::DABTAControl(int)
{
}

void BaseControl::dabTAEnd()
{
    DABTAControl(1);
}
