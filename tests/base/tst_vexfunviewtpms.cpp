/*
 * Drives the tyre pressure view through its controller with hand-built records, then checks the
 * widgets, timers, dialog and sent frames that result. init() builds a controller and has it open
 * the view. A record enters through feed(), and its effects are read from child widgets found by
 * name, a tyre prefix plus a suffix. Tests fire the view's timers by hand rather than wait for
 * them. Deletion is deferred, so a test that depends on the view or its dialog being destroyed
 * calls settle() first.
 */
#include "pktest.h"
#include "vexfixture.h"

#include "tests/base/connectionprobe.h"

#include "tests/dialog/formcheck.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "dialog/comdialog/comdialog.h"

#include "appframework/mainappprotocolcomm.h"
#include "appframework/uimanager.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

using vex::frame;

namespace {
const QString kW = QStringLiteral(":/vexv2_9_images/warning/");
// The position in this array is the value of the status button: 0 is Normal, 1 LowPressure, up to
// 5 for highttepm. The numbers expected in status_data() are these positions, so reordering the
// names changes their meaning.
const QString kStatusImages[] = {"Normal", "LowPressure", "FastLeak", "HighPressure", "SlowLeak", "highttepm"};

// Ties the id a record carries to the widget names of the same tyre.
struct TyreNames
{
    // First byte of the tyre's record in a 0x41 frame.
    int id;
    const char *prefix; // FL, FR, ...
    // Parent widget of the tyre's labels and status button. It can't be built from the prefix: ML
    // sits in RLtireInfo_2 and MR in RRtireInfo_2.
    const char *group;
};
// formTable_data() indexes its position arrays in step with this table, so a row moved here has to
// move there too.
const TyreNames kTyres[] = {{0x11, "FL", "FLtireInfo"},   {0x12, "FR", "FRtireInfo"},   {0x21, "RL", "RLtireInfo"},
                            {0x22, "ML", "RLtireInfo_2"}, {0x23, "MR", "RRtireInfo_2"}, {0x24, "RR", "RRtireInfo"}};
} // namespace

class TestVexFunViewTpms : public QObject
{
    Q_OBJECT

private:
    // Becomes null when the controller is destroyed, which lets cleanup() skip one that is already
    // gone.
    QPointer<VEXMainControl> ctl;

