// Split screen: a phone projection on the right beside another source on
// the left.

#include "base/mappcontrol/mappcontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"
#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"
#include "settings/setupstridconst.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace src = panekit::source;
using panekit::control::saveSetting;
using panekit::control::startActivity;

namespace {

// Upper bound on the widgets one broadcast reaches.
constexpr int BroadcastLimit = 1000;
constexpr int SplitRefreshMs = 500;
constexpr int SideStartGapMs = 10;
constexpr int NoProjectionPromptMs = 5000;
constexpr int UserEventCarPlaySplitEnd = 39;
constexpr int UserEventAndroidAutoSplitEnd = 40;

bool isProjection(int source)
{
    return source == src::CarPlay || source == src::AndroidAuto;
}

// The left side normally takes the source that is playing. A projection belongs on the right, so
// when one is in front or playing, the camera fills the left. This is tested first: CarPlay in
// front with audio None gives Camera, not Home.
int leftSide(const AppData *data)
{
    const int front = data->curSource();
    const int audio = data->curAudioSource();
    if (front == src::Camera || isProjection(audio) || isProjection(front))
        return src::Camera;
    if (audio == src::SplitNone || audio == src::None)
        return src::Home;
    return audio;
}

// The side that stays becomes the current source, and the audio source
// too when it plays sound. "None" is never written: it would lose the
// source the unit had.
void keepSide(AppData *data, int side)
{
    if (side == src::None)
        return;
    data->setCurSource(side);
    if (data->isAudioSource(side))
        data->setCurAudioSource(side);
}

// A side's activity; a source without one of its own (SiriusXM, DTV) keeps
// what the framework shows.
void startSide(const AppData *data, int side)
{
    const QString name = data->GetSourceName(side);
    if (name.isEmpty()) {
        qCInfo(lcSources) << "split screen: source" << side << "has no activity, none started";
        return;
    }
    startActivity(name);
}

} // namespace

// Also the slot of the refresh timer. The events are only queued here and handled once control is
// back in the event loop; the queue owns and deletes them, so each widget needs an event of its
// own.
void MAppControl::splitScreenBroadcast()
{
    const QWidgetList widgets = QApplication::allWidgets();
    const int visited = qMin(widgets.size(), BroadcastLimit);
    for (int i = 0; i < visited; ++i) {
        if (QWidget *widget = widgets.at(i))
            QCoreApplication::postEvent(widget, new kxappframework::SysEvent(kxappframework::SplitScreenType, 0,
                                                                             QVariant(-1), -1));
    }
}

void MAppControl::splitScreenMode(int on)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    BaseControl *control = BaseControl::getInstance();
    if (on) {
        if (mSplitRefreshTimer)
            mSplitRefreshTimer->stop();
        if (!data->isHaveCarplay() && !data->isHaveAndroidAuto()) {
            promptNoSupportSplitScreen();
            return;
        }
        const int left = leftSide(data);
        const int right = data->isHaveCarplay() ? src::CarPlay : src::AndroidAuto;
        data->setSplitScreenLeftSrcId(left);
        data->setSplitScreenRightSrcId(right);
        data->setSplitScreenMode(true);
        saveSetting(SetupStrIdConst::setupSplitLastMode, on);
        splitScreenBroadcast();
        panekit::Clock::sleepMSecs(SideStartGapMs);
        startSide(data, right);
        control->sendCPAAEvent(right);
        panekit::Clock::sleepMSecs(SideStartGapMs);
        startSide(data, left);
        control->sendCPAAEvent(left);
        return;
    }

    data->setSplitScreenMode(false);
    saveSetting(SetupStrIdConst::setupSplitLastMode, 0);
    const int left = data->splitScreenLeftSrcId();
    const int right = data->splitScreenRightSrcId();
    keepSide(data, data->keepLeftSource() ? left : right);
    if (data->keepLeftSource() && isProjection(right)) {
        if (data->isHaveCarplay())
            control->sendUserEvent(QStringLiteral("carplay"), UserEventCarPlaySplitEnd);
        else if (data->isHaveAndroidAuto())
            control->sendUserEvent(QStringLiteral("androidauto"), UserEventAndroidAutoSplitEnd);
    }
    data->setSplitScreenLeftSrcId(src::None);
    data->setSplitScreenRightSrcId(src::None);
    kxappframework::ActivityManager::self()->startActivity(QStringLiteral("exitsplitscreen"), true);
    if (!mSplitRefreshTimer) {
        mSplitRefreshTimer = new QTimer(this);
        mSplitRefreshTimer->setSingleShot(true);
        mSplitRefreshTimer->setInterval(SplitRefreshMs);
        connect(mSplitRefreshTimer, SIGNAL(timeout()), this, SLOT(splitScreenBroadcast()));
    }
    mSplitRefreshTimer->start(SplitRefreshMs);
}

void MAppControl::promptNoSupportSplitScreen()
{
    BaseControl::getInstance()->showModuleDialog(
        tr("Connect to Apple CarPlay or Android Auto to support split screen operation."), NoProjectionPromptMs);
}

// Runs the exit path even if split screen was off. After an earlier exit both sides are None, and
// keepSide then leaves the current source alone.
void MAppControl::refreshSplitStateAfterCpAaExitSlot()
{
    const AppData *data = AppData::GetInstance();
    qCInfo(lcSources) << "projection gone, split screen was" << (data && data->splitScreenMode() ? "on" : "off");
    splitScreenMode(0);
}
