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
        // The framework's record holds the same fields in the same order;
        // only the order is relied on.
        const auto &[name, image, text, flags] = info;
        if (flags & ShownKinds)
            list->append({name, image, text, flags});
    }
    return list;
}