    // Asks the controller on each call instead of keeping a pointer, so a test that closes and
    // reopens the view gets the new one, and null in between.
    VEXFunViewTPMS *view() const { return ctl->tpmsView(); }
    // Gives null both when the view is closed and when no child has that name and type.
    template <typename T>
    T *child(const QString &name) const
    {
        return view() ? view()->findChild<T *>(name) : nullptr;
    }
    QLabel *label(const char *prefix, const char *what) const
    {
        return child<QLabel>(QLatin1String(prefix) + QLatin1String(what));
    }
    // The suffix is lower case on purpose: the form also has off-screen widgets such as
    // RLTireWarn, and findChild compares names with case.
    KxMultipleButton *status(const char *prefix) const
    {
        return child<KxMultipleButton>(QLatin1String(prefix) + QLatin1String("tirewarn"));
    }
    KxIconButton *tyreButton(const char *prefix) const
    {
        return child<KxIconButton>(QLatin1String(prefix) + QLatin1String("Tire"));
    }
    // Takes the same way in as a message from the MCU, so the controller sees the record before
    // the view does. badRecordsChangeNothing() bypasses this and calls the view directly.
    void feed(const QByteArray &f) { ctl->ReceiveMcuVEXMsgSlot(vex::record(f)); }
    // A failed QVERIFY returns from tap() only. The test is marked as failed, but its caller runs
    // on to the next line.
    static void tap(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Compares pixels, not paths, so it tells two images apart only if their contents differ.
    static bool showsImage(KxIconButton *button, const QString &path)
    {
        return button->currentPixmap().toImage() == QPixmap(path).toImage();
    }
    // Counts visible dialogs only. One that has been closed but still waits for its deferred
    // deletion is left out, so tests can check for closing before they call settle().
    QList<ComDialog *> dialogs() const
    {
        QList<ComDialog *> shown;
        for (ComDialog *d : kxappframework::UIManager::getUIHerarchy(0)->findChildren<ComDialog *>()) {
            if (d->isVisible())
                shown << d;
        }
        return shown;
    }
    // Looks at direct children only, so timers inside the view's widgets can't match. It returns
    // the first timer with that interval, which means the interval has to be unique among the
    // view's own timers. The view must exist.
    QTimer *timerWith(int interval) const
    {
        for (QTimer *t : view()->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (t->interval() == interval)
                return t;
        }
        return nullptr;
    }
    // Delivers the pending DeferredDelete events for all receivers. The test functions run outside
    // an event loop of their own, so without this an object passed to deleteLater() would still be
    // there for the next check.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    // The screen size is set before the controller builds the view, because the geometries in
    // formTable_data() hold for 1024x600. Opening the view here also sends the start frame that
    // startAndStopFrames() expects as the first one.
    void init()
    {
        pk::resetWorld();
        // The unit the form is laid out for.
        QVERIFY(kxappframework::UIManager::setScreenSize(QSize(1024, 600)));
        kxappframework::UIManager::screenWindow()->show();
        ctl = new VEXMainControl;
        QVERIFY(ctl->showHideTPMS(true));
        QVERIFY(view() && view()->isVisible());
    }

    // The controller is told to close its view and is queued for deletion before the leak check,
    // so neither should be counted as left over.
    void cleanup()
    {
        if (ctl) {
            ctl->showHideView(0, false);
            ctl->deleteLater();
        }
        PK_VERIFY_NO_LEAKS();
    }

    // Child geometries are relative to the parent named in the row. FLpressureLabel at (0, 40) in
    // FLtireInfo at (308, 155) therefore lies at (308, 195) on the form.
    void formTable_data()
    {
        formcheck::addFormColumns();
        const QVariantMap white{{"palette/Active/WindowText", QColor(255, 255, 255)},
                                {"palette/Inactive/WindowText", QColor(255, 255, 255)},
                                {"palette/Disabled/WindowText", QColor(118, 116, 108)}};
        // Takes the first map by value, so the shared palette map stays as it is. A key present in
        // both maps ends up with the value from the second.
        auto with = [](QVariantMap props, const QVariantMap &more) {
            for (auto it = more.cbegin(); it != more.cend(); ++it)
                props.insert(it.key(), it.value());
            return props;
        };
        QTest::newRow("the form") << "VEXTpmsInfo" << "VEXFunViewTPMS" << "" << QVariantMap{{"geometry", QRect(0, 0, 1024, 600)}, {"pointSize", 25}, {"windowTitle", "Form"}} << "";

        // In the order of kTyres. On the rear axles RL and RR are the outer groups, at x 201 and
        // 729, while ML and MR share x 308 and 622 with the front tyres.
        const QPoint groups[] = {{308, 155}, {622, 155}, {201, 406}, {308, 406}, {622, 406}, {729, 406}};
        for (int i = 0; i < 6; ++i) {
            const QString p = QLatin1String(kTyres[i].prefix);
            const QString g = QLatin1String(kTyres[i].group);
            QTest::newRow(qPrintable(g)) << g << "QWidget" << "VEXTpmsInfo" << QVariantMap{{"geometry", QRect(groups[i], QSize(100, 180))}} << "";
            // 33 pt, not 35: "43.5" at 35 pt is wider than its label.
            QTest::newRow(qPrintable(p + "pressureLabel"))
                << p + "pressureLabel" << "QLabel" << g
                << with(white, {{"geometry", QRect(0, 40, 100, 50)}, {"pointSize", 33}, {"text", "888"}, {"alignment", int(Qt::AlignCenter)}}) << "";
            QTest::newRow(qPrintable(p + "battaryLabel"))
                << p + "battaryLabel" << "QLabel" << g << QVariantMap{{"geometry", QRect(70, 100, 22, 46)}, {"text", ""}} << "";
            // Six values, 0 to 5, with the same picture for normal and pressed. autoChange is off
            // because the value has to come from the tyre's record and not from a tap.
            QVariantMap statusProps{{"geometry", QRect(30, 0, 42, 42)}, {"totalValue", 6}, {"currentValue", 0}, {"autoChange", false}};
            for (int v = 0; v < 6; ++v) {
                statusProps.insert(QStringLiteral("normalImage%1").arg(v), kW + kStatusImages[v] + ".png");
                statusProps.insert(QStringLiteral("pressImage%1").arg(v), kW + kStatusImages[v] + ".png");
            }
            QTest::newRow(qPrintable(p + "tirewarn")) << p + "tirewarn" << "KxMultipleButton" << g << statusProps << "";
        }
        // Also in the order of kTyres. ML is the one tyre whose focus picture is Tire_N.png; the
        // other five use Tire_S2.png, hence the condition in the row below.
        const QRect tyres[] = {{441, 176, 35, 79}, {554, 176, 35, 79}, {409, 430, 35, 79}, {441, 430, 35, 79}, {554, 430, 35, 79}, {586, 430, 35, 79}};
        for (int i = 0; i < 6; ++i) {
            const QString p = QLatin1String(kTyres[i].prefix);
            QTest::newRow(qPrintable(p + "Tire"))
                << p + "Tire" << "KxIconButton" << "VEXTpmsInfo"
                << QVariantMap{{"geometry", tyres[i]}, {"buttonID", "ID_" + p}, {"normalImage", kW + "Tire_N.png"},
                               {"pressImage", kW + "Tire_S2.png"}, {"disableImage", kW + "Tire_N.png"},
                               {"focusPixmap", kW + (p == "ML" ? "Tire_N.png" : "Tire_S2.png")}}
                << "";
        }
        QTest::newRow("FLtempLabel") << "FLtempLabel" << "QLabel" << "VEXTpmsInfo"
                                     << with(white, {{"geometry", QRect(1040, 160, 110, 31)}, {"pointSize", 20}, {"text", "28 ℃"},
                                                     {"alignment", int(Qt::AlignLeft | Qt::AlignVCenter)}}) << "";
        QTest::newRow("FRtempLabel") << "FRtempLabel" << "QLabel" << "VEXTpmsInfo"
                                     << QVariantMap{{"geometry", QRect(1030, 70, 127, 31)}, {"alignment", int(Qt::AlignRight | Qt::AlignVCenter)}} << "";
        QTest::newRow("timerLab") << "timerLab" << "KxDisLabel" << "VEXTpmsInfo"
                                  << QVariantMap{{"geometry", QRect(428, 10, 171, 40)}, {"text", "12:00 AM"}, {"styleSheet", "font:35px"}} << "";
        // 22 pt, not the form's 25: "Tire Pressure" is wider than the label.
        QTest::newRow("label") << "label" << "QLabel" << "VEXTpmsInfo"
                               << QVariantMap{{"geometry", QRect(800, 80, 201, 101)}, {"text", "Tire Pressure\nPsi"}, {"pointSize", 22},
                                              {"styleSheet", "color: rgb(145, 214, 250);"}} << "";
        QTest::newRow("label_2") << "label_2" << "QLabel" << "VEXTpmsInfo"
                                 << QVariantMap{{"geometry", QRect(120, 15, 151, 36)}, {"pointSize", 30}, {"text", "TPMS"},
                                                {"textFormat", int(Qt::PlainText)}, {"palette/Disabled/WindowText", QColor(190, 190, 190)}} << "";
        QTest::newRow("backButton") << "backButton" << "KxIconButton" << "VEXTpmsInfo"
                                    << QVariantMap{{"geometry", QRect(0, 0, 126, 61)}, {"buttonID", "ID_back"},
                                                   {"normalImage", ":/vexv2_images/tpms_images/Home_N.png"}} << "";
        QTest::newRow("bsdButton") << "bsdButton" << "KxIconButton" << "VEXTpmsInfo"
                                   << QVariantMap{{"geometry", QRect(1040, 510, 164, 82)}, {"buttonID", "ID_bsd"},
                                                  {"normalImage", ":/vexv2_images/BSD-N.png"}, {"pressImage", ":/vexv2_images/BSD-P.png"}} << "";
        QTest::newRow("RRTireWarn") << "RRTireWarn" << "KxMultipleButton" << "VEXTpmsInfo"
                                    << QVariantMap{{"geometry", QRect(1030, 370, 147, 71)}, {"buttonId", 3}, {"totalValue", 6},
                                                   {"normalImage6", ":/vexv2_images/tpms/FR5-leaking.png"}} << "";
        QTest::newRow("kxMaskBackground") << "kxMaskBackground" << "KxMaskBackground" << "VEXTpmsInfo"
                                          << QVariantMap{{"geometry", QRect(0, 0, 1024, 600)}, {"painterColor", QColor(191, 64, 64, 0)}} << "";
        QTest::newRow("car") << "kxBackgroundImage_2" << "KxBackgroundImage" << "VEXTpmsInfo"
                             << QVariantMap{{"geometry", QRect(418, 92, 189, 461)}, {"pixmap", kW + "car.png"}} << "";
    }

    // The form as built, before any record is replayed into it.
    void formTable()
    {
        // Built without the controller, which would replay its stored records, and destroyed at
        // the end of the function.
        VEXFunViewTPMS bare(kxappframework::UIManager::getUIHerarchy(0));
        const QString diff = formcheck::compareRow(&bare);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // Qt keeps child widgets in stacking order, lowest first, so the list shows what covers what.
    // The mask has to be at the bottom and the six tyre buttons on top.
    void stackingAndOffScreenWidgets()
    {
        QStringList order;
        for (QObject *o : view()->children()) {
            if (o->isWidgetType())
                order << o->objectName();
        }
        QCOMPARE(order.first(), QStringLiteral("kxMaskBackground"));
        QCOMPARE(order.mid(order.size() - 6),
                 QStringList({"MRTire", "RRTire", "FLTire", "RLTire", "FRTire", "MLTire"}));
        const QRect shown = view()->rect();
        // These widgets are parked to the right of the 1024 pixel wide form. Tests can still read
        // them, as with MRtempLabel, though they are out of sight.
        for (const char *name : {"FLtempLabel", "FRtempLabel", "MLtempLabel", "MRtempLabel", "RLtempLabel", "RRtempLabel",
                                 "RRtimeout", "FLtimeout", "RLtimeout", "MLtimeout", "FRtimeout", "MRtimeout", "tpmswarn",
                                 "FLTireWarn", "RRTireWarn", "RLTireWarn", "FRTireWarn", "bsdButton"}) {
            auto *w = child<QWidget>(QLatin1String(name));
            QVERIFY2(w && w->x() >= 1024 && !shown.intersects(w->geometry()), name);
        }
        // Every image the form names is in the bundle.
        for (QWidget *w : view()->findChildren<QWidget *>()) {
            // A widget without the property gives an empty string and is skipped, so one list
            // serves the different widget classes. normalImage6 is there for RRTireWarn.
            for (const char *prop : {"normalImage", "pressImage", "pixmap", "normalImage0", "normalImage5", "normalImage6"}) {
                const QString path = w->property(prop).toString();
                if (!path.isEmpty())
                    QVERIFY2(!QPixmap(path).isNull(), qPrintable(path));
            }
        }
    }

    // The rows fix the order in which the bits are tested. Bit 5 gives Normal whatever else is
    // set, then bit 4 gives high temperature. Next come bits 2 and 3 as a number, 1 for a slow and
    // 2 for a fast leak. With 0 or 3 there, bits 0 and 1 decide: 1 is low and 2 is high pressure.
    // So 0x0D, with leak bits 3 and low bits 1, ends at index 1.
    void status_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<int>("index");
        QTest::newRow("0x21 bit 5 wins: Normal") << 0x21 << 0;
        QTest::newRow("0x11 high temperature") << 0x11 << 5;
        QTest::newRow("0x0D leak bits 3 fall to low pressure") << 0x0D << 1;
        QTest::newRow("0x05 slow leak") << 0x05 << 4;
        QTest::newRow("0x08 fast leak") << 0x08 << 2;
        QTest::newRow("0x02 high pressure") << 0x02 << 3;
        QTest::newRow("0x03 Normal") << 0x03 << 0;
        QTest::newRow("0x0C Normal") << 0x0C << 0;
    }

    void status()
    {
        QFETCH(int, byte);
        QFETCH(int, index);
        // Starting from 3 makes a result of 0 a visible change, so a Normal row can't pass just
        // because the record was ignored.
        status("RL")->setCurrentValue(3);
        feed(frame(0x41, {0x21, 0, 0, 0, byte, 1}));
        QCOMPARE(status("RL")->currentValue(), index);
    }

    // Pressure arrives in kPa, low byte first, and is shown in psi with one decimal. 0x2C and 0x01
    // make 300, and 300 times 0.145 is 43.5; 65535 gives 9502.575, shown as 9502.6. For the
    // battery, 0 selects Battery_1, while 1 and 255 both select Battery_Normal.
    void pressureTemperatureBattery_data()
    {
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("temperature");
        QTest::addColumn<int>("battery");
        QTest::addColumn<QString>("psi");
        QTest::addColumn<QString>("batteryImage");
        QTest::newRow("300 kPa, battery low") << 0x2C << 0x01 << 25 << 0 << "43.5" << "Battery_1";
        QTest::newRow("zero, battery 1") << 0 << 0 << 255 << 1 << "0.0" << "Battery_Normal";
        // The tyre's first record, though it matches the zeros it started from.
        QTest::newRow("a first record of zeros") << 0 << 0 << 0 << 0 << "0.0" << "Battery_1";
        QTest::newRow("65535, battery 255") << 0xFF << 0xFF << 0 << 255 << "9502.6" << "Battery_Normal";
    }

    void pressureTemperatureBattery()
    {
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, temperature);
        QFETCH(int, battery);
        QFETCH(QString, psi);
        QFETCH(QString, batteryImage);
        feed(frame(0x41, {0x23, low, high, temperature, 0, battery}));
        QCOMPARE(label("MR", "pressureLabel")->text(), psi);
        QCOMPARE(label("MR", "tempLabel")->text(), QStringLiteral("%1 ℃").arg(temperature));
        QCOMPARE(label("MR", "battaryLabel")->pixmap(Qt::ReturnByValue).toImage(),
                 QPixmap(":/vexv2_images/tpms_images/" + batteryImage + ".png").toImage());
        // Only that tyre changed.
        QCOMPARE(label("FL", "pressureLabel")->text(), QStringLiteral("888"));
    }

