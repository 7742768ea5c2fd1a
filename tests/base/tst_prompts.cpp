// The controller's prompts: the one reusable module dialog and its shared
// timer, the question builders and their answers, the confirm prompts, the
// top tip, the black page and the notices posted to the notification
// manager.
//
// The controller is a process singleton; init() closes every dialog it holds
// through its own dialogTimeSlot, so each test starts with none.

#include "pktest.h"

#include "dialogprobe.h"
#include "textfit.h"

#include "connectionprobe.h"

#include "base/basecontrol/basecontrol.h"
#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/commessage/commessage.h"
#include "dialog/topdialog/topdialog.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/modulemanager.h"
#include "appframework/notifymanager.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmaskbackground.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

using kxappframework::ModuleManager;
using kxappframework::UIManager;

namespace {

// The sentence the new-device question is expected to show for the name Phone. The name is part of
// the text, so rows that compare with it must hand Phone to the builder. textsFit_data() also uses
// it as a long sample text for the CAN and accept prompts.
const char *const NewDeviceText = "New device Phone detected, do you want to switch to the new device?";

// The same controller object serves all tests in the process, so a member left filled by one test
// would be seen by the next. init() and cleanup() both close its dialogs for that reason.
BaseControl *ctrl()
{
    return BaseControl::getInstance();
}

// Carries out the deletions asked for with deleteLater(). A test body does not return to the event
// loop between its steps, so without this call such objects would still exist when a QPointer to
// them is checked.
void flushDeletes()
{
    // A null receiver means the pending deletions of all objects are delivered, and the event type
    // keeps other posted events in the queue.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The end of a QTimer's time, without waiting for it.
void expire(QTimer *timer)
{
    // A QTimer has a usable id only while it runs; a stopped one reports -1. The timer passed in
    // must therefore be active, which is why the tests check runningDialogTimer() first or know
    // that it was just started.
    pk::fireTimer(timer, timer->timerId());
}


// A tap on a dialog's mask: pressed and released at once.
void tap(QWidget *dialog, const char *mask = "background")
{
    // The mask is found by its name inside the dialog, so the name "dialog" taps the panel instead
    // of the area around it. The signals are emitted directly and no mouse event is sent, so
    // neither the position nor the stacking of widgets matters.
    auto *background = child<KxMaskBackground>(dialog, mask);
    emit background->pressMask(QPoint(2, 2));
    emit background->releaseMask(QPoint(2, 2));
}

// Answers a question through the button's own signal. The empty string is only the signal's
// argument, and the slots run before this function returns when they are connected directly.
void release(QWidget *dialog, const char *button)
{
    emit child<KxIconButton>(dialog, button)->btnReleased(QString());
}

// The dialog timer's time, or -1 while none runs.
int runningDialogTimer()
{
    // A timer running with 0 ms gives 0 and not -1, so a prompt that closes at the next turn can
    // be told from one with no timer. A timer that exists but is stopped also gives -1.
    QTimer *timer = ctrl()->mDialogTimer;
    return timer && timer->isActive() ? timer->interval() : -1;
}

// The user events the "bluetooth" module received, by index.
QList<int> bluetoothEvents()
{
    // Events to other modules and events of other types are left out. The indexes keep the order
    // in which the calls were recorded, so an OK on the new-device question gives the list {29}.
    QList<int> indexes;
    for (const standin::Call &call : standin::Record::of(QStringLiteral("module"), QStringLiteral("event"))) {
        if (call.args.value(0).toString() == QLatin1String("bluetooth")
            && call.args.value(1).toString() == kxappframework::eventTypeName(kxappframework::UserType))
            indexes.append(call.args.value(2).toInt());
    }
    return indexes;
}

bool allDialogsClosed()
{
    // The dialog timer and the tip timer must be gone, not merely stopped. The second dialog with
    // its timer, the black page and the notices are not looked at, because dialogTimeSlot() is not
    // what takes them down in these tests.
    BaseControl *bc = ctrl();
    return !bc->mModuleDialog && !bc->mDialogTimer && !bc->mTopTip && !bc->mTopTipTimer && !bc->mTopDialog
           && !bc->mCanDialog && !bc->mAcceptDialog && !bc->mResetFactoryDialog;
}

// The question builders, by name, with the texts the tables use.
void buildQuestion(const QString &builder)
{
    // A name that matches no branch builds nothing, and the callers' check for a module dialog
    // then fails. "tpms" leaves the time to the default argument, which starts no timer, while
    // "tpms 8000" gives a time so that a test can see whether the timer survives an answer. The 3
    // in the first call selects the buttons; the tables expect Cancel alone for it.
    BaseControl *bc = ctrl();
    if (builder == QLatin1String("reinitialize"))
        bc->reinitializesModuledialog(QStringLiteral("Question"), 3, 4000);
    else if (builder == QLatin1String("new device"))
        bc->showDeviceModuleDialog(QStringLiteral("Phone"));
    else if (builder == QLatin1String("dvr stop"))
        bc->showDvrStopdialogSlot(QStringLiteral("Recording stopped"));
    else if (builder == QLatin1String("search device"))
        bc->showSearchDeviceDialog(QStringLiteral("Search?"), 5000);
    else if (builder == QLatin1String("tpms"))
        bc->showTpmsDialog(QStringLiteral("Tyre warning"));
    else if (builder == QLatin1String("tpms 8000"))
        bc->showTpmsDialog(QStringLiteral("Tyre warning"), 8000);
}

// An event the framework sends the controller, its type by name.
void sendFrameworkEvent(const QString &type, int idx, const QVariant &param)
{
    // Any name other than "UserType" is taken as the callback type, so a misspelt name in a table
    // would silently send a callback event.
    const QEvent::Type eventType = type == QLatin1String("UserType") ? kxappframework::UserType : kxappframework::CBKType;
    kxappframework::SysEvent event(eventType, idx, param);
    // sendEvent() delivers before it returns, so the event may live on the stack and the effects
    // can be checked on the next line.
    QCoreApplication::sendEvent(ctrl(), &event);
}

} // namespace

// Tests of the controller's prompts against its own members. QtTest calls init() before and
// cleanup() after each plain test and each row of a data table, so rows do not depend on one
// another. The members of BaseControl are read and sometimes set directly, which ties these tests
// to their names and types.
class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void moduleDialogIsReused();
    void moduleDialogCloses_data();
    void moduleDialogCloses();
    void dialogTimeSlotClosesEverything();
    void questionBuilders_data();
    void questionBuilders();
    void answers_data();
    void answers();
    void plainPromptAfterQuestion_data();
    void plainPromptAfterQuestion();
    void frameworkEvents_data();
    void frameworkEvents();
    void searchDeviceEntry_data();
    void searchDeviceEntry();
    void tpmsTimerRule_data();
    void tpmsTimerRule();
    void canDialog_data();
    void canDialog();
    void canDialogZeroClosesAtNextTurn();
    void negativeTimeUsesTheDefault_data();
    void negativeTimeUsesTheDefault();
    void acceptDialog_data();
    void acceptDialog();
    void confirmPromptsHideAndReplace();
    void stripDialog();
    void topTip();
    void secondDialog();
    void blackPage();
    void notices_data();
    void notices();
    void textsFit_data();
    void textsFit();
};

