#ifndef MMD5VERIFYTHREAD_H
#define MMD5VERIFYTHREAD_H

#include "panekit_export.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>

// Checks downloaded files against their MD5 digests on its own thread, so
// that a large set keeps the screen alive, and reports its progress over
// the whole set's bytes. A file is accepted without a digest when its
// expected digest is shorter than 6 characters; a missing file, a file that
// cannot be read and a differing digest fail. It deletes itself once its run
// has ended, so it is made without a parent.
class PANEKIT_EXPORT MMd5VerifyThread : public QThread
{
    Q_OBJECT

public:
    struct Item
    {
        QString path;
        QString md5sum;
    };
    enum Result { Verified = 0, Failed = 1, Cancelled = 2 };

    explicit MMd5VerifyThread(const QList<Item> &items, QObject *parent = nullptr);
    ~MMd5VerifyThread() override;

    // Any thread: the run stops at its next block and reports Cancelled.
    void requestStop() { m_stop = true; }

    // Lower-case hex digest of the file at path, empty when it cannot be
    // read or stop() said so; onBytes hears each block's size.
    static QByteArray md5Hex(const QString &path, const std::function<bool(qint64)> &onBytes = {});

signals:
    void verifyProgress(int percent);
    void verifyFinished(int result);

protected:
    void run() override;

private:
    int check();

    const QList<Item> m_items;
    std::atomic_bool m_stop{false};
};

#endif
