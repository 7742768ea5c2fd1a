/*
 * Looks device names up in a table that tests fill, and records each lookup. A reset empties the
 * table and makes the service available again.
 */
#include "services/usbcontrol.h"

#include "record/standinrecord.h"

#include <QHash>

namespace {

struct State
{
    bool available = true;
    QHash<QString, int> ids;
};

State &state()
{
    return standin::resettableState<State>();
}

} // namespace

UsbControl *UsbControl::getInstance()
{
    static UsbControl instance;
    return state().available ? &instance : nullptr;
}

int UsbControl::getHwCtrlId(const QString &dev)
{
    standin::Record::add(QStringLiteral("usb"), QStringLiteral("getHwCtrlId"), {dev});
    // The call is already recorded here, so a lookup with an empty name shows in the record too.
    if (dev.isEmpty())
        return -1;
    return state().ids.value(dev, 0);
}

void UsbControl::testSetAvailable(bool available)
{
    state().available = available;
}

void UsbControl::testSetHwCtrlId(const QString &dev, int id)
{
    state().ids.insert(dev, id);
}
