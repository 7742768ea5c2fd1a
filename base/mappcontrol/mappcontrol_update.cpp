// Software update: USB update detection, the USB-port prompt and the
// confirmation dialog's lifetime.

#include "base/mappcontrol/mappcontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/updatemedium.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "services/filedeviceparser.h"
#include "services/usbcontrol.h"

#include <QFile>
#include <QTimerEvent>

#include <sys/stat.h>

namespace {

// Counted from boot: mounts in the first 24 seconds raise no question.
constexpr qint64 MountQuietMs = 24000;
constexpr int UsbPortPromptDelayMs = 1500;
constexpr int UsbPortPromptMs = 3000;

// The file's size when name is a regular file directly in dir, else -1.
qint64 regularFileSize(const QString &dir, const QString &name)
{
    // An empty file gives 0, so callers must test for a negative value to detect a missing one.
    if (!UpdateMedium::hasFile(dir, name))
        return -1;
    struct stat st;
    if (::lstat(QFile::encodeName(UpdateMedium::filePath(dir, name)).constData(), &st) != 0)
        return -1;
    return qint64(st.st_size);
}

// Names a rejected file system for the prompt; acceptFileSystem returns for VFAT before it gets
// here.
QString fileSystemName(int type)
{
    switch (type) {
    case MAppControl::FILE_SYSTEM_EXFAT:
        return QStringLiteral("(exfat)");
    case MAppControl::FILE_SYSTEM_NTFS:
        return QStringLiteral("(ntfs)");
    default:
        return QStringLiteral("(unkown)");
    }
}

} // namespace

void MAppControl::hideDialogWhenReverse()
{
    if (!mOtaSwList)
        return;
    // The OTA list gives way while reversing; with the pointer cleared, the next
    // checkOTAUpdateFile builds a new one.
    mOtaSwList->exitSwList();
    mOtaSwList = nullptr;
}

void MAppControl::usbDeviceMountSlot(const QString &dev)
{
    qCInfo(lcUpdate) << "========>>>> ENABLE_UPDATE_HINT";
    // Media present at boot are mounted before the unit is ready to ask.
    if (panekit::Clock::uptimeMSecs() / 1000 < MountQuietMs / 1000)
        return;
    checkUpdateFile(dev, false);
}

// Adds up what the directory offers: 1 for the ISP pair, 2 for the MCU image, 16 for the pack, so
// pack and MCU image together give 18. found is only ever set to true here; callers must start it
// at false.
int MAppControl::getUpdateFileType(QString dir, QString packName, qint64 &packSize, bool &found, bool)
{
    packSize = 0;
    int mask = 0;
    if (UpdateMedium::hasFile(dir, QStringLiteral("ISP_UPDATE_PU.BIN"))
        && UpdateMedium::hasFile(dir, QStringLiteral("ISPBOOOT.BIN"))) {
        mask |= 1;
        found = true;
    }
    // Callers pass the name with a leading slash, which hasFile would refuse.
    if (packName.startsWith(QLatin1Char('/')))
        packName.remove(0, 1);
    const qint64 size = regularFileSize(dir, packName);
    // A pack counts only together with its information file, which checkMtdPartsInfo reads later.
    if (size >= 0 && UpdateMedium::hasFile(dir, QStringLiteral("SOFTWARE_INFO.BIN"))) {
        mask |= 16;
        found = true;
        packSize = size;
    }
    const QString image = UpdateMedium::mcuImageName();
    // An empty name must not reach the second test, where a file called ".enc" would count as an
    // image.
    if (!image.isEmpty()
        && (UpdateMedium::hasFile(dir, image) || UpdateMedium::hasFile(dir, image + QStringLiteral(".enc")))) {
        mask |= 2;
        found = true;
    }
    return mask;
}

