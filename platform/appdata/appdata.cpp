/*
 * Implements the parts of the state store that are more than plain field access: creation, reset,
 * source names and the ID3 clearing. One table, activityName, serves every lookup of a name by id,
 * so a new source with an activity is added there, and in isAudioSource as well if it plays audio.
 */
#include "appdata/appdata.h"

#include "record/standinrecord.h"

namespace {

const int kNoSource = 65535;

// Activity names of the framework's source ids.
QString activityName(int source)
{
    switch (source) {
    case 0: return QStringLiteral("radio");
    case 1: return QStringLiteral("disc");
    case 5: return QStringLiteral("auxin");
    case 7: return QStringLiteral("card");
    case 9: return QStringLiteral("ipod");
    case 10: return QStringLiteral("usb");
    case 11: return QStringLiteral("camera");
    case 12: return QStringLiteral("auxin2");
    case 21: return QStringLiteral("setup");
    case 27: return QStringLiteral("dab");
    case 52: return QStringLiteral("AndroidAuto");
    case 53: return QStringLiteral("carplay");
    case 56: return QStringLiteral("btMusicMode");
    case 67: return QStringLiteral("home");
    default: return QString();
    }
}

} // namespace

AppData::AppData() = default;

AppData *AppData::GetInstance()
{
    // The initialiser runs once, so the reset hook is registered once. The object is never
    // deleted, which keeps the pointer captured by the hook valid.
    static AppData *store = [] {
        auto *s = new AppData;
        standin::addResetHook([s] { s->reset(); });
        return s;
    }();
    return store;
}

void AppData::reset()
{
    // Assigning a fresh State restores all defaults declared in the header. The three members
    // outside State need their own lines, as would any new one.
    m = State();
    m_fastReversing = false;
    otaFlag = 0;
    updateDir.clear();
}

void AppData::setCurSource(int source)
{
    m.curSource = source;
    // The name is stored, so setCurSourceName can replace it later, whereas the audio source's
    // name is looked up on each read.
    m.curSourceName = activityName(source);
}

QString AppData::GetCurAduioSrcName() const
{
    return activityName(m.curAudioSource);
}

QString AppData::GetSourceName(int source) const
{
    return activityName(source);
}

bool AppData::isAudioSource(int source) const
{
    // 6 and 8 count as audio sources although activityName gives them an empty name.
    switch (source) {
    case 0: case 1: case 5: case 6: case 7: case 8: case 9: case 10:
    case 12: case 27: case 52: case 53: case 56:
        return true;
    default:
        return false;
    }
}

bool AppData::isCP_AA_SOURCE(int source) const
{
    return source == 52 || source == 53;
}

void AppData::clearID3Info(int source)
{
    m.lastClearedID3Info = source;
    // With audio source 10, passing 10 or 65535 empties the title, while 7 only updates the last
    // cleared id.
    if (source == kNoSource || source == m.curAudioSource)
        m.title.clear();
}
