// Feeds chains of MCU messages (fuzz/vexmessages.h) to the vehicle-module
// controller with one view of each kind open: blind spot, tyre pressure,
// generator and RV panel, so that every frame reaches a view's display
// code. The views live across inputs, as they do on the unit while frames
// stream in; building them costs as much as hundreds of frames. A frame or
// timer that closes them is fuzzed like any other, and the views are opened
// again after that input. What the views allocate lives from one input to
// the next, which would send libFuzzer's leak check (a scan of the whole
// heap) after most inputs: vexviews.options leaves leaks to the check at
// exit.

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
#include <cstring>

namespace {

using namespace fuzzvex;

VEXMainControl *g_control = nullptr;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// Opens the views missing, as the user does (so the blind-spot popup,
// which would close the tyre-pressure view, stays out of the way).
void openViews()
{
    if (!g_control->bsdView() || !g_control->tpmsView())
        g_control->showHideView(0, true);
    if (!g_control->agsView())
        g_control->showHideAGS(true);
    if (!g_control->rvView())
        g_control->showHideRV(true);
}

// What an event loop would do between two messages: deliver the events the
// views posted and delete the views closed. Left queued, they would slow
// every later run.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
    openViews();
    settle();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    forEachMessage(data, size, [](MCUSRV_TO_MAIN_APP_T &message) {
        g_control->ReceiveMcuVEXMsgSlot(message);
        const uint8_t steer = message.head[0];
        if ((steer & SteerTyreTimers) && g_control->tpmsView()) {
            VEXFunViewTPMS *tpms = g_control->tpmsView();
            for (QTimer *timer : {tpms->m_FLtimer, tpms->m_FRtimer, tpms->m_MLtimer, tpms->m_MRtimer,
                                  tpms->m_RLtimer, tpms->m_RRtimer})
                fire(timer, timer->timerId());
        }
        if (steer & SteerQueue)
            queueFrame(g_control, message);
        if (steer & SteerTick)
            ticks(g_control, message, keepLinkUp);
        if ((steer & SteerPopupTimer) && g_control->popupTimerId() != 0)
            fire(g_control, g_control->popupTimerId());
    });
    settle();
    openViews();
    settle();
    // The stand-ins' record of outgoing calls would grow for the whole run.
    standin::Record::clear();
    return 0;
}