// Brings the controller and the recorder to a known start. The order matters: open dialogs are
// closed and their pending deletions carried out first, and the record is cleared last, so that
// nothing done during the setup counts as a call made by the test.
void TestPrompts::init()
{
    pk::resetWorld();
    ctrl()->dialogTimeSlot();
    flushDeletes();
    // The module must be registered before the answers are tested, since the new-device question
    // reports to it by this name.
    ModuleManager::self()->addModule(QStringLiteral("bluetooth"));
    standin::Record::clear();
}

// The controller outlives the test, so the dialogs and timers it still holds have to be given up
// before the leak check.
void TestPrompts::cleanup()
{
    ctrl()->dialogTimeSlot();
    PK_VERIFY_NO_LEAKS();
}

void TestPrompts::moduleDialogIsReused()
{
    BaseControl *bc = ctrl();
    // A time of 0 asks for the default of 3000 ms, as the timer check below shows.
    bc->showModuleDialog(QStringLiteral("No Device"), 0);
    // A QPointer becomes null when the dialog is deleted, so it can tell a reused dialog from a
    // deleted one where a raw pointer would dangle.
    QPointer<ComDialog> dialog = bc->mModuleDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(dialog->geometry(), UIManager::getMainAreaRect());
    QVERIFY(!dialog->isHidden());
    QCOMPARE(messageOf(dialog), QStringLiteral("No Device"));
    QCOMPARE(buttonsShown(dialog), QStringLiteral("none"));

    QTimer *timer = bc->mDialogTimer;
    QVERIFY(timer);
    QCOMPARE(timer->parent(), bc);
    // The timer would go on firing by itself. What ends it is dialogTimeSlot(), which removes the
    // timer together with the dialogs.
    QVERIFY(!timer->isSingleShot());
    QCOMPARE(runningDialogTimer(), 3000);

    // Each call restarts the one timer with its own time.
    bc->showModuleDialog(QStringLiteral("Second"), 5000);
    QCOMPARE(bc->mModuleDialog, dialog.data());
    QCOMPARE(bc->mDialogTimer, timer);
    QCOMPARE(messageOf(dialog), QStringLiteral("Second"));
    QCOMPARE(runningDialogTimer(), 5000);
    // More than 3000 ms left can only come from a new start with 5000 ms; the first prompt's run
    // could not have that much time left.
    QVERIFY(timer->remainingTime() > 3000);

    bc->showModuleDialog(QStringLiteral("Third"), 1000);
    QCOMPARE(runningDialogTimer(), 1000);
    // The signal carries only a text, so this way in ends with the default 3000 ms, although the
    // prompt before it had asked for 1000 ms.
    emit bc->promtMessageSgl(QStringLiteral("Fourth"));
    QCOMPARE(bc->mModuleDialog, dialog.data());
    QCOMPARE(messageOf(dialog), QStringLiteral("Fourth"));
    QCOMPARE(runningDialogTimer(), 3000);
    QVERIFY(timer->remainingTime() > 1000);

    // Hidden, it is kept with its timer, and the next prompt shows it again.
    bc->hideModuleDialog();
    // Hiding does not stop the timer. When it ends, dialogTimeSlot() still removes the hidden
    // dialog, unless another prompt has restarted the timer by then.
    QVERIFY(dialog->isHidden());
    QCOMPARE(bc->mModuleDialog, dialog.data());
    QCOMPARE(runningDialogTimer(), 3000);
    bc->showModuleDialog(QStringLiteral("Again"));
    QVERIFY(!dialog->isHidden());
    QCOMPARE(bc->mModuleDialog, dialog.data());
}

// The ways a plain prompt can end. The last row shows that reversing neither keeps this prompt
// from being made nor changes how it ends, unlike the search-device question in
// searchDeviceEntry().
void TestPrompts::moduleDialogCloses_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("reversing");

    QTest::newRow("timer end") << "timer" << false;
    QTest::newRow("tap on the mask") << "mask" << false;
    QTest::newRow("tap on the panel") << "panel" << false;
    QTest::newRow("made while reversing, timer end") << "timer" << true;
}

void TestPrompts::moduleDialogCloses()
{
    QFETCH(QString, how);
    QFETCH(bool, reversing);

    BaseControl *bc = ctrl();
    // Set before the prompt is made, because the row is about making it while reversing.
    AppData::GetInstance()->setIsReversing(reversing);
    bc->showModuleDialog(QStringLiteral("No Device"), 0);
    QPointer<ComDialog> dialog = bc->mModuleDialog;
    QPointer<QTimer> timer = bc->mDialogTimer;
    QVERIFY(dialog);
    QCOMPARE(runningDialogTimer(), 3000);

    // Either path must lead to the same end: the timer reaches dialogTimeSlot() through its
    // timeout, the tap through the signals of the dialog.
    if (how == QLatin1String("timer"))
        expire(timer);
    else
        tap(dialog, how == QLatin1String("mask") ? "background" : "dialog");

    // The controller's members are cleared at once, so a prompt asked for right after the closing
    // would be built anew and not reuse a dialog that is waiting to be deleted.
    QVERIFY(!bc->mModuleDialog);
    QVERIFY(!bc->mDialogTimer);
    QVERIFY(dialog);  // deleted later, not at once
    // Deletion has to wait because the closing runs inside a signal of the dialog or the timer
    // itself. Deleting the sender there would leave its code running on a destroyed object.
    flushDeletes();
    QVERIFY(!dialog);
    QVERIFY(!timer);
}

