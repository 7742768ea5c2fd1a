#ifndef KXAPPFRAMEWORK_UIMANAGER_H
#define KXAPPFRAMEWORK_UIMANAGER_H

#include "record/standinonly.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace kxappframework {

// The framework's UI manager: the layer widgets views are parented to, the
// screen rectangles of the unit (1366x768 by default, or 1024x600), the
// notification manager and the drive side.
//
// The layers are children of one top-level screen window (dynamic property
// "standinScreen" true), made on first use and hidden until the host or a
// test shows it; layer 0 lies lowest. A layer lets touches through where it
// has no visible child. Rectangles: the system bar is a full-height strip
// (136 px wide on 1366x768, 102 px on 1024x600) on the left, on the right
// for a right-hand drive unit; the main area is the rest; the desktop and the
// system view rectangle are the whole screen.
class UIManager
{
public:
    static QWidget *getUIHerarchy(int layer = 0); // null for a layer that does not exist
    static QRect getMainAreaRect();
    // Split screen: 0 the left half of the main area, 1 the right half; any
    // other value the whole main area.
    static QRect getSupportedMainAreaRect(int side);
    static QRect getSystemViewRect();
    static QRect getSystemBarRect();
    static QRect getDeskTopRect();
    static QObject *getNotifyManagerObj();
    static bool isRightDrive();

    // Stand-in control (tests, host). Reset hides the screen, restores
    // 1366x768 and a left-hand drive, and removes shown notices; it keeps
    // the layers and what they hold.
    PK_STANDIN_ONLY static int layerCount();
    PK_STANDIN_ONLY static QWidget *screenWindow();
    // Only 1366x768 and 1024x600 are taken; false for any other size.
    PK_STANDIN_ONLY static bool setScreenSize(const QSize &size);
    PK_STANDIN_ONLY static QSize screenSize();
    PK_STANDIN_ONLY static void setRightDrive(bool rightDrive);
};

} // namespace kxappframework

#endif
