// The reverse-camera view, its video-in callback and the video hole widget.

#include "pktest.h"

#include "base/kxvideowidget/kxvideowidget.h"
#include "base/reverseview/myreversecallback.h"
#include "base/reverseview/reverseview.h"

#include "appdata/appdata.h"
#include "record/standinrecord.h"
#include "videoin/kxreversecontrol.h"
#include "videoin/kxvideoin.h"
#include "widgets/kxrollingtext.h"

#include <QSignalSpy>
#include <QTimer>

#include <memory>
#include <thread>

using reversectrl::KXReverseControl;
using videoin::KXVideoIn;

namespace {

const QRect Desk1366(0, 0, 1366, 768);
const QRect Desk1024(0, 0, 1024, 600);

// Finds one of the view's timers by its interval, since the tests have no other handle on it. The
// first match is returned, so this works only while the view's intervals differ; null means that
// no such timer exists.
QTimer *timerOf(ReverseView *view, int interval)
{
    for (QTimer *timer : view->findChildren<QTimer *>()) {
        if (timer->interval() == interval)
            return timer;
    }
    return nullptr;
}

// What the widget itself paints over an opaque red surface (no window
// background): a transparent hole shows red with alpha 0 after Clear.
QImage painted(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    // Empty render flags leave out the child widgets as well as the window background, so the
    // camera label cannot cover the pixels being checked.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Reads the state of the picture from one pixel: alpha 0 is the hole through which the video
// shows, alpha 255 the dark notice.
QRgb centrePixel(ReverseView *view)
{
    const QImage image = painted(view);
    return image.pixel(image.width() / 2, image.height() / 2);
}

// A parent that counts the presses that reach it.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    // Qt passes a mouse press that a child leaves unaccepted on to its parent, so a press the view
    // does not keep is counted here.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

class TestReverseView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void signalPolls_data();
    void signalPolls();
    void uiLayerOnce();
    void cameraLabel_data();
    void cameraLabel();
    void labelEmptyWithoutAudio();
    void withoutServices_data();
    void withoutServices();
    void pressesStayInTheView();
    void callbacksFromAnotherThread();
    void teardownBalancesTheServices();
    void cameraButton();
    void videoWidgetTaps_data();
    void videoWidgetTaps();
    void videoWidgetDragOut();
};

void TestReverseView::init()
{
    pk::resetWorld();
    AppData::GetInstance()->setAudioInitOK(true);
    standin::Record::clear();
}

// Runs the pending deletions first, because a view gives its services back only when it is
// destroyed. After that, no video-in instance, layer-control instance or callback may be left,
// whatever the test did.
void TestReverseView::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(KXVideoIn::testOutstandingInstances(), 0);
    QCOMPARE(KXReverseControl::testOutstandingInstances(), 0);
    QCOMPARE(KXVideoIn::testCallbackCount(), 0);
    PK_VERIFY_NO_LEAKS();
    PK_VERIFY_NO_CONNECT_WARNINGS();
}

void TestReverseView::signalPolls_data()
{
    QTest::addColumn<QVector<bool>>("answers");
    QTest::addColumn<int>("darkAt");   // the poll that turns it dark, 0 for never

    // Misses come at polls 1, 3 and 5. The pictures at 2 and 4 do not reset the count, so poll 5
    // is the third miss and turns the view dark.
    QTest::newRow("a picture seen keeps the count") << QVector<bool>{false, true, false, true, false} << 5;
    QTest::newRow("three misses") << QVector<bool>{false, false, false} << 3;
    // One miss short of the limit: the view has to stay transparent.
    QTest::newRow("two misses") << QVector<bool>{false, false} << 0;
    QTest::newRow("picture") << QVector<bool>{true} << 0;
}

// Feeds the queued answers to the poll timer one by one and looks at the centre pixel after each.
// Besides the final state this checks that the view does not turn dark a poll too early.
void TestReverseView::signalPolls()
{
    QFETCH(QVector<bool>, answers);
    QFETCH(int, darkAt);

    ReverseView view(Desk1366, nullptr);
    QTimer *poll = timerOf(&view, ReverseView::SignalPollMs);
    QVERIFY(poll && poll->isActive());
    // The view starts out transparent, before any poll has confirmed a picture.
    QCOMPARE(qAlpha(centrePixel(&view)), 0);
    KXVideoIn::testQueueVideoSignals(answers);
    for (int i = 1; i <= answers.size(); ++i) {
        QVERIFY(pk::fireTimer(poll));
        const bool dark = qAlpha(centrePixel(&view)) == 255;
        // i counts from 1 as darkAt does, and a darkAt of 0 has to keep every poll transparent.
        QCOMPARE(dark, darkAt != 0 && i >= darkAt);
    }
    if (darkAt) {
        // One poll that sees the picture brings it back at once.
        KXVideoIn::testQueueVideoSignals({true});
        QVERIFY(pk::fireTimer(poll));
        QCOMPARE(qAlpha(centrePixel(&view)), 0);
    }
}

