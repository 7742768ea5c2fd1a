// The phone-projection prompts: each question with its buttons, time and
// answers, the pairing and call-request prompts, the Android Auto phone
// chooser the controller opens and closes, and the wake-ups of Android Auto.

#include "pktest.h"

#include "dialogprobe.h"

#include "base/basecontrol/basecontrol.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/topdialog/topdialog.h"

#include "appdata/appdata.h"
#include "appframework/androidautomoduleobject.h"
#include "appframework/eventprivatedata.h"
#include "appframework/eventtypes.h"
#include "appframework/modulemanager.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "util/clock.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxtablelist.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

using kxappframework::ModuleManager;

namespace {

BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// deleteLater() only posts an event, and a test function does not get back to the event loop
// before it ends. Delivering the DeferredDelete events here lets a QPointer check right afterwards
// see whether the object is really gone.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// Gives the full interval in milliseconds, not the time left. A missing timer and a stopped one
// both give -1, which is the value the "first run" row expects.
int runningDialogTimer()
{
    QTimer *timer = ctrl()->mDialogTimer;
    return timer && timer->isActive() ? timer->interval() : -1;
}

// What went out to the modules and the information module, in order: user
// events as "<module> <index>" (each sent with true), the information
// module's emissions by name.
QStringList outgoing()
{
    QStringList out;
    for (const standin::Call &call : standin::Record::all()) {
        // For a module event the arguments are read as module, event type name, index and
        // parameter. With "carplay", the user type's name, 18 and true, the line becomes "carplay
        // 18".
        if (call.source == QLatin1String("module") && call.name == QLatin1String("event")
            && call.args.value(1).toString() == kxappframework::eventTypeName(kxappframework::UserType)) {
            QString line = call.args.value(0).toString() + QLatin1Char(' ') + call.args.value(2).toString();
            // An event sent with another parameter gets a suffix that no expected list contains,
            // so the comparison fails and the message shows why.
            if (call.args.value(3) != QVariant(true))
                line += QStringLiteral(" (not true)");
            out << line;
        } else if (call.source == QLatin1String("info")) {
            out << QStringLiteral("info ") + call.name;
        }
    }
    // Reading empties the record, so a second call returns just what was sent since the first.
    // Calls that a test wants from Record::of() have to be read before this runs.
    standin::Record::clear();
    return out;
}

void build(const QString &question)
{
    BaseControl *bc = ctrl();
    if (question == QLatin1String("CarPlay confirm"))
        bc->showcarplayconfirmdialogSlot(QStringLiteral("iPhone"));
    else if (question == QLatin1String("wireless Android Auto"))
        bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 4);
    else if (question == QLatin1String("paired max"))
        bc->showbtpairedmaxdialogSlot();
    else if (question == QLatin1String("Bluetooth visible"))
        bc->showBluetoohVisibledialog(QStringLiteral("Visible"));
    else if (question == QLatin1String("auto-connect"))
        bc->showBluetoohAutoConnectDialog(QStringLiteral("Connect?"));
    else if (question == QLatin1String("wireless time-out"))
        bc->showCPWirelessTimeoutdialogSlot(QStringLiteral("Timed out"));
    else if (question == QLatin1String("call request"))
        bc->ShowCallRequestInfo();
    else if (question == QLatin1String("first run"))
        bc->showFRXDialog(QStringLiteral("Start Android Auto now?"));
    else if (question == QLatin1String("new device"))
        bc->showDeviceModuleDialog(QStringLiteral("USB"));
    else if (question == QLatin1String("DVR stop"))
        bc->showDvrStopdialogSlot(QStringLiteral("DVR stopped"));
    else if (question == QLatin1String("prompt"))
        bc->showModuleDialog(QStringLiteral("No Device"));
    else if (question == QLatin1String("TPMS without a time"))
        bc->showTpmsDialog(QStringLiteral("Tyre pressure low"), 0);
    else if (question == QLatin1String("search device"))
        bc->showSearchDeviceDialog(QStringLiteral("Connect a device?"), 5000);
    else if (question == QLatin1String("pairing prompt")) {
        // A key of its own each time: the same key is shown only once.
        static unsigned int passKey = 700000;
        bc->showPairInfoInfo(++passKey, QStringLiteral("Phone"), false);
    } else
        QFAIL(qPrintable(QStringLiteral("no builder for ") + question));
}

// Made while reversing, a kit dialog keeps its mask hidden for good.
bool inert(QWidget *dialog)
{
    return child<QWidget>(dialog, "background")->isHidden();
}

// Looks at the controller's own pointers, so a dialog that is merely hidden still counts as open.
// The device chooser and its timer are not covered and are checked separately.
bool allClosed()
{
    BaseControl *bc = ctrl();
    return !bc->mModuleDialog && !bc->mDialogTimer && !bc->mTopDialog;
}

