#ifndef MFILEDOWNLOADER_H
#define MFILEDOWNLOADER_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ComProgressBarDialog;
class QTimer;
class MMDownloadProcessThread;
class MMTcpServerThread;
namespace panekit {
class ProgramHandle;
}

// Downloads one file through the download agent "downloadclient" (URL, a
// temporary path beside the save path, a random connection id), follows its
// progress connection, optionally in a progress dialog, and reports one
// final status: 1 finished (the file is complete at the save path), 2
// failed, 3 cancelled. Until status 1 the old file at the save path stays.
//
// The id is on the agent's command line, which every local process can
// read, so a "finished" record counts only once the agent has ended and the
// server has seen every connection it made: a second connection naming the
// id fails the download. After the agent's end its final record has 5 s.
class PANEKIT_EXPORT MFileDownloader : public QObject
{
    Q_OBJECT

public:
    MFileDownloader(QString &url, QString &savePath, QString &downloadId, bool showDialog, QString &dialogMsg,
                    QObject *parent = nullptr);
    ~MFileDownloader() override;

    // Put in front of the dialog's speed and size line.
    QString infoPrefix;

signals:
    void downloadStatus(QString downloadId, MFileCopyDownloadStatus status);
    void downloadProgress(QString downloadId, float val);

private slots:
    void progressBarDialogCancel();
    void tcpNewConnectionSlot(MTcpConnectType type, QString id, int socket);
    void downloadStatusSlot(MFileCopyDownloadStatus status);
    void downloadProgressSlot(float val);
    QString sizeToString(double size);
    void handleInfoSlot(QString speed, double downloaded, double totalSize);
    void agentFinishedSlot(int exitCode);
    void connectionSettledSlot(QString id, bool claimed);
    void readerFinishedSlot();
    void serverGoneSlot();
    void connectionRepeatedSlot(QString id);
    void finalRecordTimeoutSlot();

private:
    void fail(const char *why);
    void end(MFileCopyDownloadStatus status);
    void commitIfConfirmed();
    void closeDialog();
    void stopReader();
    void endedWithoutRecord();

    QString m_url;
    QString m_savePath;
    QString m_downloadId;
    // The id on the wire: random per download, so no other process can
    // guess it and fake the agent's records.
    QString m_wireId;
    QString m_tempPath;
    QPointer<ComProgressBarDialog> m_progressDialog;
    bool m_showDialog;
    QPointer<panekit::ProgramHandle> m_agent;
    QPointer<MMDownloadProcessThread> m_reader;
    QPointer<MMTcpServerThread> m_server;
    // From the agent's end until its final record.
    QTimer *m_finalRecordTimer;
    bool m_claimed = false;
    bool m_agentEnded = false;
    bool m_readerEnded = false;
    bool m_settling = false;
    // The server has answered for the id after the agent ended.
    bool m_settled = false;
    // A "finished" record came; it waits for the agent's end.
    bool m_finishReported = false;
    bool m_ended = false;
};

#endif
