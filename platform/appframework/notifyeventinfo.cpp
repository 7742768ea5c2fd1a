/*
 * Holds the values of one notice, set at construction and handed back unchanged. The widget sits
 * in a QPointer, so getWidget gives null if the widget is deleted while the event is still queued.
 */
#include "appframework/notifyeventinfo.h"

namespace kxappframework {

NotifyEventInfo::NotifyEventInfo(int nType, int timeOut, QPointer<QWidget> widget, int notifyPos, int param)
    : EventPrivateData(QStringLiteral("NotifyEventInfo"), param)
    , m_nType(nType)
    , m_timeOut(timeOut)
    , m_widget(widget)
    , m_notifyPos(notifyPos)
    , m_param(param)
{
}

NotifyEventInfo::~NotifyEventInfo() = default;

int NotifyEventInfo::getNType() const
{
    return m_nType;
}

int NotifyEventInfo::getTimeOut() const
{
    return m_timeOut;
}

QPointer<QWidget> NotifyEventInfo::getWidget() const
{
    return m_widget;
}

int NotifyEventInfo::getNotifyPos() const
{
    return m_notifyPos;
}

int NotifyEventInfo::getParam() const
{
    return m_param;
}

} // namespace kxappframework
