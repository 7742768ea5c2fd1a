#ifndef SPEECHBASECONTROL_H
#define SPEECHBASECONTROL_H

#include "base/speechcontrol/speechcontrol.h"
#include "panekit_export.h"

#include <QHash>

// The library's speech bridge: volume up, volume down and menu become MCU
// keys for the controller's dispatcher.
class PANEKIT_EXPORT SpeechBasecontrol : public SpeechControl
{
public:
    SpeechBasecontrol();

    void initMap() override;
    // Looks the command up in the fixed speech-to-key table, not in the
    // function table.
    void speechAction(int command) override;

    void volumeUp();
    void volumeDown();
    void volumeCommonFunc();
    void mapToMcuKey(int command);

private:
    // speech command -> MCU key, built on first use and shared.
    static const QHash<int, int> &s_speechKeyMap();
};

#endif
