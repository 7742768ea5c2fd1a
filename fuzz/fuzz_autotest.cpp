// Feeds arbitrary requests to the factory auto-test's four entries. Byte 0
// of the input picks the entry, byte 1 the test type; the rest is the
// request's 256-byte payload (zero-filled), as the host hands it on.

#include "base/basecontrol/basecontrol.h"
#include "util/clock.h"

#include "record/standinrecord.h"

#include <QApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

BaseControl *g_control = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's objects stay reachable until the process ends.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    // The Wi-Fi test's settle wait moves a fixed clock instead of blocking.
    panekit::Clock::setCurrentMSecsSinceEpoch(0);
    g_control = BaseControl::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    unsigned char payload[256] = {};
    std::memcpy(payload, data + 2, std::min(size - 2, sizeof payload));
    switch (data[0] & 3) {
    case 0:
        g_control->ReceiveAutoTestFromMcu(data[1], payload);
        break;
    case 1:
        g_control->ReceiveScreenAutoTestFromMcu(data[1], payload);
        break;
    case 2:
        g_control->ReceiveAutoTestDataFromMcu(payload);
        break;
    default:
        g_control->ReceiveAutoTestWifiFromMcu(payload);
        break;
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    standin::Record::clear();
    return 0;
}