    // The controller keeps the record while the view is closed and hands it to the next view. The
    // pressure byte 0xF0 is 240 kPa, shown as 34.8, and status 0x10 selects index 5.
    void creationReplaysTheStoredRecords()
    {
        feed(frame(0x41, {0x12, 0xF0, 0x00, 30, 0x10, 1}));
        ctl->showHideTPMS(false);
        settle();
        ctl->showHideTPMS(true);
        QCOMPARE(label("FR", "pressureLabel")->text(), QStringLiteral("34.8"));
        QCOMPARE(status("FR")->currentValue(), 5);
        // A tyre the module has not reported keeps the form's look: its zero
        // record would show a flat tyre with a low battery.
        const QImage fullBattery = QPixmap(QStringLiteral(":/vexv2_images/tpms_images/Battery_5.png")).toImage();
        for (const TyreNames &t : kTyres) {
            if (t.id == 0x12)
                continue;
            QCOMPARE(label(t.prefix, "pressureLabel")->text(), QStringLiteral("888"));
            QCOMPARE(label(t.prefix, "battaryLabel")->pixmap(Qt::ReturnByValue).toImage(), fullBattery);
            QCOMPARE(status(t.prefix)->currentValue(), 0);
        }
    }

    // Covers a null pointer, a record one byte short and an id that belongs to no tyre. The short
    // record has a valid id and zero pressure, so accepting it would turn 43.5 into 0.0 and reset
    // the status.
    void badRecordsChangeNothing()
    {
        feed(frame(0x41, {0x11, 0x2C, 0x01, 40, 0x01, 1}));
        unsigned char shortRecord[5] = {0x11, 0, 0, 0, 0};
        view()->setTPMSData(nullptr, 6);
        view()->setTPMSData(shortRecord, 5);
        unsigned char unknown[6] = {0x31, 0, 0, 0, 0x10, 0};
        view()->setTPMSData(unknown, 6);
        view()->retrancelationdata(0x31);
        for (const TyreNames &t : kTyres) {
            QCOMPARE(status(t.prefix)->currentValue(), t.id == 0x11 ? 1 : 0);
            QCOMPARE(label(t.prefix, "pressureLabel")->text(), QLatin1String(t.id == 0x11 ? "43.5" : "888"));
        }
    }

