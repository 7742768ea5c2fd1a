// Vehicle-module relays: the host's module frames and the status bar's module buttons.

#include "base/basecontrol/basecontrol.h"

#include "base/vexfunviewV2/vexmaincontrol.h"
#include "util/logging.h"

#include "appdata/appdata.h"

void BaseControl::RecevieVEXMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T data)
{
    // Module frames mean nothing before audio is up.
    if (!AppData::GetInstance()->AudioInitOK())
        return;
    // Made on the first frame, connected to sigReceiveMcuVEXMsg as it is made.
    VEXMainControl::getInstance();
    emit sigReceiveMcuVEXMsg(data);
}

void BaseControl::showHideVEXInfo(bool show)
{
    if (!AppData::GetInstance()->AudioInitOK())
        return;
    VEXMainControl::getInstance()->showHideView(0, show);
}

void BaseControl::showHideVEXrv(bool show)
{
    if (!show) {
        qCDebug(lcVex) << "showHideVEXrv" << show;
        return;
    }
    // At most one of the generator and RV views is open.
    VEXMainControl::getInstance()->showHideRV(true);
    VEXMainControl::getInstance()->showHideAGS(false);
}

void BaseControl::showHideVEXags(bool show)
{
    if (!show) {
        qCDebug(lcVex) << "showHideVEXags" << show;
        return;
    }
    VEXMainControl::getInstance()->showHideAGS(true);
    VEXMainControl::getInstance()->showHideRV(false);
}
