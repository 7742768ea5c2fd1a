/*
 * Turns speech commands into MCU keys and hands them to the BaseControl singleton with a second
 * argument of 0. A spoken command goes through speechAction() and the static key table, while
 * volumeUp() and volumeDown() send their own keys directly and are what the inherited function
 * table binds.
 */
#include "base/speechcontrol/speechbasecontrol.h"

#include "base/basecontrol/basecontrol.h"

#include <cstdio>

namespace {

constexpr int KeyVolumeUp = 17;
constexpr int KeyVolumeDown = 16;
constexpr int KeyMenu = 31;

} // namespace

SpeechBasecontrol::SpeechBasecontrol()
{
    // A virtual call from the constructor binds to this class's own table.
    initMap();
}

void SpeechBasecontrol::initMap()
{
    // The lambda captures this, so the entry acts on the object that filled the table.
    m_speechFuncMap.insert(31, [this] { volumeUp(); });
    m_speechFuncMap.insert(32, [this] { volumeDown(); });
}

const QHash<int, int> &SpeechBasecontrol::s_speechKeyMap()
{
    static const QHash<int, int> map{
        {31, KeyVolumeUp},
        {32, KeyVolumeDown},
        {33, KeyMenu},
    };
    return map;
}

void SpeechBasecontrol::speechAction(int command)
{
    const QHash<int, int> &map = s_speechKeyMap();
    const auto found = map.constFind(command);
    // 0 means "no key" in the log line only: command 33 prints and sends 31, command 40 prints 0
    // and sends nothing.
    const int key = found != map.constEnd() ? *found : 0;
    std::printf("==============> command %d   mcukey %d \n ", command, key);
    std::fflush(stdout);
    if (found != map.constEnd())
        BaseControl::getInstance()->handleMcuKey(key, 0);
}

void SpeechBasecontrol::volumeUp()
{
    std::printf("================> %s   %d  \n", "volumeUp", __LINE__);
    std::fflush(stdout);
    BaseControl::getInstance()->handleMcuKey(KeyVolumeUp, 0);
}

void SpeechBasecontrol::volumeDown()
{
    BaseControl::getInstance()->handleMcuKey(KeyVolumeDown, 0);
}

void SpeechBasecontrol::volumeCommonFunc()
{
}

void SpeechBasecontrol::mapToMcuKey(int)
{
}
