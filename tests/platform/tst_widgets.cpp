/*
 * Drives the widgets with synthesized mouse events and hand-fired timers, then compares the
 * signals, the reported state and the drawn pixels with expected values. A slot ending in _data
 * fills a table, and the slot of the same name runs once for each row and fetches the columns by
 * name. SignalLog turns emitted signals into text so that a whole gesture can be compared as one
 * list, while ParentProbe shows which mouse events a child let through. Tests that look at pixels
 * draw the widget on a black ground first, so that the colour behind translucent parts is known.
 */
#include "pktest.h"

#include "widgets/kxbackgroundimage.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxhomeicon.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxloadinground.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/kxrollingtext.h"
#include "widgets/kxtablelist.h"
#include "widgets/monoffbutton.h"
#include "widgets/mprogressbar.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <memory>

// Writes every signal it is connected to, in order, as "name(arguments)".
// The connections go by string signature, as the library makes them.
class SignalLog : public QObject
{
    Q_OBJECT

public:
    // Holds one list for all watched signals, so it also shows the order between different
    // signals. Tests that run several gestures clear it between them.
    QStringList entries;

    // Builds the strings that the SIGNAL and SLOT macros would make: "2" marks a signal and "1" a
    // slot. For "btnClicked(QString)" the parameters are "(QString)", so "2btnClicked(QString)" is
    // connected to "1note(QString)". The result is false when the sender has no such signal or no
    // note overload has the same parameters, so callers verify it.
    bool watch(QObject *sender, const QByteArray &signature)
    {
        const QByteArray params = signature.mid(signature.indexOf('('));
        return QObject::connect(sender, QByteArray("2" + signature).constData(),
                                this, QByteArray("1note" + params).constData());
    }

public slots:
    // The overload is chosen at run time from the signature text, not by the C++ compiler. A
    // signal with a new parameter list therefore needs its own note with exactly those types.
    void note() { add(QString()); }
    void note(QString a) { add(a); }
    void note(int a) { add(QString::number(a)); }
    void note(int a, int b) { add(QStringLiteral("%1,%2").arg(a).arg(b)); }
    // The bool is spelled out as a word, so a switch with the ID AGS turned on is logged as
    // "onoffStatusChanged(AGS,true)".
    void note(QString a, bool b) { add(a + (b ? QStringLiteral(",true") : QStringLiteral(",false"))); }
    void note(QPoint p) { add(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())); }
    void note(QModelIndex i) { add(QStringLiteral("index %1").arg(i.row())); }

private:
    // sender() and senderSignalIndex() are valid only while a slot is being run by a signal. This
    // must therefore be called from a note slot and not directly from a test. The index leads back
    // to the signal's name, which lets one slot serve signals with different names.
    void add(const QString &args)
    {
        const QMetaMethod signal = sender()->metaObject()->method(senderSignalIndex());
        entries << QString::fromLatin1(signal.name()) + QLatin1Char('(') + args + QLatin1Char(')');
    }
};

// Counts the mouse events that reach it from its children.
class ParentProbe : public QWidget
{
public:
    int presses = 0;
    int releases = 0;

protected:
    // Neither handler calls the base class, which would ignore the event. The event stays accepted
    // and goes no further up. A count of 1 means the child ignored the event and Qt passed it on.
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

namespace {

// Inside fits within the smallest widget pressed in these tests, 42 by 42. Outside is negative, so
// it misses a widget of any size.
const QPoint Inside(10, 10);
const QPoint Outside(-5, -5);

bool fire(QTimer *timer)
{
    return pk::fireTimer(timer);
}

void press(QWidget *w, QPoint pos = Inside)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, pos);
}

void release(QWidget *w, QPoint pos = Inside)
{
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, pos);
}

// The event is built by hand so that it carries the held left button in its button state, while
// NoButton says that no button caused it. The widget thus sees a drag and not a hover. sendEvent
// delivers at once and takes no ownership, so a stack event is fine.
void sendMove(QWidget *w, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &move);
}

} // namespace

class TestWidgets : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init and cleanup around every data row, not just around every test slot, so no
    // row inherits state from the one before it.
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void iconButtonTouch_data();
    void iconButtonTouch();
    void iconButtonImage_data();
    void iconButtonImage();
    void imagePathWithoutSuffix();
    void hostPicturesComeFromThePixmapCache();
    void tapSignals_data();
    void tapSignals();
    void maskHoldsMouseEvents_data();
    void maskHoldsMouseEvents();
    void homeIconLetsSwipesThrough();
    void multipleButton_data();
    void multipleButton();
    void multipleButtonSetValueIsSilent();
    void onOffButtonReportsOnlyUserChanges();
    void tableListRoles_data();
    void tableListRoles();
    void tableListClicks();
    void loadingRoundSpins();
    void drawsWithoutImagesOrParent();
    void labelIconFitted_data();
    void labelIconFitted();
    void latchedDownWithoutPressImage_data();
    void latchedDownWithoutPressImage();
    void uprightBarReadsAsAGauge_data();
    void uprightBarReadsAsAGauge();
};

