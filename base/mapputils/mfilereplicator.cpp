/*
 * Hands two parallel file lists to a copy thread and passes its progress and result on under the
 * caller's id. The constructor builds the thread, the optional dialog and the connections, then
 * starts the copy at once. A cancel or the destructor lets go of the thread without waiting for
 * it, so it may outlive this object.
 */
#include "base/mapputils/mfilereplicator.h"

#include "base/mapputils/mcopyfilethread.h"
#include "base/mapputils/progressdialog.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"

MFileReplicator::MFileReplicator(QStringList &sources, QStringList &destinations, QString &id, bool showDialog,
                                 QString &dialogMsg, QObject *parent)
    : QObject(parent)
    , m_sources(sources)
    , m_destinations(destinations)
    , m_id(id)
    , m_showDialog(showDialog)
{
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    // Leaves before the thread or dialog exists; m_copyThread stays null, which releaseThread()
    // accepts.
    if (m_sources.size() != m_destinations.size())
        return;
    m_copyThread = new MCopyFileThread(m_sources, m_destinations, this);
    if (m_showDialog) {
        m_progressDialog = new ComProgressBarDialog(kxappframework::UIManager::getMainAreaRect(),
                                                    kxappframework::UIManager::getUIHerarchy(0));
        connect(m_progressDialog, SIGNAL(cancelBtnClick()), this, SLOT(progressBarDialogCancel()));
        m_progressDialog->show();
        m_progressDialog->raise();
        m_progressDialog->setMessage(dialogMsg);
    }
    connect(m_copyThread, SIGNAL(handleStatus(MFileCopyDownloadStatus)), this,
            SLOT(copyStatusSlot(MFileCopyDownloadStatus)));
    connect(m_copyThread, SIGNAL(handleProgress(float)), this, SLOT(copyProgressSlot(float)));
    connect(m_copyThread, SIGNAL(handleLog(QString)), this, SLOT(msgUpdate(QString)));
    // Started last, once the connections stand, so that not even the first status is missed.
    m_copyThread->start(QThread::InheritPriority);
}

MFileReplicator::~MFileReplicator()
{
    releaseThread();
    closeDialog();
}

void MFileReplicator::closeDialog()
{
    panekit::closeProgressDialog(m_progressDialog);
}

// Never blocks. Detaching the parent keeps this object's destruction from deleting a thread that
// is still running; a second deleteLater() on the same object does no harm.
void MFileReplicator::releaseThread()
{
    if (!m_copyThread)
        return;
    // A running thread is never destroyed: stopped, it leaves us and
    // deletes itself once it has ended.
    m_copyThread->requestStop();
    if (m_copyThread->isRunning()) {
        m_copyThread->setParent(nullptr);
        connect(m_copyThread, SIGNAL(finished()), m_copyThread, SLOT(deleteLater()));
        // It may have ended between the two lines above.
        if (m_copyThread->isFinished())
            m_copyThread->deleteLater();
    } else {
        m_copyThread->deleteLater();
    }
    m_copyThread = nullptr;
}

// Reports the cancel at once, although the thread may still be running.
void MFileReplicator::progressBarDialogCancel()
{
    // The dialog closes itself.
    m_progressDialog = nullptr;
    releaseThread();
    emit copyStatus(m_id, MFileCopyDownloadCancelled);
}

// Drops the status sent for each failed file and passes on only the job's result: with one bad
// file out of three, the thread sends 4 and then 2, and listeners hear just 2.
void MFileReplicator::copyStatusSlot(MFileCopyDownloadStatus status)
{
    if (status != MFileCopyDownloadFinished && status != MFileCopyDownloadFailed)
        return;
    closeDialog();
    emit copyStatus(m_id, status);
}

void MFileReplicator::copyProgressSlot(float val)
{
    // The dialog shows whole percent, rounded down, so 99.6 appears as 99; listeners get the
    // unrounded value.
    if (m_progressDialog)
        m_progressDialog->setValue(int(val));
    emit copyProgress(m_id, val);
}

// Log lines replace the dialog's message only in this one factory mode; otherwise the caller's
// text stays.
void MFileReplicator::msgUpdate(QString str)
{
    if (m_progressDialog && AppData::GetInstance()->getFactoryMode() == 4)
        m_progressDialog->setMessage(str);
}
