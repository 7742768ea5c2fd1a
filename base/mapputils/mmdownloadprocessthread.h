#ifndef MMDOWNLOADPROCESSTHREAD_H
#define MMDOWNLOADPROCESSTHREAD_H

#include "base/mappcontrol/mtransfertypes.h"
#include "panekit_export.h"

#include <QString>
#include <QThread>

#include <atomic>

// Reads the 64-byte progress records of one claimed agent connection until
// the agent closes it (or a stop is requested), then closes the socket and
// deletes itself once finished. It owns the socket from construction on.
class PANEKIT_EXPORT MMDownloadProcessThread : public QThread
{
    Q_OBJECT

public:
    MMDownloadProcessThread(int socket, QObject *parent = nullptr);
    ~MMDownloadProcessThread() override;

    // Ends the reading within a poll interval, even mid-record.
    void requestStop();

signals:
    void handleStatus(MFileCopyDownloadStatus status);
    void handleProgress(float val);
    void handleInfo(QString speed, double downed, double totalSize);

protected:
    void run() override;

private:
    void handleRecord(const unsigned char *record);

    std::atomic<bool> m_stop{false};
    int m_socket;
};

#endif