// Fills all eight members that allDialogsClosed() looks at, closes them with one call and then
// follows each object to its deletion.
void TestPrompts::dialogTimeSlotClosesEverything()
{
    BaseControl *bc = ctrl();
    bc->showModuleDialog(QStringLiteral("Prompt"), 0);
    bc->showTopTip(QStringLiteral("Tip"));
    bc->reinitializesNonInvasivedialog(QStringLiteral("Strip"), TopDialog::BtnOk, 6000);
    bc->showCanDialog(QStringLiteral("CAN"), 4);
    bc->showAcceptDialog(QStringLiteral("Accept"), 0);
    // The test fills this member itself, in the way the dialog would be held, because no call used
    // here makes it.
    bc->mResetFactoryDialog =
        new ComConfirmDialog(UIManager::getMainAreaRect(), QStringLiteral("Reset?"), 2, UIManager::getUIHerarchy(0));

    // Taken before the closing, since the members are null afterwards. The order matters only for
    // reading a failure: the message in the last loop is the index in this list, with 0 for the
    // dialog timer and 7 for the reset dialog.
    const QList<QPointer<QObject>> closed{bc->mDialogTimer, bc->mModuleDialog, bc->mTopTipTimer,
                                          bc->mTopTip.data(), bc->mTopDialog, bc->mCanDialog,
                                          bc->mAcceptDialog, bc->mResetFactoryDialog};
    // A spy on each object: closing cuts every connection it makes, so none
    // of them reports its own destruction.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (const QPointer<QObject> &object : closed) {
        QVERIFY(object);
        // A QSignalSpy is a QObject and cannot be copied, so the list holds shared pointers to the
        // spies.
        spies.append(QSharedPointer<QSignalSpy>::create(object.data(), SIGNAL(destroyed(QObject*))));
        QVERIFY(spies.last()->isValid());
    }

    bc->dialogTimeSlot();
    QVERIFY(allDialogsClosed());
    // The members are already null, yet the objects must still exist here, which shows that the
    // deletion is deferred.
    for (const QPointer<QObject> &object : closed)
        QVERIFY(object);
    flushDeletes();
    for (int i = 0; i < closed.size(); ++i) {
        QVERIFY2(!closed.at(i), qPrintable(QString::number(i)));
        // A QObject emits destroyed() when it is deleted. A count of 0 on a deleted object
        // therefore shows that its connections were cut before.
        QCOMPARE(spies.at(i)->count(), 0);
    }

    // With nothing open it does nothing.
    bc->dialogTimeSlot();
    QVERIFY(allDialogsClosed());
}

// Each builder appears twice, once with no dialog present and once after a plain prompt. The pairs
// show which builders reuse the dialog, which replace it, and which leave the shared timer alone.
void TestPrompts::questionBuilders_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<bool>("earlier");  // a plain prompt (2000 ms) shown, then hidden, before
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("buttons");
    // Because the earlier prompt is hidden first, false means that the builder refilled the dialog
    // without showing it. The caller then has to show it.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("sameObject");
    QTest::addColumn<int>("timerMs");  // -1: no timer runs

    QTest::newRow("reinitialize, made") << "reinitialize" << false << "Question" << "Cancel" << true << false << 4000;
    QTest::newRow("reinitialize, reused") << "reinitialize" << true << "Question" << "Cancel" << false << true << 4000;
    // This builder does not set the timer. Made fresh, the question has none running and stays up
    // until answered; in the reused row below, the 2000 ms of the earlier prompt run on and will
    // close it.
    QTest::newRow("new device, made") << "new device" << false << NewDeviceText << "OK+Cancel" << true << false << -1;
    QTest::newRow("new device, reused") << "new device" << true << NewDeviceText << "OK+Cancel" << false << true
                                        << 2000;
    QTest::newRow("dvr stop, made") << "dvr stop" << false << "Recording stopped" << "none" << true << false << -1;
    QTest::newRow("dvr stop, reused") << "dvr stop" << true << "Recording stopped" << "none" << false << true << 2000;
    QTest::newRow("search device, made") << "search device" << false << "Search?" << "OK+Cancel" << true << false
                                         << 5000;
    // The question is not put up over an existing dialog: it is shown as it is.
    QTest::newRow("search device, existing") << "search device" << true << "Earlier" << "none" << true << true << 5000;
    QTest::newRow("tpms, made") << "tpms" << false << "Tyre warning" << "OK+Cancel" << true << false << -1;
    // The TPMS question is the one here that takes a new dialog in place of an existing one. The
    // timer is not replaced with it, so the earlier 2000 ms still apply.
    QTest::newRow("tpms, replaces") << "tpms" << true << "Tyre warning" << "OK+Cancel" << true << false << 2000;
}

void TestPrompts::questionBuilders()
{
    QFETCH(QString, builder);
    QFETCH(bool, earlier);
    QFETCH(QString, text);
    QFETCH(QString, buttons);
    QFETCH(bool, shown);
    QFETCH(bool, sameObject);
    QFETCH(int, timerMs);

    BaseControl *bc = ctrl();
    QPointer<ComDialog> before;
    // The earlier prompt is hidden so that the later visibility check can tell whether the builder
    // itself shows the dialog. Hiding keeps both the dialog and its running timer.
    if (earlier) {
        bc->showModuleDialog(QStringLiteral("Earlier"), 2000);
        bc->hideModuleDialog();
        before = bc->mModuleDialog;
    }

    buildQuestion(builder);

    ComDialog *dialog = bc->mModuleDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(dialog->geometry(), UIManager::getMainAreaRect());
    // With no earlier prompt, the watch pointer is null and the comparison is false, which is why
    // the rows for a new dialog expect false.
    QCOMPARE(dialog == before.data(), sameObject);
    QCOMPARE(messageOf(dialog), text);
    QCOMPARE(buttonsShown(dialog), buttons);
    QCOMPARE(!dialog->isHidden(), shown);
    QCOMPARE(runningDialogTimer(), timerMs);
    // A replaced dialog must really be deleted and not just dropped from the member, or it would
    // stay as a hidden child of the layer.
    if (earlier && !sameObject) {
        flushDeletes();
        QVERIFY(!before);
    }
}

