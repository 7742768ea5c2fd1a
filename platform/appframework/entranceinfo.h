#ifndef KXAPPFRAMEWORK_ENTRANCEINFO_H
#define KXAPPFRAMEWORK_ENTRANCEINFO_H

#include "record/standinonly.h"

#include <QList>
#include <QSharedPointer>
#include <QString>

namespace kxappframework {

// One application entrance of the home screen, and the framework's list of
// them. The first state has no list (a null pointer); a test or the host
// sets one.
class EntranceInfo
{
public:
    QString name;  // the entrance's identifier
    QString image; // resource path of its icon
    QString text;  // caption
    int flags = 0; // kind bits

    // A fresh copy of the list, in the framework's order; null when none is set.
    static QSharedPointer<QList<EntranceInfo>> getEntranceInfos();

    // Stand-in control (tests, host).
    PK_STANDIN_ONLY static void setEntranceInfos(const QList<EntranceInfo> &infos);
};

} // namespace kxappframework

#endif
