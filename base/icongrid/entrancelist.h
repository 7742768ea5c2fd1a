#ifndef ENTRANCELIST_H
#define ENTRANCELIST_H

#include "panekit_export.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

// One application entrance of the home grid, copied from the framework's list.
struct EntranceInfo_t
{
    QString name;  // keys the icon and is what a tap reports
    QString image; // resource path of the icon
    QString text;  // caption
    int flags = 0; // kind bits
};

// The framework's entrances whose flags have any of bits 0 to 2 set, in its
// order; an empty list when it has none.
PANEKIT_EXPORT QSharedPointer<QList<EntranceInfo_t>> getEntranceList();

#endif