void TestWidgets::iconButtonTouch_data()
{
    QTest::addColumn<bool>("longPress");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("pressLimit");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<bool>("locked");
    // press, hold (fire the long-press timer), limit (fire the press-limit
    // timer), disable, in (release inside), out (release outside)
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected");

    // The order matters because the logs are compared as lists: btnReleased comes before
    // btnClicked, and in a long press btnLongPress comes first.
    const QStringList tap{"btnReleased(ID_ok)", "btnClicked(ID_ok)"};
    const QStringList longTap{"btnLongPress(ID_ok)", "btnReleased(ID_ok)", "btnLongRelease(ID_ok)"};
    QTest::newRow("tap") << true << 1000 << 0 << false << false << QStringList{"press", "in"} << tap;
    QTest::newRow("hold past the interval") << true << 1000 << 0 << false << false
                                            << QStringList{"press", "hold", "in"} << longTap;
    // Once the long press has fired, where the finger lifts no longer matters. The expected list
    // is the same as for a release inside.
    QTest::newRow("hold, then slide off") << true << 2000 << 0 << false << false
                                          << QStringList{"press", "hold", "out"} << longTap;
    // A release outside still reports btnReleased but gives no btnClicked.
    QTest::newRow("release outside") << true << 1000 << 0 << false << false << QStringList{"press", "out"}
                                     << QStringList{"btnReleased(ID_ok)"};
    QTest::newRow("long press off") << false << 1000 << 0 << false << false << QStringList{"press", "in"} << tap;
    // A negative interval switches the long press off even though support for it is on, so the
    // gesture stays a plain tap.
    QTest::newRow("interval -1") << true << -1 << 0 << false << false << QStringList{"press", "in"} << tap;
    QTest::newRow("disabled") << true << 1000 << 0 << true << false << QStringList{"press", "in"} << QStringList();
    QTest::newRow("locked") << true << 1000 << 0 << false << true << QStringList{"press", "in"} << QStringList();
    // Disabling in the middle of a press cancels it: the release that follows gives no signal at
    // all, not even btnReleased.
    QTest::newRow("disabled while held") << true << 1000 << 0 << false << false
                                         << QStringList{"press", "disable", "in"} << QStringList();
    // The limit timer ends the press by itself. The limit and the later release together give a
    // single btnReleased and no click, although the release is inside.
    QTest::newRow("held past the press limit") << false << 1000 << 5000 << false << false
                                               << QStringList{"press", "limit", "in"}
                                               << QStringList{"btnReleased(ID_ok)"};
    QTest::newRow("long press, then the press limit") << true << 1000 << 5000 << false << false
                                                      << QStringList{"press", "hold", "limit", "in"} << longTap;
}

void TestWidgets::iconButtonTouch()
{
    QFETCH(bool, longPress);
    QFETCH(int, interval);
    QFETCH(int, pressLimit);
    QFETCH(bool, disabled);
    QFETCH(bool, locked);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);

    KxIconButton button(nullptr);
    button.resize(100, 50);
    button.setButtonID(QStringLiteral("ID_ok"));
    button.setSupportLongPress(longPress);
    button.setTimerInterval(interval);
    button.setDisableState(disabled);
    button.setIsLock(locked);
    // The limit is set through the property system by name. A misspelled name would only create a
    // dynamic property, which the interval check in the "limit" step would reveal. Rows with 0
    // leave the default alone.
    if (pressLimit > 0)
        button.setProperty("timerInterval2", pressLimit);
    SignalLog log;
    for (const char *sig : {"btnClicked(QString)", "btnReleased(QString)", "btnLongPress(QString)", "btnLongRelease(QString)"})
        QVERIFY(log.watch(&button, sig));
    // The timers are found by object name, so renaming them in the widget breaks this test. Both
    // pointers are verified before the steps use them.
    auto *longTimer = button.findChild<QTimer *>(QStringLiteral("longPressTimer"));
    auto *limitTimer = button.findChild<QTimer *>(QStringLiteral("pressLimitTimer"));
    QVERIFY(longTimer && limitTimer);

    for (const QString &step : qAsConst(steps)) {
        if (step == QLatin1String("press")) {
            press(&button);
            // The long-press timer may start only if all four conditions hold. The row with
            // interval -1 has long press on and the button usable, yet must leave the timer idle.
            const bool armed = longPress && interval > 0 && !disabled && !locked;
            QCOMPARE(longTimer->isActive(), armed);
            if (armed)
                QCOMPARE(longTimer->interval(), interval);
            QCOMPARE(button.isPressed(), !disabled && !locked);
        } else if (step == QLatin1String("hold")) {
            QVERIFY(fire(longTimer));
            QVERIFY(button.longPressed());
        } else if (step == QLatin1String("limit")) {
            QCOMPARE(limitTimer->interval(), pressLimit);
            QVERIFY(fire(limitTimer));
            QVERIFY(!button.isPressed());
        } else if (step == QLatin1String("disable")) {
            button.setDisableState(true);
        } else {
            // This branch takes every step not named above, and anything but "in" is released
            // outside. A new step name needs its own branch before this one.
            release(&button, step == QLatin1String("in") ? Inside : Outside);
        }
    }
    // Whatever the steps were, the button must end up released with both timers stopped, so that
    // no late timeout can send a signal after the gesture.
    QCOMPARE(log.entries, expected);
    QVERIFY(!longTimer->isActive());
    QVERIFY(!limitTimer->isActive());
    QVERIFY(!button.isPressed());
}

