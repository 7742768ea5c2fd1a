// Phone-projection prompts and device choice.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/sourceids.h"
#include "dialog/comdeviceselect/comdeviceselect.h"
#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/uimanager.h"

#include <QTimer>

namespace {

using kxappframework::UIManager;
using panekit::control::closeObject;
using panekit::control::startActivity;

constexpr int ConfirmMs = 30000;
constexpr int ShortQuestionMs = 6000;
// Five minutes; the auto-connect prompt below gets four.
constexpr int BluetoothVisibleMs = 300000;
constexpr int AutoConnectMs = 240000;
constexpr int PassKeyMs = 2000;
constexpr int DeviceSelectMs = 30000;
constexpr int ModuleWakeMs = 10;

// User events to the modules.
constexpr int UserEventShowAndroidAuto = 6;
// The number is all the module gets with an answer, so each has to match what the receiving module
// expects.
constexpr int BtVisibleOk = 16;
constexpr int CarPlayConfirmOk = 17;
constexpr int CarPlayConfirmCancel = 18;
constexpr int PairedMaxOk = 20;
constexpr int PairedMaxCancel = 21;
constexpr int CarPlayAvailableTapped = 22;
constexpr int BtAutoConnectOk = 33;
constexpr int UsbAaAttachOk = 34;

// The module's states for the chooser.
constexpr int StateStart = 0;
constexpr int StateLeave = 1;
constexpr int StateShowChooser = 2;
constexpr int StateCloseChooser = 3;
constexpr int StateAskWireless = 4;

// Marks the call question, so that a second request can tell its own dialog from another prompt
// held in mModuleDialog.
const char *const CallRequestName = "CallRequestInfo";
const char *const CarPlayModule = "carplay";
const char *const BluetoothModule = "bluetooth";
const char *const AndroidAutoModule = "androidauto";

constexpr const char *PromptConnecting = QT_TRANSLATE_NOOP("BaseControl", "Android Auto is connecting...");

// The last pass key shown: the same key reported again is not shown twice.
unsigned int sLastPassKey = 0;

// A new module dialog for a question, shown; the caller connects its answers.
ComDialog *newQuestion(BaseControl &c, const QString &text, int btnNum)
{
    // The old pointer is overwritten, not deleted, so callers first close an open dialog or, like
    // showFRXDialog(), give up when there is one.
    c.mModuleDialog = new ComDialog(UIManager::getMainAreaRect(), text, btnNum, UIManager::getUIHerarchy(0));
    c.mModuleDialog->show();
    return c.mModuleDialog;
}

} // namespace

void BaseControl::hidePairInfo()
{
    // The dialog is hidden but still exists, so mModuleDialog stays set. Code that reuses it has
    // to call show() again.
    if (mModuleDialog)
        mModuleDialog->hide();
}

void BaseControl::showPairInfoInfo(unsigned int pass_key, QString, bool)
{
    const AppData *data = AppData::GetInstance();
    // 0 is no pass key; a key is remembered only once it was shown.
    if (pass_key == 0 || pass_key == sLastPassKey || !data || data->phoneCallStatus() != panekit::source::CallIdle
        || data->getIsReversing())
        return;
    sLastPassKey = pass_key;
    // The key is padded to six digits, so 1234 appears as 001234, the way the phone shows it.
    showModuleDialog(tr("pass key") + QString::asprintf("%s%06u", ": ", pass_key), PassKeyMs);
}

void BaseControl::ShowCallRequestInfo()
{
    const QString text = tr("There is a BT call do you want to reject it?");
    dropInertModuleDialog();
    if (mModuleDialog && mModuleDialog->objectName() == QLatin1String(CallRequestName)) {
        mModuleDialog->setMessage(text);
        mModuleDialog->show();
    } else {
        closeObject(mModuleDialog);
        newQuestion(*this, text, 2)->setObjectName(QLatin1String(CallRequestName));
        connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
                SLOT(ShowCallRequestInfo_btnClickedSlot(ComDialog::BtnId)));
    }
    startSharedDialogTimer(ShortQuestionMs);
}

