// Prompts and dialog management.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"

#include "dialog/comconfirmdialog/comconfirmdialog.h"
#include "dialog/comdialog/comdialog.h"
#include "dialog/commessage/commessage.h"
#include "dialog/topdialog/topdialog.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/notifyeventinfo.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "widgets/kxmaskbackground.h"

#include <QCoreApplication>
#include <QTimer>

#include <limits>

namespace {

using kxappframework::UIManager;

// Builds, times and closes the controller's pop-up prompts. The show methods fill a dialog member,
// either by reusing the object in it or by closing that and making a new one, and many of them
// then start the shared mDialogTimer. When that timer ends or a dialog reports a tap,
// dialogTimeSlot() closes the whole group, so prompts that are up together also end together.
// Button answers come back through btnClicked slots, which act on the choice. Notices take another
// path: they are posted as events to the framework's notification manager and no member refers to
// them.
constexpr int DefaultPromptMs = 3000;
constexpr int SearchDevicePromptMs = 5000;
constexpr int TopTipMs = 10000;
constexpr int MsPerSecond = 1000;
constexpr int NoticePosition = 2;
constexpr int NoticeCharWidth = 22;
constexpr int BothButtons = 7;
constexpr int NewDeviceAccepted = 29;
constexpr int NewDeviceRefused = 30;

const char *const BluetoothModule = "bluetooth";
const QRect TopTipRect(0, 0, 1024, 70);
const QRect BlackPageRect(0, 0, 1366, 768);

using panekit::control::closeObject;

// The one dialog timer of the controller, made on first use. Its end goes
// to endSlot: to what is on screen now, never to a question an earlier
// prompt asked and that was since replaced.
QTimer *dialogTimer(BaseControl &c, const char *endSlot = SLOT(dialogTimeSlot()))
{
    if (!c.mDialogTimer)
        c.mDialogTimer = new QTimer(&c);
    else
        QObject::disconnect(c.mDialogTimer, SIGNAL(timeout()), &c, nullptr);
    QObject::connect(c.mDialogTimer, SIGNAL(timeout()), &c, endSlot);
    return c.mDialogTimer;
}

// Restarts a running timer with the new time. Qt refuses a negative
// interval yet reports the timer active: the prompts would stay up for good.
void startDialogTimer(BaseControl &c, int ms, const char *endSlot = SLOT(dialogTimeSlot()))
{
    if (ms < 0) {
        qCWarning(lcPrompts) << "prompt time" << ms << "ms is negative, using" << DefaultPromptMs << "ms";
        ms = DefaultPromptMs;
    }
    // Starting a running timer begins a new countdown, so the latest prompt decides when the whole
    // group closes. A 3000 ms prompt shown 1000 ms into a 5000 ms one ends both at 4000 ms.
    dialogTimer(c, endSlot)->start(ms);
}

// A builder that starts no time of its own still owns the running timer's
// end: an earlier question's answer must not come of it.
void rebindRunningDialogTimer(BaseControl &c)
{
    if (c.mDialogTimer)
        dialogTimer(c);
}

ComDialog *newModuleDialog(const QString &text, int btnNum)
{
    return new ComDialog(UIManager::getMainAreaRect(), text, btnNum, UIManager::getUIHerarchy(0));
}

// The question builders' reuse: an existing module dialog takes the text and
// buttons and loses its old answers and name, and keeps its visibility; a
// new one is made with createBtnNum, given btnNum and shown. The caller
// connects the new answers.
ComDialog *reuseModuleDialog(BaseControl &c, const QString &text, int btnNum, int createBtnNum)
{
    c.dropInertModuleDialog();
    if (ComDialog *dialog = c.mModuleDialog) {
        dialog->setMessage(text);
        dialog->setbtnNum(btnNum);
        dialog->setObjectName(QString());
        QObject::disconnect(dialog, nullptr, nullptr, nullptr);
        return dialog;
    }
    c.mModuleDialog = newModuleDialog(text, createBtnNum);
    if (btnNum != createBtnNum)
        c.mModuleDialog->setbtnNum(btnNum);
    c.mModuleDialog->show();
    return c.mModuleDialog;
}

// A tap on the dialog goes to dialogClicked() and so closes the whole group, not just this dialog.
// The caller stores the pointer and starts the timer.
ComConfirmDialog *newConfirmDialog(BaseControl &c, const QString &msg, int btnNum)
{
    auto *dialog = new ComConfirmDialog(UIManager::getMainAreaRect(), msg, btnNum, UIManager::getUIHerarchy(0));
    QObject::connect(dialog, SIGNAL(dialogClicked(bool)), &c, SLOT(dialogClicked(bool)));
    dialog->show();
    return dialog;
}

// The CAN prompt's picture names, kept by the host outside the library.
QString canPicture(const QString &msg)
{
    // An empty result tells showCanDialog() that the message is ordinary text and not a picture
    // key.
    if (msg == QLatin1String("POP_1"))
        return QStringLiteral(":/image/pop1.png");
    if (msg == QLatin1String("POP_2"))
        return QStringLiteral(":/image/pop2.png");
    if (msg == QLatin1String("POP_3"))
        return QStringLiteral(":/image/pop3.png");
    return QString();
}

// Multiplies in 64 bits and clamps, because an int product would overflow above 2147483 seconds: 5
// gives 5000, 3000000 gives 2147483647. Negative seconds stay negative, and startDialogTimer()
// then replaces them with its default.
int secondsToMs(int seconds)
{
    const qint64 ms = qint64(seconds) * MsPerSecond;
    return int(qBound(qint64(std::numeric_limits<int>::min()), ms, qint64(std::numeric_limits<int>::max())));
}

// A notice for the framework's notification manager, which shows the strip
// and removes it; the controller keeps nothing of it.
void postNotice(const QString &text, const QRect &rect, int type, int timeOut, int last)
{
    // Looked up before the message widget is made, so a dropped notice leaves no widget behind.
    QObject *manager = UIManager::getNotifyManagerObj();
    if (!manager) {
        qCDebug(lcPrompts) << "no notification manager, notice dropped:" << text;
        return;
    }
    auto *message = new ComMessage(rect, text, UIManager::getUIHerarchy(0));
    const QSharedPointer<kxappframework::EventPrivateData> info(
        new kxappframework::NotifyEventInfo(type, timeOut, QPointer<QWidget>(message), NoticePosition, last));
    // postEvent() takes ownership of the event and returns at once; the manager gets it later from
    // the event loop. If the widget is deleted before that, the QPointer in the info reads null
    // instead of dangling.
    QCoreApplication::postEvent(manager, new kxappframework::SysEvent(kxappframework::NotifyType, 0, QVariant(0), -1, info),
                                Qt::NormalEventPriority);
}

// The width grows with the text, 22 pixels a character: five characters at y 50 give a strip of
// 110 by 55 at (144, 50).
QRect testNoticeRect(int y, const QString &text)
{
    return QRect(144, y, NoticeCharWidth * text.length(), 55);
}

} // namespace

