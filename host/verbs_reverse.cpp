// Script verbs for reverse gear: the framework's reverse events with the
// host's reverse-view entry, and what the video-in service reports.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/basecontrolprivate.h"

#include "appframework/eventtypes.h"
#include "appframework/sysevent.h"
#include "videoin/kxvideoin.h"

#include <QCoreApplication>

#include <thread>

namespace {

constexpr int ReverseEnable = 2;
constexpr int ReverseDisable = 3;

// As the framework and the host do it: the event first, then the view.
QString reverseVerb(const QStringList &args, host::Context &)
{
    const QString what = args.value(0);
    if (args.size() != 1 || (what != QLatin1String("on") && what != QLatin1String("off")))
        return QStringLiteral("takes on or off");
    const bool on = what == QLatin1String("on");
    BaseControl *control = BaseControl::getInstance();
    kxappframework::SysEvent event(kxappframework::BaseType, on ? ReverseEnable : ReverseDisable);
    QCoreApplication::sendEvent(control, &event);
    control->mPrivate->showReverseView(on, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QString();
}

// The service's own thread calls the callbacks, as on the unit.
QString videoVerb(const QStringList &args, host::Context &)
{
    const QString what = args.value(0);
    const QString how = args.value(1);
    if (args.size() == 2 && what == QLatin1String("signal") && (how == QLatin1String("on") || how == QLatin1String("off"))) {
        videoin::KXVideoIn::testSetHasVideoSignal(how == QLatin1String("on"));
        return QString();
    }
    if (args.size() == 2 && what == QLatin1String("gear") && how == QLatin1String("enter")) {
        std::thread(videoin::KXVideoIn::testEnterReverseGear).join();
        return QString();
    }
    if (args.size() == 2 && what == QLatin1String("gear") && how == QLatin1String("leave")) {
        std::thread(videoin::KXVideoIn::testLeaveReverseGear).join();
        return QString();
    }
    return QStringLiteral("takes signal on|off or gear enter|leave");
}

} // namespace

PANEKIT_HOST_VERB("reverse", "on|off", reverseVerb);
PANEKIT_HOST_VERB("video", "signal on|off|gear enter|leave", videoVerb);
