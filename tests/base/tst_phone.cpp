// Phone calls and the phone keys: the call states the information module
// reports, the call-state frame to the MCU, the camera source restored after
// a call rung in reverse gear, the CarPlay call's mute, and the key ladders
// of the phone, hang-up and configurable buttons.

#include "pktest.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "dialog/comdialog/comdialog.h"

#include "appdata/appdata.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTimer>

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

InfoModule *info()
{
    return InfoModuleStandin::infoModule();
}

// The call-state frames sent, by their state byte; every frame checked for
// its command, length and zero tail.
QList<int> frames()
{
    // A malformed frame goes into the list as -1 instead of being skipped, so a comparison with
    // the expected states fails rather than passing with one frame too few.
    QList<int> states;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("mcu"), QStringLiteral("SendLongDataToMcu"))) {
        // The size is tested before any byte is read, because QByteArray::at() must not get an
        // index past the end. In a good frame byte 0 repeats the total length of 36, byte 1 is the
        // state and the other 34 bytes are zero.
        if (call.args.value(0).toUInt() != 230 || call.bytes.size() != 36 || call.bytes.at(0) != 36
            || call.bytes.mid(2) != QByteArray(34, '\0')) {
            qWarning() << "bad call-state frame" << call.toString();
            states << -1;
            continue;
        }
        states << int(call.bytes.at(1));
    }
    return states;
}

// What the key handlers did: information-module calls and emissions,
// activities, and the prompt shown.
QStringList effects()
{
    // Recorded calls keep the order in which they were made. The prompt is read from the dialog at
    // the moment of asking, so it comes last in the list whenever it was shown.
    QStringList out;
    for (const standin::Call &call : standin::Record::all()) {
        if (call.source == QLatin1String("activity")
            || (call.source == QLatin1String("info") && call.name != QLatin1String("mcuKeyPressed")))
            out << call.toString();
    }
    // The dialog only has to exist, not to be visible: views() hides its dialog and still finds
    // the prompt in this list.
    if (ComDialog *dialog = ctrl()->mModuleDialog)
        out << QStringLiteral("prompt ") + dialog->findChild<QLabel *>(QStringLiteral("message"))->text();
    return out;
}

// Builds the text that a recorded key dispatch gives through toString(), with the code in decimal:
// 0x1100234 pressed for CarPlay becomes "info carplayKeyDispatch(17826356, true)".
QString key(const char *signal, int code, bool pressed)
{
    return QStringLiteral("info %1(%2, %3)").arg(QLatin1String(signal)).arg(code).arg(pressed ? "true" : "false");
}

QString cpKey(int code, bool pressed)
{
    return key("carplayKeyDispatch", code, pressed);
}

QString aaKey(int code, bool pressed)
{
    return key("androidautoKeyDispatch", code, pressed);
}

// Sets the world a table row names: "status N", "cp N", "aa", "carplay
// present", "navi", "source N", "bt off", "home", or an information-module
// state set true ("state NAME").
void apply(const QStringList &world)
{
    // The items are tried from the top, and one that matches no branch changes nothing, so a new
    // kind of table word needs its own branch here.
    AppData *data = AppData::GetInstance();
    for (const QString &item : world) {
        // Takes everything after the first space: "status 4" gives "4", "state carlife" gives
        // "carlife", and a single word such as "aa" gives an empty string that its branch does not
        // use.
        const QString arg = item.section(QLatin1Char(' '), 1);
        if (item.startsWith(QLatin1String("status ")))
            data->setPhoneCallStatus(arg.toInt());
        else if (item.startsWith(QLatin1String("cp ")))
            data->setCpPhoneCallStatus(arg.toInt());
        else if (item == QLatin1String("aa"))
            data->setIsHaveAndroidAuto(true);
        else if (item == QLatin1String("carplay present"))
            data->setIsHaveCarplay(true);
        else if (item == QLatin1String("navi"))
            data->setNaviIsRunning(true);
        else if (item.startsWith(QLatin1String("source ")))
            data->setCurSource(arg.toInt());
        else if (item == QLatin1String("home"))
            data->setIsHomeActivity(true);
        else if (item == QLatin1String("bt off"))
            DataSaveControl::saveSettingData(SetupStrIdConst::setupBtOnOff, false, QString(), true);
        else if (item.startsWith(QLatin1String("state ")))
            info()->setSysState(arg, true);
        else if (item == QLatin1String("no info")) {
            InfoModuleStandin::remove();
            ctrl()->mInfoModule.clear();
        }
    }
    // Building the world can itself leave calls in the record. They are dropped here so that
    // effects() lists only what the handler under test did.
    standin::Record::clear();
}

} // namespace

