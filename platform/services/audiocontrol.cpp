#include "services/audiocontrol.h"

#include "record/standinrecord.h"
#include "settings/comstridconst.h"
#include "settings/datadefault.h"

#include <QHash>
#include <QMap>
#include <QVector>

namespace {

// Limits setVolumeByStreamType only; testSetVolume may store values beyond it.
const int kMaxVolume = 40;
const int kChannels = 8;

struct Track
{
    QString name;
    QString stream;
};

struct State
{
    bool available = true;
    bool mute = false;
    bool volumeReadFails = false;
    // The keys define which streams are known. Names come from the defaults or testSetVolume;
    // setVolumeByStreamType changes existing ones only.
    QHash<QString, int> volumes;
    QMap<int, QString> curStream;
    QMap<int, QVector<Track>> tracks;
    // Sized in full from the start, so an index that passes the channel check is valid without
    // growing the vector.
    QVector<AudioControl::AudioFilter> filters = QVector<AudioControl::AudioFilter>(kChannels);

    // Runs on first use and again at each reset, so the volumes are read afresh from the group
    // defaults.
    State()
    {
        const QVariantHash defaults = DataDefault::getGroupDefaultData(ComStrIdConst::mainVolumeGroup);
        for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
            volumes.insert(it.key(), it.value().toInt());
    }
};

// The user texts of the streams.
const QHash<QString, QString> &streamTexts()
{
    static const QHash<QString, QString> texts{{QStringLiteral("phone"), QStringLiteral("Phone")},
                                               {QStringLiteral("voice"), QStringLiteral("Voice")},
                                               {QStringLiteral("other"), QStringLiteral("Navigation")},
                                               {QStringLiteral("media"), QStringLiteral("Media")},
                                               {QStringLiteral("ringtone"), QStringLiteral("Ringtone")}};
    return texts;
}

State &state()
{
    return standin::resettableState<State>();
}

void record(const char *name, const QVariantList &args = QVariantList())
{
    standin::Record::add(QStringLiteral("audio"), QLatin1String(name), args);
}

QString streamName(const char *stream)
{
    // A null pointer becomes an empty name and is looked up like any other.
    return stream ? QString::fromUtf8(stream) : QString();
}

QString currentStream(int group)
{
    // A group without an entry counts as playing "media", so the first state needs no entries.
    return state().curStream.value(group, QStringLiteral("media"));
}

} // namespace

AudioControl *AudioControl::getInstance()
{
    static AudioControl instance;
    // Only the returned pointer depends on the flag; a caller that kept an earlier pointer can go
    // on using it.
    return state().available ? &instance : nullptr;
}

void AudioControl::setMute(bool mute, bool fade)
{
    // The fade flag is recorded but has no effect on the state.
    record("setMute", {mute, fade});
    state().mute = mute;
}

bool AudioControl::isMute()
{
    record("isMute");
    return state().mute;
}

bool AudioControl::getVolumeByStreamType(const char *stream, unsigned char &volume)
{
    const QString name = streamName(stream);
    record("getVolumeByStreamType", {name});
    if (state().volumeReadFails)
        return false;
    const auto it = state().volumes.constFind(name);
    if (it == state().volumes.constEnd())
        return false;
    volume = static_cast<unsigned char>(*it);
    return true;
}

bool AudioControl::setVolumeByStreamType(const char *stream, unsigned char volume, bool save)
{
    const QString name = streamName(stream);
    record("setVolumeByStreamType", {name, int(volume), save});
    // A volume of 40 is accepted and 41 refused; the unsigned type rules out negative values. The
    // save flag is only recorded.
    if (!state().volumes.contains(name) || volume > kMaxVolume)
        return false;
    state().volumes.insert(name, volume);
    return true;
}

void AudioControl::refreshMainTrackStepVolume(int step)
{
    record("refreshMainTrackStepVolume", {step});
}

QString AudioControl::getCurStreamType(AudioTag group)
{
    record("getCurStreamType", {int(group)});
    return currentStream(group);
}

QString AudioControl::getStreamTypeStr(QString &stream)
{
    record("getStreamTypeStr", {stream});
    // With an empty name and nothing set for the main group, the lookup uses "media" and gives
    // "Media". A name without a text gives an empty string. The caller's string is not changed.
    return streamTexts().value(stream.isEmpty() ? currentStream(AudioTagMain) : stream);
}

bool AudioControl::getActiveTracksName(AudioTag group, QStringList &tracks)
{
    record("getActiveTracksName", {int(group)});
    // Old contents of the list are dropped, and a group without tracks yields an empty list, still
    // with a result of true.
    tracks.clear();
    for (const Track &t : state().tracks.value(group))
        tracks << t.name;
    return true;
}

bool AudioControl::getTrackStreamType(AudioTag group, const QString &track, QString &stream)
{
    record("getTrackStreamType", {int(group), track});
    // Tracks are searched in the order they were added, so with duplicate names the first one
    // decides the stream.
    for (const Track &t : state().tracks.value(group)) {
        if (t.name == track) {
            stream = t.stream;
            return true;
        }
    }
    // Clearing the output keeps a stream from an earlier lookup from passing for this one.
    stream.clear();
    return false;
}

bool AudioControl::getFilter(int channel, AudioFilter &filter)
{
    record("getFilter", {channel});
    // Channels 0 to 7 pass; -1 and 8 are refused and leave the caller's filter as it was.
    if (channel < 0 || channel >= kChannels)
        return false;
    filter = state().filters.at(channel);
    return true;
}

bool AudioControl::setFilter(int channel, const AudioFilter &filter)
{
    record("setFilter", {channel, filter.gain, filter.frequency, filter.q});
    if (channel < 0 || channel >= kChannels)
        return false;
    // The whole band is replaced, and a later getFilter on the channel returns it unchanged.
    state().filters[channel] = filter;
    return true;
}

void AudioControl::setSubWooferStatus(bool on)
{
    record("setSubWooferStatus", {on});
}

void AudioControl::setFrontBackMic(bool front)
{
    record("setFrontBackMic", {front});
}

void AudioControl::testSetAvailable(bool available)
{
    state().available = available;
}

void AudioControl::testSetMute(bool mute)
{
    state().mute = mute;
}

void AudioControl::testSetVolume(const QString &stream, int volume)
{
    // Adds the stream if it is new, which makes it known to the volume calls.
    state().volumes.insert(stream, volume);
}

void AudioControl::testSetVolumeReadFails(bool fails)
{
    state().volumeReadFails = fails;
}

void AudioControl::testSetCurStreamType(AudioTag group, const QString &stream)
{
    state().curStream.insert(group, stream);
}

void AudioControl::testAddActiveTrack(AudioTag group, const QString &track, const QString &stream)
{
    // The group's list is created on its first track. Adding a name again appends a second entry
    // instead of replacing the first.
    state().tracks[group].append(Track{track, stream});
}
