// Split screen: the start-up clean-up of the Android Auto state.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/paths.h"
#include "util/removepath.h"

#include "settings/setupstridconst.h"

void BaseControl::resetAASplitScreen()
{
    using panekit::control::readSetting;
    // Android Auto left in split screen at the last shutdown: its saved
    // state would bring the projection back half set up.
    if (readSetting(SetupStrIdConst::setupAALastConnected).toBool()
        && readSetting(SetupStrIdConst::setupSplitLastMode).toBool())
        panekit::removePath(panekit::Paths::resolve(QStringLiteral("/media/flash/nvm/aa_server")));
}
