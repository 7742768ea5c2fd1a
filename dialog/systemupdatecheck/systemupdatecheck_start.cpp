// What the update confirmation dialog does once the update is confirmed:
// the MCU flag file, the pack's end-of-update reset flag, muting, and one
// start step per update kind.

#include "dialog/systemupdatecheck/systemupdatecheck.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/updatemedium.h"
#include "util/logging.h"
#include "util/programrunner.h"
#include "util/programs.h"

#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "services/audiocontrol.h"
#include "services/platformcontrol.h"
#include "services/vendordatacontrol.h"
#include "settings/setupstridconst.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int DabStartMs = 1500;
constexpr int BlackScreenMs = 3000;
constexpr int SyncTimeoutMs = 20000;
constexpr int FailurePromptMs = 3000;
const char NoMcuFlagName[] = "_NO_MCU_UPDATE_FLAG.img";
// Positions of the vendor data area written at the start of an update.
constexpr int VendorUserUpdateData = 0;
constexpr int VendorAutoResetWhenUpgradeEnd = 162;
// Kinds of user update data.
constexpr int UpdateDataOta = 5;
constexpr int UpdateDataUsb = 7;

// Does nothing when there is no audio control.
void setMute(bool mute)
{
    if (AudioControl *audio = AudioControl::getInstance())
        audio->setMute(mute, false);
}

void syncFileSystems()
{
    panekit::runProgram(QLatin1String(panekit::programs::Sync), {}, SyncTimeoutMs);
}

void startActivity(const char *name)
{
    kxappframework::ActivityManager::self()->startActivity(QLatin1String(name), false);
}

} // namespace

void SystemUpdateCheck::confirmSequence()
{
    // One confirmation only: a second tap or the automatic one after it
    // would write the flags and start the update again.
    if (m_confirmed)
        return;
    m_confirmed = true;
    stopAutoUpdate();
    killTimerId(m_closeTimerId);
    // Gives the start steps a full 60 seconds of their own. After an application update start,
    // which only hides the dialog, this timer is what finally deletes it.
    m_closeTimerId = startTimer(CloseMs);

    // Never an existence test first: unlink drops a symlink itself, and
    // the new file is created where the name is, never through a link.
    const QString flag = UpdateMedium::filePath(m_devName, QLatin1String(NoMcuFlagName));
    // Removed on every confirmation, so that a flag left from an earlier run cannot apply to an
    // update that includes the MCU.
    if (!flag.isEmpty())
        ::unlink(QFile::encodeName(flag).constData());

    std::printf("[SystemUpdate] SystemUpdateCheck m_updateType = %x\n", unsigned(m_updateType));
    std::fflush(stdout);
    // True when the application is in the mask and the MCU is not: masks 1, 5 and 17 write the
    // flag, 2 and 3 do not.
    if ((m_updateType & 3) == 1) {
        std::printf("[SystemUpdate] SystemUpdateCheck No Mcu\n");
        std::fflush(stdout);
        writeNoMcuFlag();
        syncFileSystems();
    }
    if (m_updateType & 16)
        writeAutoResetFlag();

    setMute(true);

    // Exactly one branch runs, in order of priority. Mask 7 takes the DAB step because of bit 4,
    // mask 3 the black screen for the application, mask 18 the black screen for the pack; the MCU
    // activity is started only for mask 2 among the known kinds.
    if (m_updateType & (4 | 8)) {
        dabUpdateStart();
    } else if (m_updateType & 1) {
        qCInfo(lcUpdate) << "[SystemUpdate] start App Update...";
        blackScreenPrompt();
    } else if (m_updateType & 16) {
        blackScreenPrompt();
    } else if (m_updateType & 2) {
        qCInfo(lcUpdate) << "[SystemUpdate] start Mcu Update...";
        startActivity("update");
    } else {
        qCWarning(lcUpdate) << "[SystemUpdate] update type error " << m_updateType;
        // Nothing was started, so the mute from above is undone.
        setMute(false);
    }

    // A running timer still needs this object for its second step. Without one, as after the MCU
    // start or a type error, the dialog is finished.
    if (m_dabTimerId == 0 && m_blackScreenTimerId == 0)
        close();
}

void SystemUpdateCheck::writeNoMcuFlag()
{
    const QString flag = UpdateMedium::filePath(m_devName, QLatin1String(NoMcuFlagName));
    if (flag.isEmpty())
        return;
    // O_EXCL fails if the name still exists, so this depends on the unlink in confirmSequence(). A
    // failure is only logged and the update goes on.
    const int fd = ::open(QFile::encodeName(flag).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        qCWarning(lcUpdate) << "[SystemUpdate] cannot create" << flag << ::strerror(errno);
        return;
    }
    // The content is the MCU type in decimal and a newline: type 3 gives "3\n".
    const QByteArray text = QByteArray::number(AppData::GetInstance()->getMcuType()) + '\n';
    if (::write(fd, text.constData(), size_t(text.size())) != text.size())
        qCWarning(lcUpdate) << "[SystemUpdate] cannot write" << flag;
    ::close(fd);
}