// Hands the controller a callback event as if a module had answered. sendEvent() delivers it
// before returning, so the event can live on the stack and the result can be checked on the next
// line.
void sendCallback(int idx, const QVariant &param,
                  const QSharedPointer<kxappframework::EventPrivateData> &priv =
                      QSharedPointer<kxappframework::EventPrivateData>())
{
    kxappframework::SysEvent event(kxappframework::CBKType, idx, param, -1, priv);
    QCoreApplication::sendEvent(ctrl(), &event);
}

} // namespace

class TestProjection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void questions_data();
    void questions();
    void connectingPromptOwnsItsDialog_data();
    void connectingPromptOwnsItsDialog();
    void questionOnHiddenDialogIsShown_data();
    void questionOnHiddenDialogIsShown();
    void autoConnectOverAnOpenPrompt();
    void reuseForgetsTheCallRequest_data();
    void reuseForgetsTheCallRequest();
    void timerEndFollowsTheScreen_data();
    void timerEndFollowsTheScreen();
    void inertDialogReplacedAfterReverse_data();
    void inertDialogReplacedAfterReverse();
    void firstRunCancelRemembered();
    void usbAndroidAutoAnswer_data();
    void usbAndroidAutoAnswer();
    void availableStrip_data();
    void availableStrip();
    void passKey();
    void callRequestTwice();
    void callbackEvents_data();
    void callbackEvents();
    void chooserStates_data();
    void chooserStates();
    void chooserLife_data();
    void chooserLife();
    void chooserReopenedInOneTurn_data();
    void chooserReopenedInOneTurn();
    void suspendDeletesTheChooser();
    void androidAutoWakeUps();
};

void TestProjection::init()
{
    pk::resetWorld();
    // The controller outlives the single test, so prompts and a chooser from before are closed
    // through its own slots, and their posted deletes are carried out before the modules are set
    // up.
    ctrl()->dialogTimeSlot();
    ctrl()->exitSelectSlot();
    flushDeletes();
    ModuleManager::self()->addModule(QStringLiteral("carplay"));
    ModuleManager::self()->addModule(QStringLiteral("bluetooth"));
    ModuleManager::self()->addModule(QStringLiteral("androidauto"));
    // Dropping the held information module first means that checkspInfo() has to obtain it again,
    // rather than report success for the one it kept from an earlier row.
    ctrl()->mInfoModule.clear();
    QVERIFY(ctrl()->checkspInfo());
    // This comes last so that nothing recorded during the set-up turns up in the first outgoing()
    // of a test.
    standin::Record::clear();
}

void TestProjection::cleanup()
{
    // Several tests end with a prompt or chooser still open on purpose. Both are closed here
    // before the leak check looks at what remains.
    ctrl()->dialogTimeSlot();
    ctrl()->exitSelectSlot();
    PK_VERIFY_NO_LEAKS();
}

void TestProjection::questions_data()
{
    // Times are in milliseconds, with -1 for no running timer. The three lists use the line format
    // of outgoing(), and an empty list means that nothing may be sent, not that the case is
    // skipped.
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<int>("time");
    QTest::addColumn<QStringList>("onTimeout");
    QTest::addColumn<QStringList>("onOk");
    QTest::addColumn<QStringList>("onCancel");

    const QStringList none;
    const QStringList connecting{"info changeAADeviceConnectState"};
    // Letting this question run out counts as a refusal: the time-out and Cancel both send 18, and
    // OK sends 17.
    QTest::newRow("CarPlay confirm") << "CarPlay confirm" << "OK+Cancel" << 30000 << QStringList{"carplay 18"}
                                     << QStringList{"carplay 17"} << QStringList{"carplay 18"};
    QTest::newRow("wireless Android Auto") << "wireless Android Auto" << "OK+Cancel" << 30000 << none << connecting
                                           << none;
    QTest::newRow("paired max") << "paired max" << "OK+Cancel" << 6000 << none << QStringList{"carplay 20"}
                                << QStringList{"carplay 21"};
    QTest::newRow("Bluetooth visible: silent time-out") << "Bluetooth visible" << "OK" << 300000 << none
                                                        << QStringList{"bluetooth 16"} << none;
    QTest::newRow("auto-connect: time-out as OK") << "auto-connect" << "OK" << 240000
                                                  << QStringList{"bluetooth 33"} << QStringList{"bluetooth 33"}
                                                  << none;
    QTest::newRow("wireless time-out") << "wireless time-out" << "none" << 6000 << none << none << none;
    QTest::newRow("call request") << "call request" << "OK+Cancel" << 6000 << none
                                  << QStringList{"info ShowCallRequestInfo_okbtnClicked"}
                                  << QStringList{"info ShowCallRequestInfo_nobtnClicked"};
    // With a time of -1 the time-out part of questions() is not run, so the empty onTimeout list
    // is not compared for this row.
    QTest::newRow("first run: no timer") << "first run" << "OK+Cancel" << -1 << none
                                         << QStringList{"info signalFRXActivated"} << none;
}

