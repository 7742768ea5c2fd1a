#ifndef MHTTPDOWNLOADER_H
#define MHTTPDOWNLOADER_H

#include "panekit_export.h"

#include <QFile>
#include <QObject>
#include <QSaveFile>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// Saves the body of one HTTP(S) request to a file with Qt's network access.
// The body goes to a temporary beside the save path; finished(true) only
// when the reply ended without error, its length matched and the file was
// written whole and moved into place. Otherwise the old file stays.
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
    QString m_url;
    QString m_savePath;
    QNetworkAccessManager *m_manager;
    QNetworkReply *m_reply = nullptr;
    QSaveFile m_file;
    qint64 m_written = 0;
    bool m_writeFailed = false;
};

#endif