void SystemUpdateCheck::writeAutoResetFlag()
{
    const char *text = (m_updateType & 2) ? "0" : "1";
    std::printf("[SystemUpdate] SystemUpdateCheck noMcuFile=%s\n", text);
    std::fflush(stdout);
    int offset = 0;
    int length = 0;
    if (VendorDataControl::getVendorPosOffset(VendorDataControl::VendorPos(VendorAutoResetWhenUpgradeEnd), offset,
                                              length) != 0
        || length <= 0) {
        qCWarning(lcUpdate) << "[SystemUpdate] get AutoResetWhenUpgradeEnd position error.";
        return;
    }
    qCInfo(lcUpdate).nospace() << "[SystemUpdate] vendor data offset=" << offset << ",len=" << length;
    QByteArray padded(length, '\0');
    padded[0] = text[0];
    if (VendorDataControl::saveVendorDataString(padded.constData(), length, offset) == 0)
        qCInfo(lcUpdate) << "[SystemUpdate] save AutoResetWhenUpgradeEnd success.";
    else
        qCWarning(lcUpdate) << "[SystemUpdate] save AutoResetWhenUpgradeEnd error.";
    syncFileSystems();
}

// Only opens the activity; the signal that begins the update follows from dabTimerFired(), which
// gives the activity 1.5 seconds to come up. Killing the timer first lets a repeated call restart
// the wait.
void SystemUpdateCheck::dabUpdateStart()
{
    startActivity("dab");
    killTimerId(m_dabTimerId);
    m_dabTimerId = startTimer(DabStartMs);
    setPromptMsg(tr("Preparing for DAB Firmware upgrade."));
    hideAllButtons();
}

void SystemUpdateCheck::dabTimerFired()
{
    emit BaseControl::getInstance()->mAppControl.dabUpdateStart();
    close();
}

void SystemUpdateCheck::blackScreenPrompt()
{
    setPromptMsg(tr("Loading upgrade file, black screen will appear for about 12 seconds, please wait."));
    hideAllButtons();
    killTimerId(m_blackScreenTimerId);
    m_blackScreenTimerId = startTimer(BlackScreenMs);
}

// Tests the mask in the same order as confirmSequence(), so mask 17 starts the application update
// and not the pack.
void SystemUpdateCheck::blackScreenTimerFired()
{
    if (m_updateType & 1) {
        qCInfo(lcUpdate) << "[SystemUpdate] start App Upgrade...";
        appUpdateStart();
    } else if (m_updateType & 16) {
        qCInfo(lcUpdate) << "[SystemUpdate] start App Part Upgrade...";
        velmarUpdateStart();
    }
}

void SystemUpdateCheck::appUpdateStart()
{
    qCInfo(lcUpdate) << "[SystemUpdate] appUpdateStart in";
    BaseControl *control = BaseControl::getInstance();
    control->showBlackPage();
    setMute(true);
    control->SendDataToMcu(12, 204, 4);
    m_startSent = true;
    // Hidden, not deleted: while it lives no second dialog opens.
    hide();
    qCInfo(lcUpdate) << "[SystemUpdate] appUpdateStart out";
}

void SystemUpdateCheck::velmarUpdateStart()
{
    if (SetupStrIdConst::setupLangEnglish.isEmpty()) {
        failStart();
        return;
    }
    const auto kind = PlatformControl::DevType(AppData::GetInstance()->otaFlag == 1 ? UpdateDataOta : UpdateDataUsb);
    PlatformControl *platform = PlatformControl::getInstance();
    const QByteArray data = platform ? platform->getUserUpdateData(kind, SetupStrIdConst::setupLangEnglish) : QByteArray();
    if (data.isEmpty()) {
        qCWarning(lcUpdate) << "[SystemUpdate] get user update data error.";
        failStart();
        return;
    }
    int offset = 0;
    int length = 0;
    if (VendorDataControl::getVendorPosOffset(VendorDataControl::VendorPos(VendorUserUpdateData), offset, length) != 0
        || length < 0) {
        failStart();
        return;
    }
    BaseControl::getInstance()->SendBeatHeartOnOff(1);
    QThread::usleep(5);
    setMute(true);
    const int n = std::min(length, int(data.size()));
    qCInfo(lcUpdate).nospace() << "[SystemUpdate] user update data len=" << n << ",offset=" << offset;
    VendorDataControl::saveVendorDataString(data.constData(), n, offset);
    m_startSent = true;
    platform->softWareReset();
}

void SystemUpdateCheck::failStart()
{
    // Nothing was handed over: give the unit its sound back and say so.
    setMute(false);
    close();
    BaseControl::getInstance()->showModuleDialog(tr("The upgrade could not be started, please try again."),
                                                 FailurePromptMs);
}

// Leaves the timers alone, unlike hideOKButton(): on the way through confirmSequence() the
// automatic confirmation has ended already.
void SystemUpdateCheck::hideAllButtons()
{
    for (const char *name : {"confirmButton", "okIconBtn", "cancelButton", "cancelIconBtn"}) {
        if (auto *button = findChild<QWidget *>(QLatin1String(name)))
            button->hide();
    }
}
