#ifndef MDETECTNETWORKTHREAD_H
#define MDETECTNETWORKTHREAD_H

#include "panekit_export.h"

#include <QString>
#include <QThread>

// Tells whether the unit reaches the internet: pings the host once (three
// requests, 2 s each) on its own thread and reports one verdict. It deletes
// itself once its run has ended, so it is made without a parent.
class PANEKIT_EXPORT MDetectNetworkThread : public QThread
{
    Q_OBJECT

public:
    explicit MDetectNetworkThread(QString host, QObject *parent = nullptr);
    ~MDetectNetworkThread() override;

    // Loss in percent read from ping's summary, or -1 when it has none.
    static int parsePacketLoss(const char *text);

signals:
    void normalResult();
    void abnormalResult();

protected:
    void run() override;

private:
    QString m_host;
};

#endif
