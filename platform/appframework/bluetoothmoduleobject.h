#ifndef KXAPPFRAMEWORK_BLUETOOTHMODULEOBJECT_H
#define KXAPPFRAMEWORK_BLUETOOTHMODULEOBJECT_H

#include "record/standinonly.h"

#include "appframework/moduleobject.h"

namespace kxappframework {

// The "bluetooth" module's object: a recording module object that also
// records its factory-reset slot as ("module", "btFactoryReset").
class PK_STANDIN_ONLY BluetoothModuleObject : public ModuleObject
{
    Q_OBJECT

public:
    explicit BluetoothModuleObject(QObject *parent = nullptr);

public slots:
    void btFactoryReset();
};

} // namespace kxappframework

#endif
