/*
 * Checks the VEXfunviewRV panel together with VEXMainControl, in both directions. Inward, feed()
 * hands a module frame to the controller, which updates rvCache and the open view, and the tests
 * read the widgets back by object name. Outward, the tests press, release or tap widgets and
 * compare the frames the view emits, gathered in tap; a few also look at what the controller
 * really sends on a tick. init() opens a new view on a default cache before each test row, and
 * cleanup() demands that the view has been deleted afterwards.
 */
#include "pktest.h"
#include "frametap.h"
#include "vexfixture.h"

#include "tests/dialog/formcheck.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexfunviewrv.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/mprogressbar.h"

#include <QLabel>
#include <QPointer>

using vex::frame;

// Qt Test runs the private slots: a slot ending in _data supplies rows for the slot of the same
// name without the ending, and init() and cleanup() run around each row. The object itself lives
// through all rows, so state kept in its fields must be set again in init() or open().
class TestVexFunViewRv : public QObject
{
    Q_OBJECT

private:
    VEXMainControl *ctl = nullptr;
    // Turns null by itself once the view is deleted, which lets a test tell a deleted view from
    // one that is merely hidden.
    QPointer<VEXfunviewRV> view;
    // Holds the frames the view emits, at the moment it emits them. vex::sentFrames() is the later
    // stage, after the controller's queue, and the two can differ: see closeDuringAHold().
    FrameTap tap;

