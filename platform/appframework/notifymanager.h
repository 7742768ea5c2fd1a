#ifndef KXAPPFRAMEWORK_NOTIFYMANAGER_H
#define KXAPPFRAMEWORK_NOTIFYMANAGER_H

#include "record/standinonly.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QTimer;

namespace kxappframework {

// The framework's notification manager (UIManager::getNotifyManagerObj).
// A SysEvent of NotifyType carrying a NotifyEventInfo is recorded under
// source "notify", name "notice", with (type, time-out, widget as
// "Class/objectName" or empty, position, last parameter); the widget is
// shown and raised, and removed (hidden, deleted later) once its time-out
// in seconds has run; a time-out below 1 keeps it until expireAll. Any other
// event posted to it is recorded as ("notify", "event", type name, index,
// parameter).
class PK_STANDIN_ONLY NotifyManager : public QObject
{
    Q_OBJECT

public:
    static NotifyManager *instance();
    ~NotifyManager() override;

    // Stand-in control (tests, host).
    QList<QPointer<QWidget>> notices() const;
    void expireAll();

protected:
    void customEvent(QEvent *event) override;

private:
    struct Notice
    {
        QPointer<QWidget> widget;
        QTimer *timer;
    };

    NotifyManager();
    void expire(QTimer *timer);
    static void remove(const Notice &notice);

    QList<Notice> m_notices;
};

} // namespace kxappframework

#endif
