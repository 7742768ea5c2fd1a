#include "pktest.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QThread>

#include <atomic>

// Built for the ThreadSanitizer run only, with tsanqt.cpp preloaded. Each
// hand-off below is one that Qt orders and the sanitizer cannot see by
// itself: without its announcement it shows as a race, and the report ends
// the program. The last test makes sure that a race Qt does not order is
// still reported.

namespace {

// Copied into the queued call by the helpers qRegisterMetaType builds here,
// so the copy is made by code the sanitizer watches.
struct Payload
{
    int value = 0;
};

constexpr int Rounds = 300;

// What a destructor read, kept so that the read is not optimised away.
int g_seen = 0;

} // namespace

Q_DECLARE_METATYPE(Payload)

class Worker : public QThread
{
    Q_OBJECT

public:
    ~Worker() override { g_seen += m_last; }

    int payloads = 0;
    // After the payload: a write the queued call does not order.
    bool writeAfterEmit = false;
    std::atomic<bool> read{false};
    // Apart from the flags: the sanitizer keeps only a few accesses per
    // word, and those to the flags would push the racing ones out.
    alignas(64) int m_last = 0;

signals:
    void sent(Payload payload);

protected:
    void run() override
    {
        for (int i = 0; i < payloads; ++i)
            emit sent(Payload{42});
        if (writeAfterEmit) {
            m_last = 7;
            // Sleeps, as a busy loop would wear out the sanitizer's record
            // of the write before the read comes.
            while (!read.load(std::memory_order_relaxed))
                QThread::msleep(1);
            return;
        }
        m_last = 1;
    }
};

class Receiver : public QObject
{
    Q_OBJECT

public:
    Worker *worker = nullptr;
    int received = 0;
    int lastSeen = 0;

public slots:
    void take(Payload payload)
    {
        received += payload.value;
        if (worker && worker->writeAfterEmit) {
            lastSeen = worker->m_last;
            worker->read.store(true, std::memory_order_relaxed);
        }
    }
};

// Lives on a thread with its own event loop.
class Echo : public QObject
{
    Q_OBJECT

public:
    std::atomic<int> calls{0};

public slots:
    void ping() { calls.fetch_add(1, std::memory_order_relaxed); }
};

class TestTsanQt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<Payload>("Payload"); }
    void finishedThenDeleteLater();
    void notRunningThenDeleted();
    void queuedArgumentBuiltByQt();
    void wakesAThreadWithItsOwnLoop();
    void imageScaledOnPooledThreads();
    void unorderedWriteStillReported();
};

void TestTsanQt::finishedThenDeleteLater()
{
    // The pattern of the transfer threads: run() writes, finished() deletes
    // the thread later, and its destructor reads. The loop delivers as soon
    // as it can.
    for (int i = 0; i < Rounds; ++i) {
        QPointer<Worker> worker = new Worker;
        QVERIFY(connect(worker, SIGNAL(finished()), worker, SLOT(deleteLater())));
        worker->start();
        QDeadlineTimer deadline(5000);
        while (worker && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(!worker);
    }
}

void TestTsanQt::notRunningThenDeleted()
{
    // Deleted as soon as it no longer runs (its last steps may still be
    // going on: ~QThread waits for them).
    for (int i = 0; i < Rounds; ++i) {
        auto *worker = new Worker;
        worker->start();
        while (worker->isRunning())
            QThread::yieldCurrentThread();
        delete worker;
    }
}

void TestTsanQt::queuedArgumentBuiltByQt()
{
    // Qt copies the argument into the event after the emit has begun; the
    // loop takes each event as soon as it is there.
    Receiver receiver;
    for (int i = 0; i < Rounds / 30; ++i) {
        Worker worker;
        worker.payloads = 30;
        QVERIFY(connect(&worker, SIGNAL(sent(Payload)), &receiver, SLOT(take(Payload))));
        worker.start();
        QDeadlineTimer deadline(5000);
        while (receiver.received < 42 * 30 * (i + 1) && !deadline.hasExpired())
            QCoreApplication::processEvents();
        QCOMPARE(receiver.received, 42 * 30 * (i + 1));
        QVERIFY(worker.wait(5000));
    }
}

void TestTsanQt::wakesAThreadWithItsOwnLoop()
{
    // Each round a new thread, whose event dispatcher (and the eventfd that
    // wakes it) is made on that thread.
    for (int i = 0; i < Rounds / 10; ++i) {
        QThread loop;
        Echo echo;
        echo.moveToThread(&loop);
        loop.start();
        for (int call = 0; call < 10; ++call)
            QVERIFY(QMetaObject::invokeMethod(&echo, "ping", Qt::QueuedConnection));
        QTRY_COMPARE(echo.calls.load(), 10);
        loop.quit();
        QVERIFY(loop.wait(5000));
    }
}

void TestTsanQt::imageScaledOnPooledThreads()
{
    // Large enough that QtGui shares the smooth scaling out among the
    // global pool's threads, which free the work they were handed.
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(Qt::red);
    for (int i = 0; i < 20; ++i) {
        const QImage scaled = image.scaled(1500 + i, 1500, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(scaled.pixel(100, 100), qRgb(255, 0, 0));
    }
}

// The child of unorderedWriteStillReported(): a write after the emit, read
// by the slot, ordered by nothing.
static int writeAfterEmit()
{
    Receiver receiver;
    Worker worker;
    worker.payloads = 1;
    worker.writeAfterEmit = true;
    receiver.worker = &worker;
    QObject::connect(&worker, SIGNAL(sent(Payload)), &receiver, SLOT(take(Payload)));
    worker.start();
    while (!worker.read.load(std::memory_order_relaxed))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.wait();
    return 0;
}

void TestTsanQt::unorderedWriteStillReported()
{
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--write-after-emit")});
    QVERIFY(child.waitForFinished(30000));
    const QByteArray output = child.readAll();
    QVERIFY2(output.contains("WARNING: ThreadSanitizer: data race"), output.constData());
    QVERIFY(child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--write-after-emit"))) {
        qRegisterMetaType<Payload>("Payload");
        return writeAfterEmit();
    }
    pk::installMessageHandler();
    TestTsanQt tc;
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_tsanqt.moc"