bool MAppControl::checkUpdateFile(const QString &dev, bool autoUpdate)
{
    AppData *data = AppData::GetInstance();
    if (data->getIsUpdating())
        return false;
    if (!UpdateMedium::isCleanDir(dev)) {
        qCWarning(lcUpdate) << "checkUpdateFile: refusing the medium directory" << dev.left(256);
        return false;
    }

    // The pack size of an open dialog's pack stays until a medium is taken up.
    qint64 packSize = 0;
    bool found = false;
    int mask = getUpdateFileType(dev, QStringLiteral("/VELMAR_PACK.BIN"), packSize, found, !autoUpdate);

    UsbControl *usb = UsbControl::getInstance();
    const int port = usb ? usb->getHwCtrlId(dev) : -1;
    qCInfo(lcUpdate) << "checkUpdateFile hwid=" << port << mask << (found ? "true" : "false");

    // An application image cannot be written from these ports; a pack can.
    if (port >= 2 && found && (mask & ~2) == 1) {
        startUsbPortPrompt();
        return false;
    }
    // Beside a pack the image is not offered either: the pack is verified,
    // and only the pack can start.
    if (port >= 2 && (mask & ~2) == 17) {
        qCInfo(lcUpdate) << "checkUpdateFile: no application image from this port, the pack only";
        mask &= ~1;
    }
    if (mask == 0)
        return found;
    if (data->getIsReversing() || SystemUpdateCheck::bIsHaveInstance)
        return found;

    // Only a medium taken up ends an OTA update being prepared: an open OTA
    // question keeps its wording and its kind of update data.
    data->otaFlag = 0;
    data->updateDir = dev;
    mUpdatePackSize = packSize;
    SystemUpdateCheck *dialog = updateDialog();
    dialog->setDevName(dev);
    dialog->setUpdateType(mask);
    // Before any early return: a dialog must never outlive its medium.
    if (QSharedPointer<FileDeviceParser> devices = FileDeviceParser::getInstance())
        connect(devices.data(), SIGNAL(deviceUnMounted(AppMediaType,QString)), dialog,
                SLOT(deviceUnMountedSlot(AppMediaType,QString)), Qt::UniqueConnection);

    if (mask & 16) {
        if (updatePackIsLogo())
            dialog->setPromptMsg(QStringLiteral("Are you sure to upgrade the logo immediately?"));
        else
            dialog->setPromptMsg(tr("Are you sure to upgrade the software immediately?"));
    }

    if ((mask & 1) && !acceptFileSystem(dialog, dev))
        return false;

    if (autoUpdate) {
        qCInfo(lcUpdate) << "checkUpdateFile auto update";
        dialog->startUpdate();
        return true;
    }

    if ((mask & 17) == 16) {
        dialog->hideOKButton(true);
        dialog->hideCancelButton(true);
        dialog->setPromptMsg(tr("Performing file verification."));
        verifyVelmarPack(dev);
    }
    return found;
}

// Gives out the one dialog, built on first use and again after SystemUpdateViewExit has cleared
// the pointer. Keeping the creation here means exitView is connected once per dialog.
SystemUpdateCheck *MAppControl::updateDialog()
{
    if (!mSystemUpdateCheck) {
        mSystemUpdateCheck = new SystemUpdateCheck(kxappframework::UIManager::getUIHerarchy(0));
        connect(mSystemUpdateCheck, SIGNAL(exitView()), this, SLOT(SystemUpdateViewExit()));
    }
    return mSystemUpdateCheck;
}

void MAppControl::startUsbPortPrompt()
{
    // A prompt still waiting is replaced, so repeated calls show one message, 1.5 seconds after
    // the last.
    if (mUsbPortTimerId != 0)
        killTimer(mUsbPortTimerId);
    mUsbPortTimerId = startTimer(UsbPortPromptDelayMs);
}

bool MAppControl::acceptFileSystem(SystemUpdateCheck *dialog, const QString &dir)
{
    const E_FILE_SYSTEM_TYPE fs = checkDeviceFileSystem(dir);
    if (fs == FILE_SYSTEM_VFAT)
        return true;
    const QString name = fileSystemName(fs);
    // This marker file on the medium turns the refusal into a question, and the caller goes on.
    if (!UpdateMedium::hasFile(dir, QStringLiteral("NOT_CHECK_FS"))) {
        dialog->setPromptMsg(name + tr("The file system format of the device does not support."));
        dialog->hideOKButton(true);
        return false;
    }
    // The user decides on an unsupported file system, never a countdown.
    dialog->stopAutoUpdate();
    dialog->setPromptMsg(name + tr("File system format does not support, contiune to upgrade?"));
    return true;
}

void MAppControl::SystemUpdateViewExit()
{
    // Must run when the dialog exits; otherwise updateDialog would hand out one that is finished.
    mSystemUpdateCheck = nullptr;
}

void MAppControl::OtaListViewExit()
{
    mOtaSwList = nullptr;
}

void MAppControl::timerEvent(QTimerEvent *event)
{
    if (mUsbPortTimerId == 0 || event->timerId() != mUsbPortTimerId)
        return;
    // Timers from startTimer repeat until killed; this makes the prompt a single one. An id of 0
    // stands for no prompt waiting.
    killTimer(mUsbPortTimerId);
    mUsbPortTimerId = 0;
    BaseControl::getInstance()->showModuleDialog(
        tr("This USB port cannot be used for upgrading, please try other USB port."), UsbPortPromptMs);
}
