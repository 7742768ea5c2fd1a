/*
 * Shows the widgets of posted notices for a set time. customEvent records the event, shows the
 * widget and stores it with a timer of its own. When that timer ends, expire takes out the one
 * matching entry, while a reset empties the list through expireAll. Both ways end in remove, which
 * hides the widget and schedules it and the timer for deletion.
 */
#include "appframework/notifymanager.h"

#include "appframework/eventtypes.h"
#include "appframework/notifyeventinfo.h"
#include "appframework/sysevent.h"

#include "record/standinrecord.h"

#include <QTimer>

namespace kxappframework {

namespace {
QString describe(const QWidget *widget)
{
    if (!widget)
        return QString();
    return QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('/') + widget->objectName();
}
} // namespace

NotifyManager::NotifyManager()
{
    setObjectName(QStringLiteral("notifyManager"));
}

NotifyManager::~NotifyManager() = default;

NotifyManager *NotifyManager::instance()
{
    // Never deleted: the library may post to it until the process ends.
    static NotifyManager *manager = [] {
        auto *m = new NotifyManager;
        standin::addResetHook([m] { m->expireAll(); });
        return m;
    }();
    return manager;
}

QList<QPointer<QWidget>> NotifyManager::notices() const
{
    QList<QPointer<QWidget>> widgets;
    for (const Notice &notice : m_notices)
        widgets.append(notice.widget);
    return widgets;
}

void NotifyManager::expireAll()
{
    // The list is emptied before the widgets are hidden, so code that runs on a hide and calls
    // back in finds no half-removed entries.
    const QList<Notice> notices = m_notices;
    m_notices.clear();
    for (const Notice &notice : notices)
        remove(notice);
}

void NotifyManager::customEvent(QEvent *event)
{
    auto *sys = dynamic_cast<SysEvent *>(event);
    if (!sys) {
        QObject::customEvent(event);
        return;
    }
    const auto info = qSharedPointerDynamicCast<NotifyEventInfo>(sys->getPriData());
    if (sys->type() != NotifyType || !info) {
        standin::Record::add(QStringLiteral("notify"), QStringLiteral("event"),
                             {eventTypeName(sys->type()), sys->getEventIdx(), sys->getParameterData()});
        return;
    }
    const QPointer<QWidget> widget = info->getWidget();
    standin::Record::add(QStringLiteral("notify"), QStringLiteral("notice"),
                         {info->getNType(), info->getTimeOut(), describe(widget), info->getNotifyPos(), info->getParam()});
    // The notice is recorded even when its widget is gone by now, but nothing is listed or timed.
    if (!widget)
        return;
    widget->show();
    widget->raise();
    // Made even without a time-out, since remove expects a timer in each entry; it is just not
    // started. A time-out of 5 starts it with 5000 ms.
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] { expire(timer); });
    if (info->getTimeOut() > 0)
        timer->start(info->getTimeOut() * 1000);
    m_notices.append(Notice{widget, timer});
}

void NotifyManager::expire(QTimer *timer)
{
    for (int i = 0; i < m_notices.size(); ++i) {
        if (m_notices.at(i).timer == timer) {
            remove(m_notices.takeAt(i));
            return;
        }
    }
}

void NotifyManager::remove(const Notice &notice)
{
    notice.timer->stop();
    // expire runs inside this timer's own timeout signal, so deleting it directly would destroy
    // the sender during its emission.
    notice.timer->deleteLater();
    if (notice.widget) {
        notice.widget->hide();
        notice.widget->deleteLater();
    }
}

} // namespace kxappframework
