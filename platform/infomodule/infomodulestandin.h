#ifndef INFOMODULESTANDIN_H
#define INFOMODULESTANDIN_H

#include "record/standinonly.h"

#include "infomodule/infomodule.h"
#include "infomodule/infomoduleplugin.h"

#include <QSharedPointer>

// Control of the "info" module for tests and the host. The module lives for
// the whole process (the library's singletons stay connected to it) and is
// registered with the module manager in the first state; reset clears its
// system states and its event answers and registers it again.
class PK_STANDIN_ONLY InfoModuleStandin
{
public:
    static QSharedPointer<InfoModulePlugin> plugin();
    static InfoModule *infoModule();

    // Registers the plugin as "info" (again, after remove).
    static void install();
    // Registers an "info" plugin without an InfoModule (and so without a
    // module object) in its place.
    static void installWithoutInfoModule();
    // No "info" module until install or the next reset.
    static void remove();
};

#endif