// QtTest runs init() and cleanup() around every table row, and finds a test's table by the _data
// suffix, so the two names must be changed together.
class TestPhone : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void callEvents_data();
    void callEvents();
    void callWakesTheScreen();
    void callRungInReverse_data();
    void callRungInReverse();
    void carPlayCallMute_data();
    void carPlayCallMute();
    void phoneKeys_data();
    void phoneKeys();
    void configurableButton_data();
    void configurableButton();
    void busyPrompt_data();
    void busyPrompt();
    void views();
};

// The controller is a singleton that lives on from row to row, so the fields a test may have
// changed are put back by hand. State 1 is idle, both in the controller and in AppData.
void TestPhone::init()
{
    pk::resetWorld();
    BaseControl *bc = ctrl();
    // Calls the dialog timer's slot directly instead of waiting for it. A prompt left from an
    // earlier row would otherwise turn up in effects() for this one.
    bc->dialogTimeSlot();
    bc->mFakePowerOff = false;
    bc->mTFTStandby = false;
    bc->mCpCallActive = false;
    bc->mBtCallState = 1;
    // Deleting a null pointer is harmless, so no check is needed. The pointer must be nulled
    // afterwards, as callRungInReverse() reads null as "no timer was started".
    delete bc->mCallEndTimer;
    bc->mCallEndTimer = nullptr;
    bc->mInfoModule.clear();
    // Makes the controller fetch the module anew. This matters most after a row with "no info",
    // which took the module away; without it the signals emitted in the tests would not reach a
    // handler.
    QVERIFY(bc->checkspInfo());
    // Forget a call left over from reverse gear.
    bc->btPhoneCallStatesChangedSlot(1);
    AppData::GetInstance()->setPhoneCallStatus(1);
    // Objects given to deleteLater() are destroyed only when their event is delivered, so that is
    // forced here, before the test begins. The record is cleared last, because the idle event
    // above sends a frame of its own.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    standin::Record::clear();
}

void TestPhone::cleanup()
{
    // A prompt opened by the row is dismissed before the leak check, so that it is not counted as
    // a leak.
    ctrl()->dialogTimeSlot();
    PK_VERIFY_NO_LEAKS();
}

void TestPhone::callEvents_data()
{
    // "sent" holds the state bytes of the expected frames, "status" the call status AppData ends
    // with, and "btState" the raw state the controller keeps. The last two can differ.
    QTest::addColumn<QList<int>>("events");
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("btState");

    QTest::newRow("incoming, active") << QList<int>{2, 4} << QList<int>{2} << 4 << 4;
    // State 7 is translated on the way out: event 2 sends frame state 2, event 7 sends frame state
    // 5, AppData ends at 4 like an active call, and the controller still keeps 7.
    QTest::newRow("incoming, 7") << QList<int>{2, 7} << QList<int>{2, 5} << 4 << 7;
    // With the call already active, 7 sends no frame and leaves the status at 4; only the
    // controller's raw state moves on.
    QTest::newRow("7 while active") << QList<int>{4, 7} << QList<int>{} << 4 << 7;
    QTest::newRow("outgoing") << QList<int>{3} << QList<int>{3} << 3 << 3;
    QTest::newRow("idle: only the length byte") << QList<int>{1} << QList<int>{0} << 1 << 1;
    // Both results are the idle values set by init(), which shows that 5 and 6 are not stored
    // either.
    QTest::newRow("5 and 6 ignored") << QList<int>{5, 6} << QList<int>{} << 1 << 1;
}

