// The OTA list's download flow: the list file, the chosen entry's files one
// after another, their verification and the hand-over to the controller.

#include "dialog/otaavailableswlist/otaavailableswlist.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/mappcontrol/updatemedium.h"
#include "base/mapputils/mdetectnetworkthread.h"
#include "base/mapputils/mfiledownloader.h"
#include "base/mapputils/mmd5verifythread.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "util/logging.h"

#include "ui_otaswlistform.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "settings/setupstridconst.h"

#include <QFile>
#include <QLabel>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString ListDownloadId = QStringLiteral("otaConfigureFile");
const QString UsbCopyId = QStringLiteral("usbOtaCopyFile");
constexpr int PromptMs = 3000;
// A list download that reports no progress for this long has stalled.
constexpr int ListStallMs = 30000;

// Whatever sits at the save path goes first, so that no download is ever
// written through an old link.
void unlinkOld(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // lstat() looks at the link itself, so a link is removed and its target stays untouched. A
    // directory at this path is left alone.
    if (::lstat(native.constData(), &st) == 0 && !S_ISDIR(st.st_mode))
        ::unlink(native.constData());
}

bool isFinalStatus(MFileCopyDownloadStatus status)
{
    return status == MFileCopyDownloadFinished || status == MFileCopyDownloadFailed
        || status == MFileCopyDownloadCancelled;
}

} // namespace

void OtaAvailableSwList::startListDownload()
{
    // The list's address is the library's own setting, not one of the unit's keys.
    QString url = panekit::control::readSetting(SetupStrIdConst::otaListUrl).toString();
    if (!url.isEmpty() && !isDownloadUrl(url)) {
        qCWarning(lcUpdate) << "OTA list: refusing the address" << url.left(256);
        url.clear();
    }
    const QString dir = AppData::GetInstance()->updateDir;
    const bool usable = UpdateMedium::updateDirState(dir) == UpdateMedium::DirState::Usable;
    if (!usable)
        qCWarning(lcUpdate) << "OTA list: no usable update directory" << dir.left(256);
    // Without a directory or an address the downloader fails at once.
    m_listSavePath = usable ? UpdateMedium::filePath(dir, ListDownloadId) : QString();
    if (!m_listSavePath.isEmpty())
        unlinkOld(m_listSavePath);
    QString id = ListDownloadId;
    QString msg;
    auto *downloader = new MFileDownloader(url, m_listSavePath, id, false, msg, this);
    m_downloaders.insert(id, downloader);
    connect(downloader, SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)), this,
            SLOT(downloadStatusSlot(QString,MFileCopyDownloadStatus)));
    // A server that stops sending would leave "Updating software list..."
    // on the screen until the user gives up.
    connect(downloader, SIGNAL(downloadProgress(QString,float)), this, SLOT(listDownloadProgress(QString,float)));
    m_listStallTimer = new QTimer(this);
    m_listStallTimer->setSingleShot(true);
    m_listStallTimer->setInterval(ListStallMs);
    connect(m_listStallTimer, SIGNAL(timeout()), this, SLOT(listDownloadStalled()));
    m_listStallTimer->start();
}

void OtaAvailableSwList::listDownloadProgress(QString downloadId, float)
{
    if (downloadId == ListDownloadId && m_listStallTimer && m_downloaders.contains(ListDownloadId))
        m_listStallTimer->start();
}

void OtaAvailableSwList::listDownloadStalled()
{
    qCWarning(lcUpdate) << "OTA list: no progress for" << ListStallMs / 1000 << "s, the download failed";
    finishListDownload(MFileCopyDownloadFailed);
}

void OtaAvailableSwList::removeStaleUpdateFiles(const QString &dir)
{
    // Files of an earlier update would join this one (an old application
    // image beside a new pack): only what the entry brings stays.
    QStringList names = UpdateMedium::updateFileNames() + UpdateMedium::controlFileNames();
    for (const OtaFileItemInfo &file : qAsConst(m_otaFiles))
        names.removeAll(file.filename);
    for (const QString &name : qAsConst(names)) {
        if (UpdateMedium::hasFile(dir, name) && !QFile::remove(UpdateMedium::filePath(dir, name)))
            qCWarning(lcUpdate) << "OTA: cannot remove the old" << name;
    }
}