// Each question is built afresh for the time-out and again for each answer, since an answer
// normally takes the dialog away.
void TestProjection::questions()
{
    QFETCH(QString, question);
    QFETCH(QString, buttons);
    QFETCH(int, time);
    QFETCH(QStringList, onTimeout);
    QFETCH(QStringList, onOk);
    QFETCH(QStringList, onCancel);
    BaseControl *bc = ctrl();

    // Unanswered: the timer's own end, fired without waiting.
    build(question);
    QPointer<ComDialog> dialog = bc->mModuleDialog;
    QVERIFY(dialog);
    QVERIFY(!dialog->isHidden());
    QCOMPARE(buttonsShown(dialog), buttons);
    QCOMPARE(runningDialogTimer(), time);
    if (time > 0) {
        QVERIFY(pk::fireTimer(bc->mDialogTimer));
        QCOMPARE(outgoing(), onTimeout);
        QVERIFY(allClosed());
    }
    // A question without a timer is still open at this point and has to go before the loop builds
    // it again. After a time-out this finds nothing left to close. The record is cleared so that
    // the closing does not count as an answer.
    ctrl()->dialogTimeSlot();
    standin::Record::clear();

    // Answered, by each button that is shown.
    const struct {
        const char *name;
        QStringList events;
    } answers[] = {{"okButton", onOk}, {"cancelButton", onCancel}};
    for (const auto &answer : answers) {
        build(question);
        dialog = bc->mModuleDialog;
        auto *button = child<KxIconButton>(dialog, answer.name);
        // isVisibleTo() asks whether the button would show together with the dialog, so it does
        // not depend on the window being on screen. Skipping leaves the question open: the next
        // build() or cleanup() takes it from there.
        if (!button->isVisibleTo(dialog))
            continue;
        // Whatever was sent while the question was being shown is dropped, leaving just the effect
        // of the tap.
        standin::Record::clear();
        // Emitting the button's signal stands for the tap. Directly connected slots have run by
        // the time it returns, so the events can be read at once.
        emit button->btnReleased(QString());
        QCOMPARE(outgoing(), answer.events);
        // The Bluetooth questions ignore Cancel and stay up.
        const bool ignored = question.startsWith(QLatin1String("Bluetooth visible"))
                             || question.startsWith(QLatin1String("auto-connect"));
        if (ignored && QLatin1String(answer.name) == QLatin1String("cancelButton"))
            QCOMPARE(bc->mModuleDialog, dialog.data());
        else
            QVERIFY(bc->mModuleDialog != dialog.data());
        // OK on an Android Auto question leaves the "connecting" prompt up in place of the
        // question. It is closed and deleted here so that the next round starts without a dialog.
        ctrl()->dialogTimeSlot();
        flushDeletes();
    }
}

void TestProjection::connectingPromptOwnsItsDialog_data()
{
    QTest::addColumn<QString>("question");
    QTest::newRow("first-run question") << "first run";
    QTest::newRow("wireless question") << "wireless Android Auto";
}

// The OK of both Android Auto questions says "connecting": the prompt shows
// on a dialog of its own for 3000 ms, and its end leaves no timer behind
// that would close the next question.
void TestProjection::connectingPromptOwnsItsDialog()
{
    QFETCH(QString, question);
    BaseControl *bc = ctrl();
    build(question);
    QPointer<ComDialog> asked = bc->mModuleDialog;
    emit child<KxIconButton>(asked, "okButton")->btnReleased(QString());
    // The question's dialog is deleted through a posted event, so without this the QPointer could
    // still be set although the dialog is on its way out.
    flushDeletes();
    QVERIFY(!asked);
    QVERIFY(bc->mModuleDialog);
    QVERIFY(!bc->mModuleDialog->isHidden());
    QCOMPARE(messageOf(bc->mModuleDialog), QStringLiteral("Android Auto is connecting..."));
    QCOMPARE(runningDialogTimer(), 3000);

    QVERIFY(pk::fireTimer(bc->mDialogTimer));
    QVERIFY(allClosed());
    // The first-run question starts no timer of its own, so a timer found after it could only be
    // one left over from the connecting prompt.
    build(QStringLiteral("first run"));
    QVERIFY(!bc->mDialogTimer);
    QVERIFY(bc->mModuleDialog);
}