void TestWidgets::iconButtonImage_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("disableMode");
    QTest::addColumn<bool>("haveDisableImage");
    QTest::addColumn<QString>("expected");

    QTest::newRow("normal") << "normal" << 0 << true << "n.png";
    QTest::newRow("pressed") << "pressed" << 0 << true << "p.png";
    QTest::newRow("latched down") << "down" << 0 << true << "p.png";
    // In mode 0 a disabled button keeps its normal image even though a disable image is set. Modes
    // 1 and 2 both switch to the disable image.
    QTest::newRow("disabled, mode 0") << "disabled" << 0 << true << "n.png";
    QTest::newRow("disabled, mode 1") << "disabled" << 1 << true << "d.png";
    QTest::newRow("disabled, mode 2") << "disabled" << 2 << true << "d.png";
    // With no disable image to show, mode 1 falls back to the normal one.
    QTest::newRow("disabled, no disable image") << "disabled" << 1 << false << "n.png";
    // Being disabled wins over being latched down. The state text holds both words, and the test
    // looks for each with contains, so one row can combine them.
    QTest::newRow("disabled and latched") << "disabled down" << 1 << true << "d.png";
}

void TestWidgets::iconButtonImage()
{
    QFETCH(QString, state);
    QFETCH(int, disableMode);
    QFETCH(bool, haveDisableImage);
    QFETCH(QString, expected);

    KxIconButton button;
    button.resize(100, 50);
    button.setNormalImage(QStringLiteral("n.png"));
    button.setPressImage(QStringLiteral("p.png"));
    if (haveDisableImage)
        button.setDisableImage(QStringLiteral("d.png"));
    button.setDisableMode(disableMode);
    button.setPressTextColor(Qt::red);
    if (state.contains(QLatin1String("down")))
        button.setIsDown(true);
    if (state.contains(QLatin1String("disabled")))
        button.setDisableState(true);
    if (state == QLatin1String("pressed"))
        press(&button);
    QCOMPARE(button.currentImage(), expected);
    // The press text colour has to go with the pressed image: it applies when p.png is shown,
    // pressed or latched, and in no other row. The disabled and latched row therefore expects the
    // ordinary colour.
    QCOMPARE(button.currentTextColor() == QColor(Qt::red), expected == QLatin1String("p.png"));
    // The images name no file: the button still draws, flat.
    QVERIFY(!button.grab().isNull());
    if (state == QLatin1String("pressed"))
        release(&button);
}

void TestWidgets::imagePathWithoutSuffix()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage image(8, 6, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(dir.filePath(QStringLiteral("key.png"))));

    KxIconButton button;
    // The file on disk is key.png, but the path given ends in "key". The 8 by 6 size shows that
    // the picture was still found.
    button.setNormalImage(dir.filePath(QStringLiteral("key")));
    QCOMPARE(button.currentPixmap().size(), QSize(8, 6));
    // A path that finds nothing must also drop the previous picture, so the pixmap is null and not
    // the old 8 by 6 one.
    button.setNormalImage(dir.filePath(QStringLiteral("none")));
    QVERIFY(button.currentPixmap().isNull());
    const QPixmap given = QPixmap::fromImage(image);
    // Setting a pixmap directly clears the path, so currentImage is empty. Equal cache keys mean
    // that it is the very same pixmap data, not just a similar picture.
    button.setNormalImage(given);
    QVERIFY(button.currentImage().isEmpty());
    QCOMPARE(button.currentPixmap().cacheKey(), given.cacheKey());
}

// The demo host supplies the pictures the library does not carry by putting
// them in the pixmap cache under their paths.
void TestWidgets::hostPicturesComeFromThePixmapCache()
{
    const QString path = QStringLiteral(":/image/host_supplied_picture.png");
    QPixmap supplied(12, 9);
    supplied.fill(Qt::magenta);
    QVERIFY(QPixmapCache::insert(path, supplied));

    KxIconButton button;
    button.setNormalImage(path);
    // The matching key proves that the picture came out of the cache. The size hint follows the
    // picture, here 12 by 9.
    QCOMPARE(button.currentPixmap().cacheKey(), supplied.cacheKey());
    QCOMPARE(button.sizeHint(), QSize(12, 9));
    // The button does not hold on to a cached picture: once the entry is removed, currentPixmap is
    // null. A host has to keep its entries in the cache for as long as they are to be shown.
    QPixmapCache::remove(path);
    QVERIFY(button.currentPixmap().isNull());
}

