// Volume handling: the overlay feed, the stream list's refresh and exit, the
// stored stream volumes, the rotary request and the media volume steps.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/reverseview/reverseview.h"
#include "base/volumeview/comvolumewidget.h"
#include "dialog/comlistview/comlistview.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/eventprivatedata.h"
#include "appframework/uimanager.h"
#include "services/audiocontrol.h"
#include "settings/comstridconst.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <algorithm>

namespace {

const char SetupModule[] = "setupmodule";
const char MediaStream[] = "media";

// User events to the settings module.
enum SetupEvent {
    SetupRotaryVolume = 25,
    SetupStreamListExit = 26,
    SetupAudioStreamType = 27,
};

} // namespace

// The overlay may be skipped, for instance while reversing, but setSystemVolume gets the value in
// every case, whichever stream it belongs to.
void BaseControl::volumeChanged(QString volumeName, int value, bool isMute)
{
    mPrivate->volumeChanged(volumeName, value, isMute);
    setSystemVolume(value);
}

void BaseControl::streamTypeVolumeChanged(QMap<QString, int> activeVolumes, bool preMute, bool curMute)
{
    mPrivate->streamTypeVolumeChanged(activeVolumes, preMute, curMute);
}

void BaseControl::refreshStreamTypeVolumesSlot(QMap<QString, int> activeVolumes)
{
    mPrivate->refreshStreamTypeVolumes(activeVolumes);
}

// The stream type travels as the event's value and the volume in the private data, whose string
// stays empty.
void BaseControl::volumeChangedByRotary(QString type, int volume)
{
    sendUserEvent(QLatin1String(SetupModule), SetupRotaryVolume, QVariant(type), false,
                  QSharedPointer<kxappframework::EventPrivateData>::create(QString(), QVariant(volume)));
}

void BaseControl::exitListSlot(bool isTimeoutFlag)
{
    // The list deletes itself; only the reference goes here, and only for
    // the held list or a direct call: another list's time-out leaves it.
    auto *list = qobject_cast<ComListView *>(sender());
    if (!list || list == mPrivate->mStreamList)
        mPrivate->mStreamList.clear();
    if (kxappframework::ActivityManager *manager = kxappframework::ActivityManager::self())
        manager->exitOverlay();
    if (isTimeoutFlag)
        sendUserEvent(QLatin1String(SetupModule), SetupStreamListExit, QVariant(false), true);
}

void BaseControl::refreshAudioStreamType()
{
    sendUserEvent(QLatin1String(SetupModule), SetupAudioStreamType, QVariant(), true);
}

// Mode 1 writes the defaults back; mode 0 keeps the stored volumes but limits them to the
// setupprogvolume setting. Other modes change nothing.
void BaseControl::RestoreVolumeData(int mode)
{
    if (mode != 0 && mode != 1)
        return;
    // The defaults decide which keys are handled, so a stored volume without a default is left
    // alone.
    const QVariantHash defaults = DataDefault::getGroupDefaultData(ComStrIdConst::mainVolumeGroup);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) {
        int volume = it.value().toInt();
        if (mode == 0) {
            // Only the low 8 bits are kept: a stored 300 becomes 44.
            volume = quint8(DataSaveControl::readSettingData(it.key(), it.value(), ComStrIdConst::mainVolumeGroup)
                                .toInt());
            const quint8 cap = quint8(
                DataSaveControl::readSettingData(SetupStrIdConst::setupprogvolume,
                                                 DataDefault::getDefault(SetupStrIdConst::setupprogvolume))
                    .toInt());
            // A cap of 0 means no limit. With a cap of 20 a stored 30 becomes 20, while 15 stays.
            if (cap != 0)
                volume = std::min<int>(volume, cap);
        }
        DataSaveControl::saveSettingData(it.key(), QVariant(volume), ComStrIdConst::mainVolumeGroup, true);
    }
}

void BaseControl::reduceVolume()
{
}

void BaseControl::recoveryVolume()
{
}

void BaseControl::reduceVolumeOpt(int percent)
{
    AudioControl *audio = AudioControl::getInstance();
    if (!audio)
        return;
    unsigned char volume = 0;
    const bool read = audio->getVolumeByStreamType(MediaStream, volume);
    // A volume that could not be read is not a volume of 0.
    if (!read)
        return;
    // Out of range, the 8-bit cut would turn -50 % into 236 and 150 % above 40.
    const int clamped = std::clamp(percent, 0, 100);
    audio->setVolumeByStreamType(MediaStream, static_cast<unsigned char>(clamped * volume / 100), false);
}

void BaseControl::recoveryVolumeOpt()
{
    AudioControl *audio = AudioControl::getInstance();
    if (!audio)
        return;
    unsigned char volume = 0;
    const bool read = audio->getVolumeByStreamType(MediaStream, volume);
    if (!read)
        return;
    audio->setVolumeByStreamType(MediaStream, volume, true);
}

void BaseControlPrivate::volumeChanged(const QString &stream, int value, bool mute)
{
    AppData *data = AppData::GetInstance();
    if (!data)
        return;
    data->setMuteState(mute);
    // The camera picture keeps the screen.
    if (data->getIsReversing() || data->VEXCameraType() != 0)
        return;
    // An overlay hidden at its time-out waits for deletion: a change in the
    // same turn of the event loop would go to it and never show.
    if (mVolumeWidget && mVolumeWidget->isHidden())
        mVolumeWidget.clear();
    if (mVolumeWidget) {
        mVolumeWidget->volumeChanged(stream, value, mute);
        return;
    }
    mVolumeWidget = new ComVolumeWidget(kxappframework::UIManager::getMainAreaRect(),
                                        kxappframework::UIManager::getUIHerarchy(0));
    mVolumeWidget->volumeChanged(stream, value, mute);
    // A reverse view outlives reverse gear until the host lets it go: the
    // camera picture stays on top.
    if (mReverseView && mReverseView->parentWidget() == mVolumeWidget->parentWidget())
        mVolumeWidget->stackUnder(mReverseView);
    mVolumeWidget->show();
}

void BaseControlPrivate::refreshStreamTypeVolumes(QMap<QString, int> volumes)
{
    if (!mStreamList)
        return;
    // The model goes first, so that the items are refreshed against the new volumes.
    mStreamList->updateModel(volumes);
    mStreamList->refreshItemAll();
}

void BaseControlPrivate::streamTypeVolumeChanged(QMap<QString, int>, bool, bool)
{
}

// The pointer stays set until the event loop deletes the overlay, so a volume change arriving
// before that still goes to the old one.
void BaseControlPrivate::releaseVolumeOverlay()
{
    if (mVolumeWidget)
        mVolumeWidget->deleteLater();
}
