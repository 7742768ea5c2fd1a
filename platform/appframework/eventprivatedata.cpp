/*
 * Stores a name and a value at construction and returns copies of them; without setters, they stay
 * as built.
 */
#include "appframework/eventprivatedata.h"

namespace kxappframework {

EventPrivateData::EventPrivateData(const QString &name, const QVariant &value)
    : m_name(name)
    , m_value(value)
{
}

EventPrivateData::~EventPrivateData() = default;

QString EventPrivateData::getEventName() const
{
    return m_name;
}

QVariant EventPrivateData::getEventValue() const
{
    return m_value;
}

} // namespace kxappframework
