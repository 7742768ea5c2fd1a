/*
 * Models the vendor area as one byte array plus a table that maps each position to an offset and a
 * length. getVendorPosOffset gives the place of a position, and saveVendorDataString writes at a
 * plain offset, checked against the whole area. A reset restores the bytes, the table and the
 * failure switch together.
 */
#include "services/vendordatacontrol.h"

#include "record/standinrecord.h"

#include <QHash>
#include <QPair>

namespace {

const int kAreaSize = 8192;

struct State
{
    QByteArray area = QByteArray(kAreaSize, '\0');
    QHash<int, QPair<int, int>> positions{
        {VendorDataControl::VendorPosUserUpdateData, qMakePair(0, 4096)},
        {VendorDataControl::VendorPosAutoResetWhenUpgradeEnd, qMakePair(6144, 16)},
    };
    bool saveFails = false;
};

State &state()
{
    return standin::resettableState<State>();
}

} // namespace

int VendorDataControl::getVendorPosOffset(VendorPos pos, int &offset, int &length)
{
    standin::Record::add(QStringLiteral("vendor"), QStringLiteral("getVendorPosOffset"), {int(pos)});
    const auto it = state().positions.constFind(pos);
    // On this path offset and length keep the values the caller gave them.
    if (it == state().positions.constEnd())
        return -1;
    offset = it->first;
    length = it->second;
    return 0;
}

int VendorDataControl::saveVendorDataString(const char *data, int length, int offset)
{
    // Comparing with kAreaSize - offset avoids the overflow that offset + length could cause. At
    // offset 6144 up to 2048 bytes fit, and at 8192 only a zero length passes.
    const bool valid = data && length >= 0 && offset >= 0 && length <= kAreaSize - offset;
    standin::Record::add(QStringLiteral("vendor"), QStringLiteral("saveVendorDataString"), {length, offset},
                         valid ? QByteArray(data, length) : QByteArray());
    if (!valid || state().saveFails)
        return -1;
    // Replaces as many bytes as it inserts, so the area keeps its size.
    state().area.replace(offset, length, data, length);
    return 0;
}

void VendorDataControl::testSetPosition(VendorPos pos, int offset, int length)
{
    if (length < 0)
        state().positions.remove(pos);
    else
        state().positions.insert(pos, qMakePair(offset, length));
}

void VendorDataControl::testSetSaveFails(bool fails)
{
    state().saveFails = fails;
}

QByteArray VendorDataControl::testData(int offset, int length)
{
    return state().area.mid(offset, length);
}
