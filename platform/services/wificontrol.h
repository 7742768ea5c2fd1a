#ifndef WIFICONTROL_H
#define WIFICONTROL_H

#include <QString>

// The Wi-Fi service of the interface "wlan0". Every call is recorded under the
// source "wifi" with the interface name first (getInstance is not). A null or
// empty interface name fails (false, state 0, empty text).
class WifiControl
{
public:
    enum WifiType {
        WifiStation = 0,
        WifiHotspot = 1,
    };

    // Values of getWifiState.
    enum WifiState {
        WifiStateDisabled = 0,
        WifiStateEnabled = 1,
        WifiStateScanning = 2,
        WifiStateConnecting = 3,
        WifiStateConnected = 4,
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
    static void testSetAvailable(bool available);
    static void testSetWifiState(int state);
    static void testSetConnectedHotspot(bool connected);
    static void testSetWifiName(const QString &name);
    static void testSetWifiPassword(const QString &password);

private:
    WifiControl() = default;
};

#endif