    // Searches all descendants, so nesting does not matter. The result is null when no object has
    // both this name and this type, and a view must be open when it is called.
    template <typename T>
    T *child(const QString &name) const
    {
        return view->findChild<T *>(name);
    }
    KxIconButton *button(const QString &name) const { return child<KxIconButton>(name); }
    KxMultipleButton *multi(const QString &name) const { return child<KxMultipleButton>(name); }
    // Goes in through the controller's receive slot rather than straight to the view, so the cache
    // and the widgets are exercised by the same frame.
    void feed(const QByteArray &f) { ctl->ReceiveMcuVEXMsgSlot(vex::record(f)); }
    void tick()
    {
        // QVERIFY in a helper returns from the helper only: the failure is recorded, but the
        // calling test runs on. It expands to a bare return, so these helpers have to return void.
        QVERIFY(vex::tick(ctl));
    }
    // Expects that no RV view exists yet, since showHideRV(true) returns true only when it creates
    // one. The tap is connected afterwards, so the request sent on opening is not in tap.frames
    // and a test starts with an empty list.
    void open()
    {
        QVERIFY(ctl->showHideRV(true));
        view = ctl->rvView();
        QVERIFY(view && view->isVisible());
        tap.frames.clear();
        // The signal passes only a pointer and a length, so the bytes have to be read inside the
        // emit; a direct connection does that.
        QVERIFY(connect(view, SIGNAL(saveheadsenddatasig(unsigned char*,long)), &tap,
                        SLOT(capture(unsigned char*,long)), Qt::DirectConnection));
    }
    void close()
    {
        ctl->showHideRV(false);
        // The view is deleted through a deferred delete, which would otherwise wait for the event
        // loop. Running it here makes view null by the time close() returns.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Builds the expected control frame. The first byte counts the six bytes after it, and the
    // sixth is the low byte of the sum of bytes two to five: 0x03 + 0x51 = 0x54, plus c1 and c2.
    // So control(0, 0x02) is 06 03 51 00 02 56 30. Bits of c1 are the holds (0x01 to 0x08 and
    // 0x80) and the loads THB 0x10, THG 0x20, WP1 0x40; c2 has WHL 0x01 and WHV 0x02.
    static QByteArray control(int c1, int c2)
    {
        return QByteArray::fromRawData("\x06\x03\x51", 3) + QByteArray(1, char(c1)) + QByteArray(1, char(c2))
            + QByteArray(1, char((0x54 + c1 + c2) & 0xFF)) + QByteArray(1, char(0x30));
    }
    static bool shows(KxIconButton *lamp, const char *path)
    {
        // Compared as images, because QPixmap has no comparison of its contents.
        return lamp->currentPixmap().toImage() == QPixmap(QLatin1String(path)).toImage();
    }

private slots:
    void init()
    {
        pk::resetWorld();
        // isVisible() is true only if the ancestors are shown as well, so the window comes up
        // before open() checks the view.
        kxappframework::UIManager::screenWindow()->show();
        ctl = VEXMainControl::getInstance();
        // The controller is a singleton and keeps its cache from the test before. It must be reset
        // ahead of open(), because a new view takes its first values from the cache.
        ctl->rvCache = VEXMainControl::RvCache();
        vex::drain(ctl);
        open();
    }

    void cleanup()
    {
        ctl->showHideView(0, false);
        // Without this the view would still be waiting for its deferred delete, and the check for
        // a null pointer below would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
        PK_VERIFY_NO_LEAKS();
    }

    // Each row gives an object name, its class, its parent's name and the properties expected.
    // Geometry is relative to that parent: FRESH at (686, 30) in the panel, itself at (208, 50),
    // lies at (894, 80) in the view, level with GRAY, which is a child of the view.
    void formTable_data()
    {
        formcheck::addFormColumns();
        const QString a = QStringLiteral(":/AGS/");
        QTest::newRow("the view") << "vexfunviewrv" << "VEXfunviewRV" << "" << QVariantMap{{"geometry", QRect(0, 0, 1366, 760)}, {"windowTitle", "Form"}} << "";
        QTest::newRow("panel") << "kxBackgroundImage" << "KxBackgroundImage" << "vexfunviewrv" << QVariantMap{{"geometry", QRect(208, 50, 1110, 696)}, {"pixmap", a + "RVbg.png"}} << "";
        QTest::newRow("GRAY") << "GRAY" << "KxMultipleButton" << "vexfunviewrv"
                              << QVariantMap{{"geometry", QRect(1154, 80, 97, 207)}, {"buttonId", 1}, {"totalValue", 4}, {"autoChange", false},
                                             {"normalImage0", a + "gray_E.png"}, {"normalImage3", a + "grayfull.png"}} << "";
        QTest::newRow("FRESH") << "FRESH" << "KxMultipleButton" << "kxBackgroundImage"
                               << QVariantMap{{"geometry", QRect(686, 30, 97, 207)}, {"autoChange", false}, {"normalImage1", a + "FRESH1_3.png"},
                                              {"pressImage2", a + "FRESH-2.3.png"}} << "";
        // The toggles share size, height and pictures, value 0 being off and 1 on; only the x
        // position and the button id differ. The ids skip 4.
        const struct { const char *name; int x; int id; } toggles[] = {{"THB", 720, 1}, {"THG", 837, 2}, {"WP1", 959, 3}, {"WHL", 1088, 5}, {"WHV", 1184, 6}};
        for (const auto &t : toggles)
            QTest::newRow(t.name) << t.name << "KxMultipleButton" << "vexfunviewrv"
                                  << QVariantMap{{"geometry", QRect(t.x, 560, 56, 107)}, {"buttonId", t.id}, {"totalValue", 2},
                                                 {"normalImage0", a + "OFF.png"}, {"normalImage1", a + "ON.png"}} << "";
        // Each pair fills its 49 by 151 background from top to bottom: the upper button covers y 0
        // to 74 and the lower one 73 to 149, so they overlap by two pixels.
        const struct { const char *name; const char *parent; QRect g; const char *id; const char *normal; } slides[] = {
            {"slide1E", "slide1bk", {0, 0, 49, 75}, "s1E", "se_normal_button.png"},
            {"slide1R", "slide1bk", {0, 73, 49, 77}, "s1R", "se_normal_button_down.png"},
            {"slide2E", "slide2bk", {0, 0, 49, 75}, "s2E", "se_normal_button.png"},
            {"slide2R", "slide2bk", {0, 73, 49, 77}, "s2R", "se_normal_button_down.png"}};
        for (const auto &s : slides)
            QTest::newRow(s.name) << s.name << "KxIconButton" << s.parent
                                  << QVariantMap{{"geometry", s.g}, {"buttonID", s.id}, {"disableMode", 1}, {"supportLongPress", true},
                                                 {"normalImage", a + s.normal}, {"pressImage", a + "se_press_button.png"}} << "";
        QTest::newRow("slide1bk") << "slide1bk" << "KxBackgroundImage" << "kxBackgroundImage" << QVariantMap{{"geometry", QRect(43, 471, 49, 151)}} << "";
        QTest::newRow("EMC") << "EMC" << "KxIconButton" << "kxBackgroundImage"
                             << QVariantMap{{"geometry", QRect(290, 459, 107, 184)}, {"buttonID", "ID_emc"}, {"displayText", "Emergency"},
                                            {"disableMode", 2}, {"supportLongPress", true}, {"normalImage", a + "Emergency_G.png"},
                                            {"pressImage", a + "Emergency_N.png"}, {"pressTextColor", QColor(255, 255, 255)}} << "";
        QTest::newRow("LPG") << "LPG" << "MProgressBar" << "kxBackgroundImage"
                             << QVariantMap{{"geometry", QRect(400, 30, 143, 207)}, {"enabled", false}, {"maxValue", 10},
                                            {"showvertical", true}, {"sliderNormalImage", a + "LPG_gray.png"}} << "";
        // The form gives this lamp no picture; the red or green pot is set at run time from the
        // fault flag.
        QTest::newRow("FAULT_btn") << "FAULT_btn" << "KxIconButton" << "kxBackgroundImage"
                                   << QVariantMap{{"geometry", QRect(290, 56, 30, 30)}, {"buttonID", ""}, {"normalImage", ""}} << "";
        QTest::newRow("water_pump") << "water_pump" << "QLabel" << "kxBackgroundImage" << QVariantMap{{"geometry", QRect(727, 380, 101, 51)}, {"pointSize", 20}} << "";
        QTest::newRow("line") << "kxBackgroundImage_4" << "KxBackgroundImage" << "vexfunviewrv"
                              << QVariantMap{{"geometry", QRect(44, 316, 0, 0)}, {"pixmap", a + "vline952.png"}} << "";
    }

    void formTable()
    {
        const QString diff = formcheck::compareRow(view);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Sibling widgets are painted in the order of children(), the last on top. The toggles and
    // GRAY are siblings of the panel and lie within its area, so they must come after it or it
    // would cover them.
    void stackingAndImages()
    {
        QStringList order;
        for (QObject *o : view->children()) {
            if (o->isWidgetType())
                order << o->objectName();
        }
        order.removeAll(QString());
        const QStringList expected{"kxBackgroundImage_18", "kxBackgroundImage", "THG", "WHV", "WP1", "WHL", "THB",
                                   "GRAY", "kxBackgroundImage_3", "kxBackgroundImage_2", "kxBackgroundImage_4",
                                   "kxBackgroundImage_5"};
        // Only the leading names are compared, so named widgets may follow them without breaking
        // the test.
        QCOMPARE(order.mid(0, expected.size()), expected);
        // The bar, made after the form, lies above it all.
        QVERIFY(qobject_cast<BaseBar *>(view->children().last()));
        QVERIFY(child<QLabel>("se1_t2")->text().contains(QLatin1String("align=\"center\"")));
        auto *bar = view->findChild<BaseBar *>();
        for (QWidget *w : view->findChildren<QWidget *>()) {
            if (bar->isAncestorOf(w))
                continue; // the bar's images are its own concern
            // Reading a property a class does not have gives an invalid QVariant and thus an empty
            // string, so one list serves widgets of different classes.
            for (const char *prop : {"normalImage", "pressImage", "pixmap", "normalImage0", "normalImage3", "sliderNormalImage"}) {
                const QString path = w->property(prop).toString();
                if (!path.isEmpty())
                    QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
            }
        }
    }

    void freshViewOnTheDefaultCache()
    {
        QVERIFY(shows(button("FAULT_btn"), ":/AGS/redpot.png"));
        QVERIFY(shows(button("FLT_btn"), ":/AGS/redpot.png"));
        QCOMPARE(child<MProgressBar>("LPG")->currentValue(), 5);
        QCOMPARE(child<QLabel>("LPG_label")->text(), QStringLiteral("50%"));
        QCOMPARE(child<MProgressBar>("LPG")->sliderPressImage(), QStringLiteral(":/AGS/LPG_yellow_level3.png"));
        for (const char *tank : {"FRESH", "BLACK", "GRAY"})
            QCOMPARE(multi(tank)->currentValue(), 0);
        for (const char *toggle : {"THB", "THG", "WP1", "WHL", "WHV"}) {
            QCOMPARE(multi(toggle)->currentValue(), 0);
            QVERIFY(multi(toggle)->isVisible());
        }
        QVERIFY(view->getLPG() && view->getFRESH() && view->getBLACK() && view->getGRAY() && view->getSPF() && view->getFLT());
        QVERIFY(button("EMC")->isVisible() && button("slide2E")->isVisible());
        QCOMPARE(AppData::GetInstance()->getcurVEXView(), 2);
        // The opening request was queued by open() and leaves with the first tick.
        tick();
        QCOMPARE(vex::sentFrames().first(), QByteArray::fromHex("050353015730"));
    }

    void statusThroughTheController()
    {
        // Data bytes 0x71 and 0x1B. The high half of 0x71 is the gas level 7, and its low bits are
        // the faults: bit 0 shore power, set here, and bit 1 gas, clear. 0x1B is 00 01 10 11 in
        // pairs of bits: black 1, gray 2, fresh 3. The widgets count the other way, 10 - 7 = 3 for
        // LPG and 3 - level for the tanks, so BLACK shows 2, GRAY 1 and FRESH 0.
        feed(QByteArray::fromHex("0603287" "11bb730"));
        QVERIFY(shows(button("FAULT_btn"), ":/AGS/redpot.png"));
        QVERIFY(shows(button("FLT_btn"), ":/AGS/greenpot.png"));
        QCOMPARE(child<MProgressBar>("LPG")->currentValue(), 3);
        QCOMPARE(child<QLabel>("LPG_label")->text(), QStringLiteral("70%"));
        QCOMPARE(child<MProgressBar>("LPG")->sliderPressImage(), QStringLiteral(":/AGS/LPG_green.png"));
        QCOMPARE(multi("BLACK")->currentValue(), 2);
        QCOMPARE(multi("GRAY")->currentValue(), 1);
        QCOMPARE(multi("FRESH")->currentValue(), 0);
        const VEXMainControl::RvCache &c = ctl->rvCache;
        QVERIFY(c.shorePowerFault && !c.gasFault);
        QCOMPARE(c.lpgLevel, 7);
        QCOMPARE(c.blackLevel, 1);
        QCOMPARE(c.grayLevel, 2);
        QCOMPARE(c.freshLevel, 3);
        // A status report only changes what is shown; the view must not answer it with a control
        // frame.
        QVERIFY(tap.frames.isEmpty());
    }

    // Each row names one presence bit of the 0x53 frame, by data byte and bit number, and the
    // widgets that must go when it is clear. Bit 7 of byte 1 belongs to the generator and is
    // covered by barOffersTheGeneratorButton().
    void presence_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("shore power fault") << 1 << 0 << QStringList{"shore_power_faul_t", "FAULT_btn"};
        QTest::newRow("LP gas") << 1 << 1 << QStringList{"LPG_t", "LPG", "LPG_label"};
        QTest::newRow("pump") << 1 << 2 << QStringList{"water_pump_2", "water_pump", "waterpump_on", "WP1", "waterpump_off"};
        QTest::newRow("fresh") << 1 << 3 << QStringList{"FRESH", "long_fresh_t"};
        QTest::newRow("black") << 1 << 4 << QStringList{"BLACK", "long_black_t"};
        QTest::newRow("gray") << 1 << 5 << QStringList{"GRAY", "long_gray_t"};
        QTest::newRow("emergency") << 1 << 6 << QStringList{"mer_t1", "mer_t2", "EMC"};
        QTest::newRow("slide 1") << 2 << 0 << QStringList{"se1_t1", "se1_t2", "slide1E", "slide1R", "se1_t3", "slide1bk"};
        QTest::newRow("slide 2") << 2 << 1 << QStringList{"se2_t1", "se2_t2", "slide2E", "slide2R", "se3_t3", "slide2bk"};
        QTest::newRow("black heater") << 2 << 2 << QStringList{"blank_t", "blank_on", "THB", "blank_off"};
        QTest::newRow("gray heater") << 2 << 3 << QStringList{"gray_t", "gray_on", "THG", "gray_off"};
        QTest::newRow("gas water heater") << 2 << 4 << QStringList{"lpgas_t", "lpgas_on", "WHL", "lpgas_off"};
        QTest::newRow("110 V water heater") << 2 << 5 << QStringList{"title_110", "title_110_on", "WHV", "title_110_off"};
        QTest::newRow("gas fault") << 2 << 6 << QStringList{"water_heater_t", "FLT_btn"};
    }

    void presence()
    {
        QFETCH(int, byte);
        QFETCH(int, bit);
        QFETCH(QStringList, hidden);
        // Byte 0 carries the load states, all off here. Bytes 1 and 2 start with the tabled bits
        // all set, and the row clears one: for gray, byte 1 goes from 0xFF to 0xDF.
        int d[3] = {0x00, 0xFF, 0x7F};
        d[byte] &= ~(1 << bit);
        feed(frame(0x53, {d[0], d[1], d[2]}));
        int hiddenCount = 0;
        for (QWidget *w : child<QWidget>("kxBackgroundImage")->findChildren<QWidget *>() + view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->objectName().isEmpty() || qobject_cast<BaseBar *>(w) || w->parentWidget() == view->findChild<BaseBar *>())
                continue;
            const bool shouldHide = hidden.contains(w->objectName());
            // isHidden() is true for a widget hidden itself, not for one whose parent is hidden,
            // so the slide buttons must be hidden along with their background.
            QVERIFY2(w->isHidden() == shouldHide, qPrintable(w->objectName()));
            hiddenCount += shouldHide ? 1 : 0;
        }
        // Catches a name in the row that matches no widget, which the loop alone would pass over.
        QCOMPARE(hiddenCount, hidden.size());
        QVERIFY(child<QLabel>("THS_t")->isVisible() && child<QLabel>("water_pump_4")->isVisible());
    }