// What each answer does to the dialog, the timer, the TPMS flag and the Bluetooth module. The flag
// starts with the opposite of the expected value where an answer changes it, so an answer that did
// nothing would fail the row.
void TestPrompts::answers_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QString>("action");  // "ok", "cancel", "other" (id 2), "tap"
    QTest::addColumn<bool>("tpmsBefore");
    QTest::addColumn<bool>("dialogKept");
    // True only when a timer ran before the answer and still runs after it. The new-device and
    // recorder rows start none, so false there does not mean that the answer stopped one.
    QTest::addColumn<bool>("timerKept");
    QTest::addColumn<QList<int>>("events");  // to "bluetooth"
    QTest::addColumn<bool>("tpmsAfter");

    const QList<int> none;
    // OK and Cancel differ for the module only in the event index, 29 against 30. Both also remove
    // the dialog.
    QTest::newRow("new device OK") << "new device" << "ok" << false << false << false << QList<int>{29} << false;
    QTest::newRow("new device Cancel") << "new device" << "cancel" << false << false << false << QList<int>{30}
                                       << false;
    QTest::newRow("new device other id") << "new device" << "other" << false << false << false << none << false;
    // A tap beside this question is not an answer: the dialog stays and no event is sent.
    QTest::newRow("new device tap") << "new device" << "tap" << false << true << false << none << false;
    // OK sets the flag and removes the dialog, but the 8000 ms timer runs on. A prompt put up
    // later without a time of its own would inherit what is left of it.
    QTest::newRow("tpms OK") << "tpms 8000" << "ok" << false << false << true << none << true;
    QTest::newRow("tpms Cancel") << "tpms 8000" << "cancel" << true << false << true << none << false;
    QTest::newRow("tpms other id") << "tpms 8000" << "other" << true << true << true << none << true;
    // A tap closes the question through the path that also removes the timer, and leaves the flag
    // as it was.
    QTest::newRow("tpms tap") << "tpms 8000" << "tap" << true << false << false << none << true;
    QTest::newRow("search device Cancel") << "search device" << "cancel" << false << false << true << none << false;
    // OK does not close this question from within the controller: dialog and timer stay and
    // nothing is sent to the module. Only Cancel takes the dialog down.
    QTest::newRow("search device OK") << "search device" << "ok" << false << true << true << none << false;
    QTest::newRow("search device tap") << "search device" << "tap" << false << true << true << none << false;
    QTest::newRow("dvr stop tap") << "dvr stop" << "tap" << false << false << false << none << false;
}

void TestPrompts::answers()
{
    QFETCH(QString, builder);
    QFETCH(QString, action);
    QFETCH(bool, tpmsBefore);
    QFETCH(bool, dialogKept);
    QFETCH(bool, timerKept);
    QFETCH(QList<int>, events);
    QFETCH(bool, tpmsAfter);

    BaseControl *bc = ctrl();
    AppData::GetInstance()->setTpmsDontWarn(tpmsBefore);
    buildQuestion(builder);
    QPointer<ComDialog> dialog = bc->mModuleDialog;
    QVERIFY(dialog);
    // Read before the answer, so that a timer that never ran is not mistaken for one that was
    // stopped.
    const bool timerRan = runningDialogTimer() > 0;

    if (action == QLatin1String("ok"))
        release(dialog, "okButton");
    else if (action == QLatin1String("cancel"))
        release(dialog, "cancelButton");
    else if (action == QLatin1String("other"))
        emit dialog->btnClicked(ComDialog::BtnId(2));
    else
        tap(dialog);
    // A removed dialog is only marked for deletion at this point. Without the flush the watch
    // pointer would still be set and all rows would look as if the dialog was kept.
    flushDeletes();

    QCOMPARE(bool(dialog), dialogKept);
    // Once the dialog is deleted, both pointers are null and compare equal, so the second
    // condition is needed to make the result false.
    QCOMPARE(bc->mModuleDialog == dialog.data() && dialog, dialogKept);
    QCOMPARE(timerRan && runningDialogTimer() > 0, timerKept);
    QCOMPARE(bluetoothEvents(), events);
    for (const standin::Call &call : standin::Record::of(QStringLiteral("module"), QStringLiteral("event"))) {
        // Sent with an empty parameter and no private data.
        QVERIFY(!call.args.value(3).isValid());
        QVERIFY(call.args.value(4).toString().isEmpty());
    }
    QCOMPARE(AppData::GetInstance()->getTpmsDontWarn(), tpmsAfter);
}

// Questions with different connections to their answers, each followed by a plain prompt. The
// shared dialog must not carry the old answers over.
void TestPrompts::plainPromptAfterQuestion_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<QString>("name");  // object name a caller gave the question

    QTest::newRow("after the TPMS question") << "tpms" << "";
    QTest::newRow("after the new-device question") << "new device" << "";
    QTest::newRow("after the search-device question") << "search device" << "";
    QTest::newRow("after a caller's question") << "reinitialize" << "CallRequestInfo";
}

void TestPrompts::plainPromptAfterQuestion()
{
    QFETCH(QString, builder);
    QFETCH(QString, name);

    BaseControl *bc = ctrl();
    AppData::GetInstance()->setTpmsDontWarn(false);
    buildQuestion(builder);
    ComDialog *question = bc->mModuleDialog;
    QVERIFY(question);
    // A caller's own answer on the question.
    QSignalSpy callerAnswer(question, SIGNAL(btnClicked(ComDialog::BtnId)));
    QVERIFY(callerAnswer.isValid());
    // An object name set by a caller would outlive the question on a reused dialog, and code that
    // finds the dialog by this name would take the plain prompt for the question.
    if (!name.isEmpty())
        question->setObjectName(name);

    bc->showModuleDialog(QStringLiteral("No Device"), 0);

    // The same dialog and timer, now a plain prompt.
    QCOMPARE(bc->mModuleDialog, question);
    QCOMPARE(messageOf(question), QStringLiteral("No Device"));
    QCOMPARE(buttonsShown(question), QStringLiteral("none"));
    QVERIFY(!question->isHidden());
    QVERIFY(question->objectName() != QLatin1String("CallRequestInfo"));
    QCOMPARE(runningDialogTimer(), 3000);
    // Zero includes the spy connected above, so all receivers of the answer signal are gone.
    QCOMPARE(probe::receivers(question, "btnClicked(ComDialog::BtnId)"), 0);
    // Exactly one receiver: the controller's own dialogClicked(bool). None would leave the tap
    // without effect, and a second one would mean that each reuse adds another connection.
    QCOMPARE(probe::receivers(question, "dialogClicked(bool)"), 1);
    QVERIFY(probe::isConnected(question, "dialogClicked(bool)", bc, "dialogClicked(bool)"));

    // Whatever the dialog reports now answers no earlier question.
    emit question->btnClicked(ComDialog::BtnOk);
    emit question->btnClicked(ComDialog::BtnCancel);
    QCOMPARE(callerAnswer.count(), 0);
    QVERIFY(bluetoothEvents().isEmpty());
    QVERIFY(!AppData::GetInstance()->getTpmsDontWarn());
    QCOMPARE(bc->mModuleDialog, question);

    // A tap closes it as any plain prompt.
    tap(question);
    QVERIFY(allDialogsClosed());
}

