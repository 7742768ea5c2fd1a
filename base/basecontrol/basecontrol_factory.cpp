// Factory reset, its confirmation, and the settings push after the MCU
// restored its defaults.

#include "base/basecontrol/basecontrol.h"

#include "base/TFTStandby/tftstandby.h"
#include "base/basecontrol/controlsupport.h"
#include "util/clock.h"
#include "util/logging.h"
#include "util/paths.h"
#include "util/programs.h"
#include "util/programrunner.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/uimanager.h"
#include "services/audiocontrol.h"
#include "services/wificontrol.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QFile>
#include <QTimer>

namespace {

using kxappframework::UIManager;
using panekit::control::readSetting;

// Only a short step back to the event loop, so that the caller of the reset returns before the
// long wait in timerEvent.
constexpr int FactoryDefaultTickMs = 50;
constexpr int DefaultConfirmMs = 3000;
constexpr int ShutdownMs = 3000;
constexpr int WifiSettleMs = 2000;
constexpr uint McuGroup = 12;
constexpr uint SubFactoryDefault = 158;

// These lie outside the settings store, so clearing that does not remove them. The paths go
// through Paths::resolve before use.
const char *const FactoryFiles[] = {
    "/media/flash/nvm/RadioFavorList",
    "/media/flash/nvm/DABListDataBase.xml",
};

// Radio region index -> the value the MCU takes; any value from 24 on is
// not one the MCU knows and becomes the first entry's.
const char *const RadioRegionValues[] = {"11", "2"};
constexpr int RadioRegionUnknownFrom = 24;

// Index 1 gives 2. An index below 0 or past the table, such as 2, is taken as 0 and gives 11.
int radioRegionValue(int index)
{
    if (index < 0 || index >= int(std::size(RadioRegionValues)))
        index = 0;
    const int value = QByteArray(RadioRegionValues[index]).toInt();
    return value >= RadioRegionUnknownFrom ? QByteArray(RadioRegionValues[0]).toInt() : value;
}

// The dialog goes with every connection it made cut; it may be emitting.
void closeConfirmDialog(ComConfirmDialog *&dialog)
{
    if (!dialog)
        return;
    QObject::disconnect(dialog, nullptr, nullptr, nullptr);
    dialog->deleteLater();
    // The caller's own pointer is cleared, so a second close does nothing and a new dialog can
    // take its place.
    dialog = nullptr;
}

} // namespace

void BaseControl::resetFactoryDefault()
{
    qCInfo(lcFactory) << "factory reset";
    if (const QSharedPointer<kxappframework::Module> bluetooth =
            kxappframework::ModuleManager::self()->getModule(QStringLiteral("bluetooth"))) {
        if (QObject *object = bluetooth->getModuleObj()) {
            // One more connection per reset: the module hears every one made.
            connect(this, SIGNAL(factoryResetSig()), object, SLOT(btFactoryReset()));
            emit factoryResetSig();
        }
    }
    clearSettingData();
    for (const char *file : FactoryFiles)
        QFile::remove(panekit::Paths::resolve(QLatin1String(file)));
    // The screen goes dark until the unit is down; the standby flag stays
    // the user's.
    TFTStandby::getInstance()->showTFTStandby();
    if (AudioControl *audio = AudioControl::getInstance())
        audio->setMute(true, false);
    startFactoryDefaultTimer();
}

// The sync comes after the settings and files were removed, so that the removals reach the flash
// before power goes. A failed start is logged and the reset still goes on.
void BaseControl::startFactoryDefaultTimer()
{
    if (!panekit::runProgram(QLatin1String(panekit::programs::Sync), {}).started)
        qCWarning(lcFactory) << "startFactoryDefaultTimer:" << panekit::programs::Sync << "could not be started";
    // A second request replaces the pending timer; otherwise the old one would go on firing under
    // an id no member holds.
    if (mFactoryDefaultTimerId)
        killTimer(mFactoryDefaultTimerId);
    mFactoryDefaultTimerId = startTimer(FactoryDefaultTickMs, Qt::CoarseTimer);
}

void BaseControl::setFactoryDefault()
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->SendDataToMcu(McuGroup, SubFactoryDefault, 0);
}

void BaseControl::clearSettingData()
{
    DataSaveControl::clearSettingData();
}

void BaseControl::RestoreDefaultData()
{
}