void BaseControl::showModuleDialog(QString str, int timeOutMS)
{
    const int ms = timeOutMS == 0 ? DefaultPromptMs : timeOutMS;
    dropInertModuleDialog();
    if (mModuleDialog) {
        // A plain prompt on the reused dialog: no buttons, no earlier
        // question's answers or name, a tap closes it as on a new one.
        mModuleDialog->setMessage(str);
        mModuleDialog->setbtnNum(0);
        mModuleDialog->setObjectName(QString());
        QObject::disconnect(mModuleDialog, nullptr, nullptr, nullptr);
        connect(mModuleDialog, SIGNAL(dialogClicked(bool)), this, SLOT(dialogClicked(bool)));
        mModuleDialog->show();
    } else {
        mModuleDialog = newModuleDialog(str, 0);
        connect(mModuleDialog, SIGNAL(dialogClicked(bool)), this, SLOT(dialogClicked(bool)));
        mModuleDialog->setMessage(str);
        mModuleDialog->show();
    }
    startDialogTimer(*this, ms);
}

// The object and its connections stay, and the timer is not touched, so the next
// showModuleDialog() finds the dialog and reuses it.
void BaseControl::hideModuleDialog()
{
    if (mModuleDialog)
        mModuleDialog->hide();
}

// The common end for timeouts, taps and callers that need a clear screen. The timers go together
// with the dialogs, as one left running would close prompts shown later. It runs from the signals
// of the very objects it closes, so a plain delete here would destroy a sender in the middle of
// its signal.
void BaseControl::dialogTimeSlot()
{
    closeObject(mDialogTimer);
    closeObject(mModuleDialog);
    closeObject(mTopTipTimer);
    closeObject(mTopTip);
    closeObject(mTopDialog);
    closeObject(mCanDialog);
    closeObject(mAcceptDialog);
    closeObject(mResetFactoryDialog);
}

void BaseControl::dialogClicked(bool)
{
    dialogTimeSlot();
}

void BaseControl::dialogClick()
{
    dialogTimeSlot();
}

