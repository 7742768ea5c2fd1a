#ifndef KXAPPFRAMEWORK_SYSEVENT_H
#define KXAPPFRAMEWORK_SYSEVENT_H

#include "record/standinonly.h"

#include "appframework/eventprivatedata.h"

#include <QEvent>
#include <QSharedPointer>
#include <QVariant>

namespace kxappframework {

// A framework event: one of the global types (eventtypes.h), an index within
// the type, a parameter, an answer the receiver sets while handling a sent
// event (it keeps the value it was built with otherwise) and optional
// private data.
class SysEvent : public QEvent
{
public:
    SysEvent(QEvent::Type type, int idx = 0, const QVariant &param = QVariant(), int retVal = -1,
             const QSharedPointer<EventPrivateData> &priv = QSharedPointer<EventPrivateData>());
    ~SysEvent() override;

    int getEventIdx() const;
    QVariant getParameterData() const;
    QSharedPointer<EventPrivateData> getPriData() const;
    int getRetVal() const;
    PK_STANDIN_ONLY void setRetVal(int retVal);

private:
    int m_idx;
    QVariant m_param;
    int m_retVal;
    QSharedPointer<EventPrivateData> m_priv;
};

} // namespace kxappframework

#endif
