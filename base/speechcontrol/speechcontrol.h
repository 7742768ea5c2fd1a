#ifndef SPEECHCONTROL_H
#define SPEECHCONTROL_H

#include "panekit_export.h"

#include <QHash>

#include <functional>

// A table of speech commands, each bound to an action. Subclasses fill it in
// initMap().
class PANEKIT_EXPORT SpeechControl
{
public:
    virtual void initMap() = 0;
    // Runs the command's action, when the table holds one.
    virtual void speechAction(int command);
    // Subclasses are deleted through this base.
    virtual ~SpeechControl();

protected:
    QHash<int, std::function<void()>> m_speechFuncMap;
};

#endif
