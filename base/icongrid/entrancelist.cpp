/*
 * Copies the framework's application entrances into the plain records the icon grid is built from,
 * filtered by their flag bits.
 */
#include "base/icongrid/entrancelist.h"

#include "appframework/entranceinfo.h"

namespace {

const int ShownKinds = 0x7;

} // namespace

QSharedPointer<QList<EntranceInfo_t>> getEntranceList()
{
    auto list = QSharedPointer<QList<EntranceInfo_t>>::create();
    const QSharedPointer<QList<kxappframework::EntranceInfo>> infos = kxappframework::EntranceInfo::getEntranceInfos();
    if (!infos)
        return list;
    for (const kxappframework::EntranceInfo &info : qAsConst(*infos)) {
        // Flags of 0x9 pass through bit 0, while 0x8 alone is dropped.
        if (info.flags & ShownKinds)
            list->append({info.name, info.image, info.text, info.flags});
    }
    return list;
}
