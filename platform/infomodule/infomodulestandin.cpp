/*
 * Builds one lasting "info" plugin on demand and switches what the module manager holds under that
 * name: this plugin, one without an InfoModule, or nothing. Static initialisation registers a
 * reset hook and the function that supplies the default module. The hook clears the module's data
 * in place, so the object and the connections to it survive a reset.
 */
#include "infomodule/infomodulestandin.h"

#include "appframework/modulemanager.h"

#include "record/standinrecord.h"

namespace {

// A plain pointer with a constant initialiser is ready before any dynamic initialiser runs, so
// plugin() can be called during static initialisation.
QSharedPointer<InfoModulePlugin> *g_plugin = nullptr;

QSharedPointer<kxappframework::Module> defaultModule()
{
    return InfoModuleStandin::plugin();
}

void resetInfoModule()
{
    // A reset before the first use has nothing to clear and doesn't create the module.
    if (!g_plugin)
        return;
    InfoModule *module = (*g_plugin)->getInfoModule().data();
    module->clearSysStates();
    module->clearAnswers();
}

// "info" is a module of the first state.
const int g_registered = [] {
    standin::addResetHook(resetInfoModule);
    kxappframework::ModuleManager::self()->addDefaultModule(QStringLiteral("info"), defaultModule);
    return 0;
}();

} // namespace

QSharedPointer<InfoModulePlugin> InfoModuleStandin::plugin()
{
    // Made on first use and never destroyed: the library keeps connections
    // to the module until the process ends.
    if (!g_plugin)
        g_plugin = new QSharedPointer<InfoModulePlugin>(new InfoModulePlugin(QSharedPointer<InfoModule>(new InfoModule)));
    return *g_plugin;
}

InfoModule *InfoModuleStandin::infoModule()
{
    return plugin()->getInfoModule().data();
}

void InfoModuleStandin::install()
{
    kxappframework::ModuleManager::self()->registerModule(plugin());
}

void InfoModuleStandin::installWithoutInfoModule()
{
    // Unlike the lasting plugin, this one is freed through the event loop once its last reference
    // goes. Meanwhile plugin() and infoModule() still return the lasting pair.
    kxappframework::ModuleManager::self()->registerModule(
        QSharedPointer<InfoModulePlugin>(new InfoModulePlugin(QSharedPointer<InfoModule>()), &QObject::deleteLater));
}

void InfoModuleStandin::remove()
{
    kxappframework::ModuleManager::self()->removeModule(QStringLiteral("info"));
}
