/*
 * Drives a VEXMainControl with hand-built frames and checks what comes out: its getters and
 * signals, the values kept in AppData and in the saved settings, and the blind-spot view it opens.
 * feed() hands a frame straight to the receiving slot, so results can be read as soon as it
 * returns, and the popup timer is fired by hand instead of waited for. init() gives each test a
 * reset world and a new controller in ctl, and cleanup() closes that controller's views before the
 * leak check. The last two tests go through BaseControl and the shared instance instead.
 */
#include "pktest.h"
#include "vexfixture.h"

#include "tests/dialog/formcheck.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/monoffbutton.h"

#include <QAbstractEventDispatcher>
#include <QLabel>
#include <QPointer>

using vex::frame;

class TestVexMainControl : public QObject
{
    Q_OBJECT

signals:
    void exitWithoutId();
    void exitWithId(QString id);

private:
    // A QPointer turns null when the controller is destroyed, which lets cleanup() prove that the
    // deferred delete has really happened.
    QPointer<VEXMainControl> ctl;

    // Replaces the controller within a test, as a restart would: AppData and the saved settings
    // stay, while what the controller itself holds starts afresh.
    void remake()
    {
        if (ctl)
            ctl->deleteLater();
        // deleteLater() only posts an event. Flushing it here destroys the old controller before
        // the new one is built, so the two never exist side by side.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ctl = new VEXMainControl;
    }
    void feed(const QByteArray &f) { ctl->ReceiveMcuVEXMsgSlot(vex::record(f)); }
    // Packs eight sensor levels of three bits each into three data bytes, lowest byte first.
    // Sensor k sits at bit 3*k: sensor 0 at 3 and sensor 3 at 7 give 0xE03, sent as 0x03, 0x0E,
    // 0x00.
    static QByteArray levels(unsigned int word)
    {
        return frame(0x31, {int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF)});
    }
    // Asks the event dispatcher which timers are really running for the controller, so a timer
    // that was forgotten but not killed shows up even when popupTimerId() is 0. It recognises them
    // by their interval.
    int popupTimers() const
    {
        int n = 0;
        for (const QAbstractEventDispatcher::TimerInfo &t : QAbstractEventDispatcher::instance()->registeredTimers(ctl))
            n += t.interval == VEXMainControl::PopupInterval ? 1 : 0;
        return n;
    }
    // Delivers the popup's timeout at once. A QVERIFY that fails in a helper returns from the
    // helper alone, so the calling test still runs its next lines.
    void firePopup()
    {
        QVERIFY(ctl->popupTimerId() != 0);
        pk::fireTimer(ctl, ctl->popupTimerId());
    }
    template <typename T>
    T *child(const QString &name) const
    {
        // Gives null while no blind-spot view is open, so callers that use the result directly
        // must have opened one first.
        return ctl->bsdView() ? ctl->bsdView()->findChild<T *>(name) : nullptr;
    }
    KxMultipleButton *zone(int k) const { return child<KxMultipleButton>(QStringLiteral("bsd%1").arg(k)); }
    static void tap(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

private slots:
    // The lines checked here are debug lines of the module's category.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("panekit.vex.debug=true")); }
    // The world is reset before the controller is built, because the controller takes saved
    // settings such as the popup switch when it is made.
    void init()
    {
        pk::resetWorld();
        kxappframework::UIManager::screenWindow()->show();
        remake();
    }

    // Views are closed first, through the controller that owns their state. The final check passes
    // only if the posted delete has been delivered by then.
    void cleanup()
    {
        if (ctl) {
            ctl->showHideView(0, false);
            ctl->deleteLater();
        }
        PK_VERIFY_NO_LEAKS();
        QVERIFY(!ctl);
    }

    // Compares the meta-object's method order with these lists; an empty string means no
    // difference. Signatures must be in the normalised form that moc stores, without spaces or
    // argument names.
    void signalsAndSlotsInOrder()
    {
        const QMetaObject *meta = &VEXMainControl::staticMetaObject;
        QCOMPARE(formcheck::methodOrder(meta, {"vexSWCBatteryStatus(int,int)", "vexEventChange(int)"}), QString());
        QCOMPARE(formcheck::methodOrder(meta, {"vextimeoutstart()", "saveheadsenddata(unsigned char*,long)",
                                               "exitVEXViewSlot(QString)", "onoffStatusChanged(QString,bool)",
                                               "ReceiveMcuVEXMsgSlot(MCUSRV_TO_MAIN_APP_T)", "reverseStartSlot()",
                                               "showViewSlot(QString)", "cameraSigSlot(bool)", "sendstoptoVex()",
                                               "rvags_baricon_hide()"}),
                 QString());
    }

    void stopRequestWithoutTheTyreView()
    {
        ctl->sendstoptoVex();
        QCOMPARE(vex::sentFrames(), QVector<QByteArray>{frame(0x14, {2})});
    }

    // Battery is d1 & 0x30, signalled as that value shifted right by 4. The camera number is the
    // top two bits of d2 and counts only with a request bit set: 0x54 >> 6 is 1 and 0xC4 >> 6 is
    // 3.
    void cameraAndRemote_data()
    {
        QTest::addColumn<int>("storedBattery");
        QTest::addColumn<int>("storedCamera");
        QTest::addColumn<bool>("reversing");
        QTest::addColumn<int>("d1");
        QTest::addColumn<int>("d2");
        QTest::addColumn<int>("battery");
        QTest::addColumn<int>("batterySignal"); // lstatus, -1 for none
        QTest::addColumn<int>("camera");
        QTest::addColumn<int>("cameraSignals");

        QTest::newRow("remote battery goes low") << 0x00 << 0 << false << 0x20 << 0x00 << 0x20 << 2 << 0 << 0;
        // 0x1F & 0x30 is 0x10, equal to the stored value, so the differing low bits cause no
        // signal.
        QTest::newRow("same battery bits, other bits differ") << 0x10 << 0 << false << 0x1F << 0x00 << 0x10 << -1 << 0 << 0;
        QTest::newRow("camera left requested") << 0x00 << 0 << false << 0x00 << 0x54 << 0x00 << -1 << 1 << 1;
        // Asking for the camera that is already stored while reversing switches back to camera 0.
        // The next row sends the same frame without reversing, and there nothing changes.
        QTest::newRow("same camera while reversing: rear") << 0x00 << 1 << true << 0x00 << 0x54 << 0x00 << -1 << 0 << 1;
        QTest::newRow("same camera, not reversing") << 0x00 << 1 << false << 0x00 << 0x54 << 0x00 << -1 << 1 << 0;
        QTest::newRow("rear again while reversing") << 0x00 << 0 << true << 0x00 << 0x14 << 0x00 << -1 << 0 << 0;
        // The top bits of 0x40 name camera 1, but neither bit 4 nor bit 2 is set, so the stored
        // camera stays.
        QTest::newRow("no camera request bits") << 0x00 << 0 << false << 0x00 << 0x40 << 0x00 << -1 << 0 << 0;
        QTest::newRow("hitch via bit 2 alone") << 0x00 << 2 << false << 0x30 << 0xC4 << 0x30 << 3 << 3 << 1;
    }

    void cameraAndRemote()
    {
        QFETCH(int, storedBattery);
        QFETCH(int, storedCamera);
        QFETCH(bool, reversing);
        QFETCH(int, d1);
        QFETCH(int, d2);
        QFETCH(int, battery);
        QFETCH(int, batterySignal);
        QFETCH(int, camera);
        QFETCH(int, cameraSignals);

        // The slot compares the frame with the values stored in AppData, so these must be in place
        // before feed().
        AppData *data = AppData::GetInstance();
        data->setSwcBatteryStatus(static_cast<unsigned char>(storedBattery));
        data->setVex2CameraState(static_cast<unsigned char>(storedCamera));
        data->setIsReversing(reversing);
        QSignalSpy batterySpy(ctl, SIGNAL(vexSWCBatteryStatus(int,int)));
        QSignalSpy cameraSpy(ctl, SIGNAL(vexEventChange(int)));
        QVERIFY(batterySpy.isValid() && cameraSpy.isValid());

        // The battery and camera bytes are the second and third data bytes; the first plays no
        // part in these rows and stays 0.
        feed(frame(0x07, {0x00, d1, d2}));

        QCOMPARE(int(data->swcBatteryStatus()), battery);
        QCOMPARE(batterySpy.count(), batterySignal < 0 ? 0 : 1);
        if (batterySignal >= 0)
            QCOMPARE(batterySpy.first(), (QVariantList{batterySignal, 1}));
        QCOMPARE(int(data->getVex2CameraState()), camera);
        QCOMPARE(cameraSpy.count(), cameraSignals);
        // The signal carries 0 whichever camera was chosen, even for camera 3. The camera number
        // itself has to be read from AppData.
        if (cameraSignals)
            QCOMPARE(cameraSpy.first().first().toInt(), 0);
    }

    // With three data bytes, byte 1 is 0x03, byte 6 is the checksum and byte 7 is 0x30. Each row
    // spoils one of them in a frame that would otherwise set sensor 0 to 7, so an accepted frame
    // would show in bsdLevels().
    void invalidFramesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QByteArray badChecksum = levels(0x000007);
        badChecksum[6] = char(badChecksum.at(6) + 1);
        QByteArray badStart = levels(0x000007);
        badStart[1] = 0x04;
        QByteArray badEnd = levels(0x000007);
        badEnd[7] = 0x31;
        QTest::newRow("wrong checksum") << badChecksum;
        QTest::newRow("wrong start byte") << badStart;
        QTest::newRow("wrong terminator") << badEnd;
    }

    void invalidFramesChangeNothing()
    {
        QFETCH(QByteArray, bad);
        // The checksum line is expected only when both framing bytes are right. QTest fails a test
        // whose expected message never arrives, so this also proves that the checksum of that row
        // was looked at.
        if (bad.at(1) == 0x03 && bad.at(7) == 0x30)
            QTest::ignoreMessage(QtDebugMsg, "VEXMainControl check CS fail");
        feed(bad);
        QCOMPARE(ctl->bsdLevels(), 0u);
        QVERIFY(!ctl->bsdView());
    }

    // The view is opened by the user here, which also keeps the popup timer out of the picture.
    void levelsUpdateOnlyChangedZones()
    {
        ctl->showHideView(1, true);
        QVERIFY(ctl->bsdView());
        // Sensor 0 at 3, sensor 3 at 7 (shown as 4).
        feed(levels(3u | (7u << 9)));
        QCOMPARE(zone(0)->currentValue(), 3);
        QCOMPARE(zone(3)->currentValue(), 4);
        // A marker set behind the controller's back: if the next frame rewrote zone 0, the 1 would
        // turn back into 3.
        zone(0)->setCurrentValue(1);
        // Sensor 0 unchanged, sensor 1 to 2: only zone 1 is told.
        feed(levels(3u | (2u << 3) | (7u << 9)));
        QCOMPARE(zone(0)->currentValue(), 1);
        QCOMPARE(zone(1)->currentValue(), 2);
        // The stored word keeps the raw 7 of sensor 3, although its zone shows 4. Comparing later
        // frames with the shown value would see a change where there is none.
        QCOMPARE(ctl->bsdLevels(), 3u | (2u << 3) | (7u << 9));
        QCOMPARE(ctl->popupTimerId(), 0);
    }

    // A new controller holds level word 0, so a first frame of zeros is no change and opens
    // nothing. The word also outlives the view: 0x12 (sensors 0 and 1 at 2) sent again after
    // closing does not bring the view back.
    void sameLevelsDoNothing()
    {
        feed(levels(0));
        QVERIFY(!ctl->bsdView());
        QCOMPARE(ctl->popupTimerId(), 0);
        feed(levels(0x12));
        QVERIFY(ctl->bsdView());
        ctl->showHideBSD(false);
        feed(levels(0x12));
        QVERIFY(!ctl->bsdView());
    }

    // The distance arrives while no view exists and must be remembered, since the popup is filled
    // from stored values when it opens. 2u << 6 sets sensor 2 to 2.
    void popupOpensFilledAndCloses()
    {
        feed(frame(0x34, {40, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
        QVERIFY(!ctl->bsdView());
        feed(levels(2u << 6));
        QVERIFY(ctl->bsdView());
        QVERIFY(ctl->bsdView()->isVisible());
        QCOMPARE(zone(2)->currentValue(), 2);
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist0"))->text(), QStringLiteral("40"));
        QCOMPARE(popupTimers(), 1);
        QVERIFY(!ctl->openedByUser());

        // The controller lets go of the view at once, but the widget lives on until its deferred
        // delete is delivered. The QPointer tells these two moments apart.
        QPointer<VEXFunViewV2> view = ctl->bsdView();
        firePopup();
        QVERIFY(!ctl->bsdView());
        QCOMPARE(ctl->popupTimerId(), 0);
        QCOMPARE(popupTimers(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);
    }

    // A change during the popup starts its time again. 3u << 12 sets sensor 4 to 3 while sensor 0
    // stays at 1.
    void popupExtendedBySecondChange()
    {
        feed(levels(1));
        QVERIFY(ctl->bsdView());
        feed(levels(1u | (3u << 12)));
        // The first timer is gone: only the second change's timer closes.
        QCOMPARE(popupTimers(), 1);
        QCOMPARE(zone(4)->currentValue(), 3);
        firePopup();
        QVERIFY(!ctl->bsdView());
    }

    void popupNeverClosesUserViews_data()
    {
        QTest::addColumn<bool>("openedFirst");
        QTest::newRow("opened before the change") << true;
        QTest::newRow("opened while the popup runs") << false;
    }

    // Opening by the user outranks the popup in both orders. If the view is open first, a change
    // starts no timer; if the popup came first, its timer keeps running, but firing it leaves the
    // view alone.
    void popupNeverClosesUserViews()
    {
        QFETCH(bool, openedFirst);
        if (openedFirst) {
            ctl->showHideView(1, true);
            feed(levels(5));
            QCOMPARE(ctl->popupTimerId(), 0);
            QCOMPARE(zone(0)->currentValue(), 0); // level 5 leaves the zone as it was
            // Level 4 is shown as it is, and shows that the zone still follows changes after the
            // ignored 5.
            feed(levels(4));
            QCOMPARE(zone(0)->currentValue(), 4);
        } else {
            feed(levels(4));
            ctl->showHideView(1, true);
            firePopup();
        }
        QVERIFY(ctl->bsdView());
        QVERIFY(ctl->openedByUser());
    }

    // Tapping the switch saves the setting and stops the running timer, but keeps the view open,
    // because the user is working in it.
    void popupSwitchOffInTheView()
    {
        feed(levels(1));
        QVERIFY(ctl->popupTimerId() != 0);
        auto *popupSwitch = child<MOnOffButton>(QStringLiteral("bsdPopup"));
        QVERIFY(popupSwitch);
        QVERIFY(popupSwitch->onoffStatus());
        tap(popupSwitch);

        // The default given is true, so a setting that was never written would fail the
        // comparison.
        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::setupBSDPopup, true).toBool(), false);
        QVERIFY(!ctl->bsdPopupEnabled());
        QCOMPARE(ctl->popupTimerId(), 0);
        QCOMPARE(popupTimers(), 0);
        QVERIFY(ctl->bsdView());
        // Changes now update the open view without a popup timer.
        feed(levels(2));
        QCOMPARE(zone(0)->currentValue(), 2);
        QCOMPARE(ctl->popupTimerId(), 0);

        // A controller made later starts from the saved setting.
        ctl->showHideView(0, false);
        // The new controller holds level word 0 again, so levels(3) is a real change. That no view
        // opens is therefore due to the saved setting.
        remake();
        feed(levels(3));
        QVERIFY(!ctl->bsdView());
    }

    // The high nibble is the sensor number plus one and the low nibble the code: 0x23 is sensor 1
    // with code 3, and 0x83 is sensor 7. High nibbles 0 and 9 fall outside sensors 0 to 7 and mark
    // none.
    void faults_data()
    {
        QTest::addColumn<bool>("viewFirst");
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("sensor");
        QTest::addColumn<int>("code");
        QTest::newRow("0x23, view open: sensor 1 code 3") << true << 0x23 << 1 << 3;
        QTest::newRow("0x23, view later: replayed") << false << 0x23 << 1 << 3;
        QTest::newRow("0x83: sensor 7") << true << 0x83 << 7 << 3;
        QTest::newRow("0x14: sensor 0 code 4") << false << 0x14 << 0 << 4;
        QTest::newRow("0x03: no sensor") << true << 0x03 << -1 << 0;
        QTest::newRow("0x93: no sensor") << true << 0x93 << -1 << 0;
        QTest::newRow("0x90: no sensor, view later") << false << 0x90 << -1 << 0;
    }

    void faults()
    {
        QFETCH(bool, viewFirst);
        QFETCH(int, fault);
        QFETCH(int, sensor);
        QFETCH(int, code);

        if (viewFirst)
            ctl->showHideView(1, true);
        feed(frame(0x32, {fault}));
        QCOMPARE(int(ctl->bsdFaultByte()), fault);
        // Without a view the raw byte is kept but not yet decoded, so the codes are still 0.
        // Opening the view replays the byte and fills them.
        if (!viewFirst) {
            for (int k = 0; k < 8; ++k)
                QCOMPARE(int(ctl->bsdFaultCode(k)), 0);
            ctl->showHideView(1, true);
        }
        for (int k = 0; k < 8; ++k) {
            const int expected = k == sensor ? code : 0;
            QCOMPARE(int(ctl->bsdFaultCode(k)), expected);
            // A warning button is visible exactly when its sensor has a non-zero code.
            QCOMPARE(ctl->bsdView()->getWarnBtn(k)->isHidden(), expected == 0);
        }
    }

    // 0x51 is sensor 4 with code 1. A byte of 0x00 names no sensor but clears the codes of the
    // whole set, not just the last one reported.
    void faultZeroClearsAll()
    {
        ctl->showHideView(1, true);
        feed(frame(0x32, {0x23}));
        feed(frame(0x32, {0x51}));
        QVERIFY(!ctl->bsdView()->getWarnBtn(4)->isHidden());
        feed(frame(0x32, {0x00}));
        for (int k = 0; k < 8; ++k) {
            QCOMPARE(int(ctl->bsdFaultCode(k)), 0);
            QVERIFY(ctl->bsdView()->getWarnBtn(k)->isHidden());
        }
    }

    void presence_data()
    {
        QTest::addColumn<bool>("viewFirst");
        QTest::newRow("view open") << true;
        QTest::newRow("view later") << false;
    }

    // One bit per sensor, where a set bit means present: 0x7D is 0111 1101, so bits 1 and 7 are
    // clear. The mask must give the same buttons whether it comes before or after the view opens.
    void presence()
    {
        QFETCH(bool, viewFirst);
        if (viewFirst)
            ctl->showHideView(1, true);
        feed(frame(0x33, {0x7D})); // sensors 1 and 7 missing
        if (!viewFirst)
            ctl->showHideView(1, true);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(ctl->bsdView()->getNoSensorBtn(k)->isHidden(), k != 1 && k != 7);
    }

    // The frame comes before the view, so the labels show stored distances. 0 is a real distance
    // and shown as such, while 0xFF gives an empty label.
    void distances()
    {
        feed(frame(0x34, {10, 20, 30, 40, 50, 60, 0, 0xFF}));
        ctl->showHideView(1, true);
        const QStringList shown{"10", "20", "30", "40", "50", "60", "0", ""};
        for (int k = 0; k < 8; ++k)
            QCOMPARE(child<QLabel>(QStringLiteral("bsddist%1").arg(k))->text(), shown.at(k));
        // Only a changed distance reaches the view.
        child<QLabel>(QStringLiteral("bsddist0"))->setText(QStringLiteral("x"));
        feed(frame(0x34, {10, 21, 30, 40, 50, 60, 0, 0xFF}));
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist0"))->text(), QStringLiteral("x"));
        QCOMPARE(child<QLabel>(QStringLiteral("bsddist1"))->text(), QStringLiteral("21"));
        QCOMPARE(int(ctl->bsdDistance(1)), 21);
    }

    // Each record is six bytes, the tyre id followed by five values, and starts with the values at
    // zero. An id with no record, such as 0x13, changes nothing.
    void tyreRecordsById()
    {
        const QByteArray before = QByteArray::fromHex("110000000000 120000000000 210000000000 220000000000 230000000000 240000000000");
        auto records = [this] {
            QByteArray all;
            for (int i = 0; i < VEXMainControl::TyreCount; ++i)
                all.append(reinterpret_cast<const char *>(ctl->tyreRecord(i)), VEXMainControl::TyreRecordLength);
            return all;
        };
        QCOMPARE(records(), before);

        feed(frame(0x41, {0x13, 1, 2, 3, 4, 5}));
        QCOMPARE(records(), before);

        feed(frame(0x41, {0x22, 0x10, 0x01, 0x19, 0x00, 0x01}));
        QByteArray after = before;
        // 0x22 is the fourth record, so it starts at 3 * 6 = 18.
        after.replace(18, 6, QByteArray::fromHex("221001190001"));
        QCOMPARE(records(), after);
    }

    // The fifth byte of a record is the warning. After a tyre frame the flag is worked out over
    // the stored records, then written to both the saved setting and AppData, so it drops only
    // when no tyre has a warning left.
    void tyreWarning()
    {
        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::showhidetpms, 0).toInt(), 0);
        feed(frame(0x41, {0x21, 0x10, 0x01, 0x19, 0x08, 0x01}));
        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::showhidetpms, 0).toInt(), 1);
        QCOMPARE(int(AppData::GetInstance()->getVEXTmpsShowHide()), 1);

        // Another tyre without a warning: 0x21 still has one.
        feed(frame(0x41, {0x11, 0x10, 0x01, 0x19, 0x00, 0x01}));
        QCOMPARE(int(AppData::GetInstance()->getVEXTmpsShowHide()), 1);

        feed(frame(0x41, {0x21, 0x10, 0x01, 0x19, 0x00, 0x01}));
        // The default is 1 here and 0 above, so that a missing setting cannot pass for a written
        // one.
        QCOMPARE(DataSaveControl::readSettingData(SetupStrIdConst::showhidetpms, 1).toInt(), 0);
        QCOMPARE(int(AppData::GetInstance()->getVEXTmpsShowHide()), 0);

        // Written again for every valid tyre frame, even an unknown tyre.
        AppData::GetInstance()->setVEXTmpsShowHide(1);
        // The warning byte is 9, but 0x13 has no record to keep it in. The flag is worked out from
        // the six known tyres and returns to 0.
        feed(frame(0x41, {0x13, 0, 0, 0, 9, 0}));
        QCOMPARE(int(AppData::GetInstance()->getVEXTmpsShowHide()), 0);
    }

    void tyreTimerIndex_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("timer");
        // Records are kept 0x11, 0x12, 0x21, 0x22, 0x23, 0x24; the view's
        // timers run front, middle, rear.
        QTest::newRow("front left") << 0x11 << 0;
        QTest::newRow("front right") << 0x12 << 1;
        QTest::newRow("middle left") << 0x22 << 2;
        QTest::newRow("middle right") << 0x23 << 3;
        QTest::newRow("rear left") << 0x21 << 4;
        QTest::newRow("rear right") << 0x24 << 5;
        QTest::newRow("unknown") << 0x13 << -1;
    }

    // Record order and timer order differ, so a record's index cannot serve as its timer: 0x21 is
    // record 2 but timer 4, and 0x22 is record 3 but timer 2.
    void tyreTimerIndex()
    {
        QFETCH(int, id);
        QFETCH(int, timer);
        QCOMPARE(VEXMainControl::tyreTimerIndex(static_cast<unsigned char>(id)), timer);
    }

    // showHideBSD() returns true only when the call created the view. Showing it again keeps the
    // same view and returns false, as does hiding it.
    void blindSpotViewManager()
    {
        QVERIFY(ctl->showHideBSD(true));
        QPointer<VEXFunViewV2> view = ctl->bsdView();
        QCOMPARE(view->parentWidget(), kxappframework::UIManager::getUIHerarchy(0));
        QVERIFY(!ctl->showHideBSD(true));
        QCOMPARE(ctl->bsdView(), view.data());
        QVERIFY(!ctl->showHideBSD(false));
        QVERIFY(!ctl->bsdView());
        QVERIFY(view && view->isHidden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!view);

        ctl->showViewSlot(QStringLiteral("ID_bsd"));
        QVERIFY(ctl->bsdView());
        // An id the slot does not know leaves the open view alone, whereas the tyre-pressure id
        // closes the blind-spot view.
        ctl->showViewSlot(QStringLiteral("ID_other"));
        QVERIFY(ctl->bsdView());
        ctl->showViewSlot(QStringLiteral("ID_tpms"));
        QVERIFY(!ctl->bsdView());
    }

    void viewButtonsReachTheController_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("back") << QStringLiteral("backButton");
        QTest::newRow("tyre pressure") << QStringLiteral("tpmsButton");
    }

    // Taps the real buttons, so the wiring from the view to the controller is tested along with
    // the slot behind it.
    void viewButtonsReachTheController()
    {
        QFETCH(QString, button);
        ctl->showHideView(1, true);
        tap(child<KxIconButton>(button));
        QVERIFY(!ctl->bsdView());
    }

    void closingClearsOpenedByUser_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("hide through showHideView") << 0;
        QTest::newRow("exit slot without an id") << 1;
        QTest::newRow("exit slot with an id") << 2;
        QTest::newRow("camera signal") << 3;
        // The tap opens the tyre-pressure view; its back button then closes all.
        QTest::newRow("tyre-pressure button, then back") << 4;
    }

    // If the user flag survived any of these ways out, later level changes would no longer start
    // the popup timer; the last two lines guard against that.
    void closingClearsOpenedByUser()
    {
        QFETCH(int, how);
        // A string-based connect looks up this exact signature. A form without arguments exists in
        // the meta-object only while the slot's QString has a default value.
        QVERIFY(connect(this, SIGNAL(exitWithoutId()), ctl, SLOT(exitVEXViewSlot())));
        QVERIFY(connect(this, SIGNAL(exitWithId(QString)), ctl, SLOT(exitVEXViewSlot(QString))));
        ctl->showHideView(0, true);
        QVERIFY(ctl->openedByUser());
        // A false camera signal must not close anything; only true does, in case 3.
        ctl->cameraSigSlot(false);
        QVERIFY(ctl->bsdView());
        switch (how) {
        case 0: ctl->showHideView(0, false); break;
        case 1: emit exitWithoutId(); break;
        case 2: emit exitWithId(QStringLiteral("ID_back")); break;
        case 3: ctl->cameraSigSlot(true); break;
        default:
            tap(child<KxIconButton>(QStringLiteral("tpmsButton")));
            QVERIFY(ctl->tpmsView());
            tap(ctl->tpmsView()->findChild<KxIconButton *>(QStringLiteral("backButton")));
            QVERIFY(!ctl->tpmsView());
            break;
        }
        QVERIFY(!ctl->bsdView());
        QVERIFY(!ctl->openedByUser());
        // The popup runs again after the user's views were closed.
        feed(levels(1));
        QVERIFY(ctl->popupTimerId() != 0);
    }

    // 0x7F has every bit but bit 7, and 0x80 has bit 7 alone. Sent as the second data byte, the
    // first clears agsFitted() and the second leaves it set.
    void rvOptionsWithoutViewSetTheGeneratorFlag()
    {
        QSignalSpy homeIcon(BaseControl::getInstance(), SIGNAL(agshomeiconshow_sign(bool)));
        QSignalSpy linkIcon(BaseControl::getInstance(), SIGNAL(agsrvhomeiconenable_sign(bool)));
        QVERIFY(homeIcon.isValid() && linkIcon.isValid());
        feed(frame(0x53, {0x00, 0x7F, 0x7F}));
        QVERIFY(!ctl->agsFitted());
        QVERIFY(!ctl->rvButtonShown());
        QCOMPARE(homeIcon.count(), 1);
        QCOMPARE(homeIcon.first().first().toBool(), false);
        // Every heartbeat offers both buttons again.
        feed(frame(0x20, {1}));
        QVERIFY(ctl->agsFitted());
        QVERIFY(ctl->rvButtonShown());
        QCOMPARE(linkIcon.count(), 1);
        QCOMPARE(linkIcon.first().first().toBool(), true);
        feed(frame(0x53, {0x00, 0x80, 0x00}));
        QVERIFY(ctl->agsFitted());
        QCOMPARE(homeIcon.last().first().toBool(), true);
    }

    void moduleButtonsHiddenWhenViewsGo()
    {
        QSignalSpy icons(BaseControl::getInstance(), SIGNAL(agsrvicon_able_sign(QString,bool)));
        QVERIFY(icons.isValid());
        ctl->rvags_baricon_hide();
        QCOMPARE(icons.count(), 2);
        QCOMPARE(icons.at(0), (QVariantList{QStringLiteral("vexags"), false}));
        QCOMPARE(icons.at(1), (QVariantList{QStringLiteral("vexrv"), false}));
    }

    void singletonRelaysThroughTheController()
    {
        VEXMainControl *one = VEXMainControl::getInstance();
        QCOMPARE(VEXMainControl::getInstance(), one);
        BaseControl *base = BaseControl::getInstance();
        // The reverse start reaches a slot that does nothing: the connection
        // is all there is to see.
        QVERIFY(disconnect(base, SIGNAL(reverseStartSig()), one, SLOT(reverseStartSlot())));
        QVERIFY(connect(base, SIGNAL(reverseStartSig()), one, SLOT(reverseStartSlot())));

        // Before audio is up, the host's frames are dropped.
        emit base->RecevieVEXMsgFromMcu(vex::record(frame(0x07, {0x00, 0x20, 0x54})));
        QCOMPARE(int(AppData::GetInstance()->swcBatteryStatus()), 0);
        QCOMPARE(standin::Record::count(QStringLiteral("info"), QStringLiteral("vexSWCBatteryStatus")), 0);

        // The same frame now passes: 0x20 gives battery signal 2, and 0x54 asks for camera 1 where
        // 0 was stored.
        AppData::GetInstance()->setAudioInitOK(true);
        emit base->RecevieVEXMsgFromMcu(vex::record(frame(0x07, {0x00, 0x20, 0x54})));
        QCOMPARE(int(AppData::GetInstance()->swcBatteryStatus()), 0x20);
        const auto battery = standin::Record::of(QStringLiteral("info"), QStringLiteral("vexSWCBatteryStatus"));
        QCOMPARE(battery.size(), 1);
        QCOMPARE(battery.first().args, (QVariantList{2, 1}));
        const auto camera = standin::Record::of(QStringLiteral("info"), QStringLiteral("vexEventChange"));
        QCOMPARE(camera.size(), 1);
        QCOMPARE(camera.first().args, QVariantList{0});
    }

    // The view belongs to the shared instance, which cleanup() does not close, so the test has to
    // end with it hidden.
    void baseControlModuleButtons()
    {
        BaseControl *base = BaseControl::getInstance();
        VEXMainControl *one = VEXMainControl::getInstance();
        base->showHideVEXInfo(true);
        QVERIFY2(!one->bsdView(), "nothing before audio is up");
        AppData::GetInstance()->setAudioInitOK(true);
        base->showHideVEXInfo(true);
        QVERIFY(one->bsdView());
        QVERIFY(one->openedByUser());
        base->showHideVEXInfo(false);
        QVERIFY(!one->bsdView());
        QVERIFY(!one->openedByUser());
    }
};

PK_TEST_MAIN(TestVexMainControl)
#include "tst_vexmaincontrol.moc"