void TestPhone::callEvents()
{
    QFETCH(QList<int>, events);
    QFETCH(QList<int>, sent);
    QFETCH(int, status);
    QFETCH(int, btState);
    for (int event : events)
        emit info()->btCallStatesChange(event);
    QCOMPARE(frames(), sent);
    QCOMPARE(AppData::GetInstance()->phoneCallStatus(), status);
    QCOMPARE(ctrl()->mBtCallState, btState);
}

void TestPhone::callWakesTheScreen()
{
    BaseControl *bc = ctrl();
    // Only the flag is set, with no standby view behind it, so this checks the controller's state
    // and not the display.
    bc->mTFTStandby = true;
    emit info()->btCallStatesChange(2);
    QVERIFY(!bc->mTFTStandby);

    // A call leaves fake power-off.
    bc->mFakePowerOff = true;
    emit info()->btCallStatesChange(4);
    QVERIFY(!bc->mFakePowerOff);
}

void TestPhone::callRungInReverse_data()
{
    QTest::addColumn<bool>("endedInReverse");
    QTest::newRow("ended after reverse") << false;
    QTest::newRow("ended while reversing") << true;
}

void TestPhone::callRungInReverse()
{
    QFETCH(bool, endedInReverse);
    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();
    // This is the source the idle event is expected to start again, which is why "radio" turns up
    // in the activity call below.
    bc->mPrivate->camLastSource = QStringLiteral("radio");
    data->setIsReversing(true);
    emit info()->btCallStatesChange(2);
    emit info()->btCallStatesChange(4);
    // The call has to ring while reversing is set, but whether the source comes back depends on
    // the gear at the moment the call ends, so the flag is changed between the two.
    data->setIsReversing(endedInReverse);
    standin::Record::clear();

    emit info()->btCallStatesChange(1);
    const QVector<standin::Call> started = standin::Record::of(QStringLiteral("activity"));
    if (endedInReverse) {
        QVERIFY(started.isEmpty());
        QVERIFY(!bc->mCallEndTimer);
    } else {
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().toString(), QStringLiteral("activity startActivity(radio, false)"));
        // When the source is restored, a 200 ms timer owned by the controller is started as well.
        // The CarPlay call in carPlayCallMute() uses 500 ms.
        QVERIFY(bc->mCallEndTimer);
        QCOMPARE(bc->mCallEndTimer->interval(), 200);
        QVERIFY(bc->mCallEndTimer->isActive());
        QCOMPARE(bc->mCallEndTimer->parent(), bc);
    }
    // The flag went with the idle event: the next idle restores nothing.
    data->setIsReversing(false);
    standin::Record::clear();
    // Remembering the pointer shows that a second idle event neither replaces the timer nor, in
    // the row that ended in reverse, creates one.
    QTimer *timer = bc->mCallEndTimer;
    emit info()->btCallStatesChange(1);
    QVERIFY(standin::Record::of(QStringLiteral("activity")).isEmpty());
    QCOMPARE(bc->mCallEndTimer, timer);
    // Its end releases it.
    if (timer) {
        // Fires the timeout without waiting for the 200 ms. The controller must then drop its
        // pointer, or it would keep hold of a finished timer.
        QVERIFY(pk::fireTimer(timer));
        QVERIFY(!bc->mCallEndTimer);
    }
}

void TestPhone::carPlayCallMute_data()
{
    QTest::addColumn<bool>("mutedBefore");
    QTest::addColumn<int>("muteTaps");
    // A tap is one press and one release of the mute key. Two taps are expected here: one when the
    // call starts, to lift the mute, and one when it ends, to restore it.
    QTest::newRow("muted: lifted, then put back") << true << 2;
    QTest::newRow("unmuted: left alone") << false << 0;
}