void TestProjection::questionOnHiddenDialogIsShown_data()
{
    // The hide column picks the way the first dialog is hidden: "module" calls hideModuleDialog(),
    // and "pair" emits sigHidePairInfo().
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("hide");
    QTest::newRow("paired max after hideModuleDialog") << "paired max" << "module";
    QTest::newRow("Bluetooth visible after hidePairInfo") << "Bluetooth visible" << "pair";
    QTest::newRow("auto-connect after hidePairInfo") << "auto-connect" << "pair";
    QTest::newRow("wireless time-out after hideModuleDialog") << "wireless time-out" << "module";
    QTest::newRow("call request after hidePairInfo") << "call request" << "pair";
}

void TestProjection::questionOnHiddenDialogIsShown()
{
    QFETCH(QString, question);
    QFETCH(QString, hide);
    BaseControl *bc = ctrl();
    // The call request serves merely as a dialog to hide. Hiding keeps the object in
    // mModuleDialog, unlike closing, and that is the state the next question has to cope with.
    bc->ShowCallRequestInfo();
    if (hide == QLatin1String("module"))
        bc->hideModuleDialog();
    else
        emit bc->sigHidePairInfo();
    QPointer<ComDialog> hidden = bc->mModuleDialog;
    QVERIFY(hidden->isHidden());
    build(question);
    // The same pointer shows that the hidden dialog was reused and not replaced. A question that
    // only changed the text would stay invisible, which the next check catches.
    QCOMPARE(bc->mModuleDialog, hidden.data());
    QVERIFY(!hidden->isHidden());
}

void TestProjection::autoConnectOverAnOpenPrompt()
{
    // The open prompt's timer ends in closing only: no OK for the module.
    BaseControl *bc = ctrl();
    bc->showModuleDialog(QStringLiteral("No Device"));
    bc->showBluetoohAutoConnectDialog(QStringLiteral("Connect?"));
    QCOMPARE(messageOf(bc->mModuleDialog), QStringLiteral("Connect?"));
    QCOMPARE(runningDialogTimer(), 240000);
    standin::Record::clear();
    QVERIFY(pk::fireTimer(bc->mDialogTimer));
    QCOMPARE(outgoing(), QStringList());
    QVERIFY(allClosed());

    // Opened with no prompt before it, this question would send "bluetooth 33" when its time ran
    // out. Hiding it must close it without that answer.
    bc->showBluetoohAutoConnectDialog(QStringLiteral("Connect?"));
    bc->hideBluetoohAutoConnectDialog();
    QCOMPARE(outgoing(), QStringList());
    QVERIFY(allClosed());
}

void TestProjection::reuseForgetsTheCallRequest_data()
{
    QTest::addColumn<QString>("question");
    QTest::newRow("paired max") << "paired max";
    QTest::newRow("Bluetooth visible") << "Bluetooth visible";
    QTest::newRow("wireless time-out") << "wireless time-out";
    QTest::newRow("auto-connect") << "auto-connect";
    QTest::newRow("new device") << "new device";
    QTest::newRow("DVR stop") << "DVR stop";
}

// A question that reused the call request's dialog is no call request: the
// next request is put up whole, with its buttons and its own answers.
void TestProjection::reuseForgetsTheCallRequest()
{
    QFETCH(QString, question);
    BaseControl *bc = ctrl();
    bc->ShowCallRequestInfo();
    build(question);
    bc->ShowCallRequestInfo();

    ComDialog *dialog = bc->mModuleDialog;
    QCOMPARE(dialog->objectName(), QStringLiteral("CallRequestInfo"));
    QCOMPARE(messageOf(dialog), QStringLiteral("There is a BT call do you want to reject it?"));
    QCOMPARE(buttonsShown(dialog), QStringLiteral("OK+Cancel"));
    standin::Record::clear();
    emit child<KxIconButton>(dialog, "okButton")->btnReleased(QString());
    QCOMPARE(outgoing(), QStringList{"info ShowCallRequestInfo_okbtnClicked"});
}

void TestProjection::timerEndFollowsTheScreen_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("then");

    // The later prompt owns the shared timer's end: an earlier question's
    // time-out answer is not sent for it.
    QTest::newRow("auto-connect, then the pairing prompt") << "auto-connect" << "pairing prompt";
    QTest::newRow("auto-connect, then a new device") << "auto-connect" << "new device";
    QTest::newRow("CarPlay confirm, then No Device") << "CarPlay confirm" << "prompt";
    QTest::newRow("CarPlay confirm, then paired max") << "CarPlay confirm" << "paired max";
    QTest::newRow("CarPlay confirm, then auto-connect taking over") << "CarPlay confirm" << "auto-connect";
    QTest::newRow("CarPlay confirm, then a new device") << "CarPlay confirm" << "new device";
    QTest::newRow("CarPlay confirm, then DVR stop") << "CarPlay confirm" << "DVR stop";
    QTest::newRow("CarPlay confirm, then TPMS without a time") << "CarPlay confirm" << "TPMS without a time";
}

