// Software update.

#include "base/mappcontrol/mappcontrol.h"

void MAppControl::hideDialogWhenReverse()
{
    // Filled in with software update.
}

void MAppControl::usbDeviceMountSlot(const QString &)
{
    // Filled in with software update.
}

void MAppControl::ChecksumVerified(int)
{
    // Filled in with software update.
}

void MAppControl::SystemUpdateViewExit()
{
    // Filled in with software update.
}

void MAppControl::OtaListViewExit()
{
    // Filled in with software update.
}

void MAppControl::timerEvent(QTimerEvent *event)
{
    // Filled in with software update.
    QObject::timerEvent(event);
}
