// Feeds chains of MCU messages (fuzz/vexmessages.h) to the vehicle-module
// frame reader and a controller, which dispatches them, queues and paces
// outgoing frames and watches the link, with no view open: the blind-spot
// popup is off, so no frame can make one. The views' display code has its
// own target, vexviews. The controller lives across inputs, as on the unit,
// where frames stream into one controller: building one for each input
// would cost a quarter of the rate, and the link's states build up over
// inputs anyway (a finding may need the state earlier inputs left). An
// outgoing frame built by the codec (SteerBuild) must fit the buffer it was
// given, and read back as the module would send it where both directions
// share an id and a length.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexframe.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "fuzz/vexmessages.h"

#include "appdata/appdata.h"
#include "record/standinrecord.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QApplication>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace fuzzvex;

// This target's own bits of head[0]: bit 4 builds an outgoing frame
// (buildAndReadBack()), bit 5 has the unit reversing while the message
// arrives. With SteerMany, head[7] & 127 heartbeats more follow the frame,
// so that one message can run the heartbeat count round.
constexpr uint8_t SteerBuild = 16;
constexpr uint8_t SteerReversing = 32;

void discard(QtMsgType, const QMessageLogContext &, const QString &)
{
}

// head[4] the id, head[5] the payload length, head[6] the room given, the
// payload from the message's data.
void buildAndReadBack(const MCUSRV_TO_MAIN_APP_T &message)
{
    const unsigned char id = message.head[4];
    const int length = static_cast<signed char>(message.head[5]);
    const int room = message.head[6] % (VEXFrame::MaxLength + 4);
    // Exactly the room given, so that ASan sees a write past it.
    std::vector<unsigned char> out(size_t(room) + 1);
    const int built = VEXFrame::build(id, message.data, length, out.data() + 1, room);
    if (built == 0)
        return;
    if (built != length + VEXFrame::Overhead || built > room || built > VEXFrame::MaxLength)
        std::abort();
    const VEXFrame back = VEXFrame::read(out.data() + 1, built);
    // 0x21, 0x26 and 0x27 go both ways with one payload byte.
    const bool shared = length == 1 && (id == 0x21 || id == 0x26 || id == 0x27);
    if (shared && back.verdict() != (id == 0x21 ? VEXFrame::Accepted : VEXFrame::NotChecked))
        std::abort();
}

} // namespace

// The reader prints every frame it takes; checking printf's arguments (plain
// numbers) would cost more than the rest of the frame.
extern "C" const char *__asan_default_options()
{
    return "check_printf=0";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: Qt's objects stay reachable until the process ends,
    // so the leak check at exit sees none of them.
    static QApplication *app = new QApplication(*argc, *argv);
    Q_UNUSED(app)
    // The library's lines off: building them costs more than reading and
    // dispatching a frame, and a stream of hostile frames is mostly lines.
    // The views target runs the same controller with every line built.
    QLoggingCategory::setFilterRules(QStringLiteral("panekit.*=false"));
    qInstallMessageHandler(discard);
    if (!freopen("/dev/null", "w", stdout))
        return 1;
    DataSaveControl::saveSettingData(SetupStrIdConst::setupBSDPopup, false, QString(), true);
    BaseControl::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Never destroyed, so that the leak check at exit sees it reachable.
    static VEXMainControl &control = *new VEXMainControl;
    AppData *appData = AppData::GetInstance();
    forEachMessage(data, size, [&](MCUSRV_TO_MAIN_APP_T &message) {
        const uint8_t steer = message.head[0];
        appData->setIsReversing(steer & SteerReversing);
        control.ReceiveMcuVEXMsgSlot(message);
        for (int beat = 0; (steer & SteerMany) && beat < (message.head[7] & 127); ++beat)
            control.vexconnectfollow(true);
        if (steer & SteerQueue)
            queueFrame(&control, message);
        if (steer & SteerTick)
            ticks(&control, message);
        if (steer & SteerBuild)
            buildAndReadBack(message);
    });
    if (control.bsdView() || control.tpmsView() || control.agsView() || control.rvView())
        std::abort();  // this target must never pay for a view
    // The stand-ins' record of outgoing calls would grow for the whole run.
    standin::Record::clear();
    return 0;
}