// The same prompts reached through events. The event type and the index together choose the
// action, and the parameter supplies the text or the device name.
void TestPrompts::frameworkEvents_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("idx");
    QTest::addColumn<QString>("param");
    QTest::addColumn<bool>("earlier");   // a plain prompt (2000 ms) up before
    // An empty text doubles as the sign that no dialog must exist, and the other dialog columns of
    // such a row are not compared.
    QTest::addColumn<QString>("text");   // empty: no module dialog
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<int>("timerMs");    // -1: no timer runs

    QTest::newRow("callback 16 shows a prompt, painted opaque")
        << "CBKType" << 16 << "Disc error" << false << "Disc error" << "none" << true << true << 3000;
    // The prompt restarts the shared timer, so 3000 ms replace the 2000 ms of the earlier one.
    QTest::newRow("callback 16 over an earlier prompt")
        << "CBKType" << 16 << "Disc error" << true << "Disc error" << "none" << true << true << 3000;
    QTest::newRow("callback 17 hides the prompt, its timer runs on")
        << "CBKType" << 17 << "" << true << "Earlier" << "none" << false << false << 2000;
    QTest::newRow("callback 17 with no prompt") << "CBKType" << 17 << "" << false << "" << "" << false << false << -1;
    QTest::newRow("callback 31 puts up the recorder notice")
        << "CBKType" << 31 << "Recording stopped" << false << "Recording stopped" << "none" << true << false << -1;
    // The parameter is only the device name; the builder puts it into the full sentence. As with a
    // direct call, no timer is started.
    QTest::newRow("user event 41 asks about the new device")
        << "UserType" << 41 << "Phone" << false << NewDeviceText << "OK+Cancel" << true << false << -1;
}

void TestPrompts::frameworkEvents()
{
    QFETCH(QString, type);
    QFETCH(int, idx);
    QFETCH(QString, param);
    QFETCH(bool, earlier);
    QFETCH(QString, text);
    QFETCH(QString, buttons);
    QFETCH(bool, shown);
    QFETCH(bool, opaque);
    QFETCH(int, timerMs);

    BaseControl *bc = ctrl();
    // Left visible here, unlike in questionBuilders(), so that the hiding by callback 17 can be
    // seen.
    if (earlier)
        bc->showModuleDialog(QStringLiteral("Earlier"), 2000);
    sendFrameworkEvent(type, idx, param);

    ComDialog *dialog = bc->mModuleDialog;
    QCOMPARE(!dialog, text.isEmpty());
    QCOMPARE(runningDialogTimer(), timerMs);
    // Nothing further can be compared without a dialog; the timer has already been checked.
    if (!dialog)
        return;
    QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(messageOf(dialog), text);
    QCOMPARE(buttonsShown(dialog), buttons);
    QCOMPARE(!dialog->isHidden(), shown);
    QCOMPARE(dialog->testAttribute(Qt::WA_OpaquePaintEvent), opaque);
}

void TestPrompts::searchDeviceEntry_data()
{
    QTest::addColumn<bool>("reversing");

    QTest::newRow("not reversing") << false;
    QTest::newRow("reversing") << true;
}

// Tests the overload that takes a number. It has its own fixed text and does nothing at all while
// reversing.
void TestPrompts::searchDeviceEntry()
{
    QFETCH(bool, reversing);

    BaseControl *bc = ctrl();
    AppData::GetInstance()->setIsReversing(reversing);
    // The argument is not used as the time: 12345 goes in and the timer check below expects 5000
    // ms.
    bc->showSearchDeviceDialog(12345);
    if (reversing) {
        QVERIFY(allDialogsClosed());
        return;
    }
    QVERIFY(bc->mModuleDialog);
    QCOMPARE(messageOf(bc->mModuleDialog),
             QStringLiteral("A USB or Bluetooth connection is required.\nSwitch to Connected Device view?"));
    QCOMPARE(buttonsShown(bc->mModuleDialog), QStringLiteral("OK+Cancel"));
    QCOMPARE(runningDialogTimer(), 5000);
    // OK and Cancel go to this slot of the controller. The effect of each is checked in answers().
    QVERIFY(probe::isConnected(bc->mModuleDialog, "btnClicked(ComDialog::BtnId)", bc,
                               "confirmDialogClickSLOT(ComDialog::BtnId)"));
}

// How the time argument acts on the shared timer: a positive one restarts it, a negative one gives
// the default, and 0 leaves it as it is, so 0 after a 2000 ms prompt still shows 2000.
void TestPrompts::tpmsTimerRule_data()
{
    QTest::addColumn<int>("earlierMs");  // 0: no prompt before
    QTest::addColumn<int>("timeOutMS");
    QTest::addColumn<int>("timerMs");    // -1: no timer runs

    QTest::newRow("positive") << 0 << 4000 << 4000;
    QTest::newRow("positive over a running timer") << 2000 << 4000 << 4000;
    QTest::newRow("negative") << 0 << -5 << 3000;
    QTest::newRow("zero, nothing before") << 0 << 0 << -1;
    QTest::newRow("zero, an earlier prompt's timer") << 2000 << 0 << 2000;
}

void TestPrompts::tpmsTimerRule()
{
    QFETCH(int, earlierMs);
    QFETCH(int, timeOutMS);
    QFETCH(int, timerMs);

    BaseControl *bc = ctrl();
    if (earlierMs)
        bc->showModuleDialog(QStringLiteral("Earlier"), earlierMs);
    bc->showTpmsDialog(QStringLiteral("Tyre warning"), timeOutMS);
    // The timer is there in any case, ready for the next prompt.
    QVERIFY(bc->mDialogTimer);
    QVERIFY(probe::isConnected(bc->mDialogTimer, "timeout()", bc, "dialogTimeSlot()"));
    QCOMPARE(runningDialogTimer(), timerMs);
    // A stopped timer has no id to fire, so the end is tried only in rows where one runs.
    if (timerMs > 0) {
        expire(bc->mDialogTimer);
        QVERIFY(allDialogsClosed());
    }
}

// The three fixed codes choose a picture and leave the message empty; other texts become the
// message. The comparison is case-sensitive, so "pop_2" is shown as text. Times are given in
// seconds and the timer column is in milliseconds, for example 5 and 5000.
void TestPrompts::canDialog_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("picture");  // empty: the form's own
    QTest::addColumn<int>("timerMs");

    QTest::newRow("POP_1") << "POP_1" << 5 << "" << ":/image/pop1.png" << 5000;
    QTest::newRow("POP_2") << "POP_2" << 5 << "" << ":/image/pop2.png" << 5000;
    QTest::newRow("POP_3") << "POP_3" << 2 << "" << ":/image/pop3.png" << 2000;
    QTest::newRow("lower case is a message") << "pop_2" << 7 << "pop_2" << "" << 7000;
    QTest::newRow("other text") << "Door open" << 1 << "Door open" << "" << 1000;
    // 3000000 s would be 3000000000 ms, which an int cannot hold. The time is capped at the
    // largest int, 2147483647, where an overflow could have turned it negative.
    QTest::newRow("seconds beyond the int range") << "Long" << 3000000 << "Long" << "" << 2147483647;
}

