// Script verb for the "androidauto" framework module's phones: the list the
// device chooser asks the module for.

#include "host.h"
#include "scriptrunner.h"

#include "appframework/androidautomoduleobject.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"

#include <QHash>
#include <QSharedPointer>

namespace {

using kxappframework::AndroidAutoModuleObject;
using kxappframework::ModuleManager;

// "aa phones NAME...": the phones online get ids 1, 2, ...; the first one
// is the connected phone. "aa phones" alone leaves none online.
QString aaVerb(const QStringList &args, host::Context &)
{
    if (args.isEmpty() || args.first() != QLatin1String("phones"))
        return QStringLiteral("needs phones [NAME...]");
    QSharedPointer<kxappframework::Module> module = ModuleManager::self()->getModule(QStringLiteral("androidauto"));
    auto *object = module ? qobject_cast<AndroidAutoModuleObject *>(module->getModuleObj()) : nullptr;
    if (!object)
        return QStringLiteral("the framework has no androidauto module");
    QSharedPointer<QHash<quint64, QString> > phones(new QHash<quint64, QString>);
    for (int i = 1; i < args.size(); ++i)
        phones->insert(quint64(i), args.at(i));
    object->setOnlinePhones(args.size() > 1 ? 1 : 0, phones);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("aa", "phones [NAME...]", aaVerb);
