#ifndef KXAPPFRAMEWORK_ANDROIDAUTOMODULEOBJECT_H
#define KXAPPFRAMEWORK_ANDROIDAUTOMODULEOBJECT_H

#include "record/standinonly.h"

#include "appframework/moduleobject.h"

#include <QHash>
#include <QSharedPointer>
#include <QString>

namespace kxappframework {

// The "androidauto" module's object: a recording module object with the
// phone list of the device chooser. getOnlineAADevice() is recorded as
// ("module", "getOnlineAADevice") and answered at once with the phones a
// test or the host set; changeAADeviceConnectState(id) is recorded as
// ("module", "changeAADeviceConnectState", id).
class PK_STANDIN_ONLY AndroidAutoModuleObject : public ModuleObject
{
    Q_OBJECT

public:
    explicit AndroidAutoModuleObject(QObject *parent = nullptr);

    // Stand-in control: the phones online (id to name) and the connected one.
    PK_STANDIN_ONLY void setOnlinePhones(quint64 connectedId, const QSharedPointer<QHash<quint64, QString> > &phones);

public slots:
    void getOnlineAADevice();
    void changeAADeviceConnectState(const unsigned long long int id);

signals:
    void refreshAAOnlineDevices(quint64 connectedId, QSharedPointer<QHash<quint64, QString> > phones);
    void aaConnectDeviceChanged(quint64 id);

private:
    quint64 m_connectedId = 0;
    QSharedPointer<QHash<quint64, QString> > m_phones;
};

} // namespace kxappframework

#endif
