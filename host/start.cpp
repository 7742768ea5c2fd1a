// Starts the library as the real host does.

#include "host.h"

#include "base/basecontrol/basecontrol.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"

#include <QTimer>

namespace host {

void startLibrary()
{
    // The framework's information module is up before any library code runs.
    InfoModuleStandin::install();
    // The audio service is up: vehicle-module frames and views are taken.
    AppData::GetInstance()->setAudioInitOK(true);

    // The host builds the controller, then completes its start.
    BaseControl *control = BaseControl::getInstance();
    control->createTouchKeySevice();
    control->initMCMConnection();
    buildMainBar();
    // The long press runs on the host's timer, the status bar's repeat.
    control->mLongPressTimer = new QTimer(control);
    control->mLongPressTimer->setInterval(LongPressTickMs);
    QObject::connect(control->mLongPressTimer, SIGNAL(timeout()), control, SLOT(longPressTimerSlot()));
    // Framework events go to the controller from now on.
    setEventTarget(control);
}

} // namespace host
