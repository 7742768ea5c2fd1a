#include "base/mapputils/mhttpdownloader.h"

#include "util/logging.h"
#include "util/siblingfile.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int MaxRedirects = 5;
constexpr int HttpOk = 200;

// True unless the answer gave a length other than `written`. After a
// redirect Qt 5.15 may keep an earlier hop's header and join the values
// ("0, 300000"): the last one is the file's own.
bool lengthMatches(QNetworkReply *reply, qint64 written)
{
    const QByteArray given = reply->rawHeader("Content-Length");
    if (given.isEmpty())
        return true;
    bool ok = false;
    const qint64 length = given.mid(given.lastIndexOf(',') + 1).trimmed().toLongLong(&ok);
    return ok && length == written;
}

} // namespace

MHttpDownloader::MHttpDownloader(const QString &url, const QString &savePath, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_savePath(QFileInfo(savePath).absoluteFilePath())
    , m_manager(new QNetworkAccessManager(this))
{
    qRegisterMetaType<QNetworkReply *>("QNetworkReply*");
    connect(m_manager, SIGNAL(finished(QNetworkReply*)), this, SLOT(onFinished(QNetworkReply*)));
    QDir().mkpath(QFileInfo(m_savePath).absolutePath());
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (!target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcTransfer) << "http download: refused url" << url;
        QMetaObject::invokeMethod(this, "finished", Qt::QueuedConnection, Q_ARG(bool, false));
        return;
    }
    // What a download killed earlier left goes first, whatever this one does.
    panekit::removeStaleSiblings(m_savePath);
    QNetworkRequest request(target);
    // Each hop is looked at: Qt's own policies would take other schemes.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    m_reply = m_manager->get(request);
    connect(m_reply, SIGNAL(readyRead()), this, SLOT(onReadyRead()));
    connect(m_reply, SIGNAL(downloadProgress(qint64,qint64)), this, SLOT(onProgress(qlonglong,qlonglong)));
}

MHttpDownloader::~MHttpDownloader()
{
    // Aborting finishes the reply; no one is told from here.
    disconnect(m_manager, nullptr, this, nullptr);
    if (m_reply) {
        disconnect(m_reply, nullptr, this, nullptr);
        m_reply->abort();
        delete m_reply;
    }
    discardOutput();
}

bool MHttpDownloader::openOutput()
{
    if (m_fd >= 0)
        return true;
    if (m_writeFailed)
        return false;
    m_fd = panekit::createSibling(m_savePath, &m_tempPath);
    if (m_fd < 0 || !m_file.open(m_fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        qCWarning(lcTransfer) << "http download: cannot write beside" << m_savePath;
        discardOutput();
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool MHttpDownloader::commitOutput()
{
    const bool flushed = m_file.flush();
    m_file.close();
    const int fd = m_fd;
    m_fd = -1;
    if (!flushed) {
        ::close(fd);
        ::unlink(QFile::encodeName(m_tempPath).constData());
        return false;
    }
    return panekit::commitSibling(fd, m_tempPath, m_savePath);
}

void MHttpDownloader::discardOutput()
{
    m_file.close();
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlink(QFile::encodeName(m_tempPath).constData());
}

void MHttpDownloader::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray data = m_reply->readAll();
    if (data.isEmpty() || !openOutput())
        return;
    if (m_file.write(data) != data.size()) {
        qCWarning(lcTransfer) << "http download: cannot write beside" << m_savePath << m_file.errorString();
        m_writeFailed = true;
        discardOutput();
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
    onReadyRead();
    const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    bool ok = reply->error() == QNetworkReply::NoError && !m_writeFailed;
    // No content, a redirect not followed, any answer but the file itself.
    if (code != HttpOk)
        ok = false;
    if (ok && !lengthMatches(reply, m_written))
        ok = false;
    // An empty body is an empty file.
    ok = ok && openOutput() && commitOutput();
    if (!ok) {
        discardOutput();
        qCWarning(lcTransfer).noquote() << "http download of" << m_url << "failed: HTTP" << code
                                        << (reply->error() == QNetworkReply::NoError ? QString() : reply->errorString());
    }
    m_reply = nullptr;
    reply->deleteLater();
    emit finished(ok);
}
