#ifndef OTASOFTWAREUPDATEINFO_H
#define OTASOFTWAREUPDATEINFO_H

#include "dialog/otaavailableswlist/otafileiteminfo.h"

#include <QList>
#include <QString>

// One software version offered by the OTA list, with its files in download
// order.
struct OtaSoftwareUpdateInfo
{
    QString source;
    QString version;
    QString releaseDate;
    QString changelog;
    bool isBeta = false;
    QList<OtaFileItemInfo> fileList;
};

#endif
