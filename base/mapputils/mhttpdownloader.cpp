/*
 * Streams an HTTP reply into a QSaveFile, which keeps the target untouched until commit(). The
 * request starts in the constructor; onReadyRead() appends data as it arrives, and onFinished()
 * checks the whole and either commits or discards it. m_writeFailed carries a write error from one
 * to the other.
 */
#include "base/mapputils/mhttpdownloader.h"

#include "util/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

MHttpDownloader::MHttpDownloader(const QString &url, const QString &savePath, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_savePath(savePath)
    , m_manager(new QNetworkAccessManager(this))
    , m_file(savePath)
{
    qRegisterMetaType<QNetworkReply *>("QNetworkReply*");
    connect(m_manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(onFinished(QNetworkReply*)));
    QDir().mkpath(QFileInfo(savePath).absolutePath());
    const QUrl target(url);
    if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))) {
        qCWarning(lcTransfer) << "http download: refused url" << url;
        // Queued, so that a caller who connects after construction still hears the refusal.
        QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection, Q_ARG(bool, false));
        return;
    }
    m_reply = m_manager->get(QNetworkRequest(target));
    connect(m_reply, SIGNAL(readyRead()), this, SLOT(onReadyRead()));
    connect(m_reply, SIGNAL(downloadProgress(qint64,qint64)), this, SLOT(onProgress(qlonglong,qlonglong)));
}

MHttpDownloader::~MHttpDownloader()
{
    if (m_reply) {
        // abort() may run onFinished() from here, which emits finished(false) and clears m_reply;
        // deleting null then does nothing.
        m_reply->abort();
        delete m_reply;
    }
    if (m_file.isOpen())
        m_file.cancelWriting();
}

void MHttpDownloader::onReadyRead()
{
    if (!m_reply)
        return;
    if (!m_file.isOpen() && !m_writeFailed && !m_file.open(QIODevice::WriteOnly)) {
        qCWarning(lcTransfer) << "http download: cannot write" << m_savePath << m_file.errorString();
        m_writeFailed = true;
    }
    // Read even after a write failure, so that the unwanted body does not pile up in the reply's
    // buffer.
    const QByteArray data = m_reply->readAll();
    if (m_writeFailed)
        return;
    if (m_file.write(data) != data.size()) {
        m_writeFailed = true;
        m_file.cancelWriting();
        return;
    }
    m_written += data.size();
}

void MHttpDownloader::onProgress(qlonglong received, qlonglong total)
{
    emit progress(received, total);
}

void MHttpDownloader::onFinished(QNetworkReply *reply)
{
    if (reply != m_reply)
        return;
    // Picks up what is still buffered before the byte count is compared.
    onReadyRead();
    bool ok = reply->error() == QNetworkReply::NoError && !m_writeFailed;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Catches a short body: 900 bytes written against a declared 1000 fails. A reply without the
    // header skips this check.
    if (ok && length.isValid() && length.toLongLong() != m_written)
        ok = false;
    if (ok && !m_file.isOpen())
        ok = m_file.open(QIODevice::WriteOnly);  // an empty body is an empty file
    if (ok)
        ok = m_file.commit();
    else if (m_file.isOpen())
        m_file.cancelWriting();
    if (!ok)
        qCWarning(lcTransfer) << "http download of" << m_url << "failed:" << reply->errorString();
    // Cleared before the signal, so the destructor finds no ended reply to abort. The reply is
    // deleted later because its own signal is still being handled.
    m_reply = nullptr;
    reply->deleteLater();
    emit finished(ok);
}
