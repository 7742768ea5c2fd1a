/*
 * Checks how a video-in service passes reverse-gear and front-channel events to registered
 * callbacks, and how it behaves when callbacks come and go. The test functions of KXVideoIn play
 * the part of the camera, and a recording Callback notes what it hears and then runs a hook.
 * Through that hook the tests unregister or block in the middle of a notification, once with
 * separate threads. The service keeps plain pointers between calls, so a callback has to be
 * unregistered, or the service reset, before it is destroyed. The last test also covers refused
 * input, unavailable services and the state after a reset.
 */
#include "pktest.h"

#include "record/standinrecord.h"
#include "videoin/kxreversecontrol.h"
#include "videoin/kxreversecontrolcallback.h"
#include "videoin/kxvideoin.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <functional>

namespace {

// Each handler notes the event first and runs the hook last. Nothing may follow after() in a
// handler, since one test deletes the callback from inside its hook.
class Callback : public videoin::KXReverseControlCallback
{
public:
    void onEnterReverseGear() override { heard << "enter"; after(); }
    void onLeaveReverseGear() override { heard << "leave"; after(); }
    void onLeaveFrontChannel() override { heard << "front"; after(); }

    QStringList heard;
    // The default is a lambda that does nothing, because calling an empty std::function throws.
    std::function<void()> after = [] {};
};

} // namespace

