// Feeds chains of MCU messages (fuzz/vexmessages.h) to the vehicle-module
// controller with one view of each kind open: blind spot, tyre pressure,
// generator and RV panel, so that every frame reaches a view's display
// code. The views live across inputs, as they do on the unit while frames
// stream in: building them costs as much as thousands of frames, so what
// would close them all is kept out (the link-down frame is dropped, and a
// heartbeat keeps the watchdog quiet); vexframes fuzzes those. What the
// views allocate lives from one input to the next, which would send
// libFuzzer's leak check (a scan of the whole heap) after most inputs:
// vexviews.options leaves leaks to the check at exit.

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexframe.h"
#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "fuzz/vexmessages.h"

#include "record/standinrecord.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QTimer>
#include <QTimerEvent>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using namespace fuzzvex;

VEXMainControl *g_control = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// What an event loop would do between two messages: deliver the events the
// views posted and delete what they let go. Left queued, they would slow
// every later run.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool linkDown(const MCUSRV_TO_MAIN_APP_T &message)
{
    if (message.data[2] != 0x20)
        return false;
    const VEXFrame frame = VEXFrame::read(message.data, int(sizeof message.data));
    return frame.isAccepted() && !frame.linkUp();
}

// The watchdog would close the views after MissedTicksLimit ticks without
// a heartbeat, and reopening them costs as much as thousands of frames: a
// heartbeat goes in before it would. The watchdog is fuzzed in vexframes.
void keepLinkUp()
{
    static int lastCount = -1;
    static int silentTicks = 0;
    const int count = g_control->heartbeatCount();
    if (count != lastCount && count > 0) {
        lastCount = count;
        silentTicks = 0;
    }
    if (++silentTicks < VEXMainControl::MissedTicksLimit / 2)
        return;
    MCUSRV_TO_MAIN_APP_T beat = {};
    const unsigned char frame[] = {0x05, VEXFrame::Start, 0x20, 0x01, 0x24, VEXFrame::Terminator};
    std::memcpy(beat.data, frame, sizeof frame);
    g_control->ReceiveMcuVEXMsgSlot(beat);
    if (g_control->heartbeatCount() == 0)
        g_control->ReceiveMcuVEXMsgSlot(beat);  // wrapped: 0 is no heartbeat
    lastCount = g_control->heartbeatCount();
    silentTicks = 0;
}

void fire(QObject *receiver, int timerId)
{
    QTimerEvent due(timerId);
    QCoreApplication::sendEvent(receiver, &due);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The bars show the local time: without TZ, the C library reads the
    // zone file again for every time it formats.
    qputenv("TZ", "UTC");
    // Never destroyed: Qt's objects stay reachable until the process ends,
    // so the leak check at exit sees none of them.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    // The log lines are not what is under test, but building them is: every
    // category on, the lines dropped.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.*.debug=true"));
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    g_control = VEXMainControl::getInstance();
    // As the user opens them, so that the blind-spot popup, which would
    // close the tyre-pressure view, stays out of the way.
    g_control->showHideView(0, true);
    g_control->showHideAGS(true);
    g_control->showHideRV(true);
    settle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    forEachMessage(data, size, [](MCUSRV_TO_MAIN_APP_T &message) {
        if (!linkDown(message))
            g_control->ReceiveMcuVEXMsgSlot(message);
        const uint8_t steer = message.head[0];
        if ((steer & SteerTyreTimers) && g_control->tpmsView()) {
            VEXFunViewTPMS *tpms = g_control->tpmsView();
            for (QTimer *timer : {tpms->m_FLtimer, tpms->m_FRtimer, tpms->m_MLtimer, tpms->m_MRtimer,
                                  tpms->m_RLtimer, tpms->m_RRtimer}) {
                // A stopped timer never fires.
                if (timer->isActive())
                    fire(timer, timer->timerId());
            }
        }
        if (steer & SteerQueue)
            queueFrame(g_control, message);
        if (steer & SteerTick)
            ticks(g_control, message, keepLinkUp);
    });
    if (!g_control->bsdView() || !g_control->tpmsView() || !g_control->agsView() || !g_control->rvView())
        std::abort();  // every view must stay open
    settle();
    // The stand-ins' record of outgoing calls would grow for the whole run.
    standin::Record::clear();
    return 0;
}