void TestReverseView::uiLayerOnce()
{
    ReverseView view(Desk1366, nullptr);
    QTimer *layer = timerOf(&view, ReverseView::UILayerDelayMs);
    QVERIFY(layer && layer->isActive());
    QVERIFY(pk::fireTimer(layer));
    // The timer must not repeat: the layer is enabled once for each view, some time after it was
    // built.
    QVERIFY(!layer->isActive());
    QCOMPARE(standin::Record::count(QStringLiteral("reversectrl"), QStringLiteral("enableUILayer")), 1);
}

void TestReverseView::cameraLabel_data()
{
    QTest::addColumn<QRect>("desk");
    QTest::addColumn<int>("camera");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<int>("alignment");

    QTest::newRow("rear") << Desk1366 << 0 << "Rear" << QRect(560, 700, 250, 61) << 0x85;
    QTest::newRow("left") << Desk1366 << 1 << "Left" << QRect(20, 700, 250, 61) << 0x81;
    QTest::newRow("right") << Desk1366 << 2 << "Right" << QRect(1098, 700, 250, 61) << 0x83;
    QTest::newRow("hitch") << Desk1366 << 3 << "Hitch" << QRect(387, 530, 250, 61) << 0x85;
    // A state without a name of its own gets a single space, not an empty text, and the place of
    // "Hitch".
    QTest::newRow("other") << Desk1366 << 4 << " " << QRect(387, 530, 250, 61) << 0x85;
    // The smaller screen keeps the places, scaled: "Rear" stays on it.
    QTest::newRow("rear at 1024x600") << Desk1024 << 0 << "Rear" << QRect(420, 547, 187, 48) << 0x85;
    // Places are scaled by width and height separately and rounded: 1098 * 1024 / 1366 gives 823,
    // 700 * 600 / 768 gives 547, and the size 250 by 61 becomes 187 by 48.
    QTest::newRow("right at 1024x600") << Desk1024 << 2 << "Right" << QRect(823, 547, 187, 48) << 0x83;
}

void TestReverseView::cameraLabel()
{
    QFETCH(QRect, desk);
    QFETCH(int, camera);
    QFETCH(QString, text);
    QFETCH(QRect, place);
    QFETCH(int, alignment);

    // Set before the view is built, because the label is checked straight after construction with
    // no event in between.
    AppData::GetInstance()->setVex2CameraState(static_cast<unsigned char>(camera));
    ReverseView view(desk, nullptr);
    auto *label = view.findChild<KxRollingText *>(QStringLiteral("cameraText"));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->geometry(), place);
    QCOMPARE(label->textAlignment(), alignment);
    // On the smaller desk an unscaled label would fail here: its left edge at 1098 lies beyond the
    // 1024 columns.
    QVERIFY(desk.contains(label->geometry()));
}

// The label is still made while audio is not initialised, but it stays empty, although camera
// state 1 would otherwise give "Left".
void TestReverseView::labelEmptyWithoutAudio()
{
    AppData::GetInstance()->setAudioInitOK(false);
    AppData::GetInstance()->setVex2CameraState(1);
    ReverseView view(Desk1366, nullptr);
    auto *label = view.findChild<KxRollingText *>(QStringLiteral("cameraText"));
    QVERIFY(label);
    QVERIFY(label->text().isEmpty());
}

void TestReverseView::withoutServices_data()
{
    QTest::addColumn<bool>("videoIn");
    QTest::addColumn<bool>("layer");
    QTest::newRow("no video-in") << false << true;
    QTest::newRow("no layer control") << true << false;
}

// The view needs both services. With either one missing it sets up no timer, no label and no
// callback, and shows the dark notice from the start.
void TestReverseView::withoutServices()
{
    QFETCH(bool, videoIn);
    QFETCH(bool, layer);
    KXVideoIn::testSetAvailable(videoIn);
    KXReverseControl::testSetAvailable(layer);
    {
        ReverseView view(Desk1366, nullptr);
        QVERIFY(view.findChildren<QTimer *>().isEmpty());
        QVERIFY(!view.findChild<KxRollingText *>());
        QCOMPARE(KXVideoIn::testCallbackCount(), 0);
        // No picture to show through: the dark notice.
        QCOMPARE(centrePixel(&view), qRgb(15, 15, 15));
    }
    // Checked after the view is gone: the service that was available must have been given back
    // too, even though the view could not use it.
    QCOMPARE(KXVideoIn::testOutstandingInstances(), 0);
    QCOMPARE(KXReverseControl::testOutstandingInstances(), 0);
}

void TestReverseView::pressesStayInTheView()
{
    PressCounter parent;
    parent.resize(1366, 768);
    // The parent on the stack owns the view and deletes it, so the test must not.
    auto *view = new ReverseView(Desk1366, &parent);
    parent.show();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    QCOMPARE(parent.presses, 0);
}

