// The core of the application-control object: construction, the heartbeat
// packet, the MCU version check and the Bluetooth-not-ready prompt.

#include "base/mappcontrol/mappcontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/controlsupport.h"
#include "base/basecontrol/infomodulelookup.h"
#include "util/logging.h"

#include "appframework/mainappprotocolcomm.h"
#include "services/platformcontrol.h"

#include <QMetaType>

// Stays null until getInstance() first runs; constructing a MAppControl directly does not set it.
MAppControl *MAppControl::s_mApp_Ctrl = nullptr;

namespace {
constexpr int BtNotReadyPromptMs = 5000;
} // namespace

MAppControl::MAppControl(QObject *parent)
    : QObject(parent)
{
    mInfoModule = panekit::infoModuleOf(panekit::infoFrameworkModule());
    // Without the module the object is still usable, but this connection to btDeviceNotReadySlot
    // is not made.
    if (mInfoModule)
        connect(mInfoModule.data(), SIGNAL(btDeviceNotReady(int)), this, SLOT(btDeviceNotReadySlot(int)));
    qCDebug(lcEvents) << "new MAppControl";
    // Queued connections can carry these types only once they are registered under the names used
    // in the signatures.
    qRegisterMetaType<MFileCopyDownloadStatus>("MFileCopyDownloadStatus");
    qRegisterMetaType<MTcpConnectType>("MTcpConnectType");
}

MAppControl::~MAppControl()
{
    mInfoModule.clear();
}

MAppControl *MAppControl::getInstance()
{
    if (!s_mApp_Ctrl)
        s_mApp_Ctrl = new MAppControl(nullptr);
    return s_mApp_Ctrl;
}

void MAppControl::checkMcuVersion()
{
    PlatformControl *platform = PlatformControl::getInstance();
    // Nothing waits for the answer here; each further call sends the request again until the
    // platform reports a version.
    if (platform && platform->getMcuVersion().isEmpty())
        BaseControl::getInstance()->SendDataToMcu(12, 187, 0);
}

void MAppControl::beatHeartPacketSlot()
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->SendDataToMcu(12, 198, 2);
}

// State 0 prompts the user for 5000 ms, state 1 is only logged, and other values do nothing.
void MAppControl::btDeviceNotReadySlot(int state)
{
    if (state == 0)
        emit promtMessageSgl(tr("Bluetooth service startup failed, try to restart the system."), BtNotReadyPromptMs);
    else if (state == 1)
        qCDebug(lcPhone) << "===>>btDeviceNotReadySlot:bt not ready, System Reset";
}
