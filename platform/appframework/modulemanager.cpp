/*
 * Hands out modules by name from one process-wide registry. Live modules sit in one map, while
 * names announced with a factory wait in the pending set until getModule asks for them. The
 * factories are kept, so reset can drop the live modules and make each default pending again. A
 * live module wins over a factory, so registering one under a default's name takes its place until
 * the next reset.
 */
#include "appframework/modulemanager.h"

#include "appframework/androidautomoduleobject.h"
#include "appframework/bluetoothmoduleobject.h"

#include "record/standinrecord.h"

namespace kxappframework {

ModuleManager::ModuleManager() = default;

ModuleManager *ModuleManager::self()
{
    static ModuleManager *manager = [] {
        auto *m = new ModuleManager;
        standin::addResetHook([m] { m->reset(); });
        return m;
    }();
    return manager;
}

QSharedPointer<Module> ModuleManager::getModule(const QString &name)
{
    const auto it = m_modules.constFind(name);
    if (it != m_modules.constEnd())
        return it.value();
    if (!m_pendingDefaults.contains(name))
        return QSharedPointer<Module>();
    // Taken off the pending set before the factory runs, so a factory that looks up its own name
    // gets null instead of recursing. After a null result the factory is not tried again until the
    // name is pending once more.
    m_pendingDefaults.remove(name);
    const QSharedPointer<Module> module = m_defaults.value(name)();
    if (module)
        m_modules.insert(name, module);
    return module;
}

void ModuleManager::onPowerOff()
{
    standin::Record::add(QStringLiteral("module"), QStringLiteral("onPowerOff"));
}

void ModuleManager::registerModule(const QSharedPointer<Module> &module)
{
    if (!module)
        return;
    m_pendingDefaults.remove(module->getModuleName());
    m_modules.insert(module->getModuleName(), module);
}

QSharedPointer<Module> ModuleManager::addModule(const QString &name)
{
    // The "bluetooth" and "androidauto" modules' objects carry their own
    // signals and slots.
    Module *made = name == QLatin1String("bluetooth")     ? new Module(name, new BluetoothModuleObject)
                   : name == QLatin1String("androidauto") ? new Module(name, new AndroidAutoModuleObject)
                                                          : new Module(name);
    // deleteLater leaves the destruction to the event loop, so a module dropped from inside one of
    // its own signals outlives that call.
    const QSharedPointer<Module> module(made, &QObject::deleteLater);
    registerModule(module);
    return module;
}

void ModuleManager::removeModule(const QString &name)
{
    // Forgets a default not made yet as well; otherwise the next lookup would run its factory and
    // bring the name back.
    m_pendingDefaults.remove(name);
    m_modules.remove(name);
}

QStringList ModuleManager::moduleNames() const
{
    QSet<QString> names = m_pendingDefaults;
    for (auto it = m_modules.constBegin(); it != m_modules.constEnd(); ++it)
        names.insert(it.key());
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

void ModuleManager::addDefaultModule(const QString &name, const std::function<QSharedPointer<Module>()> &factory)
{
    m_defaults.insert(name, factory);
    if (!m_modules.contains(name))
        m_pendingDefaults.insert(name);
}

void ModuleManager::reset()
{
    m_modules.clear();
    m_pendingDefaults.clear();
    for (auto it = m_defaults.constBegin(); it != m_defaults.constEnd(); ++it)
        m_pendingDefaults.insert(it.key());
}

} // namespace kxappframework