    void clock()
    {
        QCOMPARE(child<KxDisLabel>("timerLab")->text(), QStringLiteral("12:00 AM"));
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
        // The clock runs on the time handed to the application, as seconds since the epoch, not on
        // the test machine's clock. The new text is checked after the timer is fired; 14:07:09
        // becomes 02:07 PM, without the seconds.
        kxappframework::MainAppProtocolComm::setCurrentTime(uint(afternoon.toSecsSinceEpoch()));
        QCOMPARE(child<KxDisLabel>("timerLab")->alignment(), Qt::AlignHCenter | Qt::AlignTop);
        QTimer *timer = timerWith(VEXFunViewTPMS::ClockInterval);
        QVERIFY(timer && timer->isActive());
        QVERIFY(pk::fireTimer(timer));
        QCOMPARE(child<KxDisLabel>("timerLab")->text(), QStringLiteral("02:07 PM"));
    }

    // Timers and prefixes are paired by position, in an order different from kTyres. After timer i
    // has fired, buttons 0 to i must show Tire_S2.png and the later ones still Tire_N.png, which
    // catches a timer wired to the wrong tyre.
    void timersInTyreOrder()
    {
        const QTimer *timers[] = {view()->m_FLtimer, view()->m_FRtimer, view()->m_MLtimer,
                                  view()->m_MRtimer, view()->m_RLtimer, view()->m_RRtimer};
        const char *prefixes[] = {"FL", "FR", "ML", "MR", "RL", "RR"};
        for (int i = 0; i < 6; ++i) {
            QVERIFY(timers[i]->isActive());
            QCOMPARE(timers[i]->interval(), VEXFunViewTPMS::NoDataInterval);
            QVERIFY(pk::fireTimer(const_cast<QTimer *>(timers[i])));
            for (int j = 0; j < 6; ++j)
                QCOMPARE(showsImage(tyreButton(prefixes[j]), kW + (j <= i ? "Tire_S2.png" : "Tire_N.png")), true);
        }
    }