    // While a tank is absent, a level frame still updates the cache but leaves the widget alone:
    // with level code 0, FRESH moves to 3 - 0 = 3 and GRAY stays at 0. A new view therefore has to
    // apply the levels before the presence flags, or the hidden GRAY would miss its value.
    void absentTankKeepsCodesInTheCacheOnly()
    {
        feed(frame(0x53, {0x00, 0xDF, 0x7F}));
        QVERIFY(!view->getGRAY());
        QVERIFY(!ctl->rvCache.grayPresent);
        feed(frame(0x28, {0x50, 0x00}));
        QCOMPARE(ctl->rvCache.grayLevel, 0);
        QCOMPARE(multi("GRAY")->currentValue(), 0);
        QCOMPARE(multi("FRESH")->currentValue(), 3);
        // A new view replays the code, then hides the tank.
        close();
        open();
        QCOMPARE(multi("GRAY")->currentValue(), 3);
        QVERIFY(multi("GRAY")->isHidden());
    }

    // held is the button's bit in the first control byte. The partner is the opposite direction of
    // the same slide, which must be disabled during the hold; the emergency button has none.
    void holds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<int>("held");
        QTest::newRow("slide 1 extend") << "slide1E" << "slide1R" << 0x01;
        QTest::newRow("slide 1 retract") << "slide1R" << "slide1E" << 0x02;
        QTest::newRow("slide 2 extend") << "slide2E" << "slide2R" << 0x04;
        QTest::newRow("slide 2 retract") << "slide2R" << "slide2E" << 0x08;
        QTest::newRow("emergency") << "EMC" << "" << 0x80;
    }

    // The release is listened to only during a hold: the long press connects it and the release
    // drops it again. A second connection from a repeated long press would send the closing frame
    // twice.
    void holds()
    {
        QFETCH(QString, name);
        QFETCH(QString, partner);
        QFETCH(int, held);
        KxIconButton *b = button(name);
        // A release with no hold is not heard.
        emit b->btnReleased(b->buttonID());
        QVERIFY(tap.frames.isEmpty());
        // Two long-press signals still leave one release connection.
        emit b->btnLongPress(b->buttonID());
        emit b->btnLongPress(b->buttonID());
        QCOMPARE(tap.frames.last(), control(held, 0));
        if (!partner.isEmpty())
            QVERIFY(button(partner)->disableState());
        tap.frames.clear();
        emit b->btnReleased(b->buttonID());
        QCOMPARE(tap.frames, QVector<QByteArray>{control(0, 0)});
        if (!partner.isEmpty())
            QVERIFY(!button(partner)->disableState());
        // The hold is over, so this release must add nothing to the one frame already there.
        emit b->btnReleased(b->buttonID());
        QCOMPARE(tap.frames.size(), 1);
    }

    // A held button that goes loses its touch: no release will come, so its
    // hold ends at once. A second hold under way keeps going.
    void holdEndsWhenItsButtonGoes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("partner");
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("other");
        QTest::addColumn<int>("otherHeld");
        QTest::addColumn<int>("d1"); // 0: the button is disabled instead
        QTest::addColumn<int>("d2");
        QTest::newRow("slide 1 extend, slide 1 absent") << "slide1E" << "slide1R" << 0x01 << "EMC" << 0x80 << 0xFF << 0x7E;
        QTest::newRow("slide 1 retract, slide 1 absent") << "slide1R" << "slide1E" << 0x02 << "EMC" << 0x80 << 0xFF << 0x7E;
        QTest::newRow("slide 2 extend, slide 2 absent") << "slide2E" << "slide2R" << 0x04 << "EMC" << 0x80 << 0xFF << 0x7D;
        QTest::newRow("slide 2 retract, slide 2 absent") << "slide2R" << "slide2E" << 0x08 << "slide1E" << 0x01 << 0xFF << 0x7D;
        QTest::newRow("emergency, emergency absent") << "EMC" << "" << 0x80 << "slide2R" << 0x08 << 0xBF << 0x7F;
        QTest::newRow("slide 1 extend disabled") << "slide1E" << "slide1R" << 0x01 << "EMC" << 0x80 << 0 << 0;
        QTest::newRow("emergency disabled") << "EMC" << "" << 0x80 << "slide1R" << 0x02 << 0 << 0;
    }

    void holdEndsWhenItsButtonGoes()
    {
        QFETCH(QString, name);
        QFETCH(QString, partner);
        QFETCH(int, held);
        QFETCH(QString, other);
        QFETCH(int, otherHeld);
        QFETCH(int, d1);
        QFETCH(int, d2);
        KxIconButton *b = button(name);
        KxIconButton *o = button(other);
        emit o->btnLongPress(o->buttonID());
        emit b->btnLongPress(b->buttonID());
        // Holds add up in one byte: slide 1 extend and emergency together give 0x01 | 0x80 = 0x81.
        QCOMPARE(tap.frames.last(), control(held | otherHeld, 0));
        tap.frames.clear();

        if (d1)
            feed(frame(0x53, {0x00, d1, d2}));
        else
            b->setEnabled(false);
        // Exactly one frame, which drops the lost button's bit and keeps the other one, so the
        // load still held is not interrupted.
        QCOMPARE(tap.frames, QVector<QByteArray>{control(otherHeld, 0)});
        if (!partner.isEmpty()) {
            QVERIFY(!button(partner)->disableState());
            // The module reports the group absent: it stays hidden.
            QCOMPARE(button(partner)->isHidden(), d1 != 0);
        }
        QCOMPARE(b->isHidden(), d1 != 0);

        // The other hold still ends on its release, and nothing is left set.
        emit o->btnReleased(o->buttonID());
        QCOMPARE(tap.frames.last(), control(0, 0));
        // A bit left over from either earlier hold would show up beside 0x04. The signal is
        // emitted directly, so this works in the rows where slide 2 is hidden too.
        emit button("slide2E")->btnLongPress(QStringLiteral("s2E"));
        QCOMPARE(tap.frames.last(), control(0x04, 0));
    }

    void holdCarriesTheLoadsAsShown()
    {
        // The module reports THB and the pump on; no toggle was tapped.
        feed(frame(0x53, {0xA0, 0xFF, 0x7F}));
        QCOMPARE(multi("THB")->currentValue(), 1);
        emit button("slide1E")->btnLongPress(QStringLiteral("s1E"));
        // 0x51 is THB 0x10, the pump 0x40 and the slide 0x01. A control frame carries the state of
        // all loads, so leaving out those already on would switch them off; after the release 0x50
        // remains.
        QCOMPARE(tap.frames.last(), control(0x51, 0));
        emit button("slide1E")->btnReleased(QStringLiteral("s1E"));
        QCOMPARE(tap.frames.last(), control(0x50, 0));
        // ... and off again when the module says so.
        feed(frame(0x53, {0x00, 0xFF, 0x7F}));
        emit button("EMC")->btnLongPress(QStringLiteral("ID_emc"));
        QCOMPARE(tap.frames.last(), control(0x80, 0));
    }

    void toggles()
    {
        auto *whv = multi("WHV");
        QTest::mouseClick(whv, Qt::LeftButton, Qt::NoModifier, whv->rect().center());
        // Two taps, on and then off. The cache follows each tap at once, without waiting for the
        // module to report back.
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("06035100025630")});
        QVERIFY(ctl->rvCache.whvOn);
        QTest::mouseClick(whv, Qt::LeftButton, Qt::NoModifier, whv->rect().center());
        QCOMPARE(tap.frames.last(), QByteArray::fromHex("06035100005430"));
        QVERIFY(!ctl->rvCache.whvOn);
        // Any toggle's tap sends all five as shown.
        feed(frame(0x53, {0x48, 0xFF, 0x7F})); // THG and WHV on
        auto *thb = multi("THB");
        QTest::mouseClick(thb, Qt::LeftButton, Qt::NoModifier, thb->rect().center());
        // 0x30 is THB 0x10, just tapped, with THG 0x20; 0x02 is WHV. The last two were on only
        // through the module's report.
        QCOMPARE(tap.frames.last(), control(0x30, 0x02));
    }

    void eachToggle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("c1");
        QTest::addColumn<int>("c2");
        QTest::newRow("black-tank heater") << "THB" << 0x10 << 0;
        QTest::newRow("gray-tank heater") << "THG" << 0x20 << 0;
        QTest::newRow("water pump") << "WP1" << 0x40 << 0;
        QTest::newRow("water heater on gas") << "WHL" << 0 << 0x01;
        QTest::newRow("water heater on 110 V") << "WHV" << 0 << 0x02;
    }

    void eachToggle()
    {
        QFETCH(QString, name);
        QFETCH(int, c1);
        QFETCH(int, c2);
        // Tapped through its signal: some toggles lie off a 1024x600 screen.
        multi(name)->setCurrentValue(1);
        emit multi(name)->clicked(multi(name)->buttonId(), 1);
        QCOMPARE(tap.frames, QVector<QByteArray>{control(c1, c2)});
    }

    // Closing must first end the hold and only then tell the module to stop, so the cleared
    // control frame comes before the two stop frames. A stop differs from the opening request in
    // its data byte, 02 instead of 01, and so in its sum, 58 instead of 57.
    void closeDuringAHold()
    {
        emit button("slide2R")->btnLongPress(QStringLiteral("s2R"));
        QSignalSpy icons(BaseControl::getInstance(), SIGNAL(agsrvicon_able_sign(QString,bool)));
        // The signal is named by a string, so a wrong name shows only at run time, as an invalid
        // spy.
        QVERIFY(icons.isValid());
        tap.frames.clear();
        standin::Record::clear();
        close();
        const QByteArray stop = QByteArray::fromHex("050353025830");
        QCOMPARE(tap.frames, (QVector<QByteArray>{control(0, 0), stop, stop}));
        QVERIFY(icons.contains(QVariantList{QStringLiteral("vexags"), false}));
        // One frame per tick: the start, then the cleared control frame,
        // which took the place of the press still waiting, and the stops.
        for (int i = 1; i <= 4; ++i) {
            tick();
            QCOMPARE(vex::sentFrames().size(), i);
        }
        // A fifth tick finds the queue empty, so the frames below are all there are; mid(1) skips
        // the opening request.
        tick();
        QCOMPARE(vex::sentFrames().mid(1), (QVector<QByteArray>{control(0, 0), stop, stop}));
        QVERIFY(!view);
    }

    // With nothing held there is nothing to end, and a control frame would only repeat the loads
    // as they are.
    void closeWithoutAHoldSendsNoControl()
    {
        close();
        QCOMPARE(tap.frames, (QVector<QByteArray>{QByteArray::fromHex("050353025830"), QByteArray::fromHex("050353025830")}));
    }

    void raisingAgainAsksAgain()
    {
        // Another module view opened over it: showing the panel again
        // brings it back on top.
        QWidget *layer = kxappframework::UIManager::getUIHerarchy(0);
        ctl->showHideBSD(true);
        QCOMPARE(layer->children().last(), ctl->bsdView());
        // The result tells a view that was created, true as open() expects, from one that already
        // existed and was only raised. The request is sent in both cases.
        QVERIFY(!ctl->showHideRV(true));
        QCOMPARE(layer->children().last(), view.data());
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("050353015730")});
    }

    // The panel's own bar offers the generator view's button when the
    // module has one.
    void barOffersTheGeneratorButton_data()
    {
        QTest::addColumn<bool>("fitted");
        QTest::newRow("generator fitted") << true;
        QTest::newRow("no generator") << false;
    }

    void barOffersTheGeneratorButton()
    {
        QFETCH(bool, fitted);
        close();
        // Bit 7 of byte 1 says whether a generator is fitted. The controller notes it even with no
        // view open, unlike the values in rvCache, and the bar made by open() then goes by it.
        feed(frame(0x53, {0x00, fitted ? 0xFF : 0x7F, 0x7F}));
        QCOMPARE(ctl->agsFitted(), fitted);
        open();
        auto *ags = view->findChild<BaseBar *>()->findChild<KxIconButton *>(QStringLiteral("vexags"));
        QVERIFY(ags);
        QCOMPARE(ags->isHidden(), !fitted);
        ctl->setagshomeiconshow_slot(true);
    }

    // The rows lie on both sides of each change of picture: red up to 2, orange for 3 and 4,
    // yellow for 5 and 6, green from 7.
    void lpgPictures_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("image");
        QTest::newRow("empty") << 0 << "LPG_red_level1";
        QTest::newRow("level 2") << 2 << "LPG_red_level1";
        QTest::newRow("level 3") << 3 << "LPG_orange_level2";
        QTest::newRow("level 4") << 4 << "LPG_orange_level2";
        QTest::newRow("level 5") << 5 << "LPG_yellow_level3";
        QTest::newRow("level 6") << 6 << "LPG_yellow_level3";
        QTest::newRow("level 7") << 7 << "LPG_green";
        QTest::newRow("full") << 10 << "LPG_green";
    }

    void lpgPictures()
    {
        QFETCH(int, level);
        QFETCH(QString, image);
        // The level sits in the high half of the byte, so 7 becomes 0x70; the low half stays 0,
        // which means no faults.
        feed(frame(0x28, {level << 4, 0x00}));
        QCOMPARE(child<MProgressBar>("LPG")->sliderPressImage(), QStringLiteral(":/AGS/%1.png").arg(image));
    }

    void recreatedViewShowsTheCache()
    {
        // 0xF2 is gas level 15 with the gas fault set; 0x24 is black 2, gray 1, fresh 0. The level
        // is not limited to 10, so the bar later shows 10 - 15 = -5 and the label 150%.
        feed(frame(0x28, {0xF2, 0x24}));
        // 0x80 reports THB on, and 0xEF clears bit 4, the black tank's presence.
        feed(frame(0x53, {0x80, 0xEF, 0x7F}));
        close();
        QVERIFY(!ctl->rvView());
        // Nothing reaches the cache while no view is open.
        feed(frame(0x28, {0x01, 0x3F}));
        QCOMPARE(ctl->rvCache.lpgLevel, 15);
        open();
        QCOMPARE(child<MProgressBar>("LPG")->currentValue(), -5);
        QCOMPARE(child<QLabel>("LPG_label")->text(), QStringLiteral("150%"));
        QVERIFY(shows(button("FAULT_btn"), ":/AGS/greenpot.png"));
        QVERIFY(shows(button("FLT_btn"), ":/AGS/redpot.png"));
        QCOMPARE(multi("FRESH")->currentValue(), 3);
        QCOMPARE(multi("GRAY")->currentValue(), 2);
        QCOMPARE(multi("THB")->currentValue(), 1);
        QVERIFY(multi("BLACK")->isHidden());
        // The replayed toggles are what a hold carries.
        emit button("slide2E")->btnLongPress(QStringLiteral("s2E"));
        // THB 0x10, known only from the cache, plus slide 2 extend 0x04.
        QCOMPARE(tap.frames.last(), control(0x14, 0));
    }

    void barButtonsCloseAll()
    {
        ctl->showHideBSD(true);
        emit view->findChild<BaseBar *>()->btnClickedSig(QStringLiteral("ID_vexags"));
        // Both pointers are null as soon as the signal returns, before the deferred deletes run in
        // cleanup().
        QVERIFY(!ctl->rvView());
        QVERIFY(!ctl->bsdView());
    }
};

// The class is declared in a .cpp file, so its moc output has to be included after it; without
// that the Q_OBJECT members would have no definition at link time.
PK_TEST_MAIN(TestVexFunViewRv)
#include "tst_vexfunviewrv.moc"
