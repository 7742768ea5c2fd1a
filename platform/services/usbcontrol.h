#ifndef USBCONTROL_H
#define USBCONTROL_H

#include "record/standinonly.h"

#include <QString>

// The USB service: which controller holds a device. Calls are recorded under
// the source "usb" (getInstance is not).
class UsbControl
{
public:
    // Null while the test control says the service is missing.
    static UsbControl *getInstance();

    // Controller number of the device dev (0 unless the test set another);
    // -1 for an empty name.
    int getHwCtrlId(const QString &dev);

    // Test controls (not recorded).
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetHwCtrlId(const QString &dev, int id);

private:
    UsbControl() = default;
};

#endif