void BaseControl::ShowCallRequestInfo_DialogInVisibleSlot()
{
    // A dialog that goes out of sight is closed as unanswered: neither the OK nor the NO signal is
    // sent.
    dialogTimeSlot();
}

void BaseControl::ShowCallRequestInfo_btnClickedSlot(ComDialog::BtnId id)
{
    // The signal goes out before the dialog is closed. Other button ids return early and leave the
    // question open.
    if (id == ComDialog::BtnOk)
        emit ShowCallRequestInfo_OKClicked();
    else if (id == ComDialog::BtnCancel)
        emit ShowCallRequestInfo_NOClicked();
    else
        return;
    dialogTimeSlot();
}

void BaseControl::showFRXDialog(QString text)
{
    dropInertModuleDialog();
    if (mModuleDialog)
        return;
    connect(newQuestion(*this, text, 2), SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(aaFRXDialogClickSlot(ComDialog::BtnId)));
}

void BaseControl::aaFRXDialogClickSlot(ComDialog::BtnId id)
{
    if (id != ComDialog::BtnOk && id != ComDialog::BtnCancel)
        return;
    // The question goes first, so that "connecting" gets a dialog and a
    // timer of its own.
    closeObject(mModuleDialog);
    // OK starts the connection; Cancel is noted in AppData instead.
    if (id == ComDialog::BtnOk)
        aaFRXSignalEmit();
    else if (AppData *data = AppData::GetInstance())
        data->setFRXDialog(true);
}

void BaseControl::aaFRXSignalEmit()
{
    // The handle is dropped so that checkspInfo() has to fetch the module anew before the signal
    // is sent.
    mInfoModule.clear();
    if (!checkspInfo())
        return;
    // Blocks the calling thread for 10 ms between fetching the module and signalling it.
    panekit::Clock::sleepMSecs(ModuleWakeMs);
    emit mInfoModule->signalFRXActivated();
    showModuleDialog(tr(PromptConnecting), 0);
}

void BaseControl::directToAndroidAuto()
{
    mInfoModule.clear();
    // Unlike aaFRXSignalEmit(), a module that can't be had skips just the signal; the connecting
    // prompt is shown in either case.
    if (checkspInfo()) {
        panekit::Clock::sleepMSecs(ModuleWakeMs);
        const AppData *data = AppData::GetInstance();
        // Without AppData the address goes out as 0.
        emit mInfoModule->changeAADeviceConnectState(data ? data->getAADeviceMac() : 0);
    }
    showModuleDialog(tr(PromptConnecting), 0);
}

void BaseControl::setAutoAA(bool on)
{
    mInfoModule.clear();
    if (checkspInfo())
        emit mInfoModule->sigSetAutoAA(on);
}

void BaseControl::showAAconfirmdialogSlot(QString content)
{
    // Ends an open prompt together with its timer, because the new question takes over both
    // members.
    dialogTimeSlot();
    connect(newQuestion(*this, content, 2), SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(showAAconfirm_btnClickedSlot(ComDialog::BtnId)));
    startSharedDialogTimer(ConfirmMs);
}

void BaseControl::showAAconfirm_btnClickedSlot(ComDialog::BtnId id)
{
    if (id != ComDialog::BtnOk && id != ComDialog::BtnCancel)
        return;
    // Closed before the OK action, which shows its own prompt.
    dialogTimeSlot();
    // Cancel does no more than close the question.
    if (id == ComDialog::BtnOk)
        directToAndroidAuto();
}

void BaseControl::showcarplayconfirmdialogSlot(QString content)
{
    dialogTimeSlot();
    connect(newQuestion(*this, content, 2), SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(showcarplayconfirm_btnClickedSlot(ComDialog::BtnId)));
    // This question has its own time-out slot: no answer within 30 seconds counts as Cancel, and
    // the module is told so.
    startSharedDialogTimer(ConfirmMs, SLOT(confirmCPDialogTimeSlot()));
}