void TestPrompts::canDialog()
{
    QFETCH(QString, msg);
    QFETCH(int, seconds);
    QFETCH(QString, message);
    QFETCH(QString, picture);
    QFETCH(int, timerMs);

    BaseControl *bc = ctrl();
    // Goes in through the signal, so the connection to the prompt is tested along with the prompt
    // itself.
    emit bc->canMessageSgl(msg, seconds);
    ComConfirmDialog *dialog = bc->mCanDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(dialog->geometry(), UIManager::getMainAreaRect());
    QVERIFY(!dialog->isHidden());
    QCOMPARE(messageOf(dialog), message);
    QCOMPARE(buttonsShown(dialog), QStringLiteral("none"));

    // A dialog without a prompt around it supplies the picture that the form sets by itself.
    // Comparing with it avoids repeating that path here, where a change of the form would make it
    // wrong.
    ComConfirmDialog plain(QRect(), QString(), 0);
    const QString formPicture = child<KxBackgroundImage>(&plain, "dialog")->pixmapPath();
    QCOMPARE(child<KxBackgroundImage>(dialog, "dialog")->pixmapPath(), picture.isEmpty() ? formPicture : picture);
    QCOMPARE(runningDialogTimer(), timerMs);

    // A release on its mask closes every dialog.
    emit child<KxMaskBackground>(dialog, "background")->releaseMask(QPoint(1, 1));
    QVERIFY(allDialogsClosed());
}

// For the CAN prompt 0 means 0 ms, whereas the module and accept dialogs take 0 as their default
// of 3000 ms.
void TestPrompts::canDialogZeroClosesAtNextTurn()
{
    BaseControl *bc = ctrl();
    bc->showModuleDialog(QStringLiteral("Prompt"), 0);
    bc->showCanDialog(QStringLiteral("Door open"), 0);
    QVERIFY(bc->mCanDialog);
    QCOMPARE(runningDialogTimer(), 0);
    // The macro runs the event loop until the condition holds, which lets the 0 ms timer fire. The
    // module prompt shares this timer, so it goes down as well, although it was given 3000 ms.
    QTRY_VERIFY(allDialogsClosed());
}

// One row for each prompt that checks its time. The values differ on purpose, since any negative
// time must end in the same default.
void TestPrompts::negativeTimeUsesTheDefault_data()
{
    QTest::addColumn<QString>("builder");
    QTest::addColumn<int>("time");
    QTest::newRow("CAN prompt, seconds") << "can" << -2;
    QTest::newRow("module dialog") << "module" << -1;
    QTest::newRow("accept dialog") << "accept" << -5000;
    QTest::newRow("search device") << "search device" << -1;
    QTest::newRow("reinitialized module dialog") << "reinitialize" << -10;
    QTest::newRow("reinitialized strip dialog") << "strip" << -1;
}

void TestPrompts::negativeTimeUsesTheDefault()
{
    QFETCH(QString, builder);
    QFETCH(int, time);
    BaseControl *bc = ctrl();
    // Must be announced before the call that warns. QtTest also fails the test if the announced
    // message does not arrive, so this line checks the warning and does not just hide it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^prompt time -\\d+ ms is negative, using 3000 ms$")));
    if (builder == QLatin1String("can"))
        bc->showCanDialog(QStringLiteral("Door open"), time);
    else if (builder == QLatin1String("module"))
        bc->showModuleDialog(QStringLiteral("Note"), time);
    else if (builder == QLatin1String("accept"))
        bc->showAcceptDialog(QStringLiteral("Accept?"), time);
    else if (builder == QLatin1String("search device"))
        bc->showSearchDeviceDialog(QStringLiteral("Search?"), time);
    else if (builder == QLatin1String("reinitialize"))
        bc->reinitializesModuledialog(QStringLiteral("Question"), 2, time);
    else
        bc->reinitializesNonInvasivedialog(QStringLiteral("Strip"), TopDialog::BtnOk, time);
    QCOMPARE(runningDialogTimer(), 3000);

    // Its end takes the prompt down, as for any prompt.
    expire(bc->mDialogTimer);
    QVERIFY(allDialogsClosed());
}

// The accept prompt takes milliseconds, unlike the CAN prompt, so 1500 is used unchanged.
void TestPrompts::acceptDialog_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("timerMs");

    QTest::newRow("0 means 3000 ms") << 0 << 3000;
    QTest::newRow("milliseconds as given") << 1500 << 1500;
}