// The second dialog and its timer are a pair of their own: dialogTimeSlot() does not touch them,
// and this slot leaves the main group alone.
void BaseControl::dialogTimeSlotMine()
{
    if (mSecondDialogTimer)
        mSecondDialogTimer->stop();
    closeObject(mSecondDialogTimer);
    if (mSecondDialog)
        mSecondDialog->hide();
    closeObject(mSecondDialog);
}

void BaseControl::reinitializesModuledialog(QString text, int btnNum, int ms)
{
    reuseModuleDialog(*this, text, btnNum, btnNum);
    startDialogTimer(*this, ms);
}

// Reuse keeps the dialog's visibility and drops all its connections. No answer is connected here
// in either branch, so a caller that wants one connects it after this call.
void BaseControl::reinitializesNonInvasivedialog(QString text, TopDialog::BtnFlag flags, int ms)
{
    if (mTopDialog) {
        mTopDialog->setMessage(text);
        mTopDialog->setBtnShow(flags);
        QObject::disconnect(mTopDialog, nullptr, nullptr, nullptr);
    } else {
        mTopDialog = new TopDialog(UIManager::getSystemViewRect(), text, flags, UIManager::getUIHerarchy(0));
        mTopDialog->show();
    }
    startDialogTimer(*this, ms);
}

void BaseControl::showDeviceModuleDialog(QString name)
{
    const QString text = tr("New device ") + tr(name.toUtf8().constData())
                         + tr(" detected, do you want to switch to the new device?");
    ComDialog *dialog = reuseModuleDialog(*this, text, 2, 2);
    connect(dialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(ShowDeviceModuleDialog_btnClickedSlot(ComDialog::BtnId)));
    rebindRunningDialogTimer(*this);
}

void BaseControl::ShowDeviceModuleDialog_btnClickedSlot(ComDialog::BtnId id)
{
    // Closing comes first: done after the event, it would also close any prompt that the event's
    // receiver had opened.
    dialogTimeSlot();
    if (id == ComDialog::BtnOk)
        sendUserEvent(QLatin1String(BluetoothModule), NewDeviceAccepted, QVariant(), true);
    else if (id == ComDialog::BtnCancel)
        sendUserEvent(QLatin1String(BluetoothModule), NewDeviceRefused, QVariant(), true);
}

void BaseControl::showDvrStopdialogSlot(QString content)
{
    ComDialog *dialog = reuseModuleDialog(*this, content, 0, 2);
    connect(dialog, SIGNAL(dialogClicked(bool)), this, SLOT(dialogTimeSlot()));
    rebindRunningDialogTimer(*this);
}

void BaseControl::showSearchDeviceDialog(QString text, int timeOutMS)
{
    dropInertModuleDialog();
    if (!mModuleDialog) {
        mModuleDialog = newModuleDialog(text, 2);
        connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
                SLOT(confirmDialogClickSLOT(ComDialog::BtnId)));
    }
    mModuleDialog->show();
    startDialogTimer(*this, timeOutMS);
}

// While reversing, the question is dropped, not put off. Missing AppData counts as not reversing.
void BaseControl::showSearchDeviceDialog(int)
{
    const AppData *data = AppData::GetInstance();
    if (data && data->getIsReversing())
        return;
    showSearchDeviceDialog(tr("A USB or Bluetooth connection is required.\nSwitch to Connected Device view?"),
                           SearchDevicePromptMs);
}

void BaseControl::confirmDialogClickSLOT(ComDialog::BtnId id)
{
    if (id == ComDialog::BtnOk)
        goToBluetoothView();
    else if (id == ComDialog::BtnCancel)
        closeObject(mModuleDialog);
}

void BaseControl::showCanDialog(QString msg, int time)
{
    // A new dialog for each call, since a picture set as background for one message would
    // otherwise stay behind the next.
    closeObject(mCanDialog);
    mCanDialog = newConfirmDialog(*this, msg, 0);
    const QString picture = canPicture(msg);
    // For a picture message the text is only a key, so it is emptied to keep it from being drawn
    // over the picture.
    if (!picture.isEmpty()) {
        mCanDialog->setDialogBkg(picture);
        mCanDialog->setMessage(QString());
    }
    startDialogTimer(*this, secondsToMs(time));
}

// The time is in milliseconds here, while showCanDialog() takes seconds. Here 0 means the default
// of 3000 ms.
void BaseControl::showAcceptDialog(QString msg, int time)
{
    closeObject(mAcceptDialog);
    mAcceptDialog = newConfirmDialog(*this, msg, BothButtons);
    startDialogTimer(*this, time == 0 ? DefaultPromptMs : time);
}

