#ifndef CANDATABUFFER_H
#define CANDATABUFFER_H

#include "record/standinonly.h"

#include <QMetaType>
#include <QtGlobal>

// A CAN data record of the information module, passed by value in one
// 32-bit word. Registered under the name "CAN_DATA_BUFFER".
struct CAN_DATA_BUFFER
{
    PK_STANDIN_ONLY quint32 word = 0;
};

Q_DECLARE_METATYPE(CAN_DATA_BUFFER)

#endif
