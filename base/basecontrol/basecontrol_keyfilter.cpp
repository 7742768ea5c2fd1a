// MCU key intake: the filtered door every key goes through, the translation
// of MCU keys into the framework's key codes and the small key entries.

#include "base/basecontrol/basecontrol.h"

#include "util/clock.h"
#include "util/logging.h"

namespace {

constexpr int MachineStateKey = 0xFF0000;
// A repeat of the last key 1 to this many milliseconds after it is dropped.
constexpr quint64 RepeatWindowMs = 199;
// Within this time of a completed voice-key pair, further presses and
// releases of the voice key are dropped.
constexpr qint64 VoicePairGuardMs = 1000;

// The keys that still act in fake power-off: mute, eject, power, the fake
// power-off state, home, power, and the machine-state word.
constexpr int FakePowerOffKeys[] = {1, 5, 22, 122, 123, 129, MachineStateKey};
// Keys whose repeats are meant: volume down and up, and the traffic
// announcement.
constexpr int UnfilteredKeys[] = {16, 17, 80, 81, 109};

template <std::size_t N>
constexpr bool isIn(const int (&keys)[N], int key)
{
    for (int k : keys) {
        if (k == key)
            return true;
    }
    return false;
}

// What the filter remembers of the keys that passed it. One for the process,
// as there is one controller.
struct KeyFilterState
{
    qint64 lastKeyTime = 0;
    int lastKey = 0;
    int lastValue = 0;
    // The last key recorded was a press of the voice key, or the release
    // that followed such a press.
    bool voicePressSeen = false;
    // A release of the voice key that followed its press has passed.
    bool voiceReleaseSeen = false;
};

KeyFilterState sKeyFilter;

} // namespace

void BaseControl::resetKeyFilter()
{
    sKeyFilter = KeyFilterState();
    resetVoiceKeyPairing();
}

void BaseControl::sendMcuKeyPressedSignal(int key, int val)
{
    qCDebug(lcKeys) << "sendMcuKeyPressedSignal" << key << val;

    if (mFakePowerOff && !isIn(FakePowerOffKeys, key))
        return;

    KeyFilterState &f = sKeyFilter;
    const qint64 now = panekit::Clock::currentMSecsSinceEpoch();
    const qint64 d = now - f.lastKeyTime;
    const bool voicePairDone = f.voicePressSeen && f.voiceReleaseSeen;

    // d - 1 taken unsigned: the same millisecond (d = 0) and a clock that
    // went back never filter.
    const quint64 sinceLastMinusOne = quint64(now) - quint64(f.lastKeyTime) - 1u;
    if (!IsKeyNotFilter(key) && sinceLastMinusOne < RepeatWindowMs) {
        if (key == f.lastKey && val == f.lastValue)
            return;
        // A completed voice pair holds other keys off for a moment. Not the
        // machine-state word: the MCU sends a reverse-gear or ACC change once,
        // so dropping it would lose the change for good.
        if (voicePairDone && key != MachineStateKey)
            return;
    }

    const bool voiceKey = IsKeyWithDownAndUp(key);
    if (voiceKey && val == 1) {
        if (d < VoicePairGuardMs && voicePairDone)
            return;
        f.voicePressSeen = true;
        f.voiceReleaseSeen = false;
    } else if (voiceKey && val == 0) {
        if (d < VoicePairGuardMs) {
            if (!f.voicePressSeen)
                f.voiceReleaseSeen = false;
            else if (!f.voiceReleaseSeen)
                f.voiceReleaseSeen = true;
            else
                return;
        } else {
            f.voiceReleaseSeen = f.voicePressSeen;
        }
    } else {
        f.voicePressSeen = false;
        f.voiceReleaseSeen = false;
    }

    f.lastKeyTime = now;
    f.lastKey = key;
    f.lastValue = val;

    // A release with no press before it is remembered, so that its repeats
    // are dropped too, but never acts.
    if (voiceKey && val == 0 && !f.voicePressSeen)
        return;

    emit mcuKeyPressed(key, val);
}

bool BaseControl::IsKeyNotFilter(int nKey)
{
    return isIn(UnfilteredKeys, nKey);
}

bool BaseControl::IsKeyWithDownAndUp(int nKey)
{
    return nKey == 199;
}

int BaseControl::mcuKeyToKeyInput(int key) const
{
    switch (key) {
    case 2:
        return 0x1100252;
    case 3:
    case 131:
    case 165:
        return 0x1100268; // next
    case 4:
    case 132:
    case 164:
        return 0x1100269; // previous
    case 62:
        return 0x1100230; // play
    case 63:
        return 0x1100231; // pause
    case 199:
        return 0x110024C; // voice assistant
    default:
        return key;
    }
}

void BaseControl::keyASRProcess(int key, bool down)
{
    emit baseKeyEvent(key, down);
}

void BaseControl::keyASRActivateVosk(bool)
{
}

void BaseControl::HandleAirKey(int key, int status)
{
    emit sigAirKeyStatusChanged(key, status);
}

void BaseControl::keyPressEvent(QKeyEvent *)
{
}

void BaseControl::keyReleaseEvent(QKeyEvent *)
{
}