// Hides without closing; the object remains until dialogTimeSlot() or the next showCanDialog()
// closes it.
void BaseControl::closeCanDialog()
{
    if (mCanDialog)
        mCanDialog->hide();
}

void BaseControl::closeAcceptDialog()
{
    if (mAcceptDialog)
        mAcceptDialog->hide();
}

// Makes a new dialog instead of reusing one, so no earlier answer stays connected. A positive time
// is used as given and a negative one becomes 3000 ms. With 0 and no timer running, the prompt
// waits for a click.
void BaseControl::showTpmsDialog(QString str, int timeOutMS)
{
    closeObject(mModuleDialog);
    mModuleDialog = newModuleDialog(str, BothButtons);
    connect(mModuleDialog, SIGNAL(dialogClicked(bool)), this, SLOT(dialogClicked(bool)));
    mModuleDialog->show();
    connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this, SLOT(TpmsConfirmClicked(ComDialog::BtnId)));
    QTimer *timer = dialogTimer(*this);
    qCDebug(lcPrompts) << "zzzzzzzzzzzzzztimeOutMS" << timeOutMS << "showTpmsDialog" << __LINE__;
    // 0 leaves a running timer of an earlier prompt in charge of the time;
    // its end now closes this question.
    if (timeOutMS > 0)
        timer->start(timeOutMS);
    else if (timeOutMS < 0)
        timer->start(DefaultPromptMs);
}

void BaseControl::TpmsConfirmClicked(ComDialog::BtnId id)
{
    if (id != ComDialog::BtnOk && id != ComDialog::BtnCancel)
        return;
    if (AppData *data = AppData::GetInstance()) {
        const bool dontWarn = id == ComDialog::BtnOk;
        data->setTpmsDontWarn(dontWarn);
        qCDebug(lcPrompts) << "zzzzzzzzzzzzzzgetTpmsDontWarn" << (dontWarn ? "true" : "false")
                 << "TpmsConfirmClicked" << __LINE__;
    }
    closeObject(mModuleDialog);
}

// Each call starts the 10 seconds afresh, also when only the text changes. The end runs
// dialogTimeSlot(), so it takes down the other prompts along with the tip.
void BaseControl::showTopTip(const QString &text)
{
    if (mTopTip)
        mTopTip->setTip(text);
    else
        mTopTip = new ComMessage(TopTipRect, text, UIManager::getUIHerarchy(0));
    mTopTip->show();
    if (!mTopTipTimer) {
        mTopTipTimer = new QTimer(this);
        connect(mTopTipTimer, SIGNAL(timeout()), this, SLOT(dialogTimeSlot()));
    }
    mTopTipTimer->stop();
    mTopTipTimer->start(TopTipMs);
}

void BaseControl::showBlackPage()
{
    // Covers the screen while the application image is written; the unit
    // restarts afterwards, so the page is never taken down.
    auto *page = new KxMaskBackground(UIManager::getUIHerarchy(0));
    page->setObjectName(QStringLiteral("kxMaskBackground"));
    page->setGeometry(BlackPageRect);
    page->show();
}

void BaseControl::unsupportedDevicePlugin()
{
    postNotice(tr("Device Not Supported!"), QRect(144, 50, 450, 55), 4, 2, 0);
}

void BaseControl::notifyMFiTest(const QString &str, int time)
{
    postNotice(str, testNoticeRect(50, str), 3, 4, time);
}

void BaseControl::notifyUSBIFTest(const QString &str, int time)
{
    postNotice(str, testNoticeRect(100, str), 2, 4, time);
}

void BaseControl::showPairDialog(QString, bool, int)
{
}

void BaseControl::hideWarningPage()
{
}

void BaseControl::setPasswordLockTime(int, QString)
{
}

// A null endSlot must not reach QObject::connect(), so it selects dialogTimeSlot(). A given slot
// counts only if this call creates the timer.
void BaseControl::startSharedDialogTimer(int ms, const char *endSlot)
{
    if (endSlot)
        startDialogTimer(*this, ms, endSlot);
    else
        startDialogTimer(*this, ms);
}

void BaseControl::dropInertModuleDialog()
{
    // Made while reversing, a kit dialog stays hidden with its mask hidden
    // and answers nothing for its whole life: reused, it would draw nothing.
    if (!mModuleDialog)
        return;
    const QWidget *mask = mModuleDialog->findChild<QWidget *>(QStringLiteral("background"));
    if (mask && mask->isHidden())
        closeObject(mModuleDialog);
}
