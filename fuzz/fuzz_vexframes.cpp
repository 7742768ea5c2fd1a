// Feeds arbitrary 268-byte MCU messages to the vehicle-module frame reader.
// The message head, which the library never reads, also steers the harness:
// bit 0 of byte 0 runs a link tick after the frame, bit 1 fires the
// blind-spot popup timer, bit 2 queues byte 1 bytes of the message's data
// as an outgoing frame, bit 3 fires the tyre-pressure view's no-data timers.
// Byte 2 opens views before the frame: bit 0 the tyre-pressure view, bit 1
// the generator view, bit 2 the RV panel; bit 7 closes them all. So the link's states and the
// views' display code are reached without waiting on real timers.

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexfunviewags.h"
#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

#include "record/standinrecord.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

VEXMainControl *g_control = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's objects stay reachable until the process ends,
    // so the leak check at exit sees none of them.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    // The frames' printouts and log lines are not what is under test, but
    // building the lines is: every category on, the lines dropped.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.*.debug=true"));
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    g_control = VEXMainControl::getInstance();
    // Fonts and their caches are set up once, when the first view is built:
    // build one here, so that no input is blamed for that.
    g_control->showHideBSD(true);
    g_control->showHideBSD(false);
    g_control->showHideTPMS(true);
    g_control->showHideAGS(true);
    g_control->showHideRV(true);
    g_control->showHideView(0, false);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    MCUSRV_TO_MAIN_APP_T message;
    std::memset(&message, 0, sizeof message);
    std::memcpy(&message, data, std::min(size, sizeof message));

    const uint8_t views = message.head[2];
    if (views & 0x80)
        g_control->showHideView(0, false);
    if (views & 1)
        g_control->showHideTPMS(true);
    if (views & 2)
        g_control->showHideAGS(true);
    if (views & 4)
        g_control->showHideRV(true);

    g_control->ReceiveMcuVEXMsgSlot(message);

    const uint8_t steer = message.head[0];
    if ((steer & 8) && g_control->tpmsView()) {
        VEXFunViewTPMS *tpms = g_control->tpmsView();
        for (QTimer *timer : {tpms->m_FLtimer, tpms->m_FRtimer, tpms->m_MLtimer, tpms->m_MRtimer, tpms->m_RLtimer,
                              tpms->m_RRtimer}) {
            QTimerEvent due(timer->timerId());
            QCoreApplication::sendEvent(timer, &due);
        }
    }
    if (steer & 4) {
        unsigned char *bytes = message.data;
        long length = message.head[1];
        QMetaObject::invokeMethod(g_control, "saveheadsenddata", Qt::DirectConnection,
                                  Q_ARG(unsigned char *, bytes), Q_ARG(long, length));
    }
    if ((steer & 1) && g_control->tickTimer()->isActive()) {
        QTimerEvent tick(g_control->tickTimer()->timerId());
        QCoreApplication::sendEvent(g_control->tickTimer(), &tick);
    }
    if ((steer & 2) && g_control->popupTimerId() != 0) {
        QTimerEvent popup(g_control->popupTimerId());
        QCoreApplication::sendEvent(g_control, &popup);
    }

    // What an event loop would do between two messages: deliver the events
    // the views posted and delete the views closed. Left queued, they would
    // slow every later run. The stand-ins' record of outgoing calls would
    // grow for the whole run too.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    standin::Record::clear();
    return 0;
}