void TestPrompts::acceptDialog()
{
    QFETCH(int, time);
    QFETCH(int, timerMs);

    BaseControl *bc = ctrl();
    emit bc->acceptMessageSgl(QStringLiteral("Accept the terms?"), time);
    ComConfirmDialog *dialog = bc->mAcceptDialog;
    QVERIFY(dialog);
    QCOMPARE(dialog->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(messageOf(dialog), QStringLiteral("Accept the terms?"));
    QCOMPARE(buttonsShown(dialog), QStringLiteral("OK+Cancel"));
    QCOMPARE(runningDialogTimer(), timerMs);

    // Its buttons are wired to nothing of the controller.
    release(dialog, "okButton");
    QCOMPARE(bc->mAcceptDialog, dialog);
    QCOMPARE(probe::receivers(dialog, "btnClicked(ComConfirmDialog::BtnId)"), 0);

    emit child<KxMaskBackground>(dialog, "background")->releaseMask(QPoint(1, 1));
    QVERIFY(allDialogsClosed());
}

// For these two prompts, closing means hiding: the objects stay in their members until the next
// prompt or dialogTimeSlot().
void TestPrompts::confirmPromptsHideAndReplace()
{
    BaseControl *bc = ctrl();
    // Closing with none open does nothing.
    bc->closeCanDialog();
    bc->closeAcceptDialog();
    QVERIFY(allDialogsClosed());

    bc->showCanDialog(QStringLiteral("First"), 5);
    bc->showAcceptDialog(QStringLiteral("Accept"), 0);
    QPointer<ComConfirmDialog> firstCan = bc->mCanDialog;
    QPointer<ComConfirmDialog> accept = bc->mAcceptDialog;

    bc->closeCanDialog();
    bc->closeAcceptDialog();
    // Still the same objects, only hidden. Code that tests the member for null would take the
    // prompt as present after it was closed.
    QCOMPARE(bc->mCanDialog, firstCan.data());
    QCOMPARE(bc->mAcceptDialog, accept.data());
    QVERIFY(firstCan->isHidden());
    QVERIFY(accept->isHidden());

    // The next CAN prompt replaces the old one; the accept prompt stays.
    bc->showCanDialog(QStringLiteral("Second"), 5);
    QVERIFY(bc->mCanDialog != firstCan.data());
    QCOMPARE(messageOf(bc->mCanDialog), QStringLiteral("Second"));
    flushDeletes();
    QVERIFY(!firstCan);
    QCOMPARE(bc->mAcceptDialog, accept.data());
}

// The strip is made once and then refilled. It lies in the system view area, not the main area,
// and uses the shared dialog timer.
void TestPrompts::stripDialog()
{
    BaseControl *bc = ctrl();
    // Combining two enum values with | gives an integer, so the result has to be converted back to
    // the flag type.
    bc->reinitializesNonInvasivedialog(QStringLiteral("CarPlay is available"),
                                       TopDialog::BtnFlag(TopDialog::BtnOk | TopDialog::BtnCancel), 6000);
    QPointer<TopDialog> strip = bc->mTopDialog;
    QVERIFY(strip);
    QCOMPARE(strip->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(strip->geometry(), UIManager::getSystemViewRect());
    QVERIFY(!strip->isHidden());
    QCOMPARE(runningDialogTimer(), 6000);

    // A caller's answer is cut when the strip is reused; the reuse shows nothing again.
    QSignalSpy answer(strip.data(), SIGNAL(btnClicked(TopDialog::BtnFlag)));
    QVERIFY(answer.isValid());
    // Hidden by the test so that a reuse that shows the strip would be noticed. A caller that
    // refills a hidden strip must show it itself.
    strip->hide();
    bc->reinitializesNonInvasivedialog(QStringLiteral("Android Auto is available"), TopDialog::BtnOk, 2000);
    QCOMPARE(bc->mTopDialog, strip.data());
    QVERIFY(strip->isHidden());
    QCOMPARE(strip->findChild<QLabel *>()->text(), QStringLiteral("Android Auto is available"));
    QCOMPARE(probe::receivers(strip, "btnClicked(TopDialog::BtnFlag)"), 0);
    QCOMPARE(runningDialogTimer(), 2000);

    // Firing the shared timer removes the strip even though it is hidden at this moment.
    expire(bc->mDialogTimer);
    flushDeletes();
    QVERIFY(!strip);
}

// The tip has a timer of its own with a fixed 10000 ms, apart from the dialog timer, but both lead
// to the same closing.
void TestPrompts::topTip()
{
    BaseControl *bc = ctrl();
    // A prompt with a much longer time is open beside the tip. It must go down when the tip ends,
    // long before its own 60000 ms.
    bc->showModuleDialog(QStringLiteral("Prompt"), 60000);
    bc->showTopTip(QStringLiteral("One"));
    QPointer<ComMessage> tip = bc->mTopTip;
    QVERIFY(tip);
    QCOMPARE(tip->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(tip->geometry(), QRect(0, 0, 1024, 70));
    QVERIFY(!tip->isHidden());
    QCOMPARE(child<QLabel>(tip, "tipText")->text(), QStringLiteral("One"));
    QTimer *timer = bc->mTopTipTimer;
    QVERIFY(timer);
    QCOMPARE(timer->parent(), bc);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 10000);

    // A second tip takes the live strip and starts the 10000 ms again.
    tip->hide();
    timer->start(500);
    bc->showTopTip(QStringLiteral("Two"));
    QCOMPARE(bc->mTopTip.data(), tip.data());
    QCOMPARE(bc->mTopTipTimer, timer);
    QVERIFY(!tip->isHidden());
    QCOMPARE(child<QLabel>(tip, "tipText")->text(), QStringLiteral("Two"));
    QCOMPARE(timer->interval(), 10000);
    QVERIFY(timer->remainingTime() > 500);

    // Its end closes every dialog, not only the tip.
    expire(timer);
    QVERIFY(allDialogsClosed());
    flushDeletes();
    QVERIFY(!tip);

    // A strip gone by other means is made anew.
    bc->showTopTip(QStringLiteral("Three"));
    QVERIFY(bc->mTopTip);
    QCOMPARE(child<QLabel>(bc->mTopTip, "tipText")->text(), QStringLiteral("Three"));
}

void TestPrompts::secondDialog()
{
    BaseControl *bc = ctrl();
    // Nothing in the library fills them: with neither there it does nothing.
    bc->dialogTimeSlotMine();
    QVERIFY(!bc->mSecondDialog);
    QVERIFY(!bc->mSecondDialogTimer);

    // As the host would fill them.
    auto *dialog = new QWidget(UIManager::getUIHerarchy(0));
    dialog->show();
    auto *timer = new QTimer(bc);
    QVERIFY(connect(timer, SIGNAL(timeout()), bc, SLOT(dialogTimeSlotMine())));
    timer->start(4000);
    // A listener on the dialog, as its filler's answer would be.
    QSignalSpy listener(dialog, SIGNAL(windowTitleChanged(QString)));
    QVERIFY(listener.isValid());
    bc->mSecondDialog = dialog;
    bc->mSecondDialogTimer = timer;
    // The members are cleared by the call, so these watches are the only way to follow the two
    // objects to their deletion.
    QPointer<QWidget> dialogWatch = dialog;
    QPointer<QTimer> timerWatch = timer;

    bc->dialogTimeSlotMine();
    QVERIFY(!bc->mSecondDialog);
    QVERIFY(!bc->mSecondDialogTimer);
    // Hidden, stopped and cut off at once, deleted later.
    QVERIFY(dialogWatch && dialogWatch->isHidden());
    QVERIFY(timerWatch && !timerWatch->isActive());
    // The raw pointers may still be used here because the deletion is deferred. After the flush
    // only the watches may be read.
    QCOMPARE(probe::receivers(timer, "timeout()"), 0);
    QCOMPARE(probe::receivers(dialog, "windowTitleChanged(QString)"), 0);
    flushDeletes();
    QVERIFY(!dialogWatch);
    QVERIFY(!timerWatch);

    // The dialog alone, gone by other means, leaves nothing behind.
    bc->mSecondDialog = new QWidget(UIManager::getUIHerarchy(0));
    // Deleting the widget directly clears the member by itself, so the next call must cope with a
    // null dialog and no timer.
    delete bc->mSecondDialog.data();
    QVERIFY(!bc->mSecondDialog);
    bc->dialogTimeSlotMine();
    QVERIFY(!bc->mSecondDialog);
}

void TestPrompts::blackPage()
{
    BaseControl *bc = ctrl();
    QWidget *layer = UIManager::getUIHerarchy(0);
    bc->showBlackPage();
    // The test looks for the page by its object name among the direct children of the layer.
    // Widgets of the same class inside dialogs lie deeper and are not counted.
    const QList<KxMaskBackground *> pages =
        layer->findChildren<KxMaskBackground *>(QStringLiteral("kxMaskBackground"), Qt::FindDirectChildrenOnly);
    QCOMPARE(pages.size(), 1);
    QPointer<KxMaskBackground> page = pages.first();
    QCOMPARE(page->geometry(), QRect(0, 0, 1366, 768));
    QVERIFY(!page->isHidden());

    // No dialog closing takes it down.
    bc->dialogTimeSlot();
    flushDeletes();
    QVERIFY(page);
    // Since closing the dialogs leaves the page in place, the test has to delete it itself, or it
    // would stay on the layer for the next test.
    delete page.data();
}

// The expected place and the posted arguments of each notice. The last posted value is the time
// handed in, so 7 and 9 come back unchanged, and the unsupported-device notice, which takes no
// arguments, posts 0.
void TestPrompts::notices_data()
{
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("time");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QVariantList>("posted");  // type, time-out, widget, position, last

    const QString widget = QStringLiteral("ComMessage/ComMessageForm");
    QTest::newRow("unsupported device") << "unsupported" << "Device Not Supported!" << 0 << QRect(144, 50, 450, 55)
                                        << QVariantList{4, 2, widget, 2, 0};
    // The widths of the two test notices follow the length of the text at 22 pixels a character:
    // 10 characters give 220 and the 13 of the next row give 286. The unsupported-device notice is
    // 450 wide, which its 21 characters would not give.
    QTest::newRow("MFi test, 10 characters") << "mfi" << "MFi passed" << 7 << QRect(144, 50, 220, 55)
                                             << QVariantList{3, 4, widget, 2, 7};
    QTest::newRow("USB-IF test") << "usbif" << "USB-IF failed" << 9 << QRect(144, 100, 286, 55)
                                 << QVariantList{2, 4, widget, 2, 9};
}

void TestPrompts::notices()
{
    QFETCH(QString, notice);
    QFETCH(QString, text);
    QFETCH(int, time);
    QFETCH(QRect, rect);
    QFETCH(QVariantList, posted);

    BaseControl *bc = ctrl();
    if (notice == QLatin1String("unsupported"))
        bc->unsupportedDevicePlugin();
    else if (notice == QLatin1String("mfi"))
        bc->notifyMFiTest(text, time);
    else
        bc->notifyUSBIFTest(text, time);

    // Posted, not sent: the manager has it at the next turn of the loop.
    QCOMPARE(standin::Record::count(QStringLiteral("notify")), 0);
    // Delivers only the events waiting for the manager, so nothing else in the queue can disturb
    // the test.
    QCoreApplication::sendPostedEvents(UIManager::getNotifyManagerObj());
    const QVector<standin::Call> calls = standin::Record::of(QStringLiteral("notify"), QStringLiteral("notice"));
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.first().args, posted);

    // The record shows what was asked for; this list shows the widget the manager made of it. Both
    // are checked, since a correct request could still end in a wrong widget.
    const QList<QPointer<QWidget>> shown = kxappframework::NotifyManager::instance()->notices();
    QCOMPARE(shown.size(), 1);
    auto *message = qobject_cast<ComMessage *>(shown.first().data());
    QVERIFY(message);
    QCOMPARE(message->parentWidget(), UIManager::getUIHerarchy(0));
    QCOMPARE(message->geometry(), rect);
    QCOMPARE(child<QLabel>(message, "tipText")->text(), text);
    // The controller keeps nothing of it.
    QVERIFY(allDialogsClosed());
}

PK_TEST_MAIN(TestPrompts)
#include "tst_prompts.moc"

void TestPrompts::textsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("text");
    // The longest or most typical text for each prompt. An empty one stands where the call takes
    // no text and shows its own.
    const QList<QPair<QString, QString>> prompts{
        {"module", "Bluetooth service startup failed, try to restart the system."},
        {"new device", "Phone"},
        {"search device", ""},
        {"can", NewDeviceText},
        {"accept", NewDeviceText},
        {"strip", "Apple CarPlay is available"},
        {"top tip", "Software update available"},
        {"unsupported", ""},
        {"mfi", "MFi passed"},
        {"usbif", "USBIF passed"},
    };
    // One row for each pair of screen size and prompt, named after both, so a failure tells which
    // size is too small for which text.
    for (const QSize &screen : pk::unitScreens()) {
        for (const auto &prompt : prompts)
            QTest::newRow(qPrintable(pk::screenName(screen) + QLatin1Char(' ') + prompt.first)) << screen << prompt.first
                                                                                              << prompt.second;
    }
}

