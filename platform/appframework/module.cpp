/*
 * Ties a name to a QObject. A parentless object becomes the module's child, and the QPointer makes
 * getModuleObj return null once the object is deleted elsewhere.
 */
#include "appframework/module.h"

#include "appframework/moduleobject.h"

namespace kxappframework {

Module::Module(const QString &name)
    : Module(name, new ModuleObject(name))
{
}

Module::Module(const QString &name, QObject *moduleObj)
    : m_name(name)
    , m_obj(moduleObj)
{
    setObjectName(name);
    if (moduleObj && !moduleObj->parent())
        moduleObj->setParent(this);
}

Module::~Module() = default;

QString Module::getModuleName() const
{
    return m_name;
}

QObject *Module::getModuleObj() const
{
    return m_obj.data();
}

} // namespace kxappframework
