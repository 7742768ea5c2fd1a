#ifndef MTRANSFERTYPES_H
#define MTRANSFERTYPES_H

#include <QMetaType>
#include <QtGlobal>

// The two enumerations the download and copy pipelines pass through queued
// signals between threads; MAppControl registers them under these names.

// Status of a download or a copy.
enum MFileCopyDownloadStatus : qint32 {
    MFileCopyDownloadProgress = 0,   // a progress record (wire only)
    MFileCopyDownloadFinished = 1,
    MFileCopyDownloadFailed = 2,
    MFileCopyDownloadCancelled = 3,  // cancelled by the user
    MFileCopyDownloadFileFailed = 4  // one file of a copy failed
};

// Kind of a connection to the download-progress server.
enum MTcpConnectType : qint32 {
    MTcpConnectDownloadProgress = 1
};

static_assert(sizeof(MFileCopyDownloadStatus) == 4, "status travels as 32 bits");
static_assert(sizeof(MTcpConnectType) == 4, "connection type travels as 32 bits");

Q_DECLARE_METATYPE(MFileCopyDownloadStatus)
Q_DECLARE_METATYPE(MTcpConnectType)

#endif