void TestPrompts::textsFit()
{
    QFETCH(QSize, screen);
    QFETCH(QString, prompt);
    QFETCH(QString, text);

    // Must come before the prompt is made, because dialogs take their geometry from UIManager at
    // that time.
    QVERIFY(UIManager::setScreenSize(screen));
    BaseControl *bc = ctrl();
    if (prompt == QLatin1String("module"))
        bc->showModuleDialog(text, 3000);
    else if (prompt == QLatin1String("new device"))
        bc->showDeviceModuleDialog(text);
    else if (prompt == QLatin1String("search device"))
        bc->showSearchDeviceDialog(0);
    else if (prompt == QLatin1String("can"))
        bc->showCanDialog(text, 3);
    else if (prompt == QLatin1String("accept"))
        bc->showAcceptDialog(text, 3);
    else if (prompt == QLatin1String("strip"))
        bc->reinitializesNonInvasivedialog(text, TopDialog::BtnFlag(TopDialog::BtnOk | TopDialog::BtnCancel), 3000);
    else if (prompt == QLatin1String("top tip"))
        bc->showTopTip(text);
    else if (prompt == QLatin1String("unsupported"))
        bc->unsupportedDevicePlugin();
    else if (prompt == QLatin1String("mfi"))
        bc->notifyMFiTest(text, 0);
    else
        bc->notifyUSBIFTest(text, 0);
    // The three notices are posted, so without this they would not exist when the texts are
    // measured. For the other prompts the call is not needed.
    QCoreApplication::sendPostedEvents(UIManager::getNotifyManagerObj());

    // The window is shown so that the widgets on it are laid out and have their final sizes before
    // the texts are measured.
    UIManager::screenWindow()->show();
    PK_VERIFY_TEXTS_FIT(UIManager::screenWindow());
    // Notices belong to the manager and not to the controller, so the closing in cleanup() would
    // not remove them.
    kxappframework::NotifyManager::instance()->expireAll();
}
