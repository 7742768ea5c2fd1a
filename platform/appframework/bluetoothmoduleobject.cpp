/*
 * Gives the base class the name "bluetooth" and turns a factory reset into a record entry, with no
 * other effect.
 */
#include "appframework/bluetoothmoduleobject.h"

#include "record/standinrecord.h"

namespace kxappframework {

BluetoothModuleObject::BluetoothModuleObject(QObject *parent)
    : ModuleObject(QStringLiteral("bluetooth"), parent)
{
}

void BluetoothModuleObject::btFactoryReset()
{
    standin::Record::add(QStringLiteral("module"), QStringLiteral("btFactoryReset"));
}

} // namespace kxappframework
