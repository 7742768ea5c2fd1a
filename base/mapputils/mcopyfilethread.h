#ifndef MCOPYFILETHREAD_H
#define MCOPYFILETHREAD_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

struct stat;

// Copies sources[i] to destinations[i] on its own thread. Each file goes to
// a temporary beside its destination (its earlier temporaries removed
// first), is synced and checked against the source (same size, source
// unchanged), then renamed over the destination: a failed or cancelled file
// leaves the old destination as it was. The file replaced keeps its mode; a
// new one gets 0666 less the umask. A device or fifo at the destination is
// written in place; a folder or link there fails the file, untouched.
// Status 4 for each file that failed, then 1 when all are in place, 2
// otherwise; after a stop request no final status.
class PANEKIT_EXPORT MCopyFileThread : public QThread
{
    Q_OBJECT

public:
    MCopyFileThread(const QStringList &sources, const QStringList &destinations, QObject *parent = nullptr);
    ~MCopyFileThread() override;

    bool doCopyFile(QString source, QString destination);
    void requestStop();

signals:
    void handleStatus(MFileCopyDownloadStatus status);
    void handleProgress(float val);
    void handleLog(QString str);

protected:
    void run() override;

private:
    bool copyReplacing(int in, const QByteArray &src, const struct stat &before, const QString &target);
    bool copyInPlace(int in, const QByteArray &src, const struct stat &before, const QString &target,
                     const struct stat &node);
    bool copyData(int in, int out, qint64 size);
    void addCopied(qint64 bytes);

    std::atomic<bool> m_stop{false};
    QStringList m_sources;
    QStringList m_destinations;
    qint64 m_totalBytes = 0;
    qint64 m_copiedBytes = 0;
    int m_lastPercent = -1;
};

#endif
