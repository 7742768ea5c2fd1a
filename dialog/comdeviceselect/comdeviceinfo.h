#ifndef COMDEVICEINFO_H
#define COMDEVICEINFO_H

#include <QString>

// One storage device of the chooser: its path as the creator gave it and its
// slot number (the sort key; 0 is shown as A).
struct ComDeviceInfo
{
    QString path;
    int index = 0;
};

#endif
