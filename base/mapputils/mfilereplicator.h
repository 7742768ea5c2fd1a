#ifndef MFILEREPLICATOR_H
#define MFILEREPLICATOR_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class ComProgressBarDialog;
class MCopyFileThread;

// Copies a list of files to a parallel list of destinations on a worker
// thread, optionally in a progress dialog with Cancel, and reports the job's
// progress and its end: 1 all copied, 2 failed, 3 cancelled. Lists of
// different lengths start nothing and report nothing.
class PANEKIT_EXPORT MFileReplicator : public QObject
{
    Q_OBJECT

public:
    MFileReplicator(QStringList &sources, QStringList &destinations, QString &id, bool showDialog,
                    QString &dialogMsg, QObject *parent = nullptr);
    ~MFileReplicator() override;

signals:
    void copyStatus(QString Id, MFileCopyDownloadStatus status);
    void copyProgress(QString Id, float val);

private slots:
    void progressBarDialogCancel();
    void copyStatusSlot(MFileCopyDownloadStatus status);
    void copyProgressSlot(float val);
    void msgUpdate(QString str);

private:
    void closeDialog();
    void releaseThread();

    QStringList m_sources;
    QStringList m_destinations;
    QString m_id;
    QPointer<ComProgressBarDialog> m_progressDialog;
    QPointer<MCopyFileThread> m_copyThread;
    bool m_showDialog;
};

#endif
