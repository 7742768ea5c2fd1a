// The MCU link: thin wrappers over the framework's link, the relays of MCU
// messages and the CAN transmit frame.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"

#include <cstring>

namespace {

using panekit::control::mcuLink;

constexpr uint McuGroup = 12;
constexpr uint SubSystemVolume = 14;
constexpr uint SubRadioRegion = 64;
constexpr uint SubChipReset = 199;
constexpr uint SubAmplifierInfo = 203;
constexpr int SetupSource = 21;

constexpr int CanFrameSize = 264;
constexpr uint32_t CanFrameWord0 = 3;
constexpr uint32_t CanFrameWord1 = 31;
constexpr int CanCountByte = 8;
constexpr int CanFirstItemByte = 9;
constexpr uint32_t CanMaxItems = 2;

void putLittleEndian32(unsigned char *at, uint32_t value)
{
    at[0] = static_cast<unsigned char>(value & 0xFFu);
    at[1] = static_cast<unsigned char>((value >> 8) & 0xFFu);
    at[2] = static_cast<unsigned char>((value >> 16) & 0xFFu);
    at[3] = static_cast<unsigned char>((value >> 24) & 0xFFu);
}

} // namespace

void BaseControl::SendDataToMcu(uint msg, uint param1, uint param2)
{
    if (auto *mcu = mcuLink())
        mcu->SendDataToMcu(msg, param1, param2);
}

void BaseControl::emitSendDataToMcuSignal(uint msg, uint param1, uint param2)
{
    emit SendDataToMcuSignal(msg, param1, param2);
}

void BaseControl::SendLongDataToMcu(uint msg, unsigned char *dabdata, int len)
{
    if (auto *mcu = mcuLink())
        mcu->SendLongDataToMcu(msg, dabdata, len);
}

void BaseControl::SendLongDataToCAN(uint msg, unsigned char *dabdata, int len)
{
    if (auto *mcu = mcuLink())
        mcu->SendLongDataToCAN(msg, dabdata, len);
}

void BaseControl::SendTimeClockToMcu(uint msg, uint param1)
{
    if (auto *mcu = mcuLink())
        mcu->SendTimeClockToMcu(static_cast<unsigned char>(msg & 0xFFu), param1);
}

void BaseControl::SendMediaPlayInfoToMcu(unsigned char *data, int len)
{
    if (auto *mcu = mcuLink())
        mcu->SendMediaPlayInfoToMcu(data, len);
}

void BaseControl::SendKeyColorToMcu(uint param1, uint param2, uint param3)
{
    if (auto *mcu = mcuLink())
        mcu->SendKeyColorToMcu(param1, param2, param3);
}

void BaseControl::SendKeyStudyCmdToMcu(STEER_KEY_STUDY_CMD_TYPE cmd, unsigned char param)
{
    if (auto *mcu = mcuLink())
        mcu->SendKeyStudyCmdToMcu(cmd, param);
}

void BaseControl::sendAppReadyToMcu()
{
    if (auto *mcu = mcuLink())
        mcu->AppReady();
}

void BaseControl::SystemReset()
{
    if (auto *mcu = mcuLink())
        mcu->SystemReset(0);
}

void BaseControl::ACCReset()
{
    if (auto *mcu = mcuLink())
        mcu->AccReset();
}

void BaseControl::SendBeatHeartOnOff(unsigned char on)
{
    if (auto *mcu = mcuLink())
        mcu->SendBeatHeartOnOff(on);
}

void BaseControl::setRadioRegion(int region)
{
    if (auto *mcu = mcuLink())
        mcu->SendDataToMcu(McuGroup, SubRadioRegion, static_cast<uint>(region));
    emit sigRadioRegionChanged(region);
}

void BaseControl::setSystemVolume(int volume)
{
    if (auto *mcu = mcuLink())
        mcu->SendDataToMcu(McuGroup, SubSystemVolume, static_cast<uint>(volume));
}

void BaseControl::Reset9288chip(int value)
{
    if (auto *mcu = mcuLink())
        mcu->SendDataToMcu(McuGroup, SubChipReset, static_cast<uint>(value));
}

void BaseControl::RequestDigitalAmplifierInfo(int value)
{
    if (auto *mcu = mcuLink())
        mcu->SendDataToMcu(McuGroup, SubAmplifierInfo, static_cast<uint>(value));
}

void BaseControl::RecevieMsgFromMcu(MCUSRV_TO_MAIN_APP_T data)
{
    emit sigReceiveMcuMsg(data);
}

void BaseControl::ReceiveKeyStudyMsgFromMcu(MCU_STEER_KEY_STUDY_DATA data)
{
    emit sigReceiveKeyStudyMsg(data);
    AppData *appData = AppData::GetInstance();
    if (appData && appData->curSource() == SetupSource)
        resetSetupAutoExitTimer();
}

void BaseControl::resetSetupAutoExitTimer()
{
    // The setup view's auto-exit timer belongs to the host.
}

void BaseControl::RecevieMCMMsgFromMcuSlot(MCUSRV_TO_MAIN_APP_T)
{
    // The host connects this slot; the library has nothing to do with the message.
}

void BaseControl::CanInfoUpdateSlot(int, CAN_DATA_BUFFER)
{
    // The information module reports CAN data here; the controller keeps none of it.
}

void BaseControl::CanTxDataSlot(CAN_TX_DATA_BUFFER tx_data)
{
    // Written byte by byte: the link expects little-endian words whatever
    // the layout of the host's structs.
    unsigned char frame[CanFrameSize];
    std::memset(frame, 0, sizeof frame);
    putLittleEndian32(frame, CanFrameWord0);
    putLittleEndian32(frame + 4, CanFrameWord1);
    frame[CanCountByte] = static_cast<unsigned char>(tx_data.count & 0xFFu);

    // The count comes from outside; never read past the two items held.
    const uint32_t items = tx_data.count < CanMaxItems ? tx_data.count : CanMaxItems;
    for (uint32_t i = 0; i < items; ++i) {
        frame[CanFirstItemByte + i] = static_cast<unsigned char>(tx_data.item[i] & 0xFFu);
        qCDebug(lcMcu) << "CanTxDataSlot" << i << Qt::hex << tx_data.item[i];
    }
    if (auto *mcu = mcuLink())
        mcu->SendData(frame, CanFrameSize);
}