void TestWidgets::tapSignals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("signatures");
    QTest::addColumn<QStringList>("tap");
    QTest::addColumn<QStringList>("slideOff");

    // One tap on a label gives both released signals, the one without an argument first.
    QTest::newRow("label") << "KxDisLabel" << QStringList{"released()", "released(int)"}
                           << QStringList{"released()", "released(7)"} << QStringList();
    QTest::newRow("string button") << "KxHorStrButton" << QStringList{"clicked(QString)"}
                                   << QStringList{"clicked(Return)"} << QStringList();
    QTest::newRow("home icon") << "KxHomeIcon" << QStringList{"itemClick(QString)"}
                               << QStringList{"itemClick(radio)"} << QStringList();
    QTest::newRow("background image") << "KxBackgroundImage" << QStringList{"releaseSig()"}
                                      << QStringList{"releaseSig()"} << QStringList();
    QTest::newRow("switch") << "MOnOffButton" << QStringList{"onoffStatusChanged(QString,bool)"}
                            << QStringList{"onoffStatusChanged(AGS,true)"} << QStringList();
    // With a total of 2, a tap moves the value from 0 to 1, so the signal carries the ID 3 and the
    // new value 1.
    QTest::newRow("multiple button") << "KxMultipleButton" << QStringList{"clicked(int,int)"}
                                     << QStringList{"clicked(3,1)"} << QStringList();
    // The mask is the one kind here that reports a release outside itself, with the negative
    // position unchanged.
    QTest::newRow("mask") << "KxMaskBackground" << QStringList{"pressMask(QPoint)", "releaseMask(QPoint)"}
                          << QStringList{"pressMask(10,10)", "releaseMask(10,10)"}
                          << QStringList{"pressMask(10,10)", "releaseMask(-5,-5)"};
}

void TestWidgets::tapSignals()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, signatures);
    QFETCH(QStringList, tap);
    QFETCH(QStringList, slideOff);

    // The parent on the stack owns whichever widget is created below, so nothing is deleted by
    // hand.
    ParentProbe parent;
    QWidget *w = nullptr;
    if (kind == QLatin1String("KxDisLabel")) {
        auto *label = new KxDisLabel(&parent);
        label->setLabelNumber(7);
        w = label;
    } else if (kind == QLatin1String("KxHorStrButton")) {
        auto *button = new KxHorStrButton(&parent);
        button->setDisplayString(QStringLiteral("Return"));
        w = button;
    } else if (kind == QLatin1String("KxHomeIcon")) {
        auto *icon = new KxHomeIcon(&parent);
        icon->setIconName(QStringLiteral("radio"));
        w = icon;
    } else if (kind == QLatin1String("KxBackgroundImage")) {
        w = new KxBackgroundImage(&parent);
    } else if (kind == QLatin1String("MOnOffButton")) {
        auto *sw = new MOnOffButton(&parent);
        sw->setBtnID(QStringLiteral("AGS"));
        w = sw;
    } else if (kind == QLatin1String("KxMultipleButton")) {
        auto *multi = new KxMultipleButton(&parent);
        multi->setButtonId(3);
        multi->setTotalValue(2);
        w = multi;
    } else {
        w = new KxMaskBackground(&parent);
    }
    w->resize(130, 162);
    SignalLog log;
    for (const QString &sig : qAsConst(signatures))
        QVERIFY2(log.watch(w, sig.toLatin1()), qPrintable(sig));

    press(w);
    release(w);
    QCOMPARE(log.entries, tap);

    log.entries.clear();
    press(w);
    release(w, Outside);
    QCOMPARE(log.entries, slideOff);

    log.entries.clear();
    // This uses the plain QWidget switch, which all the kinds share. A disabled widget must stay
    // silent, the mask included.
    w->setEnabled(false);
    press(w);
    release(w);
    QCOMPARE(log.entries, QStringList());
}

void TestWidgets::maskHoldsMouseEvents_data()
{
    QTest::addColumn<QVariant>("hold");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("parentSees");

    QTest::newRow("true") << QVariant(true) << 154 << false;
    QTest::newRow("false") << QVariant(false) << 154 << true;
    // A mask whose property was never set behaves as if it were true and keeps the events to
    // itself.
    QTest::newRow("not set") << QVariant() << 154 << false;
    // Transparency plays no part in this: with alpha 0 the mask still holds events or passes them
    // on just as the property says.
    QTest::newRow("true, fully transparent") << QVariant(true) << 0 << false;
    QTest::newRow("false, fully transparent") << QVariant(false) << 0 << true;
}