void TestProjection::timerEndFollowsTheScreen()
{
    QFETCH(QString, first);
    QFETCH(QString, then);
    BaseControl *bc = ctrl();
    build(first);
    build(then);
    standin::Record::clear();
    QVERIFY(pk::fireTimer(bc->mDialogTimer));
    QCOMPARE(outgoing(), QStringList());
    QVERIFY(allClosed());
}

void TestProjection::inertDialogReplacedAfterReverse_data()
{
    QTest::addColumn<QString>("question");
    QTest::newRow("prompt") << "prompt";
    QTest::newRow("paired max") << "paired max";
    QTest::newRow("Bluetooth visible") << "Bluetooth visible";
    QTest::newRow("auto-connect") << "auto-connect";
    QTest::newRow("wireless time-out") << "wireless time-out";
    QTest::newRow("call request") << "call request";
    QTest::newRow("first run") << "first run";
    QTest::newRow("new device") << "new device";
    QTest::newRow("DVR stop") << "DVR stop";
    QTest::newRow("search device") << "search device";
}

// Asked in reverse gear, the question's dialog is inert; asked again after
// it, the question gets a dialog that can be seen and answered.
void TestProjection::inertDialogReplacedAfterReverse()
{
    QFETCH(QString, question);
    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();
    data->setIsReversing(true);
    build(question);
    QPointer<ComDialog> inReverse = bc->mModuleDialog;
    QVERIFY(inReverse && inert(inReverse));
    data->setIsReversing(false);

    build(question);
    ComDialog *dialog = bc->mModuleDialog;
    QVERIFY(dialog && dialog != inReverse.data());
    QVERIFY(!dialog->isHidden());
    QVERIFY(!inert(dialog));
    flushDeletes();
    QVERIFY(!inReverse);
}

void TestProjection::firstRunCancelRemembered()
{
    AppData *data = AppData::GetInstance();
    build(QStringLiteral("first run"));
    emit child<KxIconButton>(ctrl()->mModuleDialog, "okButton")->btnReleased(QString());
    QVERIFY(!data->getFRXDialog());
    ctrl()->dialogTimeSlot();

    build(QStringLiteral("first run"));
    emit child<KxIconButton>(ctrl()->mModuleDialog, "cancelButton")->btnReleased(QString());
    QVERIFY(data->getFRXDialog());
}

void TestProjection::usbAndroidAutoAnswer_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("OK") << 0 << QStringList{"androidauto 34"};
    QTest::newRow("Cancel") << 1 << QStringList();
    QTest::newRow("another value") << 2 << QStringList();
}

// The host raises the question; every answer closes the controller's dialogs.
void TestProjection::usbAndroidAutoAnswer()
{
    QFETCH(int, button);
    QFETCH(QStringList, events);
    BaseControl *bc = ctrl();
    bc->showModuleDialog(QStringLiteral("Android Auto over USB?"));
    standin::Record::clear();
    bc->showUsbAaAttach_btnClickedSlot(ComDialog::BtnId(button));
    QCOMPARE(outgoing(), events);
    QVERIFY(allClosed());
}

void TestProjection::availableStrip_data()
{
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QStringList>("events");
    QTest::newRow("tap inside") << true << QStringList{"carplay 22"};
    QTest::newRow("tap outside") << false << QStringList();
}

void TestProjection::availableStrip()
{
    QFETCH(bool, inside);
    QFETCH(QStringList, events);
    BaseControl *bc = ctrl();
    // The strip lives in mTopDialog but uses the same mDialogTimer as the module dialog, which is
    // why runningDialogTimer() can read its 6000 ms.
    bc->showavailabledialogSlot(QStringLiteral("CarPlay available"));
    QVERIFY(bc->mTopDialog);
    QCOMPARE(runningDialogTimer(), 6000);
    // The flag says whether the tap was inside the strip. Either way the strip and its timer go,
    // but only a tap inside sends "carplay 22".
    emit bc->mTopDialog->dialogClicked(inside);
    QCOMPARE(outgoing(), events);
    QVERIFY(allClosed());
}