void TestPhone::carPlayCallMute()
{
    QFETCH(bool, mutedBefore);
    QFETCH(int, muteTaps);
    BaseControl *bc = ctrl();
    AudioControl::getInstance()->setMute(mutedBefore, false);
    QSignalSpy mute(bc, SIGNAL(baseKeyEvent(int,bool)));
    // A spy made from a signature string that matches no signal only warns and then counts
    // nothing, which would let the unmuted row pass for the wrong reason.
    QVERIFY(mute.isValid());

    emit info()->cpPhoneCallSig(1);
    QVERIFY(bc->mCpCallActive);
    // The framework toggles the mute on the key; the stand-in does not.
    AudioControl::getInstance()->setMute(false, false);
    // At this point the audio is unmuted in both rows, so the tap that restores the mute can only
    // come from what the controller remembered at the start. That memory must be cleared
    // afterwards.
    emit info()->cpPhoneCallSig(0);
    QVERIFY(!bc->mCpCallActive);
    QVERIFY(!AppData::GetInstance()->isMutebefore());

    // Each tap gives two emissions, so 2 taps make 4, with the press at even positions and the
    // release at odd ones.
    QCOMPARE(mute.count(), muteTaps * 2);
    for (int i = 0; i < mute.count(); ++i) {
        QCOMPARE(mute.at(i).at(0).toInt(), 0x110024F);
        QCOMPARE(mute.at(i).at(1).toBool(), i % 2 == 0);
    }
    // A CarPlay call sends the same frame states as a Bluetooth one: 2 when it starts and 0 when
    // it ends.
    QCOMPARE(frames(), (QList<int>{2, 0}));
    QVERIFY(bc->mCallEndTimer);
    QCOMPARE(bc->mCallEndTimer->interval(), 500);
}

void TestPhone::phoneKeys_data()
{
    // "entry" picks the handler: "key" for handleBTKey(), "hangup" for handleBTHungup() and
    // "module" for HandleBTKeyByModule(). The hang-up handler takes no code, so the 190 in its
    // rows is there only for the reader.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("world");
    QTest::addColumn<QStringList>("expected");

    const QString bt = QStringLiteral("activity startActivity(btphone, false)");
    QTest::newRow("91 answers ringing") << "key" << 91 << QStringList{"status 2"} << QStringList{"info AcceptCall()"};
    QTest::newRow("91 hangs up active") << "key" << 91 << QStringList{"status 4"} << QStringList{"info RejectCall()"};
    // Key 91 both answers and hangs up, while 189 leaves an active call alone.
    QTest::newRow("189 on active: nothing") << "key" << 189 << QStringList{"status 4"} << QStringList();
    // With Android Auto present the module is asked through different calls: AcceptCall2() to
    // answer, RejectCall2() to end, and RejectIncomingCall() when the hang-up key refuses a
    // ringing call.
    QTest::newRow("189 answers with Android Auto") << "key" << 189 << QStringList{"status 2", "aa"}
                                                   << QStringList{"info AcceptCall2()"};
    QTest::newRow("91 ends outgoing with Android Auto") << "key" << 91 << QStringList{"status 3", "aa"}
                                                        << QStringList{"info RejectCall2()"};
    QTest::newRow("hang-up rejects ringing with Android Auto")
        << "hangup" << 190 << QStringList{"status 2", "aa"} << QStringList{"info RejectIncomingCall()"};
    QTest::newRow("hang-up ends a Bluetooth call") << "hangup" << 190 << QStringList{"status 4"}
                                                   << QStringList{"info RejectCall()"};
    // Both kinds of call are up here, and the CarPlay one wins: it gets a press and a release, and
    // the Bluetooth call gets nothing.
    QTest::newRow("hang-up in a CarPlay call") << "hangup" << 190 << QStringList{"cp 3", "status 4"}
                                               << QStringList{cpKey(0x1100243, true), cpKey(0x1100243, false)};
    QTest::newRow("hang-up idle: nothing") << "hangup" << 190 << QStringList() << QStringList();
    QTest::newRow("CarPlay call up: answer key") << "key" << 91 << QStringList{"state cpPhoneCallState"}
                                                 << QStringList{cpKey(0x1100234, true), cpKey(0x1100234, false)};
    QTest::newRow("phone view in front: its own key") << "key" << 189 << QStringList{"source 13"}
                                                      << QStringList{"info btPhoneKeyDispatch(189, 1)"};
    // With source 13 in front the key normally goes to the phone view itself. Running navigation,
    // or the home screen in the next row, turns that off, and the ladder goes on to start the
    // view.
    QTest::newRow("phone view, navigation running: 91 goes on") << "key" << 91 << QStringList{"source 13", "navi"}
                                                                << QStringList{bt};
    QTest::newRow("phone view under the home screen") << "key" << 189 << QStringList{"source 13", "home"}
                                                      << QStringList{bt};
    QTest::newRow("Android Auto present") << "key" << 91 << QStringList{"aa"}
                                          << QStringList{"activity startActivity(AndroidAuto, false)"};
    QTest::newRow("CarPlay linked: nothing") << "key" << 91 << QStringList{"state carplay"} << QStringList();
    QTest::newRow("iOS mirror") << "key" << 91 << QStringList{"state iosmirror"}
                                << QStringList{"prompt IOS Mirror Enabled!"};
    QTest::newRow("Carlife") << "key" << 91 << QStringList{"state carlife"} << QStringList{"prompt Carlife Enable!"};
    QTest::newRow("Bluetooth off") << "key" << 91 << QStringList{"bt off"}
                                   << QStringList{"prompt Please enable Bluetooth"};
    QTest::newRow("autolink: nothing") << "key" << 91 << QStringList{"state autolink"} << QStringList();
    QTest::newRow("no link: the phone view") << "key" << 91 << QStringList() << QStringList{bt};
    // Status 2 would be answered if the module were there, so the empty result comes from its
    // absence and not from an idle phone.
    QTest::newRow("module ladder without the module") << "module" << 91 << QStringList{"status 2", "no info"}
                                                      << QStringList();
}