void BaseControl::showcarplayconfirm_btnClickedSlot(ComDialog::BtnId id)
{
    if (id == ComDialog::BtnOk)
        sendUserEvent(QLatin1String(CarPlayModule), CarPlayConfirmOk);
    else if (id == ComDialog::BtnCancel)
        sendUserEvent(QLatin1String(CarPlayModule), CarPlayConfirmCancel);
    else
        return;
    dialogTimeSlot();
}

void BaseControl::confirmCPDialogTimeSlot()
{
    // The CarPlay module gets the same event as for a tap on Cancel, so it is not left waiting for
    // an answer.
    sendUserEvent(QLatin1String(CarPlayModule), CarPlayConfirmCancel);
    dialogTimeSlot();
}

void BaseControl::showCPWirelessTimeoutdialogSlot(QString content)
{
    // No buttons: the notice can't be answered and goes away by its six-second time.
    reinitializesModuledialog(content, 0, ShortQuestionMs);
    // A dialog hidden earlier would run its time unseen.
    mModuleDialog->show();
}

void BaseControl::showbtpairedmaxdialogSlot()
{
    reinitializesModuledialog(tr("BT pairedmax,do you want to continue the connection?"), 2, ShortQuestionMs);
    mModuleDialog->show();
    connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(showbtpairedmax_btnClickedSlot(ComDialog::BtnId)));
}

void BaseControl::showbtpairedmax_btnClickedSlot(ComDialog::BtnId id)
{
    // Either answer goes to the CarPlay module under its own number, 20 or 21. Another id leaves
    // the question open.
    if (id == ComDialog::BtnOk)
        sendUserEvent(QLatin1String(CarPlayModule), PairedMaxOk);
    else if (id == ComDialog::BtnCancel)
        sendUserEvent(QLatin1String(CarPlayModule), PairedMaxCancel);
    else
        return;
    dialogTimeSlot();
}

void BaseControl::showBluetoohVisibledialog(QString content)
{
    reinitializesModuledialog(content, 1, BluetoothVisibleMs);
    mModuleDialog->show();
    connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(showBluetoohVisible_btnClickedSlot(ComDialog::BtnId)));
}

void BaseControl::showBluetoohVisible_btnClickedSlot(ComDialog::BtnId id)
{
    // With a single button, OK is the one answer that reaches the Bluetooth module; closing by
    // time sends nothing from here.
    if (id != ComDialog::BtnOk)
        return;
    sendUserEvent(QLatin1String(BluetoothModule), BtVisibleOk);
    dialogTimeSlot();
}

void BaseControl::showBluetoohAutoConnectDialog(QString content)
{
    // Only a timer made here ends as OK; one taken over from an open prompt
    // only closes.
    const bool timerMadeHere = !mDialogTimer;
    reinitializesModuledialog(content, 1, AutoConnectMs);
    if (timerMadeHere)
        startSharedDialogTimer(AutoConnectMs, SLOT(btAutoConnectDialogTimeSlot()));
    mModuleDialog->show();
    connect(mModuleDialog, SIGNAL(btnClicked(ComDialog::BtnId)), this,
            SLOT(showBluetoohAutoConnect_btnClickedSlot(ComDialog::BtnId)));
}

void BaseControl::showBluetoohAutoConnect_btnClickedSlot(ComDialog::BtnId id)
{
    if (id != ComDialog::BtnOk)
        return;
    sendUserEvent(QLatin1String(BluetoothModule), BtAutoConnectOk);
    dialogTimeSlot();
}

void BaseControl::btAutoConnectDialogTimeSlot()
{
    // Time running out means consent here: the module gets the same event 33 as after a tap on OK.
    sendUserEvent(QLatin1String(BluetoothModule), BtAutoConnectOk);
    dialogTimeSlot();
}

void BaseControl::hideBluetoohAutoConnectDialog()
{
    // Closes without event 33, so hiding the prompt does not count as OK.
    dialogTimeSlot();
}

