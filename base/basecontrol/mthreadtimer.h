#ifndef MTHREADTIMER_H
#define MTHREADTIMER_H

#include "panekit_export.h"

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

// The heartbeat thread: emits sysHeartBeatSig() every interval (9000 ms for
// the controller) until stop() or its destruction. It touches nothing but its
// own mutex; receivers on the GUI thread get the signal as a queued call.
class PANEKIT_EXPORT MThreadTimer : public QThread
{
    Q_OBJECT

public:
    static constexpr int HeartbeatIntervalMs = 9000;

    explicit MThreadTimer(QObject *parent = nullptr, int intervalMs = HeartbeatIntervalMs);
    ~MThreadTimer() override;

    int interval() const;
    // Ends the loop at once (without a last beat) and waits for the thread.
    void stop();

signals:
    void sysHeartBeatSig();

protected:
    void run() override;

private:
    QMutex mMutex;
    // Cuts a wait short when the thread is asked to stop.
    QWaitCondition mWake;
    const int mIntervalMs;
};

#endif
