// Software update over the air: where the files go, opening the OTA list,
// and the hand-over of a downloaded set to the confirmation dialog.

#include "base/mappcontrol/mappcontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "base/mappcontrol/updatemedium.h"
#include "dialog/otaavailableswlist/otaavailableswlist.h"
#include "dialog/systemupdatecheck/systemupdatecheck.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "services/filedeviceparser.h"
#include "services/usbcontrol.h"
#include "services/wificontrol.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// First choice for a download; requestOTAUpdate looks for this text in the directory to tell
// internal storage from a stick.
const QString InternalOtaDir = QStringLiteral("/media/flash/userdata");
// In 1 KiB units, because checkOTAStorageSpace adds file sizes divided by 1024 before comparing:
// about 195 MiB.
constexpr int MinFreeBlocks = 200000;
constexpr int WifiConnected = 4;
constexpr int PromptMs = 3000;

// The files deleteOTAUpdateFile removes.
QStringList oldOtaFileNames()
{
    QStringList names{QStringLiteral("VELMAR_PACK.BIN")};
    const QString mcu = UpdateMedium::mcuImageName();
    if (!mcu.isEmpty())
        names << mcu << mcu + QStringLiteral(".enc");
    return names;
}

// The files deleteOTAUpdateFile removes from dir, those present.
QStringList oldOtaFiles(const QString &dir)
{
    QStringList present;
    for (const QString &name : oldOtaFileNames()) {
        if (UpdateMedium::hasFile(dir, name))
            present << name;
    }
    return present;
}

// The first update or control file in dir that deleteOTAUpdateFile would
// leave: such a stick holds an update of the user's own.
QString usersUpdateFile(const QString &dir)
{
    const QStringList removed = oldOtaFileNames();
    for (const QString &name : UpdateMedium::updateFileNames() + UpdateMedium::controlFileNames()) {
        struct stat st;
        const QString path = UpdateMedium::filePath(dir, name);
        if (!removed.contains(name) && !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0)
            return name;
    }
    return QString();
}

} // namespace

// The result is false on every path, also when the list opens; the outcome shows on the screen
// only.
bool MAppControl::checkOTAUpdateFile()
{
    AppData *data = AppData::GetInstance();
    if (data->getIsReversing())
        return false;
    // The state is tested before the hotspot, so the user gets the message for the first thing
    // that is missing. Without a WifiControl instance both tests are skipped.
    if (WifiControl *wifi = WifiControl::getInstance()) {
        if (wifi->getWifiState("wlan0") != WifiConnected) {
            BaseControl::getInstance()->showModuleDialog(
                tr("Please enter the settings view and connect to the WiFi hotspot."), PromptMs);
            return false;
        }
        if (!wifi->isConnectedWiFiHotspot()) {
            BaseControl::getInstance()->showModuleDialog(tr("Please connect a WiFi hotspot."), PromptMs);
            return false;
        }
    }
    // The list is reused while it exists. OtaListViewExit and hideDialogWhenReverse clear the
    // pointer, after which the next call builds and connects a new one.
    if (!mOtaSwList) {
        mOtaSwList = new OtaAvailableSwList(kxappframework::UIManager::getUIHerarchy(0));
        connect(mOtaSwList, SIGNAL(exitView()), this, SLOT(OtaListViewExit()));
    }
    mOtaSwList->show();
    return false;
}

void MAppControl::deleteOTAUpdateFile(QString dir)
{
    // A file that cannot be removed is logged and the loop goes on with the rest.
    for (const QString &name : oldOtaFiles(dir)) {
        if (!QFile::remove(UpdateMedium::filePath(dir, name)))
            qCWarning(lcUpdate) << "deleteOTAUpdateFile: cannot remove" << name;
    }
}

