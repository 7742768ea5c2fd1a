#include "appframework/entranceinfo.h"

#include "record/standinrecord.h"

namespace kxappframework {

namespace {

struct Entrances
{
    // Tells an empty list from none: after setting an empty list, the getter returns a non-null
    // pointer.
    bool set = false;
    QList<EntranceInfo> list;
};

Entrances &entrances()
{
    return standin::resettableState<Entrances>();
}

} // namespace

QSharedPointer<QList<EntranceInfo>> EntranceInfo::getEntranceInfos()
{
    const Entrances &state = entrances();
    return state.set ? QSharedPointer<QList<EntranceInfo>>::create(state.list) : QSharedPointer<QList<EntranceInfo>>();
}

void EntranceInfo::setEntranceInfos(const QList<EntranceInfo> &infos)
{
    entrances().set = true;
    entrances().list = infos;
}

} // namespace kxappframework