void TestWidgets::maskHoldsMouseEvents()
{
    QFETCH(QVariant, hold);
    QFETCH(int, alpha);
    QFETCH(bool, parentSees);

    ParentProbe parent;
    parent.resize(400, 300);
    auto *mask = new KxMaskBackground(&parent);
    mask->setGeometry(50, 50, 200, 100);
    mask->setPainterColor(QColor(0, 0, 0, alpha));
    // The invalid variant of the "not set" row is skipped and not written, so that the row tests
    // the widget's own default.
    if (hold.isValid())
        mask->setProperty("holdMouseEvent", hold);
    QSignalSpy pressed(mask, SIGNAL(pressMask(QPoint)));
    QSignalSpy released(mask, SIGNAL(releaseMask(QPoint)));
    QVERIFY(pressed.isValid() && released.isValid());

    // Positions are in the mask's own coordinates, so its offset of 50,50 in the parent must not
    // appear in the signals.
    press(mask, QPoint(20, 30));
    release(mask, QPoint(25, 30));
    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toPoint(), QPoint(20, 30));
    QCOMPARE(released.count(), 1);
    QCOMPARE(released.at(0).at(0).toPoint(), QPoint(25, 30));
    QCOMPARE(parent.presses, parentSees ? 1 : 0);
    QCOMPARE(parent.releases, parentSees ? 1 : 0);

    // The property counts when the event comes, not when the mask was made:
    // turned over, a mask that held lets the next press through, and the
    // other way round.
    mask->setProperty("holdMouseEvent", parentSees);
    press(mask);
    release(mask);
    // The total is 1 in every row: a holding mask goes from 0 to 1 after the switch, and a passing
    // one stays at 1. The mask's own signal is sent either way, hence two presses.
    QCOMPARE(parent.presses, 1);
    QCOMPARE(pressed.count(), 2);
}

void TestWidgets::homeIconLetsSwipesThrough()
{
    ParentProbe grid;
    auto *icon = new KxHomeIcon(&grid);
    icon->resize(130, 162);
    icon->setIconName(QStringLiteral("usb"));
    QSignalSpy clicks(icon, SIGNAL(itemClick(QString)));
    QVERIFY(clicks.isValid());

    // The pointer moves 70 pixels sideways, from 10,10 to 80,10, which counts as a swipe. There is
    // no click, and the parent gets one press and one release so that it can handle the gesture.
    press(icon);
    sendMove(icon, QPoint(80, 10));
    release(icon, QPoint(80, 10));
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(grid.presses, 1);
    QCOMPARE(grid.releases, 1);

    // A shift of 2 pixels across and 1 down is still a tap. The exact limit between tap and swipe
    // is not pinned by this test.
    press(icon);
    sendMove(icon, QPoint(12, 11));
    release(icon, QPoint(12, 11));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toString(), QStringLiteral("usb"));
}

void TestWidgets::multipleButton_data()
{
    QTest::addColumn<bool>("autoChange");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("value");

    // The value after a tap is the start value plus one, modulo the total. Here that is (0 + 1) %
    // 3 = 1.
    QTest::newRow("steps") << true << 3 << 0 << false << QStringList{"clicked(5,1)"} << 1;
    QTest::newRow("wraps at the total") << true << 3 << 2 << false << QStringList{"clicked(5,0)"} << 0;
    // A start value equal to the total is allowed, and the same rule gives (6 + 1) % 6 = 1, not 0.
    QTest::newRow("value above the total") << true << 6 << 6 << false << QStringList{"clicked(5,1)"} << 1;
    // With auto change off the click is still reported, but it carries the unchanged value 1. The
    // receiver then decides whether to set a new one.
    QTest::newRow("auto change off keeps the value") << false << 3 << 1 << false << QStringList{"clicked(5,1)"} << 1;
    QTest::newRow("disabled") << true << 3 << 1 << true << QStringList() << 1;
}

void TestWidgets::multipleButton()
{
    QFETCH(bool, autoChange);
    QFETCH(int, total);
    QFETCH(int, start);
    QFETCH(bool, disabled);
    QFETCH(QStringList, expected);
    QFETCH(int, value);

    KxMultipleButton button;
    button.resize(42, 42);
    button.setButtonId(5);
    button.setTotalValue(total);
    // File names carry the value, so currentImage tells both the state and the value. One row
    // starts at 6, so ValueCount has to be at least 7.
    for (int v = 0; v < KxMultipleButton::ValueCount; ++v) {
        button.setNormalImage(v, QStringLiteral("n%1.png").arg(v));
        button.setPressImage(v, QStringLiteral("p%1.png").arg(v));
    }
    button.setCurrentValue(start);
    button.setAutoChange(autoChange);
    button.setDisableState(disabled);
    SignalLog log;
    QVERIFY(log.watch(&button, "clicked(int,int)"));

    press(&button);
    // The pressed image belongs to the old value, because the value changes on release. A disabled
    // button keeps showing its normal image.
    QCOMPARE(button.currentImage(), QStringLiteral("%1%2.png").arg(disabled ? "n" : "p").arg(start));
    release(&button);
    QCOMPARE(log.entries, expected);
    QCOMPARE(button.currentValue(), value);
    QCOMPARE(button.currentImage(), QStringLiteral("n%1.png").arg(value));
}

void TestWidgets::multipleButtonSetValueIsSilent()
{
    KxMultipleButton button;
    button.setTotalValue(6);
    QSignalSpy clicks(&button, SIGNAL(clicked(int,int)));
    QVERIFY(clicks.isValid());
    // The total itself is an accepted value. The calls with -1 and 7 that follow leave the value
    // reading 6, and none of the three sends a click.
    button.setCurrentValue(6);
    QCOMPARE(button.currentValue(), 6);
    button.setCurrentValue(-1);
    button.setCurrentValue(7);
    QCOMPARE(button.currentValue(), 6);
    QCOMPARE(clicks.count(), 0);
}

