// The display standby view: its form, its life as a self-deleting singleton
// and the outside-temperature label a host may add.

#include "pktest.h"

#include "base/TFTStandby/tftstandby.h"
#include "base/basecontrol/basecontrol.h"

#include "appframework/uimanager.h"
#include "widgets/kxdislabel.h"

#include <QLabel>

// Checks a view that comes into being on the first getInstance() and deletes itself when hidden,
// so hideTFTStandby() is the end of an instance and not a pause. The factory-reset flag blocks
// that hiding, which is why cleanup() clears the flag first. The tests cover the form at two
// screen sizes, the life cycle with and without the flag, and the temperature text written into a
// label that the test adds as a host would.
class TestTFTStandby : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void form_data();
    void form();
    void lifecycle();
    void outsideTemperature_data();
    void outsideTemperature();
};

void TestTFTStandby::initTestCase()
{
    BaseControl::getInstance();
}

void TestTFTStandby::init()
{
    pk::resetWorld();
}

void TestTFTStandby::cleanup()
{
    // Asked first because getInstance() would otherwise create a view just to hide it.
    if (!TFTStandby::instanceIsNull()) {
        TFTStandby::getInstance()->setFactorReset(false);
        TFTStandby::getInstance()->hideTFTStandby();
    }
    PK_VERIFY_NO_CONNECT_WARNINGS();
    PK_VERIFY_NO_LEAKS();
}

void TestTFTStandby::form_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::newRow("1366x768") << QSize(1366, 768);
    QTest::newRow("1024x600") << QSize(1024, 600);
}

void TestTFTStandby::form()
{
    QFETCH(QSize, screen);
    // Has to precede getInstance(), as the view is expected to fill the screen size set here. The
    // view of the previous row was hidden in cleanup(), so this row builds its own.
    QVERIFY(kxappframework::UIManager::setScreenSize(screen));
    TFTStandby *view = TFTStandby::getInstance();

    QCOMPARE(view->objectName(), QStringLiteral("TFTStandbyForm"));
    QCOMPARE(view->parentWidget(), kxappframework::UIManager::getUIHerarchy(0));
    QCOMPARE(view->geometry(), QRect(QPoint(0, 0), screen));
    KxDisLabel *label = view->findChild<KxDisLabel *>(QStringLiteral("dispLabel"));
    QVERIFY(label);
    QCOMPARE(label->geometry(), QRect(QPoint(0, 0), screen));
    QCOMPARE(label->text(), QStringLiteral("0"));
    // Alpha 0 makes the text "0" fully transparent, pressed or not, so the label shows as a plain
    // black area.
    QCOMPARE(label->fontColor(), QColor(255, 255, 255, 0));
    QCOMPARE(label->pressFontColor(), QColor(255, 255, 255, 0));
    QCOMPARE(label->normalBackgroundColor(), QColor(0, 0, 0));
    QCOMPARE(label->pressBackgroundColor(), QColor(0, 0, 0));
    QCOMPARE(view->focusPolicy(), Qt::StrongFocus);
}

void TestTFTStandby::lifecycle()
{
    QVERIFY(TFTStandby::instanceIsNull());
    TFTStandby *view = TFTStandby::getInstance();
    QVERIFY(view->isHidden());
    QCOMPARE(TFTStandby::getInstance(), view);

    view->showTFTStandby();
    // A second show in a row must leave the view visible and usable.
    view->showTFTStandby();
    QVERIFY(!view->isHidden());

    view->setFactorReset(true);
    // With the flag set, this call neither hides the view nor gives up the instance.
    view->hideTFTStandby();
    QVERIFY(!view->isHidden());
    QVERIFY(!TFTStandby::instanceIsNull());

    view->setFactorReset(false);
    // A QPointer turns null when its object is destroyed, while the plain pointer view would be
    // left dangling.
    QPointer<TFTStandby> old = view;
    view->hideTFTStandby();
    // Still legal to read: the deletion is only posted at this point, although the singleton
    // already counts as gone.
    QVERIFY(view->isHidden());
    QVERIFY(TFTStandby::instanceIsNull());
    // Delivers the posted deletion by hand, since the test does not return to an event loop before
    // checking the pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!old);

    // A new one starts hidden, without the factory-reset flag: it hides.
    TFTStandby *fresh = TFTStandby::getInstance();
    QVERIFY(fresh->isHidden());
    fresh->showTFTStandby();
    fresh->hideTFTStandby();
    QVERIFY(TFTStandby::instanceIsNull());
}

void TestTFTStandby::outsideTemperature_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // The text is value / 10 - 40 with one decimal: 650 gives 65.0 - 40 = 25.0, 0 gives -40.0 and
    // 655 gives 25.5.
    QTest::newRow("650") << 5 << 650 << QString::fromUtf8("Out Temperature: 25.0\u2103");
    QTest::newRow("0") << 5 << 0 << QString::fromUtf8("Out Temperature: -40.0\u2103");
    QTest::newRow("655") << 5 << 655 << QString::fromUtf8("Out Temperature: 25.5\u2103");
    // Same value as the first row, so the type alone decides that the label keeps its text.
    QTest::newRow("type 4 ignored") << 4 << 650 << "unchanged";
}

void TestTFTStandby::outsideTemperature()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(QString, text);

    TFTStandby *view = TFTStandby::getInstance();
    // Without the host's label nothing happens.
    view->canAirConditionChangedSlot(type, value);

    // The host's label, one level down.
    auto *holder = new QWidget(view);
    auto *label = new QLabel(QStringLiteral("unchanged"), holder);
    label->setObjectName(QStringLiteral("temperatureDisp"));
    view->canAirConditionChangedSlot(type, value);
    QCOMPARE(label->text(), text);
}

PK_TEST_MAIN(TestTFTStandby)
#include "tst_tftstandby.moc"
