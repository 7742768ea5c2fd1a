#ifndef KXAPPFRAMEWORK_MODULEMANAGER_H
#define KXAPPFRAMEWORK_MODULEMANAGER_H

#include "record/standinonly.h"

#include "appframework/module.h"

#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace kxappframework {

// The framework's module registry. The first state holds the default modules
// (those a stand-in library announces with addDefaultModule, such as "info"
// from the information module); tests add and remove modules.
class ModuleManager
{
public:
    static ModuleManager *self();

    // The module of that name, or a null pointer when there is none.
    QSharedPointer<Module> getModule(const QString &name);
    // The power-off hook: recorded as ("module", "onPowerOff").
    void onPowerOff();

    // Stand-in control (tests, host).
    PK_STANDIN_ONLY void registerModule(const QSharedPointer<Module> &module);
    // Registers and returns a module whose object is a recording ModuleObject
    // (a BluetoothModuleObject for "bluetooth", an AndroidAutoModuleObject for
    // "androidauto").
    PK_STANDIN_ONLY QSharedPointer<Module> addModule(const QString &name);
    PK_STANDIN_ONLY void removeModule(const QString &name);
    PK_STANDIN_ONLY QStringList moduleNames() const;
    // A module present in the first state; made by the factory when first
    // looked up after each reset.
    PK_STANDIN_ONLY void addDefaultModule(const QString &name, const std::function<QSharedPointer<Module>()> &factory);
    // Back to the first state (run by standin::resetAll).
    PK_STANDIN_ONLY void reset();

private:
    ModuleManager();

    QMap<QString, QSharedPointer<Module>> m_modules;
    QMap<QString, std::function<QSharedPointer<Module>()>> m_defaults;
    QSet<QString> m_pendingDefaults;
};

} // namespace kxappframework

#endif
