#ifndef INFOMODULELOOKUP_H
#define INFOMODULELOOKUP_H

#include "appframework/module.h"
#include "infomodule/infomodule.h"

#include <QSharedPointer>

namespace panekit {

// The framework module "info", or null when the framework has none.
QSharedPointer<kxappframework::Module> infoFrameworkModule();

// The information module of that framework module: set only when the module
// is an InfoModulePlugin that is still alive; empty otherwise.
QSharedPointer<InfoModule> infoModuleOf(const QSharedPointer<kxappframework::Module> &module);

} // namespace panekit

#endif