void OtaAvailableSwList::startOTAProcess()
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_swList.size())
        return;
    const QString dir = AppData::GetInstance()->updateDir;
    const UpdateMedium::DirState state = UpdateMedium::updateDirState(dir);
    if (state != UpdateMedium::DirState::Usable) {
        qCWarning(lcUpdate) << "startOTAProcess: no usable update directory" << dir.left(256);
        BaseControl::getInstance()->showModuleDialog(
            state == UpdateMedium::DirState::Empty ? tr("OTA upgrade is not supported due to insufficient storage space.")
                                                   : UpdateMedium::unusableDirMessage(),
            PromptMs);
        return;
    }
    // Every file of this download goes here, whatever the store says later.
    m_otaDir = dir;
    m_otaFiles.clear();
    m_savePaths.clear();
    m_otaFiles = m_swList.at(m_selectedIndex).fileList;
    removeStaleUpdateFiles(dir);
    m_fileIndex = 0;
    const OtaFileItemInfo first = m_otaFiles.at(0);
    QString path = UpdateMedium::filePath(dir, first.filename);
    QString url = first.url;
    QString id = first.filename;
    m_savePaths.append(path);
    startDownload(url, path, id);
}

void OtaAvailableSwList::startDownload(QString &url, QString &path, QString &id)
{
    if (!path.isEmpty())
        unlinkOld(path);
    QString msg = tr("Downloading upgrade files, please stay on this view. And please do not power off.");
    auto *downloader = new MFileDownloader(url, path, id, true, msg, this);
    m_downloaders.insert(id, downloader);
    // The index counts from 0 and the text from 1: the second of three files shows
    // "Downloading[2/3], ".
    downloader->infoPrefix = tr("Downloading[") + QString::number(m_fileIndex + 1) + QLatin1Char('/')
        + QString::number(m_otaFiles.size()) + QStringLiteral("], ");
    connect(downloader, SIGNAL(downloadStatus(QString,MFileCopyDownloadStatus)), this,
            SLOT(downloadStatusSlot(QString,MFileCopyDownloadStatus)));
}

void OtaAvailableSwList::downloadStatusSlot(QString downloadId, MFileCopyDownloadStatus status)
{
    // Words of progress end here; what follows runs when a download is over, whatever its outcome.
    if (!isFinalStatus(status))
        return;
    // No file of an entry can carry the list's id, because isPlainFileName() refuses that name.
    if (downloadId == ListDownloadId)
        finishListDownload(status);
    else
        finishFileDownload(downloadId, status);
}

void OtaAvailableSwList::finishFileDownload(const QString &downloadId, MFileCopyDownloadStatus status)
{
    if (m_fileIndex < 0 || m_fileIndex >= m_otaFiles.size())
        return;
    const QString current = m_otaFiles.at(m_fileIndex).filename;
    // A late word from an earlier download must not move this sequence on.
    if (downloadId != current) {
        qCDebug(lcUpdate) << "OTA: status of" << downloadId << "while downloading" << current << "ignored";
        return;
    }
    if (MFileDownloader *downloader = m_downloaders.take(current))
        downloader->deleteLater();
    if (status != MFileCopyDownloadFinished)
        return;
    if (m_fileIndex + 1 < m_otaFiles.size()) {
        ++m_fileIndex;
        const OtaFileItemInfo next = m_otaFiles.at(m_fileIndex);
        QString path = UpdateMedium::filePath(m_otaDir, next.filename);
        QString url = next.url;
        QString id = next.filename;
        m_savePaths.append(path);
        startDownload(url, path, id);
        return;
    }
    startVerification();
}

void OtaAvailableSwList::startVerification()
{
    // Paths and digests are copied into the items first, because the file list is cleared right
    // after.
    QList<MMd5VerifyThread::Item> items;
    for (int j = 0; j < m_otaFiles.size(); ++j)
        items.append({m_savePaths.value(j), m_otaFiles.at(j).md5sum});
    m_fileIndex = 0;
    m_otaFiles.clear();

    // Reset before the new check starts; a cancel left from an earlier run would make its result
    // be ignored.
    m_verifyCancelled = false;
    // The parent is a widget of the UI hierarchy and not this view, so the view must close the
    // dialog itself, also when it is destroyed.
    m_verifyDialog = new ComProgressBarDialog(kxappframework::UIManager::getMainAreaRect(),
                                              kxappframework::UIManager::getUIHerarchy(0));
    connect(m_verifyDialog, SIGNAL(cancelBtnClick()), this, SLOT(verifyCancelled()));
    m_verifyDialog->show();
    m_verifyDialog->raise();
    m_verifyDialog->setMessage(tr("Verifying upgrade files, please stay on this view. And please do not power off."));

    m_verifier = new MMd5VerifyThread(items);
    // Both signals are connected before start(), so even a check that ends at once is heard.
    connect(m_verifier, SIGNAL(verifyProgress(int)), this, SLOT(verifyProgressSlot(int)));
    connect(m_verifier, SIGNAL(verifyFinished(int)), this, SLOT(verifyFinishedSlot(int)));
    m_verifier->start(QThread::InheritPriority);
}

