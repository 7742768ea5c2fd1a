/*
 * Records the framework events delivered to a module's object and fills in prepared answers. The
 * answer is written into the event before customEvent returns, so a sender using sendEvent can
 * read it straight afterwards.
 */
#include "appframework/moduleobject.h"

#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"

#include "record/standinrecord.h"

namespace kxappframework {

ModuleObject::ModuleObject(const QString &moduleName, QObject *parent)
    : QObject(parent)
    , m_moduleName(moduleName)
{
    setObjectName(moduleName);
}

ModuleObject::~ModuleObject() = default;

QString ModuleObject::moduleName() const
{
    return m_moduleName;
}

void ModuleObject::setAnswer(QEvent::Type type, int idx, int retVal)
{
    // A second answer for the same pair replaces the first. The index must match exactly: an
    // answer for index 0 does not serve index 1.
    m_answers.insert(qMakePair(int(type), idx), retVal);
}

void ModuleObject::clearAnswers()
{
    m_answers.clear();
}

void ModuleObject::customEvent(QEvent *event)
{
    // QObject::event passes on types from QEvent::User upwards, and these need not be SysEvents.
    auto *sys = dynamic_cast<SysEvent *>(event);
    if (!sys) {
        QObject::customEvent(event);
        return;
    }
    const QSharedPointer<EventPrivateData> priv = sys->getPriData();
    standin::Record::add(QStringLiteral("module"), QStringLiteral("event"),
                         {m_moduleName, eventTypeName(sys->type()), sys->getEventIdx(), sys->getParameterData(),
                          priv ? priv->getEventName() : QString(), priv ? priv->getEventValue() : QVariant()});
    const auto answer = m_answers.constFind(qMakePair(int(sys->type()), sys->getEventIdx()));
    if (answer != m_answers.constEnd())
        sys->setRetVal(answer.value());
}

} // namespace kxappframework
