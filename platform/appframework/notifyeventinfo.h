#ifndef KXAPPFRAMEWORK_NOTIFYEVENTINFO_H
#define KXAPPFRAMEWORK_NOTIFYEVENTINFO_H

#include "record/standinonly.h"

#include "appframework/eventprivatedata.h"

#include <QPointer>
#include <QWidget>

namespace kxappframework {

// A notice for the notification manager: posted as the private data of a
// SysEvent of NotifyType to UIManager::getNotifyManagerObj(). The manager
// shows the widget and removes it after the time-out (seconds).
class NotifyEventInfo : public EventPrivateData
{
public:
    NotifyEventInfo(int nType, int timeOut, QPointer<QWidget> widget, int notifyPos, int param);
    ~NotifyEventInfo() override;

    PK_STANDIN_ONLY int getNType() const;
    PK_STANDIN_ONLY int getTimeOut() const;
    PK_STANDIN_ONLY QPointer<QWidget> getWidget() const;
    PK_STANDIN_ONLY int getNotifyPos() const;
    PK_STANDIN_ONLY int getParam() const;

private:
    int m_nType;
    int m_timeOut;
    QPointer<QWidget> m_widget;
    int m_notifyPos;
    int m_param;
};

} // namespace kxappframework

#endif
