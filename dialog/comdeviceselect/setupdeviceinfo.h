#ifndef SETUPDEVICEINFO_H
#define SETUPDEVICEINFO_H

#include <QString>
#include <QtGlobal>

// One Android Auto phone as the "androidauto" module reported it.
struct SetupDeviceInfo
{
    // The module's id; the all-ones value is never sent back to it.
    quint64 id = 0;
    QString name;
};

#endif