void BaseControl::RestoreDefaultAudioData()
{
}

// Blocks the calling thread for two seconds after Wi-Fi is disabled, before the Bluetooth signal
// is raised.
void BaseControl::factoryHandler()
{
    if (WifiControl *wifi = WifiControl::getInstance())
        wifi->disable("wlan0");
    panekit::Clock::sleepMSecs(WifiSettleMs);
    if (checkspInfo())
        mInfoModule->signalBluetoothACCHandler();
}

// An earlier dialog is closed first, so at most one is held. A time of 0 means 3000 ms; other
// values are passed on as they are.
void BaseControl::showResetfactoryDialog(QString msg, int time)
{
    closeConfirmDialog(mResetFactoryDialog);
    mResetFactoryDialog =
        new ComConfirmDialog(UIManager::getMainAreaRect(), msg, 2, UIManager::getUIHerarchy(0));
    connect(mResetFactoryDialog, SIGNAL(btnClicked(ComConfirmDialog::BtnId)), this,
            SLOT(confirmfactoryDialogClickSLOT(ComConfirmDialog::BtnId)));
    mResetFactoryDialog->show();
    startSharedDialogTimer(time == 0 ? DefaultConfirmMs : time);
}

// Only hides the dialog. The object stays until the next show, button 1 or shutdownSlot disposes
// of it.
void BaseControl::closeResetfactoryDialog()
{
    if (mResetFactoryDialog)
        mResetFactoryDialog->hide();
}

void BaseControl::confirmfactoryDialogClickSLOT(ComConfirmDialog::BtnId id)
{
    if (id == ComConfirmDialog::BtnId(0)) {
        KeyPowerProcess(false);
        if (!mShutdownTimer) {
            mShutdownTimer = new QTimer(this);
            mShutdownTimer->setSingleShot(true);
            connect(mShutdownTimer, SIGNAL(timeout()), this, SLOT(shutdownSlot()));
        }
        mShutdownTimer->start(ShutdownMs);
    } else if (id == ComConfirmDialog::BtnId(1)) {
        closeConfirmDialog(mResetFactoryDialog);
    }
}

void BaseControl::shutdownSlot()
{
    // The shared dialog timer may have closed the dialog already, and the
    // host may call this with no timer made: each one is looked at alone.
    closeConfirmDialog(mResetFactoryDialog);
    if (mShutdownTimer) {
        mShutdownTimer->deleteLater();
        mShutdownTimer = nullptr;
    }
    if (auto *mcu = panekit::control::mcuLink())
        mcu->AccReset();
}

// Sends the dimmer state first and the radio region after it. Everything is sent through the
// single instance, not through this.
void BaseControl::SendSettingsToMCU()
{
    BaseControl *c = getInstance();
    const AppData *data = AppData::GetInstance();
    // Without AppData the illumination counts as off, so mode 0 sends the day level.
    const bool illumination = data && data->getIsIlluminationOn();
    const int brightness = readSetting(SetupStrIdConst::setupBrightNess).toInt();
    const int day = readSetting(SetupStrIdConst::setupDayBrightNess).toInt();
    const int night = readSetting(SetupStrIdConst::setupNightBrightNess).toInt();
    // These are the DimmerMode numbers of the brightness code. Mode 3 lands in the default case:
    // no backlight type is sent, and the level is the one last saved as current.
    switch (readSetting(SetupStrIdConst::setupDimmer).toInt()) {
    case 0:
        c->setBacklightType(0);
        c->setBrightness(illumination ? night : day);
        break;
    case 1:
        c->setBacklightType(1);
        c->setBrightness(day);
        break;
    case 2:
        c->setBacklightType(2);
        c->setBrightness(night);
        break;
    default:
        c->setBrightness(brightness);
        break;
    }
    c->setDimmerAutoModeCtrl(readSetting(SetupStrIdConst::setupDimmerAutoModeCtrl).toInt());

    // The user's region is not read: a restore of defaults brings the
    // store's default back and tells the MCU.
    const QVariant region = DataDefault::getDefault(SetupStrIdConst::setupRadioRegion);
    panekit::control::saveSetting(SetupStrIdConst::setupRadioRegion, region);
    // The store keeps the index while the MCU gets the mapped value: a default index of 0 is saved
    // as 0 and sent as 11.
    c->setRadioRegion(radioRegionValue(region.toInt()));
}
