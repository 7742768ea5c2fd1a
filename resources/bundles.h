#ifndef PANEKIT_BUNDLES_H
#define PANEKIT_BUNDLES_H

#include "panekit_export.h"

#include <QStringList>

namespace panekit {

// The five compiled-in image bundles. rcc's initialisers register them when
// the library is loaded and unregister them at exit; these calls do the same
// on demand (registering a bundle that is already registered changes
// nothing).
class PANEKIT_EXPORT Bundles
{
public:
    static QStringList names();
    static void registerAll();
    static void unregisterAll();
};

} // namespace panekit

#endif