void TestProjection::passKey()
{
    BaseControl *bc = ctrl();
    AppData *data = AppData::GetInstance();

    // Zero is no key.
    bc->showPairInfoInfo(0, QStringLiteral("Phone"), false);
    QVERIFY(!bc->mModuleDialog);

    // In a call or while reversing nothing is shown, and nothing remembered.
    data->setPhoneCallStatus(2);
    bc->showPairInfoInfo(987, QStringLiteral("Phone"), false);
    // The call status is put back before reversing is set, so each of the two conditions has to
    // block the prompt by itself.
    data->setPhoneCallStatus(1);
    data->setIsReversing(true);
    bc->showPairInfoInfo(987, QStringLiteral("Phone"), false);
    data->setIsReversing(false);
    QVERIFY(!bc->mModuleDialog);

    // This is the key that was refused twice above. It shows now only if those refusals did not
    // store it. Going through the signal also checks that the controller is connected to the
    // information module.
    emit InfoModuleStandin::infoModule()->btSendPairInfo(987, QStringLiteral("Phone"), true);
    QVERIFY(bc->mModuleDialog);
    // The key is padded with zeros to six digits, so 987 reads 000987, while 123456 further down
    // stays as it is.
    QCOMPARE(messageOf(bc->mModuleDialog), QStringLiteral("pass key: 000987"));
    QCOMPARE(runningDialogTimer(), 2000);

    // The same key again shows nothing.
    bc->dialogTimeSlot();
    // The first prompt was closed just before, so an empty mModuleDialog here comes from the
    // remembered key and not from a dialog that was still open.
    bc->showPairInfoInfo(987, QStringLiteral("Phone"), false);
    QVERIFY(!bc->mModuleDialog);
    bc->showPairInfoInfo(123456, QStringLiteral("Phone"), false);
    QCOMPARE(messageOf(bc->mModuleDialog), QStringLiteral("pass key: 123456"));
}

void TestProjection::callRequestTwice()
{
    BaseControl *bc = ctrl();
    emit InfoModuleStandin::infoModule()->CallRequestInfo();
    QPointer<ComDialog> dialog = bc->mModuleDialog;
    QCOMPARE(dialog->objectName(), QStringLiteral("CallRequestInfo"));
    QCOMPARE(messageOf(dialog), QStringLiteral("There is a BT call do you want to reject it?"));
    // start(10) changes the interval to 10. The 6000 read after the second request therefore
    // proves that the timer was set again; without this step it would read 6000 either way.
    bc->mDialogTimer->start(10);
    emit InfoModuleStandin::infoModule()->CallRequestInfo();
    QCOMPARE(bc->mModuleDialog, dialog.data());
    QCOMPARE(runningDialogTimer(), 6000);

    // One answer per tap, however often it was asked.
    standin::Record::clear();
    emit child<KxIconButton>(dialog, "okButton")->btnReleased(QString());
    QCOMPARE(outgoing(), QStringList{"info ShowCallRequestInfo_okbtnClicked"});

    // Another question in the module dialog is replaced by the request.
    bc->showbtpairedmaxdialogSlot();
    // The paired-max dialog is visible here, not hidden, and belongs to another question. The
    // request must delete it and use a dialog of its own, recognised by its object name.
    QPointer<ComDialog> other = bc->mModuleDialog;
    bc->ShowCallRequestInfo();
    flushDeletes();
    QVERIFY(!other);
    QCOMPARE(bc->mModuleDialog->objectName(), QStringLiteral("CallRequestInfo"));

    // The information module can also withdraw the request itself, and that must remove the timer
    // along with the dialog.
    emit InfoModuleStandin::infoModule()->ShowCallRequestInfo_DialogInVisible();
    QVERIFY(allClosed());
}

void TestProjection::callbackEvents_data()
{
    QTest::addColumn<int>("idx");
    QTest::addColumn<bool>("reversing");
    QTest::addColumn<QString>("message");

    QTest::newRow("38 CarPlay confirm") << 38 << false << "iPhone";
    QTest::newRow("38 while reversing") << 38 << true << "";
    QTest::newRow("18 first run") << 18 << false << "Start Android Auto now?";
    QTest::newRow("18 while reversing") << 18 << true << "";
    QTest::newRow("29 Bluetooth visible") << 29 << false << "iPhone";
    QTest::newRow("39 paired max") << 39 << false << "BT pairedmax,do you want to continue the connection?";
    QTest::newRow("42 wireless time-out") << 42 << false << "iPhone";
    // Questions that need an answer wait until the camera is gone.
    QTest::newRow("29 while reversing") << 29 << true << "";
    QTest::newRow("39 while reversing") << 39 << true << "";
    QTest::newRow("42 while reversing") << 42 << true << "";
}