class TestVideoIn : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void notificationsReachRegisteredCallbacksOnly_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("heard");
        QTest::newRow("enter reverse gear") << 0 << "enter";
        QTest::newRow("leave reverse gear") << 1 << "leave";
        QTest::newRow("leave front channel") << 2 << "front";
    }

    void notificationsReachRegisteredCallbacksOnly()
    {
        QFETCH(int, which);
        QFETCH(QString, heard);
        videoin::KXVideoIn *in = videoin::KXVideoIn::GetInstance();
        QVERIFY(in);
        Callback kept, dropped, never;
        QVERIFY(in->registerCallback(&kept));
        QVERIFY(in->registerCallback(&dropped));
        QVERIFY(in->unregisterCallback(&dropped));
        // Unregistering a callback that was never registered returns false, yet the call is still
        // recorded. That is why the count below is 2: one for dropped, one for never.
        QVERIFY(!in->unregisterCallback(&never));

        // The order must match the "which" column: index 1 is testLeaveReverseGear, which the row
        // expects to be heard as "leave".
        const std::function<void()> simulate[] = {videoin::KXVideoIn::testEnterReverseGear,
                                                  videoin::KXVideoIn::testLeaveReverseGear,
                                                  videoin::KXVideoIn::testLeaveFrontChannel};
        simulate[which]();
        QCOMPARE(kept.heard, QStringList({heard}));
        QVERIFY(dropped.heard.isEmpty());
        QVERIFY(never.heard.isEmpty());
        QCOMPARE(standin::Record::count("videoin", "registerCallback"), 2);
        QCOMPARE(standin::Record::count("videoin", "unregisterCallback"), 2);
        // kept lives on the stack, so it is taken out before the service is left with a pointer to
        // a dead object.
        in->unregisterCallback(&kept);
    }

    void callbackMayUnregisterDuringANotification()
    {
        videoin::KXVideoIn *in = videoin::KXVideoIn::GetInstance();
        // On the heap because its own hook deletes it; the other two are unregistered before they
        // go out of scope.
        auto *first = new Callback;
        Callback second, third;
        // The first one goes away when told, as the reverse view does, and takes the third with it.
        first->after = [in, first, &third] {
            // Unregister comes before delete, and the hook touches nothing afterwards.
            in->unregisterCallback(first);
            in->unregisterCallback(&third);
            delete first;
        };
        in->registerCallback(first);
        in->registerCallback(&second);
        in->registerCallback(&third);
        // The first callback removes itself and the third while the service is going through its
        // callbacks. The second must still be told, the third must not, and of three registrations
        // one is left.
        videoin::KXVideoIn::testLeaveReverseGear();
        QCOMPARE(second.heard, QStringList({"leave"}));
        QVERIFY(third.heard.isEmpty());
        QCOMPARE(videoin::KXVideoIn::testCallbackCount(), 1);
        in->unregisterCallback(&second);
    }

    // The service calls from a thread of its own; once unregisterCallback
    // returns, the callback may be deleted.
    void unregisterWaitsForANotificationUnderWay()
    {
        videoin::KXVideoIn *in = videoin::KXVideoIn::GetInstance();
        Callback cb;
        QSemaphore entered;
        QSemaphore proceed;
        // Signals that the notification has begun, then holds it open. The 5000 ms limit keeps a
        // failed test from hanging forever.
        cb.after = [&entered, &proceed] {
            entered.release();
            proceed.tryAcquire(1, 5000);
        };
        QVERIFY(in->registerCallback(&cb));
        QSemaphore unregistered;
        QThread *camera = QThread::create(videoin::KXVideoIn::testEnterReverseGear);
        QThread *view = QThread::create([in, &cb, &unregistered] {
            in->unregisterCallback(&cb);
            unregistered.release();
        });
        // A failed check returns from the test at once, so the guard frees the held callback and
        // joins both threads on every way out. It is declared after the callback and the
        // semaphores and therefore runs before they are destroyed. On the normal path its release
        // is a second one that nobody takes.
        const auto joinThreads = qScopeGuard([&] {
            proceed.release();
            QVERIFY(camera->wait(5000));
            QVERIFY(view->wait(5000));
            delete camera;
            delete view;
        });

        camera->start();
        // The view thread may start only once the camera is inside the callback; otherwise it
        // could unregister before there is anything to wait for.
        QVERIFY(entered.tryAcquire(1, 5000));
        view->start();
        // While the callback is held, unregisterCallback must not return. The 50 ms give it a
        // chance to do so wrongly.
        QVERIFY(!unregistered.tryAcquire(1, 50));
        proceed.release();
        QVERIFY(unregistered.tryAcquire(1, 5000));
        // A further event after unregistering must not reach cb, so the single "enter" stays the
        // only entry.
        videoin::KXVideoIn::testEnterReverseGear();
        QCOMPARE(cb.heard, QStringList({"enter"}));
    }

    void badInputAndTestControls()
    {
        videoin::KXVideoIn *in = videoin::KXVideoIn::GetInstance();
        Callback cb;
        QVERIFY(!in->registerCallback(nullptr));
        QVERIFY(!in->unregisterCallback(nullptr));
        QVERIFY(in->registerCallback(&cb));
        // A second registration of the same callback is refused, and one event is heard once, not
        // twice.
        QVERIFY(!in->registerCallback(&cb));
        videoin::KXVideoIn::testEnterReverseGear();
        QCOMPARE(cb.heard.size(), 1);

        QVERIFY(in->hasVideoSignal());
        videoin::KXVideoIn::testSetHasVideoSignal(false);
        QVERIFY(!in->hasVideoSignal());
        videoin::KXVideoIn::ReleaseInstance(nullptr);
        // When the service is unavailable GetInstance() returns null, so callers have to check the
        // pointer.
        videoin::KXVideoIn::testSetAvailable(false);
        QVERIFY(!videoin::KXVideoIn::GetInstance());

        reversectrl::KXReverseControl *layer = reversectrl::KXReverseControl::GetInstance();
        QVERIFY(layer);
        layer->enableUILayer();
        reversectrl::KXReverseControl::ReleaseInstance(layer);
        // The names are collected before the layer is made unavailable, so exactly one GetInstance
        // is in the list.
        QStringList names;
        for (const standin::Call &c : standin::Record::of("reversectrl"))
            names << c.name;
        QCOMPARE(names, QStringList({"GetInstance", "enableUILayer", "ReleaseInstance"}));
        reversectrl::KXReverseControl::testSetAvailable(false);
        QVERIFY(!reversectrl::KXReverseControl::GetInstance());

        // cb is still registered here on purpose: the reset has to drop it, which the count of 0
        // and the unheard event at the end confirm. Both services are available again and the
        // video signal is back to true.
        standin::resetAll();
        QCOMPARE(videoin::KXVideoIn::testCallbackCount(), 0);
        QVERIFY(videoin::KXVideoIn::GetInstance());
        QVERIFY(videoin::KXVideoIn::GetInstance()->hasVideoSignal());
        QVERIFY(reversectrl::KXReverseControl::GetInstance());
        videoin::KXVideoIn::testLeaveReverseGear();
        QCOMPARE(cb.heard.size(), 1);
    }
};

PK_TEST_MAIN(TestVideoIn)
#include "tst_videoin.moc"
