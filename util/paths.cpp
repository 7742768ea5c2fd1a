/*
 * Keeps one root prefix for the process, read from the environment on first use unless replaced.
 */
#include "util/paths.h"

#include <QDir>

namespace panekit {

namespace {
QString &rootRef()
{
    static QString root = QDir::cleanPath(qEnvironmentVariable("PANEKIT_ROOT"));
    return root;
}
}

QString Paths::root()
{
    return rootRef();
}

void Paths::setRoot(const QString &root)
{
    rootRef() = root.isEmpty() ? QString() : QDir::cleanPath(root);
}

QString Paths::resolve(const QString &path)
{
    const QString r = root();
    if (r.isEmpty() || r == QLatin1String("/"))
        return path;
    // Resolving twice adds the prefix once: under /tmp/x, /media becomes /tmp/x/media and stays
    // so.
    if (path.startsWith(r + QLatin1Char('/')))
        return path;
    return r + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

} // namespace panekit
