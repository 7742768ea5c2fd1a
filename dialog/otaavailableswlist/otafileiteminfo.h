#ifndef OTAFILEITEMINFO_H
#define OTAFILEITEMINFO_H

#include <QString>

// One file of an OTA software entry: its name (also its download id and the
// last component of its save path), where it comes from, and its expected
// MD5 digest (shorter than 6 characters: not verified).
struct OtaFileItemInfo
{
    QString filename;
    QString url;
    QString md5sum;
};

#endif
