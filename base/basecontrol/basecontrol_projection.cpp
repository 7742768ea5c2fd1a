// Phone-projection prompts and device choice.

#include "base/basecontrol/basecontrol.h"

void BaseControl::hidePairInfo()
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showPairInfoInfo(unsigned int, QString, bool)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::ShowCallRequestInfo()
{
    // Filled in with phone-projection prompts.
}

void BaseControl::ShowCallRequestInfo_DialogInVisibleSlot()
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showFRXDialog(QString)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showBluetoohVisibledialog(QString)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showcarplayconfirmdialogSlot(QString)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showbtpairedmaxdialogSlot()
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showavailabledialogSlot(QString)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showCPWirelessTimeoutdialogSlot(QString)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showDeviceSelectDialog(QString, int)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::showDeviceListDialog(QString, int)
{
    // Filled in with phone-projection prompts.
}

void BaseControl::sendCPAAEvent(int src)
{
    constexpr int CarPlay = 53;
    constexpr int AndroidAuto = 52;
    constexpr int UserEventShowAndroidAuto = 6;
    if (src == CarPlay)
        showCarPlayRequest();
    else if (src == AndroidAuto)
        showDeviceSelectDialog(QStringLiteral("AndroidAuto"),
                               sendUserEvent(QStringLiteral("androidauto"), UserEventShowAndroidAuto));
}