void OtaAvailableSwList::verifyProgressSlot(int percent)
{
    // After a cancel the pointer is null, and progress still under way is dropped.
    if (m_verifyDialog)
        m_verifyDialog->setValue(percent);
}

void OtaAvailableSwList::verifyCancelled()
{
    // The dialog closes itself.
    m_verifyDialog = nullptr;
    m_verifyCancelled = true;
    // This only asks for a stop. The pointer is cleared in verifyFinishedSlot(), when the check
    // reports its end.
    if (m_verifier)
        m_verifier->requestStop();
}

void OtaAvailableSwList::closeVerifyDialog()
{
    // After a cancel the pointer is already null, so the dialog is not handled twice.
    if (!m_verifyDialog)
        return;
    // Hidden at once, since the deferred deletion waits for the event loop.
    m_verifyDialog->hide();
    m_verifyDialog->deleteLater();
    m_verifyDialog = nullptr;
}

void OtaAvailableSwList::verifyFinishedSlot(int result)
{
    closeVerifyDialog();
    m_verifier = nullptr;
    // A cancel wins over a result already on its way.
    if (m_verifyCancelled || result == MMd5VerifyThread::Cancelled)
        return;
    if (result != MMd5VerifyThread::Verified) {
        BaseControl::getInstance()->showModuleDialog(QObject::tr("Upgrade File verification error!"), PromptMs);
        return;
    }
    // The controller takes up what is in the store's directory: another one
    // (a stick mounted meanwhile) is not what was verified.
    if (AppData::GetInstance()->updateDir != m_otaDir) {
        qCWarning(lcUpdate) << "OTA: the update directory changed from" << m_otaDir << "to"
                            << AppData::GetInstance()->updateDir.left(256) << "during the download";
        BaseControl::getInstance()->showModuleDialog(
            tr("The storage for the upgrade files changed during the download, please start the upgrade again."),
            PromptMs);
        return;
    }
    BaseControl::getInstance()->mAppControl.requestOTAUpdate(false);
    exitSwList();
}

void OtaAvailableSwList::finishListDownload(MFileCopyDownloadStatus status)
{
    // The list download ends once: a word from a stalled agent that was on
    // its way changes nothing.
    MFileDownloader *downloader = m_downloaders.value(ListDownloadId);
    if (!downloader)
        return;
    if (m_listStallTimer)
        m_listStallTimer->stop();
    const bool read = status == MFileCopyDownloadFinished;
    if (read) {
        const int before = m_swList.size();
        parseJsonFile(m_listSavePath, false);
        addListItem(before);
    }
    downloader->deleteLater();
    m_downloaders.remove(ListDownloadId);
    // A list that offers nothing is news; a list that never arrived is not.
    const bool listOffersNothing = read && (m_lastListRead == ListRead::Read || m_lastListRead == ListRead::Empty);
    if (!m_swList.isEmpty())
        setMessage(tr("Please click the \"Upgrade >\" button on the right side to select software for upgrade."));
    else if (listOffersNothing)
        setMessage(tr("The current software version is already the latest."));
    else
        setMessage(tr("Failed to get the software list, please try again later."));
    if (status == MFileCopyDownloadFailed)
        detectNetwork();
}

void OtaAvailableSwList::detectNetwork()
{
    auto *probe = new MDetectNetworkThread(panekit::control::readSetting(SetupStrIdConst::networkProbeHost).toString());
    connect(probe, SIGNAL(abnormalResult()), this, SLOT(networkDetectAbnormal()));
    probe->start(QThread::InheritPriority);
}

void OtaAvailableSwList::networkDetectAbnormal()
{
    setMessage(tr("Network connection is abnormal, please check the network."));
}

void OtaAvailableSwList::copyStatusSlot(QString Id, MFileCopyDownloadStatus status)
{
    // The worker pointer is cleared at the first final status, so a repeated one finds null and
    // the update is not requested twice.
    if (Id != UsbCopyId || !isFinalStatus(status) || !m_usbCopyWorker)
        return;
    m_usbCopyWorker->deleteLater();
    m_usbCopyWorker = nullptr;
    if (status != MFileCopyDownloadFinished)
        return;
    BaseControl::getInstance()->mAppControl.requestOTAUpdate(false);
    exitSwList();
}