// The driver's callbacks arrive on a foreign thread. The flag is read right after join(), before
// any event is processed, so it has to be set during the callback itself; a queued call to the
// main thread would come too late.
void TestReverseView::callbacksFromAnotherThread()
{
    QPointer<ReverseView> view = new ReverseView(Desk1366, nullptr);
    QCOMPARE(KXVideoIn::testCallbackCount(), 1);
    std::thread([] { KXVideoIn::testEnterReverseGear(); }).join();
    QVERIFY(AppData::GetInstance()->getIsFastReversing());
    std::thread([] {
        KXVideoIn::testLeaveReverseGear();
        KXVideoIn::testLeaveFrontChannel();
    }).join();
    QVERIFY(!AppData::GetInstance()->getIsFastReversing());
    // Lets anything the callbacks queued for the main thread run, so that a deletion posted by
    // them would show in the next check.
    QCoreApplication::processEvents();
    QVERIFY(view);   // the gear leaving does not end the view
    delete view;
}

void TestReverseView::teardownBalancesTheServices()
{
    auto *first = new ReverseView(Desk1366, nullptr);
    QCOMPARE(KXVideoIn::testOutstandingInstances(), 1);
    // A second view while the first still waits for its deletion: each keeps
    // its own callback.
    auto *second = new ReverseView(Desk1366, nullptr);
    QCOMPARE(KXVideoIn::testCallbackCount(), 2);
    // From here on the record holds only what deleting the first view does.
    standin::Record::clear();
    delete first;
    QCOMPARE(KXVideoIn::testCallbackCount(), 1);
    QCOMPARE(KXVideoIn::testOutstandingInstances(), 1);
    // Unregistered before the instance is given back.
    QStringList order;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("videoin")))
        order << call.name;
    // Giving the instance back first would leave a callback registered on a service that its owner
    // no longer holds.
    QCOMPARE(order, (QStringList{"unregisterCallback", "ReleaseInstance"}));
    // The second view's callback has to go on working after the first one was removed.
    std::thread([] { KXVideoIn::testEnterReverseGear(); }).join();
    QVERIFY(AppData::GetInstance()->getIsFastReversing());
    delete second;

    // A callback made on its own takes and gives back its own instance.
    {
        // The constructor takes the instance, while registering is a separate step. The destructor
        // gives the instance back, which the zero count in cleanup() confirms.
        MyReverseCallback callback;
        QCOMPARE(KXVideoIn::testOutstandingInstances(), 1);
        callback.registerReverseCallback();
        QCOMPARE(KXVideoIn::testCallbackCount(), 1);
        callback.unRegisterReverseCallback();
    }
}

void TestReverseView::cameraButton()
{
    ReverseView view(Desk1366, nullptr);
    // Calls the slot by name, as it may not be accessible from here; invokeMethod() returns false
    // if the name or the argument type no longer matches.
    QVERIFY(QMetaObject::invokeMethod(&view, "cameraButtonPressedSlot", Q_ARG(QString, QStringLiteral("any"))));
    const QVector<standin::Call> sent = standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendDataToMcu"));
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().args, (QVariantList{12u, 175u, 78u}));

    // The view's CAN records reach the MCU link through the controller.
    CAN_TX_DATA_BUFFER record{};
    emit view.CanViewTxDataSig(record);
    // One MCU call is already on record from the button, so the CAN record must add at least one
    // more. The test makes no connection itself: the view has to be wired to the controller on its
    // own.
    QVERIFY(standin::Record::count(QStringLiteral("mcu")) > 1);
}

// A widget of 100 by 50 covers columns 0 to 99 and rows 0 to 49, so (99, 49) is the last point
// inside, while x = 100 or y = 50 is already outside.
void TestReverseView::videoWidgetTaps_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("taps");
    QTest::newRow("last pixel inside") << QPoint(99, 49) << 1;
    QTest::newRow("one column further") << QPoint(100, 10) << 0;
    QTest::newRow("one row further") << QPoint(10, 50) << 0;
}

void TestReverseView::videoWidgetTaps()
{
    QFETCH(QPoint, at);
    QFETCH(int, taps);
    KXVideoWidget widget(QStringLiteral("rear"));
    widget.resize(100, 50);
    QSignalSpy clicks(&widget, SIGNAL(videoWidgetClick(QString,QVariant)));
    QVERIFY(clicks.isValid());
    // Only a release is sent, without a press before it: the tap is judged by where the release
    // happens.
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, at);
    QCOMPARE(clicks.size(), taps);
    if (taps)
        QCOMPARE(clicks.first(), (QList<QVariant>{QStringLiteral("rear"), true}));
    // With or without a tap, the widget paints a transparent hole for the video.
    QCOMPARE(qAlpha(painted(&widget).pixel(5, 5)), 0);
}

// The press lands inside, but the finger leaves the 100 columns before it lifts at x = 150, so no
// click may be reported. This lets a user cancel a tap by sliding off.
void TestReverseView::videoWidgetDragOut()
{
    KXVideoWidget widget(QStringLiteral("rear"));
    widget.resize(100, 50);
    QSignalSpy clicks(&widget, SIGNAL(videoWidgetClick(QString,QVariant)));
    QTest::mousePress(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTest::mouseMove(&widget, QPoint(150, 10));
    QTest::mouseRelease(&widget, Qt::LeftButton, Qt::NoModifier, QPoint(150, 10));
    QCOMPARE(clicks.size(), 0);
}

PK_TEST_MAIN(TestReverseView)
#include "tst_reverseview.moc"
