#include "base/mapputils/mfiledownloader.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mapputils/mmdownloadprocessthread.h"
#include "base/mapputils/mmtcpserverthread.h"
#include "base/mapputils/progressdialog.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "util/logging.h"
#include "util/programrunner.h"
#include "util/siblingfile.h"

#include "appframework/uimanager.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace {

// How long the agent's final record may take once the agent has ended (a
// child of it may hold the connection open).
constexpr int FinalRecordMs = 5000;

// Joins four 32-bit words from the system generator, each padded to eight hex digits, so the id is
// 32 characters long: the word 0x1a becomes "0000001a".
QString randomWireId()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QString id;
    for (quint32 w : words)
        id += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return id;
}

} // namespace

MFileDownloader::MFileDownloader(QString &url, QString &savePath, QString &downloadId, bool showDialog,
                                 QString &dialogMsg, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_savePath(savePath)
    , m_downloadId(downloadId)
    , m_wireId(randomWireId())
    , m_showDialog(showDialog)
    , m_finalRecordTimer(new QTimer(this))
{
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    qRegisterMetaType<MTcpConnectType>("MTcpConnectType");

    m_server = MMTcpServerThread::getInstance();
    MMTcpServerThread::expectConnection(m_wireId);
    connect(m_server, SIGNAL(newConnection(MTcpConnectType,QString,int)), this,
            SLOT(tcpNewConnectionSlot(MTcpConnectType,QString,int)));
    connect(m_server, SIGNAL(connectionSettled(QString,bool)), this, SLOT(connectionSettledSlot(QString,bool)));
    connect(m_server, SIGNAL(connectionRepeated(QString)), this, SLOT(connectionRepeatedSlot(QString)));
    connect(m_server, SIGNAL(destroyed()), this, SLOT(serverGoneSlot()));
    m_finalRecordTimer->setObjectName(QStringLiteral("finalRecordTimer"));
    m_finalRecordTimer->setSingleShot(true);
    m_finalRecordTimer->setInterval(FinalRecordMs);
    connect(m_finalRecordTimer, SIGNAL(timeout()), this, SLOT(finalRecordTimeoutSlot()));

    if (m_showDialog) {
        m_progressDialog = new ComProgressBarDialog(kxappframework::UIManager::getMainAreaRect(),
                                                    kxappframework::UIManager::getUIHerarchy(0));
        connect(m_progressDialog, SIGNAL(cancelBtnClick()), this, SLOT(progressBarDialogCancel()));
        m_progressDialog->show();
        m_progressDialog->raise();
        m_progressDialog->setMessage(dialogMsg);
    }

    // A leading "-" would reach the agent as an option.
    if (m_url.isEmpty() || m_url.startsWith(QLatin1Char('-'))) {
        fail("refused url");
        return;
    }
    const QFileInfo target(m_savePath);
    if (m_savePath.isEmpty() || !QDir().mkpath(target.absolutePath())) {
        fail("no folder for the save path");
        return;
    }
    // The agent writes beside the save path; the file replaces the old one
    // only once the agent reports it complete.
    const int fd = panekit::createSibling(target.absoluteFilePath(), &m_tempPath);
    if (fd < 0) {
        fail("cannot create the temporary file");
        return;
    }
    ::close(fd);
    m_agent = panekit::startProgramWithHandle(QStringLiteral("downloadclient"), {m_url, m_tempPath, m_wireId}, this);
    if (!m_agent) {
        fail("downloadclient did not start");
        return;
    }
    connect(m_agent, SIGNAL(finished(int)), this, SLOT(agentFinishedSlot(int)));
}

MFileDownloader::~MFileDownloader()
{
    MMTcpServerThread::forgetConnection(m_wireId);
    stopReader();
    // Once m_ended is set the temporary has already been dealt with; before that it is still ours
    // to remove.
    if (!m_ended && !m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    closeDialog();
}

// Reports through downloadStatusSlot(), so an early failure gets the same cleanup and signal as a
// later one. The queued call needs the status type registered, which the constructor does first.
void MFileDownloader::fail(const char *why)
{
    qCWarning(lcTransfer) << "download" << m_downloadId << "failed:" << why;
    // Queued, so that a caller connecting after the constructor hears it.
    QMetaObject::invokeMethod(this, "downloadStatusSlot", Qt::QueuedConnection,
                              Q_ARG(MFileCopyDownloadStatus, MFileCopyDownloadFailed));
}

void MFileDownloader::closeDialog()
{
    panekit::closeProgressDialog(m_progressDialog);
}

void MFileDownloader::stopReader()
{
    if (!m_reader)
        return;
    // A running thread is never destroyed: it leaves us and deletes itself
    // once it has ended.
    disconnect(m_reader, nullptr, this, nullptr);
    m_reader->requestStop();
    if (m_reader->isRunning()) {
        m_reader->setParent(nullptr);
    } else {
        m_reader->wait();  // ended: returns at once, and all it did is seen
        m_reader->deleteLater();
    }
    m_reader = nullptr;
}

void MFileDownloader::progressBarDialogCancel()
{
    // The dialog closes itself.
    m_progressDialog = nullptr;
    if (m_ended)
        return;
    m_ended = true;
    m_finalRecordTimer->stop();
    MMTcpServerThread::forgetConnection(m_wireId);
    stopReader();
    if (m_agent)
        m_agent->terminate();
    if (!m_tempPath.isEmpty())
        QFile::remove(m_tempPath);
    emit downloadStatus(m_downloadId, MFileCopyDownloadCancelled);
}

// The server's signal reaches each connected downloader, so the id picks out our own. One
// connection per download is accepted: m_claimed stays set even after the reader ends.
void MFileDownloader::tcpNewConnectionSlot(MTcpConnectType type, QString id, int socket)
{
    if (type != MTcpConnectDownloadProgress || id != m_wireId || m_ended || m_claimed)
        return;
    // The socket belongs to this download only if the server hands it over; otherwise it must not
    // be read here.
    if (!MMTcpServerThread::takeConnection(m_wireId, socket))
        return;
    m_claimed = true;
    m_reader = new MMDownloadProcessThread(socket, this);
    connect(m_reader, SIGNAL(handleStatus(MFileCopyDownloadStatus)), this,
            SLOT(downloadStatusSlot(MFileCopyDownloadStatus)));
    connect(m_reader, SIGNAL(handleProgress(float)), this, SLOT(downloadProgressSlot(float)));
    connect(m_reader, SIGNAL(handleInfo(QString,double,double)), this, SLOT(handleInfoSlot(QString,double,double)));
    connect(m_reader, SIGNAL(finished()), this, SLOT(readerFinishedSlot()));
    m_reader->start(QThread::InheritPriority);
}

void MFileDownloader::downloadStatusSlot(MFileCopyDownloadStatus status)
{
    if (m_ended)
        return;
    if (status == MFileCopyDownloadFailed) {
        end(status);
    } else if (status == MFileCopyDownloadFinished) {
        m_finishReported = true;
        m_finalRecordTimer->stop();
        commitIfConfirmed();
    }
}

void MFileDownloader::commitIfConfirmed()
{
    if (!m_finishReported || m_ended)
        return;
    // Anyone who read the id may have sent the record: it counts once the
    // agent has ended and the server has read every connection it made
    // (settled, which it is only after the agent's end), so that a second
    // one for the id has failed the download first.
    if (!m_settled)
        return;
    end(MFileCopyDownloadFinished);
}

void MFileDownloader::end(MFileCopyDownloadStatus status)
{
    m_ended = true;
    m_finalRecordTimer->stop();
    MMTcpServerThread::forgetConnection(m_wireId);
    if (status == MFileCopyDownloadFinished
        && !panekit::commitSibling(::open(QFile::encodeName(m_tempPath).constData(), O_RDONLY | O_CLOEXEC),
                                   m_tempPath, m_savePath)) {
        qCWarning(lcTransfer) << "download" << m_downloadId << "could not be moved to" << m_savePath;
        status = MFileCopyDownloadFailed;
    } else if (status == MFileCopyDownloadFailed && !m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
    }
    if (status == MFileCopyDownloadFailed && m_showDialog)
        BaseControl::getInstance()->showModuleDialog(QObject::tr("Download failed!"), 3000);
    closeDialog();
    emit downloadStatus(m_downloadId, status);
}

void MFileDownloader::downloadProgressSlot(float val)
{
    if (m_ended)
        return;
    if (m_progressDialog && m_showDialog)
        m_progressDialog->setValue(int(val));
    emit downloadProgress(m_downloadId, val);
}

// Whole units, rounded down, with strict limits: 1536 gives "1KB", 1024 still "1024B" and 1048576
// still "1024KB".
QString MFileDownloader::sizeToString(double size)
{
    if (size > 1048576.0)
        return QString::asprintf("%dMB", int(size / 1048576.0));
    if (size > 1024.0)
        return QString::asprintf("%dKB", int(size / 1024.0));
    return QString::asprintf("%dB", int(size));
}

// infoPrefix is read at each update, so a caller may set it after construction. For 1536 of
// 3145728 bytes the size part reads "1KB/3MB".
void MFileDownloader::handleInfoSlot(QString speed, double downloaded, double totalSize)
{
    if (!m_progressDialog || !m_showDialog || m_ended)
        return;
    m_progressDialog->setInfoLabel(infoPrefix + tr("download speed:") + speed + QLatin1String(", ")
                                   + tr("download size:") + sizeToString(downloaded) + QLatin1Char('/')
                                   + sizeToString(totalSize));
}

void MFileDownloader::agentFinishedSlot(int exitCode)
{
    qCDebug(lcTransfer) << "downloadclient for" << m_downloadId << "ended with" << exitCode;
    m_agentEnded = true;
    if (m_ended)
        return;
    if (m_claimed && m_readerEnded && !m_finishReported) {
        endedWithoutRecord();
        return;
    }
    if (!m_finishReported)
        m_finalRecordTimer->start();
    // Every connection the agent made has reached the server by now; once
    // the server has read them all, a second one for the id is known.
    if (m_server && m_server->listeningPort() != 0) {
        m_settling = true;
        m_server->settleConnection(m_wireId);
    } else {
        serverGoneSlot();
    }
}

void MFileDownloader::serverGoneSlot()
{
    // A server that ended answers no settle request, and takes no second
    // connection either.
    if (!m_agentEnded || m_ended || m_settled)
        return;
    if (!m_claimed) {
        endedWithoutRecord();
        return;
    }
    m_settled = true;
    commitIfConfirmed();
}

void MFileDownloader::connectionSettledSlot(QString id, bool claimed)
{
    if (id != m_wireId || m_ended || !m_settling)
        return;
    m_settling = false;
    m_settled = true;
    // A claimed connection was announced before this answer.
    if (!claimed && !m_claimed)
        endedWithoutRecord();
    else
        commitIfConfirmed();
}

void MFileDownloader::connectionRepeatedSlot(QString id)
{
    if (id != m_wireId || m_ended)
        return;
    qCWarning(lcTransfer) << "download" << m_downloadId << "failed: a second connection named it";
    end(MFileCopyDownloadFailed);
}

void MFileDownloader::finalRecordTimeoutSlot()
{
    if (m_ended || m_finishReported)
        return;
    qCWarning(lcTransfer) << "downloadclient for" << m_downloadId << "ended; no final record within" << FinalRecordMs
                          << "ms";
    end(MFileCopyDownloadFailed);
}

void MFileDownloader::readerFinishedSlot()
{
    m_readerEnded = true;
    // Ended: returns at once, and all the reader did is seen here, also
    // when it goes with us before its own deletion comes.
    if (m_reader)
        m_reader->wait();
    m_reader = nullptr;  // it deletes itself
    if (m_agentEnded && !m_ended && !m_finishReported)
        endedWithoutRecord();
}

void MFileDownloader::endedWithoutRecord()
{
    qCWarning(lcTransfer) << "downloadclient for" << m_downloadId << "ended without a record";
    end(MFileCopyDownloadFailed);
}
