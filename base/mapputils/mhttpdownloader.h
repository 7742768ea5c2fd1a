#ifndef MHTTPDOWNLOADER_H
#define MHTTPDOWNLOADER_H

#include "panekit_export.h"

#include <QFile>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Saves the body of one HTTP(S) request to a file with Qt's network access.
// Redirects are followed: at most 5, to http or https only, never from
// https down to http. The body goes
// to a temporary beside the save path (earlier ones of the same path are
// removed first); finished(true) only for a 200 answer whose body arrived
// whole (its Content-Length, when given) and was written and moved into
// place. Otherwise the old file stays. Destroying it reports nothing.
class PANEKIT_EXPORT MHttpDownloader : public QObject
{
    Q_OBJECT

public:
    MHttpDownloader(const QString &url, const QString &savePath, QObject *parent = nullptr);
    ~MHttpDownloader() override;

signals:
    void progress(qlonglong bytesReceived, qlonglong bytesTotal);
    void finished(bool success);

private slots:
    void onReadyRead();
    void onProgress(qlonglong received, qlonglong total);
    void onFinished(QNetworkReply *reply);

private:
    bool openOutput();
    bool commitOutput();
    void discardOutput();

    QString m_url;
    QString m_savePath;
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    // Written through the temporary's descriptor, m_fd.
    QFile m_file;
    QString m_tempPath;
    int m_fd = -1;
    qint64 m_written = 0;
    bool m_writeFailed = false;
};

#endif