    // Follows one tyre through silence, tap, dialog and recovery. The first record sets status 1
    // and 43.5 psi, so the reset to 0 and 0.0 can be seen, while the temperature keeps its last
    // value of 40.
    void noDataMarkAndErrorDialog()
    {
        feed(frame(0x41, {0x21, 0x2C, 0x01, 40, 0x01, 0}));
        // Forty minutes of silence: two runs of the timer, one connection.
        QVERIFY(pk::fireTimer(view()->m_RLtimer));
        QVERIFY(pk::fireTimer(view()->m_RLtimer));
        // The second run must not connect the button again, or one tap would be handled twice.
        QCOMPARE(probe::receivers(tyreButton("RL"), "btnClicked(QString)"), 1);
        QCOMPARE(status("RL")->currentValue(), 0);
        QCOMPARE(label("RL", "pressureLabel")->text(), QStringLiteral("0.0"));
        QCOMPARE(label("RL", "tempLabel")->text(), QStringLiteral("40 ℃"));
        QVERIFY(showsImage(tyreButton("RL"), kW + "Tire_S2.png"));

        // A tyre with data is inert.
        tap(tyreButton("FL"));
        QVERIFY(dialogs().isEmpty());

        tap(tyreButton("RL"));
        QCOMPARE(dialogs().size(), 1);
        ComDialog *dialog = view()->dialog();
        // The dialog hangs under the UI hierarchy and not under the view, so deleting the view
        // doesn't delete it by parentage. viewGoingClosesItsDialog() checks that case.
        QCOMPARE(dialog->parentWidget(), kxappframework::UIManager::getUIHerarchy(0));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("TPMS Error, Please check TPMS Sensor"));
        QTimer *dialogTimer = timerWith(VEXFunViewTPMS::DialogTime);
        QVERIFY(dialogTimer && dialogTimer->isActive());
        // Stopped by hand so that the next tap can be seen to restart it. That tap must also reuse
        // the open dialog and not stack a second one.
        dialogTimer->stop();
        tap(tyreButton("RL"));
        QVERIFY(dialogTimer->isActive());
        QCOMPARE(dialogs().size(), 1);

