#include "base/volumeview/comvolumewidget.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/infomodulelookup.h"
#include "util/clock.h"
#include "util/labelfit.h"
#include "util/logging.h"

#include "services/audiocontrol.h"
#include "settings/comstridconst.h"
#include "settings/datasavecontrol.h"
#include "ui_comvolumeform.h"

#include <QTimer>

QString ComVolumeWidget::srcName;
bool ComVolumeWidget::mute = false;

namespace {

constexpr int HideAfterMs = 3000;
// The form's size of the number; two digits shrink to fit its 51 px.
constexpr int NumberPointSize = 36;
// Small slider steps reach the audio service at most once per this period.
constexpr quint64 SliderThinMs = 201;
constexpr int SliderJump = 5;

// Segment painter colours: lit, and lit while muted.
const QColor SegmentColor(255, 255, 255, 255);
const QColor SegmentMutedColor(136, 136, 136, 255);

// The last slider change forwarded to the audio service, shared by every
// overlay.
qint64 g_lastSliderForward = 0;

// Mute keys sent to the current source by the mute button.
enum SourceKey {
    KeyUnmute = 62,
    KeyMute = 63,
};

struct StreamIcons
{
    const char *stream;
    const char *normal;
    const char *muted;
};

const StreamIcons Icons[] = {
    {"phone", ":/image/07_icon_phone.png", ":/image/off_icon_phone.png"},
    {"voice", ":/image/07_icon_mic.png", ":/image/off_icon_mic.png"},
    {"other", ":/image/07_icon_navi.png", ":/image/off_icon_navi.png"},
    {"media", ":/image/07_icon_music.png", ":/image/off_icon_music.png"},
};
const char VolumeIcon[] = ":/image/07_icon_volume.png";
const char MuteIcon[] = ":/image/07_icon_mute.png";

} // namespace

ComVolumeWidget::ComVolumeWidget(QRect rect, QWidget *parent)
    : QWidget(parent)
    , mUi(new Ui_ComVolumeForm)
{
    mUi->setupUi(this);
    mSegments.reserve(40);
    for (int n = 1; n <= 40; ++n)
        mSegments << findChild<KxMaskBackground *>(QStringLiteral("volume%1").arg(n));

    // Touches go through to the views below.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setGeometry(rect);
    // The panel in the middle of the overlay's rectangle (the main area, as
    // the controller makes it), whatever the unit's screen.
    QRect panel = mUi->dialog->geometry();
    panel.moveCenter(QRect(mUi->background->mapFrom(this, QPoint(0, 0)), rect.size()).center());
    mUi->dialog->setGeometry(panel);
    connect(mUi->background, SIGNAL(releaseMask(QPoint)), this, SLOT(timeOutSlot()));

    mInfoModule = panekit::infoModuleOf(panekit::infoFrameworkModule());
    if (mInfoModule)
        qCInfo(lcVolume) << "volume get info moudle ok!";

    updateMuteIcon(mute);
    updateVolume(40, mute);

    mTimer = new QTimer(this);
    mTimer->setInterval(HideAfterMs);
    connect(mTimer, SIGNAL(timeout()), this, SLOT(timeOutSlot()));
    timeReset();
}

ComVolumeWidget::~ComVolumeWidget()
{
    delete mUi;
}

// A negative value leaves the level as it was, but the stream name, the mute state and the timer
// are still updated.
void ComVolumeWidget::volumeChanged(const QString &stream, int value, bool isMute)
{
    srcName = stream;
    bool changed = false;
    // 40 is drawn again even unchanged.
    if ((value != mValue && value >= 0) || value == 40) {
        mValue = static_cast<quint8>(value);
        updateVolume(static_cast<uchar>(value));
        changed = true;
    }
    if (isMute != mute) {
        mute = isMute;
        updateMuteIcon(isMute);
        changed = true;
    }
    if (changed)
        update();
    timeReset();
}

void ComVolumeWidget::updateVolume(uchar value)
{
    // With 40 segments the lit count equals the value, so 20 lights half the row. A value of 50
    // gives 50, more than there are segments, so the row stays as it is while the number still
    // reads 50.
    const quint8 lit = static_cast<quint8>(mSegments.size() * value / 40);
    if (lit != mLitCount && lit <= mSegments.size()) {
        mLitCount = lit;
        for (int i = 0; i < mSegments.size(); ++i)
            mSegments.at(i)->setVisible(i < lit);
    }
    panekit::setFittedText(mUi->Volume, QString::asprintf("%d", value), NumberPointSize);
}

// Unlike the overload above, this one also sets the segment colours and leaves the number alone.
void ComVolumeWidget::updateVolume(uchar value, bool isMute)
{
    if (isMute != mute) {
        mute = isMute;
        updateMuteIcon(isMute);
    }
    mLitCount = static_cast<quint8>(value * mSegments.size() / 40);
    for (int i = 0; i < mSegments.size(); ++i) {
        KxMaskBackground *segment = mSegments.at(i);
        if (i < mLitCount) {
            segment->setPainterColor(isMute ? SegmentMutedColor : SegmentColor);
            segment->show();
        } else {
            segment->hide();
        }
    }
}

