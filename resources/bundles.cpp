#include "resources/bundles.h"

#include "resources/bundlelist.h"

#include <QtGlobal>

// rcc's per-bundle functions: global namespace, C++ linkage, named after the
// .qrc base name.
#define PANEKIT_DECLARE_BUNDLE(name) \
    int QT_MANGLE_NAMESPACE(qInitResources_##name)(); \
    int QT_MANGLE_NAMESPACE(qCleanupResources_##name)();
PANEKIT_BUNDLES(PANEKIT_DECLARE_BUNDLE)
#undef PANEKIT_DECLARE_BUNDLE

namespace panekit {

namespace {

struct Bundle
{
    const char *name;
    int (*init)();
    int (*cleanup)();
};

// Constant-initialised: nothing here runs at load time.
#define PANEKIT_BUNDLE_ROW(name) \
    {#name, &::QT_MANGLE_NAMESPACE(qInitResources_##name), &::QT_MANGLE_NAMESPACE(qCleanupResources_##name)},
constexpr Bundle kBundles[] = {PANEKIT_BUNDLES(PANEKIT_BUNDLE_ROW)};
#undef PANEKIT_BUNDLE_ROW

} // namespace

QStringList Bundles::names()
{
    QStringList list;
    for (const Bundle &b : kBundles)
        list.append(QLatin1String(b.name));
    return list;
}

void Bundles::registerAll()
{
    for (const Bundle &b : kBundles)
        b.init();
}

void Bundles::unregisterAll()
{
    for (const Bundle &b : kBundles)
        b.cleanup();
}

} // namespace panekit
