// Factory auto-test over the MCU link: the tester's Bluetooth, screen, data
// and Wi-Fi requests, and the short answer frames.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/clock.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "services/audiocontrol.h"
#include "services/platformcontrol.h"
#include "services/wificontrol.h"
#include "settings/setupstridconst.h"

#include <cstdio>
#include <cstring>

namespace {

using panekit::control::readSetting;
using panekit::control::saveSetting;
using panekit::control::startActivity;

// Long-command numbers for SendLongDataToMcu. Test-state and Wi-Fi frames start with their full
// length, while a test-data frame starts with the length without its check byte.
constexpr uint FrameTestState = 236;
constexpr uint FrameWifiText = 239;
constexpr uint FrameTestData = 240;
constexpr int WifiFrameLength = 32;
// The text space left in a Wi-Fi frame after its three header bytes: 32 - 3 = 29.
constexpr int WifiTextLength = 29;
constexpr int WifiSettleMs = 2000;
constexpr int SetupSource = 21;
constexpr int SetupAutoTestParam = 251;
constexpr int HangUpKey = 190;
constexpr int DataSubAutoTestSwitch = 2;

const char *const Wlan = "wlan0";
// The Wi-Fi type "wlan0" is enabled with.
constexpr int WlanType = 1;

// Keeps bits 0..7 only, so 300 goes out as 44 and a negative int cast to uint, such as -1, as 255.
unsigned char low(uint value)
{
    return static_cast<unsigned char>(value & 0xFFu);
}

// The check byte of a test-data frame: NOT of the low byte of the sum.
unsigned char checkByte(const unsigned char *bytes, int count)
{
    uint sum = 0;
    for (int i = 0; i < count; ++i)
        sum += bytes[i];
    // Sum and check byte together give 255 in the low byte: {3, 2, 1} sums to 6, so the check byte
    // is 249.
    return static_cast<unsigned char>(~sum & 0xFFu);
}

// The device address of a Bluetooth request, byte 7 first.
QByteArray reversedAddress(const unsigned char *data)
{
    // Reads bytes 2 to 7 of the request, so it must hold at least eight. Byte 7 lands at index 0
    // and byte 2 at index 5, as raw bytes and not as text.
    QByteArray address(6, '\0');
    for (int i = 0; i < 6; ++i)
        address[i] = static_cast<char>(data[7 - i]);
    return address;
}

// The setup activity for the screen tests, unless setup already stands in
// front of anything but the home screen.
void openSetupForTest(const AppData *data)
{
    if (data->curSource() == SetupSource && !data->isHomeActivity())
        return;
    // Set before the start request, so the parameter is already in place when setup opens.
    AppData::GetInstance()->setStartActivityParam(SetupAutoTestParam);
    startActivity(QStringLiteral("setup"));
}

// True means the caller must return at once; entry only names the caller in the warning.
bool refuseNull(const unsigned char *data, const char *entry)
{
    if (data)
        return false;
    qCWarning(lcFactory) << entry << "without a request";
    return true;
}

} // namespace

// Sends {3, type, state}, the type cut to its low byte without a range check.
void BaseControl::SendAutoTestStateToMCU(int nType, bool nState)
{
    std::printf("SendAutoTestStateToMCU  nType = %d,nState =%d", nType, int(nState));
    std::fflush(stdout);
    unsigned char frame[3] = {3, low(uint(nType)), static_cast<unsigned char>(nState)};
    SendLongDataToMcu(FrameTestState, frame, sizeof frame);
}

void BaseControl::SendBTAutoTestStateToMCU(int nType, bool nState)
{
    std::printf("SendBTAutoTestStateToMCU  nType = %d,nState =%d", nType, int(nState));
    std::fflush(stdout);
    // Types outside 1..8 are reported as 0, so 9 gives {3, 0, state}.
    const int type = nType >= 1 && nType <= 8 ? nType : 0;
    unsigned char frame[3] = {3, low(uint(type)), static_cast<unsigned char>(nState)};
    SendLongDataToMcu(FrameTestState, frame, sizeof frame);
}

// The check byte is computed last because it covers the leading length byte as well as key and
// value.
void BaseControl::SendAutoTestDataToMCU(uint key, uint value)
{
    unsigned char frame[4] = {3, low(key), low(value), 0};
    frame[3] = checkByte(frame, 3);
    SendLongDataToMcu(FrameTestData, frame, sizeof frame);
}

// The two-key form: the argument count picks the overload, and the leading byte grows to 4 with
// the extra key.
void BaseControl::SendAutoTestDataToMCU(uint key1, uint key2, uint value)
{
    unsigned char frame[5] = {4, low(key1), low(key2), low(value), 0};
    frame[4] = checkByte(frame, 4);
    SendLongDataToMcu(FrameTestData, frame, sizeof frame);
}

// A request that breaks out of the switch is answered with its own type and state true; one that
// returns gets no answer from here.
void BaseControl::ReceiveAutoTestFromMcu(int type, unsigned char *data)
{
    if (refuseNull(data, "ReceiveAutoTestFromMcu"))
        return;
    switch (type) {
    case 1:
        startActivity(QStringLiteral("btphone"));
        if (checkspInfo())
            mInfoModule->signalBtAutoTestConnection(reversedAddress(data));
        // No answer here: the address has only been handed to the information module, and the
        // outcome of the connection is not known yet.
        return;
    case 2:
        // Only the module can say the devices are gone.
        if (!checkspInfo())
            return;
        mInfoModule->signalBtDisConnectAll();
        mInfoModule->signalATDeleteParedDevice();
        break;
    case 3:
        HandleBTKeyByModule(HangUpKey);
        break;
    case 4:
        startActivity(QStringLiteral("btphone"));
        break;
    case 5:
        startActivity(QStringLiteral("btMusicMode"));
        break;
    case 6:
    case 7: {
        // 6 selects the front microphone, 7 the back one.
        const bool front = type == 6;
        AudioControl *audio = AudioControl::getInstance();
        // The setting and the audio route are touched only when the wanted microphone differs from
        // the stored one; a repeated request changes nothing but is still answered.
        if (audio && readSetting(SetupStrIdConst::setupMicroMode).toBool() != front) {
            saveSetting(SetupStrIdConst::setupMicroMode, front);
            audio->setFrontBackMic(front);
        }
        break;
    }
    case 8:
        if (checkspInfo())
            mInfoModule->signalCheckBtAutoTestConnected(reversedAddress(data));
        return;
    default:
        return;
    }
    SendBTAutoTestStateToMCU(type, true);
}