void TestProjection::callbackEvents()
{
    QFETCH(int, idx);
    QFETCH(bool, reversing);
    QFETCH(QString, message);
    AppData::GetInstance()->setIsReversing(reversing);
    sendCallback(idx, QStringLiteral("iPhone"));
    ComDialog *dialog = ctrl()->mModuleDialog;
    QCOMPARE(dialog ? messageOf(dialog) : QString(), message);
}

void TestProjection::chooserStates_data()
{
    // The entry column picks the function: "select" is showDeviceSelectDialog() and "list" is
    // showDeviceListDialog(). They differ for state 4, where the first asks a question and the
    // second does nothing.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("activity");
    QTest::addColumn<bool>("question");

    QTest::newRow("select 0 starts") << "select" << 0 << "startActivity(AndroidAuto, false)" << false;
    QTest::newRow("select 1 leaves") << "select" << 1 << "stopActivity(AndroidAuto)" << false;
    QTest::newRow("select 4 asks") << "select" << 4 << "" << true;
    QTest::newRow("select -1 nothing") << "select" << -1 << "" << false;
    QTest::newRow("list 0 starts") << "list" << 0 << "startActivity(AndroidAuto, false)" << false;
    QTest::newRow("list 4 nothing") << "list" << 4 << "" << false;
    QTest::newRow("list -1 nothing") << "list" << -1 << "" << false;
}

void TestProjection::chooserStates()
{
    QFETCH(QString, entry);
    QFETCH(int, state);
    QFETCH(QString, activity);
    QFETCH(bool, question);
    if (entry == QLatin1String("select"))
        ctrl()->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), state);
    else
        ctrl()->showDeviceListDialog(QStringLiteral("AndroidAuto"), state);
    QStringList activities;
    // section() from field 1 drops the first word and keeps all the rest, so the space inside
    // "startActivity(AndroidAuto, false)" survives.
    for (const standin::Call &call : standin::Record::of(QStringLiteral("activity")))
        activities << call.toString().section(QLatin1Char(' '), 1);
    QCOMPARE(activities, activity.isEmpty() ? QStringList() : QStringList(activity));
    QCOMPARE(ctrl()->mModuleDialog != nullptr, question);
    // None of the states in this table may open the phone chooser. State 2 does that, and
    // chooserLife() covers it.
    QVERIFY(!ctrl()->mDeviceSelect);
}

void TestProjection::chooserLife_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("tap outside") << "outside";
    QTest::newRow("30 s without a state 2") << "timer";
    QTest::newRow("state 3") << "state 3";
    QTest::newRow("a phone picked") << "phone";
}

void TestProjection::chooserLife()
{
    QFETCH(QString, end);
    BaseControl *bc = ctrl();
    auto *module = qobject_cast<kxappframework::AndroidAutoModuleObject *>(
        ModuleManager::self()->getModule(QStringLiteral("androidauto"))->getModuleObj());
    // One phone is enough: it gives the chooser's list the row 0 that the "a phone picked" case
    // clicks.
    QSharedPointer<QHash<quint64, QString> > phones(new QHash<quint64, QString>{{7, QStringLiteral("Pixel")}});
    module->setOnlinePhones(7, phones);

    // A private-data name and a state 2 from the module's callback.
    QSharedPointer<kxappframework::EventPrivateData> priv(
        new kxappframework::EventPrivateData(QStringLiteral("AndroidAuto"), QVariant()));
    // Callback 15 carries the state as its parameter and the device name in the private data, and
    // leads to the same chooser as a direct showDeviceSelectDialog() call with state 2.
    sendCallback(15, 2, priv);
    QPointer<ComDeviceSelect> chooser = bc->mDeviceSelect.data();
    QVERIFY(chooser);
    QVERIFY(!chooser->isHidden());
    QCOMPARE(chooser->getDeviceType(), ComDeviceSelect::AndroidAutoDevice);
    // The chooser is a child of the UI hierarchy 0 widget and fills the system view rectangle, so
    // a tap beside the list still lands on the chooser's own background.
    QCOMPARE(chooser->parentWidget(), kxappframework::UIManager::getUIHerarchy(0));
    QCOMPARE(chooser->geometry(), kxappframework::UIManager::getSystemViewRect());
    QTimer *timer = bc->mDeviceSelectTimer;
    QCOMPARE(timer->interval(), 30000);

    // A second state 2 keeps the chooser and restarts its time.
    timer->start(10);
    // The interval was just set to 10, so reading 30000 afterwards shows a real restart. The
    // pointers must stay the same, or a second chooser or timer would have been created.
    bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 2);
    QCOMPARE(bc->mDeviceSelect.data(), chooser.data());
    QCOMPARE(bc->mDeviceSelectTimer, timer);
    QCOMPARE(timer->interval(), 30000);

    if (end == QLatin1String("outside"))
        emit child<KxMaskBackground>(chooser, "outBackground")->pressMask(QPoint(1, 1));
    else if (end == QLatin1String("timer"))
        QVERIFY(pk::fireTimer(timer));
    else if (end == QLatin1String("state 3"))
        bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 3);
    else {
        auto *list = chooser->findChild<KxTableList *>(QStringLiteral("list"));
        emit list->itemClicked(list->model()->index(0, 0));
    }
    // All four ends have to meet the same checks below, and the chooser may be waiting for its
    // posted delete, so the deletes are carried out first.
    flushDeletes();
    QVERIFY(!chooser);
    QVERIFY(!bc->mDeviceSelect);
    // No timer runs on for a chooser that is gone.
    QVERIFY(!bc->mDeviceSelectTimer || !bc->mDeviceSelectTimer->isActive());
}

