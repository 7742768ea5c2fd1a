/*
 * Simulates one Wi-Fi interface with a small state that enable, disable and the test setters
 * change and the getters read. Calls that take an interface name go through recordIface, which
 * records first and then says whether to go on, so refused calls show in the record too. The name
 * is only checked for being non-empty; every accepted name works on the same state. A reset
 * restores the first values.
 */
#include "services/wificontrol.h"

#include "record/standinrecord.h"

namespace {

struct State
{
    bool available = true;
    int wifiState = WifiControl::WifiStateDisabled;
    bool hotspotConnected = false;
    QString name = QStringLiteral("HeadUnit");
    QString password = QStringLiteral("88888888");
};

State &state()
{
    return standin::resettableState<State>();
}

// Records the call and tells whether the interface name is usable.
bool recordIface(const char *name, const char *iface, QVariantList more = QVariantList())
{
    // A null pointer becomes an empty string, so null and empty names are recorded and refused
    // alike.
    const QString ifaceName = iface ? QString::fromUtf8(iface) : QString();
    more.prepend(ifaceName);
    standin::Record::add(QStringLiteral("wifi"), QLatin1String(name), more);
    return !ifaceName.isEmpty();
}

} // namespace

WifiControl *WifiControl::getInstance()
{
    static WifiControl instance;
    return state().available ? &instance : nullptr;
}

bool WifiControl::enable(const char *iface, WifiType type)
{
    // The type is recorded as the second argument and does not affect the state.
    if (!recordIface("enable", iface, {int(type)}))
        return false;
    // Only raises a lower state: 0 becomes 1, while 4 stays 4, so enabling again does not undo a
    // connection.
    if (state().wifiState < WifiStateEnabled)
        state().wifiState = WifiStateEnabled;
    return true;
}

bool WifiControl::disable(const char *iface)
{
    if (!recordIface("disable", iface))
        return false;
    state().wifiState = WifiStateDisabled;
    state().hotspotConnected = false;
    return true;
}

int WifiControl::getWifiState(const char *iface)
{
    return recordIface("getWifiState", iface) ? state().wifiState : int(WifiStateDisabled);
}

bool WifiControl::isConnectedWiFiHotspot()
{
    standin::Record::add(QStringLiteral("wifi"), QStringLiteral("isConnectedWiFiHotspot"));
    return state().hotspotConnected;
}

QString WifiControl::getWifiname(const char *iface)
{
    return recordIface("getWifiname", iface) ? state().name : QString();
}

QString WifiControl::getWifiPassword(const char *iface)
{
    return recordIface("getWifiPassword", iface) ? state().password : QString();
}

void WifiControl::testSetAvailable(bool available)
{
    state().available = available;
}

void WifiControl::testSetWifiState(int wifiState)
{
    state().wifiState = wifiState;
}

void WifiControl::testSetConnectedHotspot(bool connected)
{
    // Leaves wifiState alone, so a test that needs the two to agree sets both.
    state().hotspotConnected = connected;
}

void WifiControl::testSetWifiName(const QString &name)
{
    state().name = name;
}

void WifiControl::testSetWifiPassword(const QString &password)
{
    state().password = password;
}