// Drives the screen tests through the AppData flags, the activities and two signals. It sends no
// answer frame.
void BaseControl::ReceiveScreenAutoTestFromMcu(int type, unsigned char *data)
{
    if (refuseNull(data, "ReceiveScreenAutoTestFromMcu"))
        return;
    AppData *appData = AppData::GetInstance();
    if (!appData)
        return;
    // Only the value 1 switches a test on; any other value takes the off branch of types 1 and 7.
    const bool on = data[2] == 1;
    switch (type) {
    case 1:
        if (on) {
            openSetupForTest(appData);
            appData->setIsAutoTestScreenOn(true);
            appData->setIsAutoTestColorOn(true);
        } else {
            appData->setIsAutoTestScreenOn(false);
            appData->setIsAutoTestColorOn(false);
            startActivity(QStringLiteral("home"));
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        // The request type itself, 2 to 6, is passed on as the colour number; the on/off byte
        // plays no part.
        emit autoTestScreenShowColor(type);
        break;
    case 7:
        // Unlike type 1, this test leaves the colour flag alone in both directions.
        if (on) {
            openSetupForTest(appData);
            appData->setIsAutoTestScreenOn(true);
            emit testViewInit();
        } else {
            appData->setIsAutoTestScreenOn(false);
            startActivity(QStringLiteral("home"));
        }
        break;
    default:
        break;
    }
}

void BaseControl::ReceiveAutoTestDataFromMcu(unsigned char *data)
{
    if (refuseNull(data, "ReceiveAutoTestDataFromMcu"))
        return;
    // data[0] counts the whole record, itself included: at most 255 bytes.
    const int length = data[0];
    // The explicit length keeps zero bytes inside the record; a length of 0 hands over an empty
    // array. The module gets every record, including the switch command handled below.
    if (checkspInfo())
        mInfoModule->signalReceiveAutoTestData(QByteArray(reinterpret_cast<const char *>(data), length));
    // The switch needs sub-command and value, so a record of three bytes.
    if (length >= 3 && data[1] == DataSubAutoTestSwitch)
        saveSetting(SetupStrIdConst::setupAutoTestSwitch, int(data[2] & 1));
}

// Sub-commands 3 and 4 switch the hotspot and send nothing back; 7 and 8 are answered with a text
// frame that repeats the sub-command.
void BaseControl::ReceiveAutoTestWifiFromMcu(unsigned char *data)
{
    if (refuseNull(data, "ReceiveAutoTestWifiFromMcu"))
        return;
    const int sub = data[1];
    QByteArray text;
    WifiControl *wifi = WifiControl::getInstance();
    switch (sub) {
    case 3:
        openCloseBTWifi(true);
        return;
    case 4:
        openCloseBTWifi(false);
        return;
    case 7: {
        QString name = wifi ? wifi->getWifiname(Wlan) : QString();
        PlatformControl *platform = PlatformControl::getInstance();
        const QString mac = platform ? platform->getPlatformMacName() : QString();
        // The MAC text is appended only when the name lacks it, so a name that already carries it
        // is not doubled.
        if (!name.contains(mac))
            name.append(mac);
        text = name.toUtf8();
        break;
    }
    case 8:
        // The pass phrase goes to the tester only; it is never logged.
        text = wifi ? wifi->getWifiPassword(Wlan).toUtf8() : QByteArray();
        break;
    default:
        return;
    }
    // Zero-filled first, so a short text is padded: five bytes of text leave bytes 8 to 31 at
    // zero.
    unsigned char frame[WifiFrameLength] = {};
    frame[0] = WifiFrameLength;
    frame[1] = low(uint(sub));
    // The fixed size of the text field, not the length of the actual text.
    frame[2] = WifiTextLength;
    // The limit counts UTF-8 bytes, not characters. Longer text is cut at 29 bytes, and a text of
    // exactly 29 leaves no closing zero.
    std::memcpy(frame + 3, text.constData(), size_t(qMin(text.size(), WifiTextLength)));
    SendLongDataToMcu(FrameWifiText, frame, WifiFrameLength);
}

void BaseControl::openCloseBTWifi(bool open)
{
    WifiControl *wifi = WifiControl::getInstance();
    if (!wifi)
        return;
    if (open) {
        wifi->enable(Wlan, WifiControl::WifiType(WlanType));
        return;
    }
    wifi->disable(Wlan);
    panekit::Clock::sleepMSecs(WifiSettleMs);
    if (checkspInfo())
        mInfoModule->signalBluetoothACCHandler();
}

void BaseControl::changeWifiSwitch(bool on)
{
    WifiControl *wifi = WifiControl::getInstance();
    if (!wifi)
        return;
    if (on)
        wifi->enable(Wlan, WifiControl::WifiType(WlanType));
    else
        wifi->disable(Wlan);
    saveSetting(SetupStrIdConst::SetupWifiSwitch, on);
}