void TestWidgets::onOffButtonReportsOnlyUserChanges()
{
    MOnOffButton sw;
    sw.resize(90, 44);
    sw.setBtnID(QStringLiteral("ST"));
    SignalLog log;
    QVERIFY(log.watch(&sw, "onoffStatusChanged(QString,bool)"));

    sw.setOnoffStatus(true);
    sw.setOnoffStatus(false);
    QVERIFY(log.entries.isEmpty());
    // Starting from on, the first tap must report false and the second true. The three calls to
    // the setter must add nothing to the log.
    sw.setOnoffStatus(true);
    press(&sw);
    release(&sw);
    QVERIFY(!sw.onoffStatus());
    press(&sw);
    release(&sw);
    QVERIFY(sw.onoffStatus());
    QCOMPARE(log.entries, (QStringList{"onoffStatusChanged(ST,false)", "onoffStatusChanged(ST,true)"}));
}

void TestWidgets::tableListRoles_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("picture");
    QTest::addColumn<bool>("showsPicture");

    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    // The kind decides whether a row may show a picture, and the picture can be either an image or
    // a pixmap. A text row shows none even if its model item has one.
    QTest::newRow("picture rows, image") << 0xF00F << QVariant(image) << true;
    QTest::newRow("picture rows, pixmap") << 0xF00F << QVariant(QPixmap::fromImage(image)) << true;
    QTest::newRow("picture rows, no picture") << 0xF00F << QVariant() << false;
    QTest::newRow("text rows ignore a picture") << 0xF000 << QVariant(image) << false;
}

void TestWidgets::tableListRoles()
{
    QFETCH(int, kind);
    QFETCH(QVariant, picture);
    QFETCH(bool, showsPicture);

    QStandardItemModel model;
    for (int row = 0; row < 2; ++row) {
        auto *item = new QStandardItem;
        // The roles are fixed numbers shared with the model, counted from Qt::UserRole (256): 258
        // is the kind, 259 the picture, 262 the text and 266 the highlight.
        item->setData(kind, 258);
        item->setData(picture, 259);
        item->setData(QStringLiteral("USB %1").arg(QChar('A' + row)), 262);
        item->setData(row == 1, 266);
        model.appendRow(item);
    }
    KxTableList list;
    list.resize(400, 240);
    list.setModel(&model);
    QCOMPARE(list.pictureAt(0).isNull(), !showsPicture);
    QCOMPARE(list.textAt(1), QStringLiteral("USB B"));
    QVERIFY(!list.isHighlighted(0));
    QVERIFY(list.isHighlighted(1));
    // Rows outside the model, here 2 of 2 and -1, give an empty text or a null picture.
    QVERIFY(list.textAt(2).isEmpty());
    QVERIFY(list.pictureAt(-1).isNull());
    QVERIFY(!list.grab().isNull());
}

void TestWidgets::tableListClicks()
{
    QStandardItemModel model;
    for (const char *name : {"Alpha", "Beta", "Gamma"}) {
        auto *item = new QStandardItem;
        item->setData(0xF000, 258);
        item->setData(QString::fromLatin1(name), 262);
        model.appendRow(item);
    }
    auto top = std::make_unique<QWidget>();
    top->resize(500, 400);
    auto *list = new KxTableList(top.get());
    list->setGeometry(0, 0, 500, 400);
    list->setItemHeight(80);
    list->setItemWidth(450);
    SignalLog log;
    QVERIFY(log.watch(list, "itemClicked(int)"));
    QVERIFY(log.watch(list, "itemClicked(QModelIndex)"));

    // No model yet: a tap does nothing.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    list->setModel(&model);
    top->show();
    // The list must be on screen before its row positions are read and clicked.
    QVERIFY(QTest::qWaitForWindowExposed(top.get()));
    const QRect second = list->visualRect(model.index(1, 0));
    QCOMPARE(second.height(), 80);
    QCOMPARE(list->columnWidth(0), 450);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    // Three rows of 80 pixels end at 240, so y = 280 is on the list but below its last row.
    // Neither signal may be sent for it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 3 * 80 + 40));
    // A click on a row sends both overloads, the int one first. The word "index" in the log text
    // tells them apart.
    QCOMPARE(log.entries, (QStringList{"itemClicked(1)", "itemClicked(index 1)"}));

    // The list keeps its model but the model is now empty, so the point that hit Beta hits nothing
    // and the log stays at two entries.
    model.clear();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    QCOMPARE(log.entries.size(), 2);
}

