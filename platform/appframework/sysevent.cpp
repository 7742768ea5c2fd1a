/*
 * Carries a framework event's values; after construction setRetVal can change just the answer.
 * Read the answer after sendEvent, not postEvent, because Qt owns a posted event and deletes it
 * after delivery.
 */
#include "appframework/sysevent.h"

namespace kxappframework {

SysEvent::SysEvent(QEvent::Type type, int idx, const QVariant &param, int retVal,
                   const QSharedPointer<EventPrivateData> &priv)
    : QEvent(type)
    , m_idx(idx)
    , m_param(param)
    , m_retVal(retVal)
    , m_priv(priv)
{
}

SysEvent::~SysEvent() = default;

int SysEvent::getEventIdx() const
{
    return m_idx;
}

QVariant SysEvent::getParameterData() const
{
    return m_param;
}

QSharedPointer<EventPrivateData> SysEvent::getPriData() const
{
    return m_priv;
}

int SysEvent::getRetVal() const
{
    return m_retVal;
}

void SysEvent::setRetVal(int retVal)
{
    m_retVal = retVal;
}

} // namespace kxappframework