void TestPhone::phoneKeys()
{
    QFETCH(QString, entry);
    QFETCH(int, code);
    QFETCH(QStringList, world);
    QFETCH(QStringList, expected);
    apply(world);
    if (entry == QLatin1String("key"))
        ctrl()->handleBTKey(code, 1);
    else if (entry == QLatin1String("hangup"))
        ctrl()->handleBTHungup();
    else
        ctrl()->HandleBTKeyByModule(code);
    // The whole list is compared, so an extra call, a missing release or a changed order fails the
    // row just as a wrong call does.
    QCOMPARE(effects(), expected);
}

void TestPhone::configurableButton_data()
{
    QTest::addColumn<bool>("longPress");
    QTest::addColumn<QStringList>("world");
    QTest::addColumn<QStringList>("expected");

    const QString bt = QStringLiteral("activity startActivity(btphone, false)");
    // Unlike the module ladder in phoneKeys_data(), this button still opens the phone view when
    // there is no module.
    QTest::newRow("no module: phone view") << false << QStringList{"no info"} << QStringList{bt};
    QTest::newRow("ringing: answer") << false << QStringList{"state btPhoneCallState", "status 2"}
                                     << QStringList{"info AcceptCall()"};
    QTest::newRow("active with Android Auto: end")
        << false << QStringList{"state btPhoneCallState", "status 4", "aa"} << QStringList{"info RejectCall2()"};
    // The Android Auto key needs both the linked state in the module and the presence flag in
    // AppData. CarPlay likewise needs both, and falls back to the phone view when only the state
    // is set.
    QTest::newRow("Android Auto linked: its phone key")
        << false << QStringList{"state AndroidAuto", "aa"} << QStringList{aaKey(0x1100239, true), aaKey(0x1100239, false)};
    // Only the press is expected here, with no release after it, and the view is started before
    // the key is sent.
    QTest::newRow("CarPlay linked: view and key pressed only")
        << false << QStringList{"state carplay", "carplay present"}
        << QStringList{"activity startActivity(carplay, false)", cpKey(0x1100283, true)};
    QTest::newRow("CarPlay linked but absent: phone view") << false << QStringList{"state carplay"} << QStringList{bt};
    QTest::newRow("CarPlay ringing: answer") << false << QStringList{"cp 2"}
                                             << QStringList{cpKey(0x1100234, true), cpKey(0x1100234, false)};
    QTest::newRow("CarPlay active: hang up") << false << QStringList{"cp 4"}
                                             << QStringList{cpKey(0x1100243, true), cpKey(0x1100243, false)};
    // A long press only refuses a ringing call. For an active one, Bluetooth or CarPlay, it does
    // nothing, where a short press would hang up.
    QTest::newRow("long: ringing Bluetooth rejected")
        << true << QStringList{"state btPhoneCallState", "status 2"} << QStringList{"info RejectCall()"};
    QTest::newRow("long: active Bluetooth nothing")
        << true << QStringList{"state btPhoneCallState", "status 4"} << QStringList();
    QTest::newRow("long: CarPlay ringing rejected") << true << QStringList{"cp 2"}
                                                    << QStringList{cpKey(0x1100243, true), cpKey(0x1100243, false)};
    QTest::newRow("long: CarPlay active nothing") << true << QStringList{"cp 4"} << QStringList();
}

