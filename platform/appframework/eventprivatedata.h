#ifndef KXAPPFRAMEWORK_EVENTPRIVATEDATA_H
#define KXAPPFRAMEWORK_EVENTPRIVATEDATA_H

#include "record/standinonly.h"

#include <QString>
#include <QVariant>

namespace kxappframework {

// The private data a SysEvent may carry: a name and a value. Polymorphic, so
// that receivers can recognise richer records (NotifyEventInfo) by cast.
class EventPrivateData
{
public:
    explicit EventPrivateData(const QString &name = QString(), const QVariant &value = QVariant());
    virtual ~EventPrivateData();

    QString getEventName() const;
    PK_STANDIN_ONLY QVariant getEventValue() const;

private:
    QString m_name;
    QVariant m_value;
};

} // namespace kxappframework

#endif
