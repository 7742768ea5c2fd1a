/*
 * Reaches the information module in two steps: the framework module is looked up by name, then
 * cast to the plugin that hands the module out.
 */
#include "base/basecontrol/infomodulelookup.h"

#include "appframework/modulemanager.h"
#include "infomodule/infomoduleplugin.h"

namespace panekit {

QSharedPointer<kxappframework::Module> infoFrameworkModule()
{
    return kxappframework::ModuleManager::self()->getModule(QStringLiteral("info"));
}

QSharedPointer<InfoModule> infoModuleOf(const QSharedPointer<kxappframework::Module> &module)
{
    // Null for an empty pointer as well as for another type.
    const QSharedPointer<InfoModulePlugin> plugin = module.dynamicCast<InfoModulePlugin>();
    if (!plugin)
        return QSharedPointer<InfoModule>();
    return plugin->getInfoModule();
}

} // namespace panekit