        QVERIFY(pk::fireTimer(dialogTimer));
        QVERIFY(dialogs().isEmpty());
        // The timer hides the dialog at once, but dialog() goes null only after the deferred
        // deletion has run.
        settle();
        QVERIFY(!view()->dialog());

        // A tap on the dialog closes it at once.
        tap(tyreButton("RL"));
        QCOMPARE(dialogs().size(), 1);
        emit view()->dialog()->dialogClicked(true);
        QVERIFY(dialogs().isEmpty());

        // The tyre's next message, even an unchanged one, undoes the mark and
        // restarts the rear-left timer alone.
        view()->m_RLtimer->stop();
        view()->m_FLtimer->stop();
        feed(frame(0x41, {0x21, 0x2C, 0x01, 40, 0x01, 0}));
        QVERIFY(view()->m_RLtimer->isActive());
        QVERIFY(!view()->m_FLtimer->isActive());
        QVERIFY(showsImage(tyreButton("RL"), kW + "Tire_N.png"));
        tap(tyreButton("RL"));
        QVERIFY(dialogs().isEmpty());
    }

    void viewGoingClosesItsDialog()
    {
        QVERIFY(pk::fireTimer(view()->m_MRtimer));
        tap(tyreButton("MR"));
        QPointer<ComDialog> dialog = view()->dialog();
        QVERIFY(dialog && dialog->isVisible());
        ctl->showHideTPMS(false);
        settle();
        // After the first pass the dialog may still exist, provided it is hidden, since its own
        // deletion may be queued while the view is being destroyed. The second pass has to remove
        // it.
        QVERIFY(!dialog || dialog->isHidden());
        settle();
        QVERIFY(!dialog);
    }

    // sentFrames() accumulates, so each comparison lists what was sent since init(). Closing the
    // view sends the stop frame itself, checked once the deletion has run. With no view left,
    // sendstoptoVex() sends one too, which gives the second stop.
    void startAndStopFrames()
    {
        const QByteArray start = QByteArray::fromHex("050314011830");
        const QByteArray stop = QByteArray::fromHex("050314021930");
        QCOMPARE(vex::sentFrames(), QVector<QByteArray>{start});
        // While the view exists the host's stop request is left to it.
        ctl->sendstoptoVex();
        QCOMPARE(vex::sentFrames().size(), 1);
        ctl->showHideTPMS(false);
        settle();
        QCOMPARE(vex::sentFrames(), (QVector<QByteArray>{start, stop}));
        ctl->sendstoptoVex();
        QCOMPARE(vex::sentFrames(), (QVector<QByteArray>{start, stop, stop}));
    }

    // Checks that one view replaces the other and that openedByUser() is set by a tap and cleared
    // by leaving. There is no settle() here: the controller has to report a closed view as null
    // right away.
    void buttonsReachTheController()
    {
        // The blind-spot view's TPMS button and the view's back button.
        ctl->showHideView(1, true);
        ctl->showHideTPMS(false);
        tap(ctl->bsdView()->findChild<KxIconButton *>(QStringLiteral("tpmsButton")));
        QVERIFY(view());
        QVERIFY(!ctl->bsdView());
        QVERIFY(ctl->openedByUser());
        // bsdButton lies off-screen; its signal still switches views.
        emit child<KxIconButton>("bsdButton")->btnClicked(QStringLiteral("ID_bsd"));
        QVERIFY(ctl->bsdView());
        QVERIFY(!view());
        ctl->showHideTPMS(true);
        tap(child<KxIconButton>("backButton"));
        QVERIFY(!view());
        QVERIFY(!ctl->bsdView());
        QVERIFY(!ctl->openedByUser());
    }
};

// Q_OBJECT is used inside this source file, so the generated .moc file has to be included after
// the class.
PK_TEST_MAIN(TestVexFunViewTpms)
#include "tst_vexfunviewtpms.moc"
