// Script verb that opens and closes the vehicle-module views as the status
// bar's module buttons do.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexmaincontrol.h"

namespace {

// An empty return string means success; the other returns carry the text of the error.
QString vexviewVerb(const QStringList &args, host::Context &)
{
    // value(0) yields an empty string when no word was given, where at(0) would need an element;
    // the count is tested only on the next line.
    const QString which = args.value(0);
    if (args.size() != 1)
        return QStringLiteral("needs tpms, ags, rv or close");
    BaseControl *base = BaseControl::getInstance();
    // Three words go through BaseControl with true to show their view. Only close goes straight to
    // VEXMainControl.
    if (which == QLatin1String("tpms"))
        base->showHideVEXInfo(true);
    else if (which == QLatin1String("ags"))
        base->showHideVEXags(true);
    else if (which == QLatin1String("rv"))
        base->showHideVEXrv(true);
    else if (which == QLatin1String("close"))
        VEXMainControl::getInstance()->showHideView(0, false);
    else
        return QStringLiteral("needs tpms, ags, rv or close, not %1").arg(which);
    return QString();
}

} // namespace

PANEKIT_HOST_VERB("vexview", "tpms|ags|rv|close", vexviewVerb);
