#ifndef AUDIOCONTROL_H
#define AUDIOCONTROL_H

#include "record/standinonly.h"

#include <QString>
#include <QStringList>

// The audio service: mute, volumes by stream name ("phone", "voice", "other",
// "media", "ringtone"; 0..40), the streams and tracks that play, the output
// filters, the subwoofer and the microphone. Every call is recorded under the
// source "audio" with the member's name (getInstance is not). GUI thread.
class AudioControl
{
public:
    // Track groups of the mixer.
    enum AudioTag {
        AudioTagMain PK_STANDIN_ONLY = 0,
        AudioTagMix PK_STANDIN_ONLY = 1,
        AudioTagNavi PK_STANDIN_ONLY = 2,
        AudioTagPhone PK_STANDIN_ONLY = 3,
    };

    // One equaliser band of an output channel (0..7; channel 5 feeds the subwoofer).
    struct PK_STANDIN_ONLY AudioFilter
    {
        float gain = 0.0f;
        float frequency = 0.0f;
        float q = 0.0f;
    };

    // Null while the test control says the service is missing.
    static AudioControl *getInstance();

    void setMute(bool mute, bool fade);
    bool isMute();

    // False (volume untouched) for a stream the service does not know.
    bool getVolumeByStreamType(const char *stream, unsigned char &volume);
    // False, nothing changed, for an unknown stream or a volume above 40.
    bool setVolumeByStreamType(const char *stream, unsigned char volume, bool save);
    void refreshMainTrackStepVolume(int step);

    // The stream that has the say in a track group ("media" at first).
    QString getCurStreamType(AudioTag group);
    // The user text of a stream; for an empty name, the text of the current
    // stream of the main group.
    QString getStreamTypeStr(QString &stream);
    bool getActiveTracksName(AudioTag group, QStringList &tracks);
    bool getTrackStreamType(AudioTag group, const QString &track, QString &stream);

    bool getFilter(int channel, AudioFilter &filter);
    bool setFilter(int channel, const AudioFilter &filter);
    void setSubWooferStatus(bool on);
    void setFrontBackMic(bool front);

    // Test controls (not recorded). Volumes start at the settings store's
    // group defaults, unmuted, no active track.
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetMute(bool mute);
    PK_STANDIN_ONLY static void testSetVolume(const QString &stream, int volume);
    // Every getVolumeByStreamType answers false (volume untouched) while set.
    PK_STANDIN_ONLY static void testSetVolumeReadFails(bool fails);
    PK_STANDIN_ONLY static void testSetCurStreamType(AudioTag group, const QString &stream);
    PK_STANDIN_ONLY static void testAddActiveTrack(AudioTag group, const QString &track, const QString &stream);

private:
    AudioControl() = default;
};

#endif