bool MAppControl::checkOTAStorageSpace()
{
    AppData *data = AppData::GetInstance();
    if (data->getIsUpdating()) {
        BaseControl::getInstance()->showModuleDialog(tr("Software updating."), PromptMs);
        return false;
    }
    data->otaFlag = 1;
    data->updateDir.clear();

    deleteOTAUpdateFile(InternalOtaDir);
    int free = -1;
    getDiskPartSize(InternalOtaDir, free);
    if (free >= MinFreeBlocks) {
        data->updateDir = InternalOtaDir;
        return true;
    }

    // A stick is the user's: old update files go only from the one chosen,
    // whose space counts what their removal frees.
    QStringList media;
    if (QSharedPointer<FileDeviceParser> devices = FileDeviceParser::getInstance())
        media = devices->getMountDeviceByType(AppMediaType(1));
    for (const QString &dev : qAsConst(media)) {
        if (!UpdateMedium::isCleanDir(dev))
            continue;
        const QString usersFile = usersUpdateFile(dev);
        if (!usersFile.isEmpty()) {
            qCInfo(lcUpdate) << "checkOTAStorageSpace: skipping" << dev << "which holds" << usersFile;
            continue;
        }
        getDiskPartSize(dev, free);
        if (free < 0)
            continue;
        qint64 freed = 0;
        for (const QString &name : oldOtaFiles(dev))
            freed += QFileInfo(UpdateMedium::filePath(dev, name)).size() / 1024;
        if (free + freed >= MinFreeBlocks) {
            deleteOTAUpdateFile(dev);
            data->updateDir = dev;
            return true;
        }
    }
    BaseControl::getInstance()->showModuleDialog(
        tr("OTA upgrade is not supported due to insufficient storage space."), PromptMs);
    return false;
}

bool MAppControl::requestOTAUpdate(bool autoUpdate)
{
    AppData *data = AppData::GetInstance();
    const QString dir = data->updateDir;
    const UpdateMedium::DirState state = UpdateMedium::updateDirState(dir);
    if (state != UpdateMedium::DirState::Usable) {
        qCWarning(lcUpdate) << "requestOTAUpdate: no usable update directory" << dir.left(256);
        BaseControl::getInstance()->showModuleDialog(state == UpdateMedium::DirState::Empty
                                                         ? tr("No update file here!")
                                                         : UpdateMedium::unusableDirMessage(),
                                                     PromptMs);
        return false;
    }
    const bool internal = dir.contains(InternalOtaDir);

    // The pack size of an open dialog's pack stays until the set is taken up.
    qint64 packSize = 0;
    bool found = false;
    const int mask = getUpdateFileType(dir, QStringLiteral("/VELMAR_PACK.BIN"), packSize, found, !autoUpdate);

    if (!internal) {
        UsbControl *usb = UsbControl::getInstance();
        const int port = usb ? usb->getHwCtrlId(dir) : -1;
        if (port >= 2 && found && (mask & 16)) {
            startUsbPortPrompt();
            return false;
        }
    }
    if (mask == 0) {
        BaseControl::getInstance()->showModuleDialog(tr("No update file here!"), PromptMs);
        return false;
    }
    if (data->getIsReversing() || SystemUpdateCheck::bIsHaveInstance)
        return found;

    mUpdatePackSize = packSize;
    SystemUpdateCheck *dialog = updateDialog();
    dialog->setDevName(dir);
    dialog->setUpdateType(mask);

    if (mask & 16) {
        if (updatePackIsLogo())
            dialog->setPromptMsg(QStringLiteral("Are you sure to OTA upgrade the logo immediately?"));
        else
            dialog->setPromptMsg(tr("Are you sure to OTA upgrade the software immediately?"));
    }

    if (!internal) {
        // Before the refusal below: pulling the stick closes the dialog.
        if (QSharedPointer<FileDeviceParser> devices = FileDeviceParser::getInstance())
            connect(devices.data(), SIGNAL(deviceUnMounted(AppMediaType,QString)), dialog,
                    SLOT(deviceUnMountedSlot(AppMediaType,QString)), Qt::UniqueConnection);
        if ((mask & 16) && !acceptFileSystem(dialog, dir))
            return false;
    }

    if (autoUpdate) {
        qCInfo(lcUpdate) << "checkUpdateFile auto update";
        dialog->startUpdate();
        return true;
    }
    if (mask & 16) {
        dialog->hideOKButton(true);
        dialog->hideCancelButton(true);
        dialog->setPromptMsg(tr("Performing file verification."));
        verifyVelmarPack(dir);
    }
    return found;
}
