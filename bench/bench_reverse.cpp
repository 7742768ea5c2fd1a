// Reverse gear, from the framework's event to the camera view on the
// screen: the event posted to the controller and delivered, the host's view
// entry, the "camera" activity started, the view shown and painted once.
// Printed as microseconds per engage, cold (the first in the process) and
// warm (the median of many), against the 2.0 s in which the rear image must
// be up; the goal is under 5 ms. scripts/bench also counts its instructions
// under callgrind: one cold and WarmRuns warm engages.

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"
#include "base/reverseview/reverseview.h"

#include "appdata/appdata.h"
#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "record/standinrecord.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int WarmRuns = 200;
constexpr double RearImageDeadlineUs = 2.0e6;
constexpr double GoalUs = 5000.0;

void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{
}

void post(BaseControl *control, int idx)
{
    QCoreApplication::postEvent(control, new kxappframework::SysEvent(kxappframework::BaseType, idx));
    QCoreApplication::sendPostedEvents(control, kxappframework::BaseType);
}

// One engage, timed up to the first paint of the view; then released.
double engageUs(BaseControl *control, QImage &surface)
{
    QElapsedTimer timer;
    timer.start();
    post(control, 2);
    control->mPrivate->showReverseView(true, false);
    ReverseView *view = control->mPrivate->mReverseView.data();
    view->render(&surface);
    const double us = timer.nsecsElapsed() / 1000.0;
    if (standin::Record::count(QStringLiteral("activity"), QStringLiteral("startActivity")) == 0)
        std::fprintf(stderr, "the camera was not started\n");

    post(control, 3);
    control->mPrivate->showReverseView(false, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    standin::Record::clear();
    return us;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    BaseControl *control = BaseControl::getInstance();
    AppData::GetInstance()->setSrcCanbeStarted(true);
    AppData::GetInstance()->setAudioInitOK(true);
    QImage surface(kxappframework::UIManager::getDeskTopRect().size(), QImage::Format_ARGB32_Premultiplied);

    const double cold = engageUs(control, surface);
    std::vector<double> warm;
    warm.reserve(WarmRuns);
    for (int i = 0; i < WarmRuns; ++i)
        warm.push_back(engageUs(control, surface));
    std::sort(warm.begin(), warm.end());
    const double median = warm[warm.size() / 2];

    // The library's own printouts end without a line end.
    std::printf("\n");
    std::printf("reverse engage cold: %.1f us (%.5f of the 2.0 s deadline)\n", cold, cold / RearImageDeadlineUs);
    std::printf("reverse engage warm: %.1f us median of %d (%.5f of the 2.0 s deadline)\n", median, WarmRuns,
                median / RearImageDeadlineUs);
    std::printf("reverse engage goal: under %.0f us warm: %s\n", GoalUs, median < GoalUs ? "met" : "missed");
    return 0;
}
