/*
 * Binds the module name "info" to a shared InfoModule, which may be null, and answers both getters
 * from that one pointer.
 */
#include "infomodule/infomoduleplugin.h"

InfoModulePlugin::InfoModulePlugin(const QSharedPointer<InfoModule> &infoModule)
    : kxappframework::Module(QStringLiteral("info"), nullptr)
    , m_infoModule(infoModule)
{
}

InfoModulePlugin::~InfoModulePlugin() = default;

QSharedPointer<InfoModule> InfoModulePlugin::getInfoModule() const
{
    return m_infoModule;
}

QObject *InfoModulePlugin::getModuleObj() const
{
    // The raw pointer passes no ownership; the shared pointers keep the object alive.
    return m_infoModule.data();
}