void TestWidgets::loadingRoundSpins()
{
    KxLoadingRound round;
    auto *timer = round.findChild<QTimer *>(QStringLiteral("spinTimer"));
    QVERIFY(timer);
    round.setTimer(100);
    QVERIFY(round.isSpinning());
    QCOMPARE(timer->interval(), 100);
    // The index runs from 0 to 100 with both ends included: one tick takes 95 to 100, and the next
    // wraps to 0.
    round.setIndex(95);
    QVERIFY(fire(timer));
    QCOMPARE(round.index(), 100);
    QVERIFY(fire(timer));
    QCOMPARE(round.index(), 0);
    round.stopTimer();
    QVERIFY(!round.isSpinning());
    // The setter clamps to the same range instead of wrapping, so 150 becomes 100 and -3 becomes
    // 0.
    round.setIndex(150);
    QCOMPARE(round.index(), 100);
    round.setIndex(-3);
    QCOMPARE(round.index(), 0);
}

void TestWidgets::drawsWithoutImagesOrParent()
{
    // The vector owns the widgets, which have no parent to delete them. The raw pointers stay
    // valid until the function ends, which the checks on bar at the end rely on.
    std::vector<std::unique_ptr<QWidget>> widgets;
    auto *button = new KxIconButton;
    button->setNormalImage(QStringLiteral(":/missing/none.png"));
    button->setDisplayText(QStringLiteral("OK"));
    widgets.emplace_back(button);
    auto *label = new KxDisLabel;
    label->setDisplayMode(KxDisLabel::IconMode);
    label->setIcon(QStringLiteral(" "));
    widgets.emplace_back(label);
    auto *multi = new KxMultipleButton;
    multi->setCurrentValue(4);
    widgets.emplace_back(multi);
    auto *str = new KxHorStrButton;
    str->setStringPosition(KxHorStrButton::StrLeftOfPixmap);
    widgets.emplace_back(str);
    widgets.emplace_back(new KxHomeIcon);
    auto *mask = new KxMaskBackground;
    mask->setRoundX(10);
    mask->setRoundY(10);
    widgets.emplace_back(mask);
    auto *rolling = new KxRollingText;
    rolling->setText(QStringLiteral("A camera name far wider than the label it sits in"));
    widgets.emplace_back(rolling);
    widgets.emplace_back(new KxTableList);
    auto *round = new KxLoadingRound;
    round->setProperty("radius", 35);
    widgets.emplace_back(round);
    widgets.emplace_back(new KxBackgroundImage);
    auto *bar = new MProgressBar;
    bar->setProperty("showvertical", true);
    bar->setCurrentValue(-5);
    bar->setShowValue(true);
    widgets.emplace_back(bar);
    widgets.emplace_back(new MOnOffButton);
    for (const auto &w : widgets) {
        // Drawing without a crash is the check here. The empty size is included because scaling
        // and centring code can divide by zero there.
        for (const QSize &size : {QSize(0, 0), QSize(120, 60)}) {
            w->resize(size);
            w->grab();
        }
    }
    QCOMPARE(bar->getMinValue(), 0);
    QCOMPARE(bar->maxValue(), 100);
    // The bar gives back the value as it was set, even though -5 lies below its minimum of 0. Any
    // limiting for drawing does not change the stored value.
    QCOMPARE(bar->currentValue(), -5);
}

namespace {

// Where color is drawn in image (red, green and blue each within 40).
QRect extentOf(const QImage &image, const QColor &color)
{
    // The result is the smallest rectangle around all matching pixels, gaps included. Uniting with
    // a null rectangle gives the other one, so the first match starts the area, and a colour that
    // is not found leaves it empty.
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40 && qAbs(c.blue() - color.blue()) < 40)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// A widget drawn on a black ground.
QImage drawnOnBlack(QWidget *w)
{
    QWidget ground;
    ground.resize(w->size());
    QPalette palette = ground.palette();
    palette.setColor(QPalette::Window, Qt::black);
    ground.setPalette(palette);
    ground.setAutoFillBackground(true);
    w->setParent(&ground);
    w->move(0, 0);
    const QImage image = ground.grab().toImage();
    // The widget must leave the ground before the ground is destroyed, since a QWidget deletes its
    // children. Callers pass widgets that live on their own stack, which would then be destroyed
    // twice.
    w->setParent(nullptr);
    return image;
}

} // namespace

void TestWidgets::labelIconFitted_data()
{
    QTest::addColumn<QSize>("label");
    // In the smaller label the 24 by 82 icon fills all of 18 by 64, so width and height are scaled
    // separately (0.75 and about 0.78). In the larger label it keeps its size and is centred: (40
    // - 24) / 2 = 8 and (100 - 82) / 2 = 9.
    QTest::addColumn<QRect>("drawn");
    // The bar's 24x82 Bluetooth icon on the 1024x600 bar's 18x64 label.
    QTest::newRow("shrunk whole into a smaller label") << QSize(18, 64) << QRect(0, 0, 18, 64);
    QTest::newRow("its own size in a larger one") << QSize(40, 100) << QRect(8, 9, 24, 82);
}

