// The cases where the unit is to show what the look check reports, each
// with the reason. Patterns are wildcards (* and ?) over the finding's
// widget ("Class 'path'"), its other party (overlaps) and the shot's file
// name or the view's class.

#include "lookcheck.h"

namespace pk {

// Builds the list afresh on each call from string literals, so the char pointers in a copied entry
// stay valid for the whole run. It is the default argument of the longer lookFindings(), so a
// caller that passes its own list replaces these entries instead of adding to them. An entry names
// one kind: the OffScreen entry for a widget says nothing about an overlap or a contrast finding
// on the same widget.
QList<LookExemption> lookExemptions()
{
    return {
        {LookKind::OffScreen, "KxIconButton '*ComBar/back'", nullptr, nullptr,
         "The status bar's form keeps its power button at x 2000, outside the bar."},
        {LookKind::OffScreen, "KxIconButton '*ComBar/carinfobtn'", nullptr, nullptr,
         "The status bar's form puts the vehicle-info button on the bar's bottom edge, below the screen."},
        {LookKind::OffScreen, "KxHomeIcon *", nullptr, "GridWidget",
         "The home grid is as large as all its pages and the viewport moves it: the icons of the pages not "
         "shown lie outside the viewport."},
        {LookKind::OffScreen, "* '*VEXTpmsInfo/tpmswarn'", nullptr, "VEXFunViewTPMS",
         "The tyre form places the warning lamp at x 1060, outside the 1024-wide view; no code uses it."},
        {LookKind::OffScreen, "* '*VEXTpmsInfo/??timeout'", nullptr, "VEXFunViewTPMS",
         "The tyre form places the six time-out marks at x 1080 to 1330, outside the 1024-wide view; no code "
         "uses them."},
        {LookKind::OffScreen, "* '*VEXTpmsInfo/??TireWarn'", nullptr, "VEXFunViewTPMS",
         "The tyre form places the four tyre warnings at x 1030 to 1050, outside the 1024-wide view; no code "
         "uses them."},
        {LookKind::OffScreen, "* '*VEXTpmsInfo/bsdButton'", nullptr, "VEXFunViewTPMS",
         "The tyre form places the blind-spot button at x 1040, outside the 1024-wide view, where no tap "
         "reaches it."},
        {LookKind::OffScreen, "KxBackgroundImage '*vexfunviewags/kxBackgroundImage_2'", nullptr, "VEXfunviewAGS",
         "The generator form's 1366x768 background lies in a view the view itself sets 1366x760."},
        {LookKind::OffScreen, "KxBackgroundImage '*vexfunviewrv/kxBackgroundImage_18'", nullptr, "VEXfunviewRV",
         "The RV form's 1366x768 background lies in a view the view itself sets 1366x760."},
        {LookKind::OffScreen, "KxMaskBackground '*ComVolumeForm/background'", nullptr, "ComVolumeWidget",
         "The volume overlay's form lays a transparent 1366x760 layer under its panel whatever the overlay's "
         "size."},
        {LookKind::OffScreen, "KxDisLabel '*ScreenSaver/ssbkg'", nullptr, "ScreenSaver",
         "The saver's form makes its black ground 1368 wide, 2 px past the screen."},
        {LookKind::OffScreen, "KxDisLabel '*ScreenSaver/dateLabel'", nullptr, "ScreenSaver",
         "The saver's form centres the date in a 2048-wide label at x -341, wider than the screen."},
        {LookKind::OffScreen, "KxMaskBackground 'uiLayer0/kxMaskBackground'", nullptr, "KxMaskBackground",
         "The update's black page is 1366x768; on the smaller screen it still covers all of it."},
        {LookKind::Overlap, "QLabel '*vexfunviewrv/kxBackgroundImage/LPG_label'",
         "MProgressBar '*vexfunviewrv/kxBackgroundImage/LPG'", "VEXfunviewRV",
         "The RV form sets the LP gas percentage on the gauge."},
        {LookKind::Contrast, "QLabel '*vexfunviewags/*/gunrun_label'", nullptr, "VEXfunviewAGS",
         "The generator view gives a stopped generator's state rgb(244,67,54) on its panel; on the 1024x600 "
         "screen the text is scaled below 24 px."},
        {LookKind::Contrast, "QLabel '*vexfunviewags/*/start_fail_retry_label'", nullptr, "VEXfunviewAGS",
         "The generator view gives its start-fail text rgb(244,67,54) on its panel; on the 1024x600 screen the "
         "text is scaled below 24 px."},
        {LookKind::Contrast, "KxTableList '*ComDeviceSelectForm/*/list' row *", nullptr, "ComDeviceSelect",
         "The chooser's form gives the highlighted row red text (255, 0, 0) on its grey panel "
         "(190, 190, 190, 230)."},
    };
}

} // namespace pk