void ComVolumeWidget::updateMuteIcon(bool isMute)
{
    mUi->logo->setIcon(QLatin1String(isMute ? MuteIcon : VolumeIcon));
}

void ComVolumeWidget::updateVolIcon(QString stream)
{
    // Level 0 counts as muted for the icon even when the mute flag is off. A stream missing from
    // the table gets the general volume or mute icon.
    const bool muted = mValue == 0 || mute;
    for (const StreamIcons &icons : Icons) {
        if (stream == QLatin1String(icons.stream)) {
            mUi->logo->setIcon(QLatin1String(muted ? icons.muted : icons.normal));
            return;
        }
    }
    mUi->logo->setIcon(QLatin1String(muted ? MuteIcon : VolumeIcon));
}

void ComVolumeWidget::timeReset()
{
    // Starting a running timer begins the three seconds again.
    if (mTimer)
        mTimer->start();
}

bool ComVolumeWidget::isMute()
{
    return mute;
}

void ComVolumeWidget::setIsMute(bool isMute)
{
    mute = isMute;
}

void ComVolumeWidget::sendVolToCan(int)
{
}

// Reached from the timer and from a release on the background. The overlay disappears at once, but
// the object lives until the event loop deletes it.
void ComVolumeWidget::timeOutSlot()
{
    hide();
    deleteLater();
}

void ComVolumeWidget::volSliderValueChanged(int id, int value)
{
    qCDebug(lcVolume) << "zzzzzzzzzzzzzzSliderValue" << id << value << "volume view" << "volSliderValueChanged"
                      << __LINE__;
    const qint64 now = panekit::Clock::currentMSecsSinceEpoch();
    AudioControl *audio = AudioControl::getInstance();
    // This comes before the thinning below, so even a slider step that is then dropped lifts the
    // service's mute.
    if (audio && audio->isMute()) {
        audio->setMute(false, false);
        emit BaseControl::getInstance()->refreshTopbarMuteBtnSig();
    }
    // The unsigned cast turns a negative difference, after the clock was set back, into a huge
    // one, so the step is forwarded instead of being held up until the clock catches up.
    const quint64 since = static_cast<quint64>(now - g_lastSliderForward);
    // With mValue at 20 and 100 ms since the last forward, 23 is dropped but 26 and 0 go through.
    // A dropped step leaves mValue alone, so small steps add up against the same base until the
    // jump exceeds 5.
    if (since < SliderThinMs && qAbs(value - int(mValue)) <= SliderJump && value != 0)
        return;
    mValue = static_cast<quint8>(value);
    setVol(id, value);
    g_lastSliderForward = now;
}

void ComVolumeWidget::setVol(int, int value)
{
    AudioControl *audio = AudioControl::getInstance();
    // Without the audio service the volume cannot be set, so nothing is
    // stored that the service would not play.
    if (!audio)
        return;
    audio->setVolumeByStreamType(srcName.toUtf8().constData(), static_cast<unsigned char>(value), true);
    DataSaveControl::saveSettingData(srcName, QVariant(value), ComStrIdConst::mainVolumeGroup, true);
    // Choosing an audible level ends the mute; setting 0 leaves the flag as it is.
    if (value >= 1 && mute) {
        mute = false;
        audio->setMute(false, false);
    }
    timeReset();
}

void ComVolumeWidget::dispBtnRelease(int id)
{
    if (id != 0)
        return;
    timeReset();
    AudioControl *audio = AudioControl::getInstance();
    if (!audio)
        return;
    // Starts at 0, so if the service does not write a level the button does nothing.
    unsigned char volume = 0;
    audio->getVolumeByStreamType(srcName.toUtf8().constData(), volume);
    // A silent stream can be neither muted nor unmuted here.
    if (volume == 0)
        return;
    BaseControl *control = BaseControl::getInstance();
    // The flag is flipped first because the key, the service, the saved setting and the icon below
    // all take the new state from it.
    mute = !mute;
    emit control->mcyKeyToCurSource(mute ? KeyMute : KeyUnmute, 0);
    audio->setMute(mute, false);
    DataSaveControl::saveSettingData(ComStrIdConst::systemMute, QVariant(mute), QString(), true);
    updateVolIcon(srcName);
    if (mInfoModule) {
        mInfoModule->activityEnable(QStringLiteral("volume"), mute);
        mInfoModule->baseBarVolUpdateSlot(volume, mute);
    }
}

void ComVolumeWidget::btnClickedSlot(QString id)
{
    timeReset();
    // repaint() draws immediately instead of waiting for the event loop as update() would.
    if (id == QLatin1String("ID_openList") || id == QLatin1String("ID_closeList"))
        repaint();
}
