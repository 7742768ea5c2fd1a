/*
 * Tests the loading overlay: a dimmed area with a panel that holds a text and a spinning ring.
 * Each test builds its own overlay, calls its setters or fires its hide timer, and reads the
 * result from child widgets found by object name. Two timers are involved: one in the ring that
 * drives the spin, and one directly under the overlay that hides it. The overlay must be able to
 * be shown again after hiding, and one built while the unit is reversing must stay hidden and
 * still.
 */
#include "pktest.h"
#include "textfit.h"

#include "formcheck.h"

#include "dialog/comloading/comloading.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxloadinground.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>

#include <memory>

using formcheck::child;

namespace {

const QRect Area(0, 0, 1024, 600);

// A parent that records the presses that reach it.
class PressRecorder : public QWidget
{
public:
    // The handlers only count and don't call the base class, so an event that gets this far stays
    // accepted and goes no further up.
    int presses = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// Looks at direct children only, so the ring's spinTimer, which sits deeper, is never taken for
// the hide timer. Null means there is no such timer, or more than one; reverseGuard() relies on
// the first case.
QTimer *hideTimer(QWidget *overlay)
{
    const auto timers = overlay->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    return timers.size() == 1 ? timers.first() : nullptr;
}

} // namespace

class TestComLoading : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formTree_data();
    void formTree();
    void translationContext();
    void construction();
    void progress_data();
    void progress();
    void startLight();
    void hideLater();
    void touchesReachParent();
    void backgroundColor();
    void reverseGuard();
    void textsFit_data();
    void textsFit();
};

void TestComLoading::formTree_data()
{
    // The rows use the columns of formcheck: object name, class, parent's object name, properties,
    // layout. The form's own row has an empty parent name because formTree() builds the overlay
    // without a parent.
    formcheck::addFormColumns();

    const QString frame = QStringLiteral("V(0;0,0,0,0)[20x133 Min/E, H(0;0,0,0,0)[40x20 E/Min, dialog, 40x20 E/Min], 20x132 Min/E]");
    QTest::newRow("the form") << "ComLoadingForm" << "ComLoading" << "" << QVariantMap{{"windowTitle", "Form"}}
                              << "H(0;0,0,0,0)[background]";
    // holdMouseEvent differs between the two mask widgets: false on the dim, so touches go through
    // to what lies behind, and true on the panel. touchesReachParent() checks the behaviour that
    // follows from it.
    QTest::newRow("background") << "background" << "KxMaskBackground" << "ComLoadingForm"
                                << QVariantMap{{"painterColor", QColor(0, 0, 0, 154)}, {"holdMouseEvent", false}} << frame;
    QTest::newRow("dialog") << "dialog" << "KxMaskBackground" << "background"
                            << QVariantMap{{"minimumSize", QSize(400, 220)}, {"painterColor", QColor(25, 25, 25, 230)},
                                           {"roundX", 10}, {"roundY", 10}, {"holdMouseEvent", true}}
                            << "V(0;0,0,0,0)[message, btnWidget]";
    QTest::newRow("message") << "message" << "QLabel" << "dialog"
                             << QVariantMap{{"pointSize", 28},
                                            {"palette/Active/WindowText", QColor(Qt::white)},
                                            {"palette/Inactive/WindowText", QColor(Qt::white)},
                                            {"palette/Disabled/WindowText", QColor(190, 190, 190)},
                                            {"alignment", int(Qt::AlignCenter)},
                                            {"wordWrap", true},
                                            {"text", "Loading..."}}
                             << "";
    QTest::newRow("btnWidget") << "btnWidget" << "QWidget" << "dialog" << QVariantMap()
                               << "H(0;0,0,0,20)[18x20 E/Min, loadingRound, 18x20 E/Min]";
    QTest::newRow("loadingRound") << "loadingRound" << "KxLoadingRound" << "btnWidget"
                                  << QVariantMap{{"minimumSize", QSize(72, 72)}, {"radius", 35}} << "";
}

void TestComLoading::formTree()
{
    ComLoading overlay(Area);
    const QString diff = formcheck::compareRow(&overlay);
    QVERIFY2(diff.isEmpty(), qPrintable(diff));
}

void TestComLoading::translationContext()
{
    formcheck::ContextTranslator translator;
    // The translator has to be in place before the overlay is built and is removed right after, so
    // the prefix can come only from texts translated during construction. The part before the bar
    // is the translation context; with another context, existing translations would no longer be
    // found.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ComLoading overlay(Area);
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(overlay.windowTitle(), QStringLiteral("ComLoadingForm|Form"));
    QCOMPARE(child<QLabel>(&overlay, "message")->text(), QStringLiteral("ComLoadingForm|Loading..."));
}

void TestComLoading::construction()
{
    ComLoading overlay(QRect(10, 20, 800, 400));
    QCOMPARE(overlay.geometry(), QRect(10, 20, 800, 400));
    QVERIFY(overlay.isHidden());
    auto *round = child<KxLoadingRound>(&overlay, "loadingRound");
    // The ring spins from construction on, even though the overlay is still hidden.
    QVERIFY(round->isSpinning());
    QCOMPARE(round->findChild<QTimer *>(QStringLiteral("spinTimer"))->interval(), 100);
    QTimer *timer = hideTimer(&overlay);
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
    // The hide timer repeats, so whatever hides the overlay must also stop the timer. hideLater()
    // checks that it does.
    QVERIFY(!timer->isSingleShot());
}

void TestComLoading::progress_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("shown");

    QTest::newRow("0") << 0 << 0;
    QTest::newRow("57") << 57 << 57;
    QTest::newRow("100") << 100 << 100;
    // A step outside 0 to 100 is ignored, not clamped: 101 and -1 both leave the 30 that was set
    // just before, where clamping would give 100 and 0.
    QTest::newRow("101 ignored") << 101 << 30;
    QTest::newRow("-1 ignored") << -1 << 30;
}

