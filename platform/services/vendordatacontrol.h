#ifndef VENDORDATACONTROL_H
#define VENDORDATACONTROL_H

#include "record/standinonly.h"

#include <QByteArray>

// The vendor data area: a zeroed block of 8192 bytes with named positions.
// Calls are recorded under the source "vendor"; a write carries its bytes.
class VendorDataControl
{
public:
    enum VendorPos {
        VendorPosUserUpdateData PK_STANDIN_ONLY = 0,      // offset 0, 4096 bytes
        VendorPosAutoResetWhenUpgradeEnd PK_STANDIN_ONLY = 162, // offset 6144, 16 bytes
    };

    // 0 and the place of pos, or -1 for a position the area does not have.
    static int getVendorPosOffset(VendorPos pos, int &offset, int &length);
    // 0 once length bytes of data are at offset; -1 for null data, a negative
    // length or offset, a write past the area's end, or a failing area.
    static int saveVendorDataString(const char *data, int length, int offset);

    // Test controls (not recorded). A negative length removes the position.
    PK_STANDIN_ONLY static void testSetPosition(VendorPos pos, int offset, int length);
    PK_STANDIN_ONLY static void testSetSaveFails(bool fails);
    PK_STANDIN_ONLY static QByteArray testData(int offset, int length);
};

#endif
