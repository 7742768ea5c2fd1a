/*
 * Exercises the AGS view and its controller together, feeding module frames in and checking the
 * labels, switches and outgoing frames that follow. Each test starts with a view opened by the
 * shared controller and ends by closing it and confirming that it has been destroyed. Input goes
 * through the controller's receive slot, while output is seen at two points: the frames the view
 * emits, caught by the tap, and the frames the controller sends on a tick. Expected frames are
 * written out byte by byte, so a change in layout, checksum or default values shows up here.
 */
#include "pktest.h"
#include "frametap.h"
#include "vexfixture.h"

#include "tests/dialog/formcheck.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexfunviewags.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "widgets/kxiconbutton.h"
#include "widgets/monoffbutton.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <ctime>

using vex::frame;

// In the frames compared here, byte 0 counts the bytes after itself, byte 1 is 03, byte 2 is the
// id, the payload follows, then a one-byte sum from byte 1 up to the payload's end, then 30.
// Example: 05 03 21 01 25 30 has five bytes after the first, and 03 + 21 + 01 = 25 in hex.
class TestVexFunViewAgs : public QObject
{
    Q_OBJECT

private:
    // Taken from getInstance() in init(), so the same controller lives through all tests and
    // carries its queue from one to the next. The test never deletes it.
    VEXMainControl *ctl = nullptr;
    // The controller opens and closes the view, so this is only a guarded pointer: it turns null
    // once the view is deleted, which cleanup() relies on. A test that reopens the view must
    // assign it again.
    QPointer<VEXfunviewAGS> view;
    // Holds what the view emitted, in order. It is filled at the moment of the emit, before any
    // tick, so it can differ from vex::sentFrames().
    FrameTap tap;