void TestComLoading::progress()
{
    QFETCH(int, step);
    QFETCH(int, shown);

    ComLoading overlay(Area);
    // With the spin off, the index read at the end comes from setProgress alone.
    overlay.setStartLight(false);
    auto *round = child<KxLoadingRound>(&overlay, "loadingRound");
    overlay.setProgress(30);
    overlay.setProgress(step);
    QCOMPARE(round->index(), shown);
}

void TestComLoading::startLight()
{
    ComLoading overlay(Area);
    auto *round = child<KxLoadingRound>(&overlay, "loadingRound");
    overlay.setStartLight(false);
    QVERIFY(!round->isSpinning());
    // Stopping must not lose the interval: after the restart the ring runs at 100 ms again.
    overlay.setStartLight(true);
    QVERIFY(round->isSpinning());
    QCOMPARE(round->findChild<QTimer *>(QStringLiteral("spinTimer"))->interval(), 100);
}

void TestComLoading::hideLater()
{
    ComLoading overlay(Area);
    overlay.show();
    QTimer *timer = hideTimer(&overlay);
    QSignalSpy timeouts(timer, SIGNAL(timeout()));
    QVERIFY(timeouts.isValid());

    // The overlay stays visible during the 200 ms wait. A second call must keep a single timer
    // running with the same interval, and the single timeout that follows is enough to hide the
    // overlay.
    overlay.setHideLater();
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    overlay.setHideLater();  // restarts the wait
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 200);
    QVERIFY(overlay.isVisible());

    QVERIFY(pk::fireTimer(timer));
    QCOMPARE(timeouts.count(), 1);
    QVERIFY(overlay.isHidden());
    QVERIFY(!timer->isActive());  // hides once, no timer left running

    // Alive for its owner to show again.
    overlay.show();
    QVERIFY(overlay.isVisible());
    // fireTimer returns false because the timer no longer runs. If it did, the overlay would
    // vanish again 200 ms after its owner had shown it.
    QVERIFY(!pk::fireTimer(timer));
}

void TestComLoading::touchesReachParent()
{
    PressRecorder parent;
    parent.resize(Area.size());
    // The overlay is owned by the parent on the stack and is deleted with it.
    auto *overlay = new ComLoading(Area, &parent);
    overlay->show();
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // On the dim, outside the panel.
    QTest::mousePress(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(overlay, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(parent.presses, 1);
    QCOMPARE(parent.releases, 1);
    // The panel holds its own.
    auto *panel = child<QWidget>(overlay, "dialog");
    QTest::mousePress(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Still 1 from the press on the dim: the panel accepted this one, so it did not travel up
    // through the overlay.
    QCOMPARE(parent.presses, 1);
    QTest::mouseRelease(panel, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

void TestComLoading::backgroundColor()
{
    ComLoading overlay(Area);
    QCOMPARE(overlay.getBackgroundColor(), QColor(0, 0, 0, 154));
    overlay.setBackgroundColor(QColor(10, 20, 30, 40));
    QCOMPARE(overlay.getBackgroundColor(), QColor(10, 20, 30, 40));
    // Getter and painted widget are compared separately, so a colour that is stored but never
    // handed to the background would fail here.
    QCOMPARE(child<KxMaskBackground>(&overlay, "background")->painterColor(), QColor(10, 20, 30, 40));
}

void TestComLoading::reverseGuard()
{
    // The state must be set and the guard's message announced before construction, because the
    // guard acts in the constructor.
    AppData::GetInstance()->setIsReversing(true);
    formcheck::expectGuardLine("ComLoading");
    ComLoading overlay(QRect(10, 20, 300, 200));
    QVERIFY(overlay.isHidden());
    QVERIFY(child<QWidget>(&overlay, "background")->isHidden());
    QVERIFY(!child<KxLoadingRound>(&overlay, "loadingRound")->isSpinning());
    QVERIFY(!hideTimer(&overlay));
    // The rectangle passed in is not applied either, as construction stops before that point. The
    // form's children do exist, which is why the lookups above succeed.
    QVERIFY(overlay.geometry() != QRect(10, 20, 300, 200));

    // Inert: the hide operations do nothing and fail nowhere.
    overlay.setHideLater();
    // The slot is called by name through the meta object, which works whatever its access level.
    // The returned bool shows that it was found and run.
    QVERIFY(QMetaObject::invokeMethod(&overlay, "hideSlot"));
    QVERIFY(!hideTimer(&overlay));
    overlay.setProgress(50);
    // Progress still reaches the ring; only hiding and spinning are switched off.
    QCOMPARE(child<KxLoadingRound>(&overlay, "loadingRound")->index(), 50);

    // Nor does it ever spin: hidden, its timer would run for its whole life.
    overlay.setStartLight(true);
    QVERIFY(!child<KxLoadingRound>(&overlay, "loadingRound")->isSpinning());
    QVERIFY(!overlay.findChild<QTimer *>(QStringLiteral("spinTimer"))->isActive());
}

void TestComLoading::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize &screen : pk::unitScreens())
        QTest::newRow(qPrintable(pk::screenName(screen))) << screen;
}

void TestComLoading::textsFit()
{
    QFETCH(QSize, screen);
    // The main area depends on the screen size, so the size is set before the rectangle is read.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    ComLoading overlay(kxappframework::UIManager::getMainAreaRect());
    overlay.show();
    PK_VERIFY_TEXTS_FIT(&overlay);
}

PK_TEST_MAIN(TestComLoading)
#include "tst_comloading.moc"