void BaseControl::showavailabledialogSlot(QString content)
{
    // This prompt has no buttons and uses mTopDialog, so an open question in mModuleDialog is not
    // replaced by it.
    reinitializesNonInvasivedialog(content, TopDialog::BtnFlag(0), ShortQuestionMs);
    connect(mTopDialog, SIGNAL(dialogClicked(bool)), this, SLOT(showavailable_dialogClickedSlot(bool)));
}

void BaseControl::showavailable_dialogClickedSlot(bool inDialog)
{
    // The place of the tap is the answer: inside tells the CarPlay module, outside just closes.
    if (inDialog)
        sendUserEvent(QLatin1String(CarPlayModule), CarPlayAvailableTapped);
    dialogTimeSlot();
}

void BaseControl::showUsbAaAttach_btnClickedSlot(ComDialog::BtnId id)
{
    // Here any button closes the dialog, and OK alone is passed on.
    if (id == ComDialog::BtnOk)
        sendUserEvent(QLatin1String(AndroidAutoModule), UsbAaAttachOk);
    dialogTimeSlot();
}

void BaseControl::showDeviceSelectDialog(QString name, int state)
{
    // State 4 is split off here and does not use the name; the remaining states go to the list
    // below.
    if (state == StateAskWireless)
        showAAconfirmdialogSlot(tr("Do you want to use Wireless Android Auto?"));
    else
        showDeviceListDialog(name, state);
}

void BaseControl::showDeviceListDialog(QString name, int state)
{
    qCDebug(lcPrompts) << "showDeviceListDialog" << name << state;
    switch (state) {
    case StateStart:
        startActivity(name);
        break;
    case StateLeave:
        kxappframework::ActivityManager::self()->stopActivity(name);
        break;
    case StateShowChooser:
        if (!mDeviceSelect) {
            mDeviceSelect = new ComDeviceSelect(QStringList(QStringLiteral("Devicelist")),
                                                ComDeviceSelect::AndroidAutoDevice, UIManager::getSystemViewRect(),
                                                UIManager::getUIHerarchy(0));
            connect(mDeviceSelect, SIGNAL(clickedDialogOutSig()), this, SLOT(exitSelectSlot()));
        }
        if (!mDeviceSelectTimer) {
            mDeviceSelectTimer = new QTimer(this);
            connect(mDeviceSelectTimer, SIGNAL(timeout()), this, SLOT(exitSelectSlot()));
        }
        // A chooser that deletes itself (a phone picked) takes its timer along.
        connect(mDeviceSelect, SIGNAL(destroyed()), mDeviceSelectTimer, SLOT(stop()), Qt::UniqueConnection);
        mDeviceSelect->show();
        mDeviceSelectTimer->start(DeviceSelectMs);
        break;
    case StateCloseChooser:
        dropChooser();
        break;
    default:
        break;
    }
}

void BaseControl::exitSelectSlot()
{
    dropChooser();
    if (mDeviceSelectTimer) {
        mDeviceSelectTimer->deleteLater();
        mDeviceSelectTimer = nullptr;
    }
}

void BaseControl::dropChooser()
{
    if (ComDeviceSelect *chooser = mDeviceSelect.data()) {
        chooser->deleteLater();
        // Forgotten at once: a state 2 before the deferred delete makes a
        // new chooser, and the doomed one's end no longer reaches the timer.
        QObject::disconnect(chooser, nullptr, nullptr, nullptr);
        mDeviceSelect.clear();
    }
    if (mDeviceSelectTimer)
        mDeviceSelectTimer->stop();
}

void BaseControl::sendCPAAEvent(int src)
{
    if (src == panekit::source::CarPlay)
        showCarPlayRequest();
    else if (src == panekit::source::AndroidAuto)
        showDeviceSelectDialog(QStringLiteral("AndroidAuto"),
                               sendUserEvent(QLatin1String(AndroidAutoModule), UserEventShowAndroidAuto));
}