void TestProjection::chooserReopenedInOneTurn_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("state 3") << "state 3";
    QTest::newRow("tap outside") << "outside";
}

// Closed and asked for again before the event loop deletes it: the new
// state 2 gets a chooser of its own, and the old one's end leaves the new
// one's 30 s running.
void TestProjection::chooserReopenedInOneTurn()
{
    QFETCH(QString, end);
    BaseControl *bc = ctrl();
    bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 2);
    QPointer<ComDeviceSelect> closed = bc->mDeviceSelect.data();
    if (end == QLatin1String("state 3"))
        bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 3);
    else
        emit child<KxMaskBackground>(closed, "outBackground")->pressMask(QPoint(1, 1));
    bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 2);
    QPointer<ComDeviceSelect> reopened = bc->mDeviceSelect.data();
    QVERIFY(reopened && reopened != closed);

    flushDeletes();
    QVERIFY(!closed);
    QVERIFY(reopened);
    QCOMPARE(bc->mDeviceSelect.data(), reopened.data());
    QVERIFY(!reopened->isHidden());
    QVERIFY(bc->mDeviceSelectTimer && bc->mDeviceSelectTimer->isActive());
    QCOMPARE(bc->mDeviceSelectTimer->interval(), 30000);
}

void TestProjection::suspendDeletesTheChooser()
{
    BaseControl *bc = ctrl();
    bc->showDeviceSelectDialog(QStringLiteral("AndroidAuto"), 2);
    QPointer<ComDeviceSelect> chooser = bc->mDeviceSelect.data();
    QVERIFY(chooser);
    bc->suspendBeginSlot();
    flushDeletes();
    QVERIFY(!chooser);
    // Stricter than in chooserLife(), where a stopped timer may remain: after a suspend the timer
    // pointer itself must be null.
    QVERIFY(!bc->mDeviceSelectTimer);
}

void TestProjection::androidAutoWakeUps()
{
    BaseControl *bc = ctrl();
    auto *module = qobject_cast<kxappframework::ModuleObject *>(
        ModuleManager::self()->getModule(QStringLiteral("androidauto"))->getModuleObj());
    module->setAnswer(kxappframework::UserType, 6, 2);

    bc->sendCPAAEvent(52);
    QVERIFY(bc->mDeviceSelect);
    // Just the first entry is compared, so other messages may follow it. outgoing() still clears
    // them all, which leaves the next check with the effect of 53 alone.
    QCOMPARE(outgoing().first(), QStringLiteral("androidauto 6"));
    bc->sendCPAAEvent(53);
    QCOMPARE(outgoing(), QStringList{"carplay 7"});
    // Index 10 is neither of the two wake-ups above, and it must send nothing.
    bc->sendCPAAEvent(10);
    QCOMPARE(outgoing(), QStringList());

    bc->setAutoAA(true);
    // The emission is read through Record::of() because outgoing() keeps names only, and here the
    // argument matters too.
    const QVector<standin::Call> autoAA = standin::Record::of(QStringLiteral("info"), QStringLiteral("sigSetAutoAA"));
    QCOMPARE(autoAA.size(), 1);
    QCOMPARE(autoAA.first().args.value(0), QVariant(true));

    // The remembered phone is asked for.
    standin::Record::clear();
    // The stored address is a 64-bit number. It has to come back unchanged as the first argument
    // of a single connect request, hence the toULongLong() in the comparison.
    AppData::GetInstance()->setAADeviceMac(0xA1B2C3ull);
    bc->directToAndroidAuto();
    const QVector<standin::Call> connect =
        standin::Record::of(QStringLiteral("info"), QStringLiteral("changeAADeviceConnectState"));
    QCOMPARE(connect.size(), 1);
    QCOMPARE(connect.first().args.value(0).toULongLong(), 0xA1B2C3ull);
}

PK_TEST_MAIN(TestProjection)
#include "tst_projection.moc"
