#ifndef WIFICONTROL_H
#define WIFICONTROL_H

#include "record/standinonly.h"

#include <QString>

// The Wi-Fi service of the interface "wlan0". Every call is recorded under the
// source "wifi" with the interface name first (getInstance is not). A null or
// empty interface name fails (false, state 0, empty text).
class WifiControl
{
public:
    enum WifiType {
        WifiStation PK_STANDIN_ONLY = 0,
        WifiHotspot PK_STANDIN_ONLY = 1,
    };

    // Values of getWifiState.
    enum PK_STANDIN_ONLY WifiState {
        WifiStateDisabled PK_STANDIN_ONLY = 0,
        WifiStateEnabled PK_STANDIN_ONLY = 1,
        WifiStateScanning PK_STANDIN_ONLY = 2,
        WifiStateConnecting PK_STANDIN_ONLY = 3,
        WifiStateConnected PK_STANDIN_ONLY = 4,
    };

    // Null while the test control says the service is missing.
    static WifiControl *getInstance();

    // Leaves a state above WifiStateEnabled as it is.
    bool enable(const char *iface, WifiType type);
    // Also drops the hotspot connection.
    bool disable(const char *iface);
    int getWifiState(const char *iface);
    bool isConnectedWiFiHotspot();
    QString getWifiname(const char *iface);
    QString getWifiPassword(const char *iface);

    // Test controls (not recorded). First state: disabled, not connected,
    // name "HeadUnit", pass phrase "88888888".
    PK_STANDIN_ONLY static void testSetAvailable(bool available);
    PK_STANDIN_ONLY static void testSetWifiState(int state);
    PK_STANDIN_ONLY static void testSetConnectedHotspot(bool connected);
    PK_STANDIN_ONLY static void testSetWifiName(const QString &name);
    PK_STANDIN_ONLY static void testSetWifiPassword(const QString &password);

private:
    WifiControl() = default;
};

#endif