    template <typename T>
    T *child(const QString &name) const
    {
        return view->findChild<T *>(name);
    }
    // The label must exist in the view, because the lookup result is used directly.
    QString text(const char *label) const { return child<QLabel>(QLatin1String(label))->text(); }
    KxIconButton *button(const QString &name) const { return child<KxIconButton>(name); }
    void feed(const QByteArray &f) { ctl->ReceiveMcuVEXMsgSlot(vex::record(f)); }
    // QVERIFY returns only from this helper. With a null widget the failure is recorded and no
    // click happens, but the calling test carries on with its next statement.
    static void click(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    void tick()
    {
        QVERIFY(vex::tick(ctl));
    }
    // The control set the view holds now.
    QByteArray controlSet()
    {
        tap.frames.clear();
        view->AGS_Custom_reset();
        return tap.frames.value(0);
    }
    // Filters what the controller has sent, not what the view emitted. The id sits at offset 2, so
    // frames of two bytes or fewer are skipped before that byte is read.
    static QVector<QByteArray> sentWithId(int id)
    {
        QVector<QByteArray> out;
        for (const QByteArray &f : vex::sentFrames()) {
            if (f.size() > 2 && uchar(f[2]) == id)
                out << f;
        }
        return out;
    }

private slots:
    // clockFrame() turns a local date and time into epoch seconds and expects the same hour back
    // in the frame. Fixing the zone makes this independent of the machine, and tzset() makes the C
    // library reread TZ before any conversion.
    void initTestCase()
    {
        qputenv("TZ", "UTC");
        tzset();
    }

    // The order matters: the queue is drained before the view opens, so a stop request left by the
    // previous test's view is gone and the start request queued by opening belongs to this test.
    void init()
    {
        pk::resetWorld();
        kxappframework::UIManager::screenWindow()->show();
        ctl = VEXMainControl::getInstance();
        // Send whatever earlier tests left queued.
        vex::drain(ctl);
        QVERIFY(ctl->showHideAGS(true));
        view = ctl->agsView();
        QVERIFY(view && view->isVisible());
        // The tap is connected only after the view is open, so anything emitted while opening is
        // not in it and each test begins with an empty list.
        tap.frames.clear();
        // The signal passes a raw buffer pointer. A direct connection runs the slot inside the
        // emit, while the sender's buffer still exists.
        QVERIFY(connect(view, SIGNAL(saveheadsenddatasig(unsigned char*,long)), &tap,
                        SLOT(capture(unsigned char*,long)), Qt::DirectConnection));
    }

    void cleanup()
    {
        // Closing only schedules the deletion. The posted DeferredDelete events must be delivered
        // by hand before the null check and the leak check, since no event loop runs here to do
        // it.
        ctl->showHideView(0, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
        PK_VERIFY_NO_LEAKS();
    }

    // Each row names a widget, its class, its parent and the property values it must have. The
    // geometry is relative to that parent, not to the screen.
    void formTable_data()
    {
        formcheck::addFormColumns();
        QTest::newRow("the view") << "vexfunviewags" << "VEXfunviewAGS" << "" << QVariantMap{{"geometry", QRect(0, 0, 1366, 760)}, {"windowTitle", "Form"}} << "";
        QTest::newRow("screen") << "kxBackgroundImage_2" << "KxBackgroundImage" << "vexfunviewags" << QVariantMap{{"geometry", QRect(0, 0, 1366, 768)}, {"pixmap", ":/AGS/bg.png"}} << "";
        QTest::newRow("panel") << "kxBackgroundImage" << "KxBackgroundImage" << "kxBackgroundImage_2" << QVariantMap{{"geometry", QRect(208, 50, 1110, 696)}, {"pixmap", ":/AGS/agsbg.png"}} << "";
        QTest::newRow("gen_state_icon") << "gen_state_icon" << "KxIconButton" << "kxBackgroundImage"
                                        << QVariantMap{{"geometry", QRect(494, 30, 85, 81)}, {"disableState", true}, {"disableMode", 0},
                                                       {"normalImage", ":/AGS/AGS_icon.png"}, {"disableImage", ":/AGS/ags_disable.png"}} << "";
        QTest::newRow("reset_button") << "reset_button" << "KxIconButton" << "kxBackgroundImage"
                                      << QVariantMap{{"geometry", QRect(204, 200, 117, 61)}, {"disableState", true}, {"showMode", 1}, {"disableMode", 1},
                                                     {"normalImage", ":/AGS/reset-P.png"}, {"disableImage", ":/AGS/reset-N.png"}, {"timerInterval", -1},
                                                     {"pressTextColor", QColor(206, 92, 0)}, {"displayText", "RESET"}, {"buttonID", ""}} << "";
        QTest::newRow("manustart") << "manustart" << "KxIconButton" << "kxBackgroundImage"
                                   << QVariantMap{{"geometry", QRect(769, 230, 129, 47)}, {"disableState", false}, {"buttonID", "maunalstart"},
                                                  {"displayText", "Start"}, {"normalImage", ":/AGS/start-N.png"}} << "";
        QTest::newRow("manustop") << "manustop" << "KxIconButton" << "kxBackgroundImage"
                                  << QVariantMap{{"geometry", QRect(940, 230, 129, 47)}, {"disableMode", 0}, {"buttonID", "maunalstop"},
                                                 {"displayText", "Stop/Prime"}} << "";
        // The ids are what the switches pass with their change signal, so the view tells the four
        // switches apart by them; switches() sends other ids the same way.
        const struct { const char *name; QPoint at; const char *id; } switches[] = {
            {"AGS_en_button", {235, 40}, "AGS"}, {"bettery_levels_button", {280, 342}, "BL"},
            {"start_temp_button", {280, 522}, "ST"}, {"quiet_time_button", {280, 614}, "QT"}};
        for (const auto &s : switches)
            QTest::newRow(s.name) << s.name << "MOnOffButton" << "kxBackgroundImage"
                                  << QVariantMap{{"geometry", QRect(s.at, QSize(90, 44))}, {"btnID", s.id}, {"onoffStatus", true}} << "";
        const struct { const char *name; QPoint at; } arrows[] = {
            {"battery_min_dec", {404, 330}}, {"battery_min_add", {660, 330}}, {"battery_goal_dec", {754, 330}}, {"battery_goal_add", {1010, 330}},
            {"run_time_min_dec", {404, 420}}, {"run_time_min_add", {660, 420}}, {"run_time_max_dec", {757, 420}}, {"run_time_max_add", {1010, 420}},
            {"start_temp_dec", {404, 510}}, {"start_temp_add", {660, 510}}, {"quiet_time_start_dec", {404, 600}},
            {"quiet_time_start_add", {660, 600}}, {"quiet_time_end_dec", {754, 600}}, {"quiet_time_end_add", {1010, 600}}};
        for (const auto &a : arrows) {
            // The suffix of the object name selects both id and artwork: battery_min_dec gets id
            // "dec" and the Left images, battery_min_add gets "add" and the Right ones. All
            // decrease arrows share one id, so the id alone does not say which setting is meant.
            const bool dec = QByteArray(a.name).endsWith("dec");
            const QString side = dec ? "Left" : "Right";
            QTest::newRow(a.name) << a.name << "KxIconButton" << "kxBackgroundImage"
                                  << QVariantMap{{"geometry", QRect(a.at, QSize(77, 85))}, {"buttonID", dec ? "dec" : "add"},
                                                 {"normalImage", ":/AGS/BT_" + side + "_N.png"}, {"pressImage", ":/AGS/BT_" + side + "_P.png"}} << "";
        }
        QTest::newRow("vline") << "vline" << "QLabel" << "kxBackgroundImage" << QVariantMap{{"geometry", QRect(365, 25, 0, 0)}} << "";
        QTest::newRow("gunrun_label") << "gunrun_label" << "QLabel" << "kxBackgroundImage"
                                      << QVariantMap{{"geometry", QRect(780, 0, 290, 45)}, {"styleSheet", "color:rgb(139,195,74);"}} << "";
        QTest::newRow("start_fail_retry_label") << "start_fail_retry_label" << "QLabel" << "kxBackgroundImage"
                                                << QVariantMap{{"geometry", QRect(650, 40, 281, 41)}, {"styleSheet", "color:rgb(244,67,54);"}} << "";
        QTest::newRow("label_19") << "label_19" << "QLabel" << "kxBackgroundImage"
                                  << QVariantMap{{"geometry", QRect(516, 129, 101, 42)}, {"styleSheet", "color:rgb(255,127,0);font:24px;"}} << "";
    }

    void formTable()
    {
        const QString diff = formcheck::compareRow(view);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void construction()
    {
        // The value labels keep the form's placeholders until values come.
        QVERIFY(text("battery_min_label").contains(QLatin1String("13.2 V")));
        QVERIFY(text("gunrun_label").contains(QLatin1String("Generator Running")));
        QCOMPARE(AppData::GetInstance()->getcurVEXView(), 1);
        auto *bar = view->findChild<BaseBar *>();
        QVERIFY(bar);
        QCOMPARE(bar->geometry(), kxappframework::UIManager::getSystemBarRect());
        // The bar's labels keep their own style.
        for (QLabel *l : bar->findChildren<QLabel *>())
            QVERIFY(l->styleSheet() != QLatin1String("color:rgb(255,127,0);font:24px;"));
        QVERIFY(view->agsEnabled() && view->startTemperatureEnabled() && view->quietTimeEnabled()
                && view->batteryLevelsEnabled());
        // Defaults by offset: 3 holds the switches (0f, all four on), 4 and 5 the battery start
        // and stop steps (10 and 1), 6 and 7 the run time steps (1 and 0), 8 the temperature step
        // (15), 9 to 12 the quiet times 22:00 and 08:00. Other tests count their presses from
        // these values.
        QCOMPARE(controlSet(), QByteArray::fromHex("0e03230f0a010100" "0f160008006e30"));
    }

    // The generator view's own bar offers the RV panel's button when the
    // module has a panel to show.
    void barOffersTheRvButton_data()
    {
        QTest::addColumn<bool>("offered");
        QTest::newRow("offered") << true;
        QTest::newRow("not offered") << false;
    }

    void barOffersTheRvButton()
    {
        QFETCH(bool, offered);
        // The view from init() has to go first, so that the frame arrives while no view exists and
        // the new view's bar is built from what the controller remembers. The two rows differ only
        // in the top bit of the second payload byte: FF offers the button, 7F does not.
        ctl->showHideAGS(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        feed(frame(0x53, {0x00, offered ? 0xFF : 0x7F, 0x7F}));
        QVERIFY(ctl->showHideAGS(true));
        view = ctl->agsView();
        auto *rv = view->findChild<BaseBar *>()->findChild<KxIconButton *>(QStringLiteral("vexrv"));
        // The button exists in both cases; only its hidden state changes.
        QVERIFY(rv);
        QCOMPARE(rv->isHidden(), !offered);
        ctl->setagshomeiconshow_slot(true);
    }

    void startTickAndStop()
    {
        // The start request is queued once; the tick repeats it until the
        // module answers.
        tick();
        const QByteArray start = QByteArray::fromHex("050321012530");
        // One tick yields two copies: the request queued on opening plus the first repeat. The
        // next tick adds one more, and after the module's 0x21 answer the count stays at three.
        QCOMPARE(sentWithId(0x21), (QVector<QByteArray>{start, start}));
        tick();
        QCOMPARE(sentWithId(0x21).size(), 3);
        feed(frame(0x21, {1}));
        tick();
        QCOMPARE(sentWithId(0x21).size(), 3);

        // On the way out: the close signal reaches the controller, then the
        // stop request is queued.
        QVERIFY(connect(view, SIGNAL(agsclose_signal()), &tap, SLOT(closed())));
        QSignalSpy icons(BaseControl::getInstance(), SIGNAL(agsrvicon_able_sign(QString,bool)));
        QVERIFY(icons.isValid());
        ctl->showHideAGS(false);
        QVERIFY(!ctl->agsView());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both entries appear only after the deferred deletion has run, and their order is part of
        // the check: the close signal first, then the stop request.
        QCOMPARE(tap.frames, (QVector<QByteArray>{"close", QByteArray::fromHex("050321022630")}));
        QVERIFY(icons.contains(QVariantList{QStringLiteral("vexrv"), false}));
        // Drops the start requests recorded above, so the comparison below proves that the next
        // tick sends the stop request once and nothing else.
        standin::Record::clear();
        tick();
        QCOMPARE(vex::sentFrames(), QVector<QByteArray>{QByteArray::fromHex("050321022630")});
    }

    // Bit 2 of the status means running, bit 0 a generator fault and bit 4 a start failure. With
    // bit 4 set, a retry count of 3 shows as 3/5. At count 5 with bit 0 also set, a listed fault
    // is shown in hex without padding (0x03 gives 3), and an unlisted one such as 0x39 gives the
    // general text.
    void status_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("retry");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("retryText");
        QTest::addColumn<bool>("resetEnabled");
        QTest::addColumn<bool>("afterStartFailure"); // RESET enabled before the status
        QTest::newRow("running with retry 3") << 0x14 << 3 << 0 << "Generator Running" << "Start Fail!!! Retry(3/5)" << false << false;
        QTest::newRow("fault 0x38") << 0x11 << 5 << 0x38 << "Generator Stop" << "Fault Code:38" << true << false;
        QTest::newRow("fault 0x03") << 0x11 << 5 << 0x03 << "Generator Stop" << "Fault Code:3" << true << false;
        QTest::newRow("fault off the list") << 0x11 << 5 << 0x39 << "Generator Stop" << "Generator Start Fail" << true << false;
        QTest::newRow("retry 0") << 0x10 << 0 << 0 << "Generator Stop" << "" << false << false;
        QTest::newRow("retry 5 without bit 0") << 0x10 << 5 << 0x38 << "Generator Stop" << "" << false << true;
        QTest::newRow("no start failure") << 0x00 << 3 << 0x38 << "Generator Stop" << "" << false << false;
        QTest::newRow("running after a start failure") << 0x04 << 0 << 0 << "Generator Running" << "" << false << true;
    }

    void status()
    {
        QFETCH(bool, afterStartFailure);
        // RESET is already disabled in the form, so without this step a disabled button would
        // prove nothing. Here it is enabled first, and the status under test has to disable it
        // again.
        if (afterStartFailure) {
            feed(frame(0x24, {0, 0, 0, 0, 0x11, 5, 0x38}));
            QVERIFY(!button("reset_button")->disableState());
        }
        QFETCH(int, status);
        QFETCH(int, retry);
        QFETCH(int, fault);
        QFETCH(QString, running);
        QFETCH(QString, retryText);
        QFETCH(bool, resetEnabled);
        // Stale text, so that rows expecting an empty label show that the view really clears it.
        child<QLabel>("start_fail_retry_label")->setText(QStringLiteral("old"));
        // 11.5 V, -4 °F
        feed(frame(0x24, {0xEC, 0x2C, 0xFC, 0xFF, status, retry, fault}));
        QCOMPARE(text("battery_level_label"), QStringLiteral("11.5 V"));
        QCOMPARE(text("temp_label"), QStringLiteral("-4°F"));
        QCOMPARE(text("gunrun_label"), running);
        QCOMPARE(text("start_fail_retry_label"), retryText);
        QCOMPARE(button("reset_button")->disableState(), !resetEnabled);
        // The icon stays disabled throughout, and its disable mode picks the look: 0 while
        // running, 1 while stopped.
        QCOMPARE(button("gen_state_icon")->disableMode(), status & 0x04 ? 0 : 1);
        QCOMPARE(view->getGenFault(), bool(status & 1));
        QCOMPARE(text("manual_auto_state"), QStringLiteral("Auto mode"));
        QVERIFY(tap.frames.isEmpty());
    }

    void statusSwitchesAndLocks()
    {
        // Bit 3 turns AGS off without a frame; bit 5 locks Start.
        feed(frame(0x24, {0, 0, 0x00, 0x80, 0x2A, 0, 0}));
        QCOMPARE(text("temp_label"), QStringLiteral("-32768°F"));
        QCOMPARE(text("manual_auto_state"), QStringLiteral("Manual mode"));
        QVERIFY(!view->agsEnabled());
        QVERIFY(!child<MOnOffButton>("AGS_en_button")->onoffStatus());
        QVERIFY(button("manustart")->disableState());
        QVERIFY(tap.frames.isEmpty());
        feed(frame(0x24, {0, 0, 0, 0, 0x00, 0, 0}));
        QVERIFY(!button("manustart")->disableState());
    }

    // Times are first brought into range and only then compared. Minute 55 becomes 0, so 22:55
    // turns into 22:00, now equals the stop and pushes the stop to 22:10. Hour 24 becomes 0. An
    // equal stop moves ten minutes on, also over midnight: 23:50 gives 00:00. Minutes that are not
    // a multiple of ten, like 13:09, are kept.
    void moduleValues_data()
    {
        QTest::addColumn<QByteArray>("quiet"); // start h, m, stop h, m as sent
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QString>("stopText");
        QTest::addColumn<QByteArray>("carried");
        QTest::newRow("22:00 / 22:00") << QByteArray::fromHex("16001600") << "10:00PM" << "10:10PM" << QByteArray::fromHex("1600160a");
        QTest::newRow("23:50 / 23:50") << QByteArray::fromHex("17321732") << "11:50PM" << "00:00AM" << QByteArray::fromHex("17320000");
        QTest::newRow("hour 24") << QByteArray::fromHex("18000800") << "00:00AM" << "08:00AM" << QByteArray::fromHex("00000800");
        QTest::newRow("minute 55 equals the stop once in range") << QByteArray::fromHex("16371600") << "10:00PM" << "10:10PM" << QByteArray::fromHex("1600160a");
        QTest::newRow("noon and one") << QByteArray::fromHex("0c000d09") << "12:00PM" << "01:09PM" << QByteArray::fromHex("0c000d09");
    }

    void moduleValues()
    {
        QFETCH(QByteArray, quiet);
        QFETCH(QString, startText);
        QFETCH(QString, stopText);
        QFETCH(QByteArray, carried);
        // AGS and quiet time on, the others off; every setting one step up.
        feed(frame(0x25, {0x05, 1, 1, 1, 1, 1, uchar(quiet[0]), uchar(quiet[1]), uchar(quiet[2]), uchar(quiet[3])}));
        QCOMPARE(text("quiet_time_start_label"), startText);
        QCOMPARE(text("quiet_time_end_label"), stopText);
        QCOMPARE(text("battery_min_label"), QStringLiteral("10.6 V"));
        QCOMPARE(text("battery_goal_label"), QStringLiteral("13.3 V"));
        QCOMPARE(text("run_time_min_label"), QStringLiteral("20"));
        QCOMPARE(text("run_time_max_label"), QStringLiteral("130"));
        QCOMPARE(text("start_temp_label"), QStringLiteral("66°F"));
        QVERIFY(child<MOnOffButton>("AGS_en_button")->onoffStatus());
        QVERIFY(!child<MOnOffButton>("start_temp_button")->onoffStatus());
        // Only the clock frame follows the values.
        QCOMPARE(tap.frames.size(), 1);
        QCOMPARE(uchar(tap.frames[0][2]), 0x29);
        // Must come after the tap checks above, because this call clears the tap.
        const QByteArray set = controlSet();
        QCOMPARE(set.mid(3, 6), QByteArray::fromHex("050101010101"));
        QCOMPARE(set.mid(9, 4), carried);
    }

    // The byte column is an offset into the control set and the value is what it must hold after
    // the presses. Limit rows press more often than needed: the start battery goes from step 10 to
    // 20 in ten presses and stays there for two more. Quiet times move in tens of minutes, so 49
    // presses back from 08:00 pass midnight after 48 and end at 23:50.
    void arrows_data()
    {
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shown");
        QTest::newRow("start battery at its top") << "battery_min_add" << 12 << 4 << 20 << "battery_min_label" << "12.5 V";
        QTest::newRow("start battery at its bottom") << "battery_min_dec" << 12 << 4 << 0 << "battery_min_label" << "10.5 V";
        QTest::newRow("stop battery at its top") << "battery_goal_add" << 15 << 5 << 13 << "battery_goal_label" << "14.5 V";
        QTest::newRow("stop battery at its bottom") << "battery_goal_dec" << 2 << 5 << 0 << "battery_goal_label" << "13.2 V";
        QTest::newRow("runtime min at its top") << "run_time_min_add" << 2 << 6 << 2 << "run_time_min_label" << "30";
        QTest::newRow("runtime min at its bottom") << "run_time_min_dec" << 2 << 6 << 0 << "run_time_min_label" << "10";
        QTest::newRow("runtime max at its top") << "run_time_max_add" << 20 << 7 << 18 << "run_time_max_label" << "300";
        QTest::newRow("runtime max at its bottom") << "run_time_max_dec" << 1 << 7 << 0 << "run_time_max_label" << "120";
        QTest::newRow("start temperature at its top") << "start_temp_add" << 6 << 8 << 20 << "start_temp_label" << "85°F";
        QTest::newRow("start temperature at its bottom") << "start_temp_dec" << 16 << 8 << 0 << "start_temp_label" << "65°F";
        QTest::newRow("quiet start up") << "quiet_time_start_add" << 1 << 10 << 10 << "quiet_time_start_label" << "10:10PM";
        QTest::newRow("quiet start carries into the hour") << "quiet_time_start_add" << 6 << 9 << 23 << "quiet_time_start_label" << "11:00PM";
        QTest::newRow("quiet start wraps past midnight") << "quiet_time_start_add" << 12 << 9 << 0 << "quiet_time_start_label" << "00:00AM";
        QTest::newRow("quiet stop back past midnight") << "quiet_time_end_dec" << 49 << 11 << 23 << "quiet_time_end_label" << "11:50PM";
        QTest::newRow("quiet stop down") << "quiet_time_end_dec" << 1 << 12 << 50 << "quiet_time_end_label" << "07:50AM";
        QTest::newRow("quiet stop up") << "quiet_time_end_add" << 1 << 12 << 10 << "quiet_time_end_label" << "08:10AM";
    }

    void arrows()
    {
        QFETCH(QString, arrow);
        QFETCH(int, presses);
        QFETCH(int, byte);
        QFETCH(int, value);
        QFETCH(QString, label);
        QFETCH(QString, shown);
        for (int i = 0; i < presses; ++i)
            click(button(arrow));
        // One control set per press, also at the limit.
        QCOMPARE(tap.frames.size(), presses);
        const QByteArray set = tap.frames.last();
        QCOMPARE(set.size(), 15);
        QCOMPARE(int(uchar(set[byte])), value);
        // Starts from the two fixed bytes, 03 + 23 in hex, and adds payload bytes 3 to 12. For the
        // default set that is 38 + 72 = 110, or 0x6e. The mask keeps the low byte when the sum
        // passes 255.
        int sum = 0x26;
        for (int k = 3; k <= 12; ++k)
            sum += uchar(set[k]);
        QCOMPARE(int(uchar(set[13])), sum & 0xFF);
        QCOMPARE(text(qPrintable(label)), shown);
    }

    // An id that is neither "add" nor "dec" leaves the step at 10 but still sends the unchanged
    // set and refreshes the label from the form's placeholder to 11.5 V.
    void arrowWithAnotherIdStillSends()
    {
        emit button("battery_min_add")->btnClicked(QStringLiteral("other"));
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("0e03230f0a010100" "0f160008006e30")});
        QCOMPARE(text("battery_min_label"), QStringLiteral("11.5 V"));
    }

    // When a press would make both times equal, the pressed time takes one more step in the same
    // direction and the other stays put. Start 21:50 up would hit the stop at 22:00, so it lands
    // on 22:10; stop 08:10 down skips 08:00 and lands on 07:50. This differs from values sent by
    // the module, where the stop gives way.
    void quietTimeNeverMeetsTheOther_data()
    {
        QTest::addColumn<QByteArray>("quiet");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<QByteArray>("carried");
        QTest::newRow("21:50 add onto 22:00") << QByteArray::fromHex("15321600") << "quiet_time_start_add" << QByteArray::fromHex("160a1600");
        QTest::newRow("23:50 add onto 00:00") << QByteArray::fromHex("17320000") << "quiet_time_start_add" << QByteArray::fromHex("000a0000");
        QTest::newRow("00:00 dec onto 23:50") << QByteArray::fromHex("00001732") << "quiet_time_start_dec" << QByteArray::fromHex("17281732");
        QTest::newRow("stop 08:10 dec onto 08:00") << QByteArray::fromHex("0800080a") << "quiet_time_end_dec" << QByteArray::fromHex("08000732");
    }

    void quietTimeNeverMeetsTheOther()
    {
        QFETCH(QByteArray, quiet);
        QFETCH(QString, arrow);
        QFETCH(QByteArray, carried);
        feed(frame(0x25, {0x0F, 10, 1, 1, 0, 15, uchar(quiet[0]), uchar(quiet[1]), uchar(quiet[2]), uchar(quiet[3])}));
        // Module values make the view emit a clock frame, which would otherwise count as the frame
        // from the press.
        tap.frames.clear();
        click(button(arrow));
        QCOMPARE(tap.frames.size(), 1);
        QCOMPARE(tap.frames[0].mid(9, 4), carried);
    }

    void switches()
    {
        // A tap sends the set with the bit cleared; a silent change sends nothing.
        click(child<MOnOffButton>("AGS_en_button"));
        QCOMPARE(tap.frames.size(), 1);
        // Each tap clears its own bit and the effect adds up: 0x0F without bit 0 is 0x0E, and then
        // without bit 3 it is 0x06.
        QCOMPARE(uchar(tap.frames[0][3]), uchar(0x0E));
        click(child<MOnOffButton>("bettery_levels_button"));
        QCOMPARE(uchar(tap.frames.last()[3]), uchar(0x06));
        // Emitting the signal directly lets the test choose the id. This id makes the view turn
        // the switch off without sending, and the unknown id further down is ignored.
        emit child<MOnOffButton>("quiet_time_button")->onoffStatusChanged(QStringLiteral("QT_Not_send"), false);
        QCOMPARE(tap.frames.size(), 2);
        QVERIFY(!child<MOnOffButton>("quiet_time_button")->onoffStatus());
        emit child<MOnOffButton>("quiet_time_button")->onoffStatusChanged(QStringLiteral("XX"), true);
        QCOMPARE(tap.frames.size(), 2);
    }

    void clockFrame()
    {
        kxappframework::MainAppProtocolComm::setCurrentTime(
            uint(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toSecsSinceEpoch()));
        view->sendtimetovex();
        // The payload is year within the century, century, month, day, hour, minute, second, each
        // as a plain binary byte: 18 14 03 05 0e 07 09 is 24, 20, 3, 5, 14, 7, 9. The sum is 44 +
        // 82 = 126, or 0x7e.
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("0b0329181403050e07097e30")});
    }

    void manualAndReset()
    {
        feed(frame(0x24, {0, 0, 0, 0, 0x11, 5, 0x38}));
        QVERIFY(!button("reset_button")->disableState());
        click(button("reset_button"));
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("0503260" "12a30")});
        // The view resets its own state at the press, without waiting for a new status: RESET is
        // disabled, the text is emptied and the fault is dropped.
        QVERIFY(button("reset_button")->disableState());
        QCOMPARE(text("start_fail_retry_label"), QString());
        QVERIFY(!view->getGenFault());

        tap.frames.clear();
        click(button("manustart"));
        // A start failure status arrives between the two presses, and the label must still be
        // empty after Stop/Prime. The status adds no frame, so the tap holds just the two
        // commands, 0x27 with 1 and then with 2.
        feed(frame(0x24, {0, 0, 0, 0, 0x10, 3, 0}));
        click(button("manustop"));
        QCOMPARE(tap.frames, (QVector<QByteArray>{QByteArray::fromHex("0503270" "12b30"), QByteArray::fromHex("0503270" "22c30")}));
        QCOMPARE(text("start_fail_retry_label"), QString());
    }

    void barButtons()
    {
        auto *bar = view->findChild<BaseBar *>();
        QSignalSpy exits(view.data(), SIGNAL(exitVexView(QString)));
        QVERIFY(exits.isValid());
        // Any id the view does not handle itself, such as this one, leads to a single exit signal.
        // The controller drops the view during this emit, but the stop request appears only when
        // the deferred deletion runs, so the tap is still empty on the next line.
        emit bar->btnClickedSig(QStringLiteral("ID_other"));
        QVERIFY(tap.frames.isEmpty());
        QCOMPARE(exits.count(), 1);
        // The relay closes all module views.
        QVERIFY(!ctl->agsView());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("050321022630")});
    }

    void rvRequestFromTheBar()
    {
        auto *bar = view->findChild<BaseBar *>();
        // Cutting this link keeps the controller from closing the view, so the request for the RV
        // panel is seen alone. disconnect() returns false if there was no such connection, so this
        // also proves that the controller had made it.
        QVERIFY(disconnect(view, SIGNAL(exitVexView(QString)), ctl, SLOT(exitVEXViewSlot(QString))));
        emit bar->btnClickedSig(QStringLiteral("ID_vexrv"));
        QCOMPARE(tap.frames, QVector<QByteArray>{QByteArray::fromHex("050353015730")});
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated .moc has to be included
// below, after the class definition, for the slots and the meta-object to be built.
PK_TEST_MAIN(TestVexFunViewAgs)
#include "tst_vexfunviewags.moc"