// The whole icon is seen, its top band included.
void TestWidgets::labelIconFitted()
{
    QFETCH(QSize, label);
    QFETCH(QRect, drawn);
    QPixmap icon(24, 82);
    icon.fill(Qt::red);
    // The temporary painter ends with this statement, so the pixmap is finished before the label
    // gets it. The blue band marks the top 8 rows, which makes an icon cut off at the top show up.
    QPainter(&icon).fillRect(0, 0, 24, 8, Qt::blue);
    KxDisLabel w;
    w.setDisplayMode(KxDisLabel::IconMode);
    w.setIcon(icon);
    w.resize(label);
    const QImage image = drawnOnBlack(&w);
    QCOMPARE(extentOf(image, Qt::red) | extentOf(image, Qt::blue), drawn);
    const QRect band = extentOf(image, Qt::blue);
    QVERIFY(!band.isEmpty());
    QCOMPARE(band.top(), drawn.top());
}

void TestWidgets::latchedDownWithoutPressImage_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("pressImage");
    QTest::addColumn<QColor>("drawn");
    QTest::newRow("up") << false << false << QColor(Qt::white);
    QTest::newRow("down, with its pressed image") << true << true << QColor(Qt::blue);
    // White drawn at this opacity over black gives a grey of 255 times the opacity in each
    // channel, which is why the test needs the black ground.
    const int dim = qRound(255 * KxIconButton::LatchedDownOpacity);
    QTest::newRow("down, without: dimmed") << true << false << QColor(dim, dim, dim);
}

// A page dot is down on every page but the current one: it must look so.
void TestWidgets::latchedDownWithoutPressImage()
{
    QFETCH(bool, down);
    QFETCH(bool, pressImage);
    QFETCH(QColor, drawn);
    QPixmap white(16, 16);
    white.fill(Qt::white);
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    KxIconButton dot;
    dot.resize(16, 16);
    dot.setNormalImage(white);
    if (pressImage)
        dot.setPressImage(blue);
    dot.setIsDown(down);
    const QColor c = drawnOnBlack(&dot).pixelColor(8, 8);
    // Two steps of tolerance absorb rounding in the blending. Red and blue are enough to tell
    // white, blue and the dimmed grey apart.
    QVERIFY2(qAbs(c.red() - drawn.red()) <= 2 && qAbs(c.blue() - drawn.blue()) <= 2, qPrintable(c.name()));
}

void TestWidgets::uprightBarReadsAsAGauge_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QColor>("track");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("ink");
    const QColor light(200, 200, 200);
    const QColor dark(0, 90, 0);
    QTest::newRow("number on a light track") << 3 << light << dark << QColor(Qt::black);
    QTest::newRow("number on a dark track") << 3 << dark << light << QColor(Qt::white);
    // At value 0 the fill covers the whole bar, number included, so the ink is chosen against the
    // light fill and not against the dark track.
    QTest::newRow("full: number on the fill") << 0 << dark << light << QColor(Qt::black);
}

// Upright, the value (a tank's empty part, as the RV panel gives it) counts
// down from the top: the fill below it reads as the level. The number stands
// at the top, in the ink that reads there, and leaves the middle free.
void TestWidgets::uprightBarReadsAsAGauge()
{
    QFETCH(int, value);
    QFETCH(QColor, track);
    QFETCH(QColor, fill);
    QFETCH(QColor, ink);
    // The pictures have the same size as the bar, so they need no scaling and their colours can be
    // compared exactly.
    auto flat = [](const QColor &c) {
        QPixmap pm(60, 200);
        pm.fill(c);
        return pm;
    };
    MProgressBar bar;
    bar.setProperty("showvertical", true);
    bar.setMaxValue(10);
    bar.setCurrentValue(value);
    bar.setSliderNormalImage(flat(track));
    bar.setSliderPressImage(flat(fill));
    bar.setShowValue(true);
    bar.resize(60, 200);
    const QImage image = drawnOnBlack(&bar);
    const int numberBottom = bar.valueRect().bottom() + 1;
    QCOMPARE(bar.valueRect().top(), 4);
    QCOMPARE(bar.valueColor(), ink);
    // The bar is 200 pixels high with a maximum of 10, so each unit takes 20 pixels. Value 3 puts
    // the edge at y = 60, with track above and fill from there down. The loop starts below the
    // number so that its glyphs do not disturb the comparison.
    for (int y = numberBottom; y < 200; ++y) {
        const QColor expected = y >= 20 * value ? fill : track;
        QVERIFY2(image.pixelColor(2, y) == expected, qPrintable(QString::number(y)));
    }
    // The ink may appear only above numberBottom. The bar's colours differ from it by more than
    // the tolerance of extentOf: 200 is 55 away from white, and the dark green is 90 away from
    // black, so neither is mistaken for ink.
    const QRect inked = extentOf(image, ink);
    QVERIFY2(!inked.isEmpty() && inked.bottom() < numberBottom,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(inked.x()).arg(inked.y()).arg(inked.width()).arg(inked.height())));
}

// The moc file included after this is needed because SignalLog and TestWidgets declare Q_OBJECT in
// a .cpp file. Without it their signals, slots and test list would have no definitions to link.
PK_TEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
