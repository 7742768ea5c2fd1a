/*
 * Runs the action stored for a command; unknown commands and empty functions are ignored.
 */
#include "base/speechcontrol/speechcontrol.h"

void SpeechControl::speechAction(int command)
{
    const auto action = m_speechFuncMap.constFind(command);
    if (action != m_speechFuncMap.constEnd() && *action)
        (*action)();
}

SpeechControl::~SpeechControl() = default;
