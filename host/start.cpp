// Starts the library as the real host does.

#include "host.h"

#include "appframework/modulemanager.h"
#include "appframework/module.h"
#include "infomodule/infomodulestandin.h"

namespace host {

void startLibrary()
{
    // The framework's information module is up before any library code runs.
    InfoModuleStandin::install();
    // Until the controller stands, framework events go to the "info" module.
    const auto info = kxappframework::ModuleManager::self()->getModule(QStringLiteral("info"));
    if (info)
        setEventTarget(info->getModuleObj());
}

} // namespace host