void TestPhone::configurableButton()
{
    QFETCH(bool, longPress);
    QFETCH(QStringList, world);
    QFETCH(QStringList, expected);
    apply(world);
    if (longPress)
        ctrl()->handleTessaroBTLongKey(0, 0);
    else
        ctrl()->handleTessaroBTKey(0, 0);
    QCOMPARE(effects(), expected);
}

void TestPhone::busyPrompt_data()
{
    QTest::addColumn<QStringList>("world");
    QTest::addColumn<QString>("text");

    QTest::newRow("Android Auto") << QStringList{"state AndroidAuto", "aa"} << "Android Auto is already connected.";
    // Android Auto needs its presence flag as well as its state to be named; without it the
    // general text is used. CarPlay is named on its state alone.
    QTest::newRow("Android Auto state, not present")
        << QStringList{"state AndroidAuto"} << "Bluetooth function is occupied.";
    QTest::newRow("CarPlay") << QStringList{"state carplay"} << "Apple CarPlay is already connected.";
    QTest::newRow("nothing linked") << QStringList() << "Bluetooth function is occupied.";
    QTest::newRow("no module: silent") << QStringList{"no info"} << "";
}

void TestPhone::busyPrompt()
{
    QFETCH(QStringList, world);
    QFETCH(QString, text);
    apply(world);
    ctrl()->showBtBusyPrompt();
    ComDialog *dialog = ctrl()->mModuleDialog;
    // No dialog is turned into a null QString, which compares equal to the empty text of the
    // silent row.
    QCOMPARE(dialog ? dialog->findChild<QLabel *>(QStringLiteral("message"))->text() : QString(), text);
    if (dialog)
        QCOMPARE(ctrl()->mDialogTimer->interval(), 5000);
}

void TestPhone::views()
{
    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();
    // The dialog is opened first to show that going to the phone view hides it without destroying
    // it.
    bc->showModuleDialog(QStringLiteral("Search?"));
    bc->goToBluetoothView();
    QVERIFY(bc->mModuleDialog->isHidden());
    data->setIsHaveCarplay(true);
    bc->goToBluetoothView();
    bc->goToSetupDeviceView();
    // The parameter and the mode to enter are handed over through AppData, so they do not appear
    // in the recorded calls and are checked separately.
    QCOMPARE(data->getStartActivityParam(), 253);
    bc->changeToBTSetupMode();
    QCOMPARE(data->getWhichModeToEnter(), 6);
    // Nothing was cleared since init(), so this one list covers all the view changes above, in
    // order.
    QCOMPARE(effects(), (QStringList{"activity startActivity(btphone, false)", "activity startActivity(device, false)",
                                     "activity startActivity(setup, false)", "info goToSetupPage(2)",
                                     "activity startActivity(btphone, false)", "prompt Search?"}));
}

// The include after this line brings in the meta-object code of the Q_OBJECT class declared in
// this source file. It has to follow the class, and QtTest finds the test slots through it.
PK_TEST_MAIN(TestPhone)
#include "tst_phone.moc"
