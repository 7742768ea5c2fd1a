// System views hand keys, framework events and native events to the
// controller.
//
// The first test runs before anything has made the controller: the view
// must make it.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "base/baseview/baseview.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"

#include <QKeyEvent>

namespace {

// Counts the keys that travel up to it.
class KeyCatcher : public QWidget
{
public:
    int keys = 0;

protected:
    // An override that does not ignore the event leaves it accepted, and Qt passes a key on to the
    // parent widget only while it is not accepted. A count here therefore means that the child let
    // the key through.
    void keyPressEvent(QKeyEvent *) override { ++keys; }
    void keyReleaseEvent(QKeyEvent *) override { ++keys; }
};

// Opens the native-event door that the window system would use.
class NativeView : public BaseView
{
public:
    using BaseView::BaseView;
    using BaseView::nativeEvent;
};

} // namespace

class tst_BaseView : public QObject
{
    Q_OBJECT

private slots:
    void firstViewMakesTheController();
    void init();
    void cleanup();
    void keysStayInTheView();
    void postedReverseEventActsAsOnTheController();
    void nativeEventAnswersForTheFirstFrame();
};

void tst_BaseView::firstViewMakesTheController()
{
    // QTest runs init() before this test too, so the reset there has already happened and must not
    // have made the controller. The test has to stay first, since the later ones build views and
    // with them the controller.
    QVERIFY(!BaseControl::baseCtrl);
    BaseView view(QStringLiteral("first"));
    QVERIFY(BaseControl::baseCtrl);
    QCOMPARE(view.focusPolicy(), Qt::StrongFocus);
    QVERIFY(view.objectName().isEmpty());
}

void tst_BaseView::init()
{
    pk::resetWorld();
}

void tst_BaseView::cleanup()
{
    PK_VERIFY_NO_LEAKS();
}

void tst_BaseView::keysStayInTheView()
{
    KeyCatcher parent;
    // The parent on the stack owns the view and deletes it on return, before cleanup() looks for
    // leaks.
    auto *view = new BaseView(QStringLiteral("standby"), &parent);
    parent.show();

    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(view, &release);

    QVERIFY(press.isAccepted());
    QVERIFY(release.isAccepted());
    QCOMPARE(parent.keys, 0);
}

void tst_BaseView::postedReverseEventActsAsOnTheController()
{
    AppData *data = AppData::GetInstance();
    QVERIFY(!data->getIsReversing());
    BaseView view(QStringLiteral("standby"));
    QSignalSpy started(BaseControl::getInstance(), SIGNAL(reverseStartSig()));
    QVERIFY(started.isValid());

    // The event queue takes ownership of the event. Posting alone runs nothing; sendPostedEvents
    // delivers it at once, so the results can be read without an event loop.
    QCoreApplication::postEvent(&view, new kxappframework::SysEvent(kxappframework::BaseType, 2, QVariant(), -1,
                                                                    {}));
    QCoreApplication::sendPostedEvents(&view);

    QVERIFY(data->getIsReversing());
    QCOMPARE(started.size(), 1);
}

void tst_BaseView::nativeEventAnswersForTheFirstFrame()
{
    NativeView view(QStringLiteral("standby"));
    long result = 0;
    // The message pointer is null in both calls, so the answer has to come from the event type
    // name alone.
    QVERIFY(view.nativeEvent("FLIP", nullptr, &result));
    QVERIFY(!view.nativeEvent("xcb_generic_event_t", nullptr, &result));
}

PK_TEST_MAIN(tst_BaseView)
#include "tst_baseview.moc"
