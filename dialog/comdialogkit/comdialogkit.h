#ifndef COMDIALOGKIT_H
#define COMDIALOGKIT_H

#include "panekit_export.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QtGlobal>

class KxIconButton;
class KxMaskBackground;
class QLayout;
class QScrollBar;
class QObject;
class QSpacerItem;
class QString;
class QWidget;

// The rules every dialog of the kit shares, kept in one place so that the
// dialogs agree on them:
//  - buttons answer when they are released;
//  - the mask and the panel report their touches by string signature;
//  - the reverse-gear guard: a dialog made while the car is reversing stays
//    hidden and inert for its whole life;
//  - the long-press rule: a release 2001 to 6999 ms after the press is a
//    long press, an earlier one (a clock turned back included) a tap, a
//    later one nothing;
//  - the split-screen placement: with split screen on and a current source
//    that can be split, a dialog covers the right side of the main area
//    with its text at half size;
//  - the room a text has before it must wrap or shrink.
class PANEKIT_EXPORT ComDialogKit
{
public:
    enum ReleaseKind {
        ReleaseTap,
        ReleaseLongPress,
        ReleaseIgnored
    };

    // Connects button's btnReleased(QString) to slot (a SLOT() string).
    static void answerOnRelease(KxIconButton *button, QObject *receiver, const char *slot);
    // Connects mask's pressMask(QPoint) and releaseMask(QPoint); a null slot
    // is left unconnected.
    static void connectMask(KxMaskBackground *mask, QObject *receiver, const char *pressSlot, const char *releaseSlot);

    // The reverse-gear guard, to run right after the form is set up. While
    // reversing it logs the kit's marker line with className and line,
    // hides dialog and background, and returns true: the caller returns at
    // once and connects nothing.
    static bool guardReverse(QWidget *dialog, QWidget *background, const char *className, int line);

    // The press time to store for a press on the mask or the panel.
    static qint64 pressTime();
    // What a release now means for a press at pressTime (0: no press yet).
    static ReleaseKind releaseKind(qint64 pressTime);

    // The split-screen placement: dialog's geometry and text's point size,
    // rect and fullPointSize outside split screen.
    static void placeDialog(QWidget *dialog, const QRect &rect, QWidget *text, int fullPointSize);

    // The width the layouts between top and text can give text at most:
    // top's width less the margins on the way and, in each row, the other
    // widgets shown beside it with their spacing (spacers give way). Texts
    // that do not fit on one line in it wrap or shrink.
    static int textRoom(const QWidget *text, const QWidget *top);

    // The least visible way to fit text into room: font as given when it
    // fits (wrapped if *wrap is set), else wrapped onto more lines where
    // room is high enough for them, else the largest smaller size (points or
    // pixels, as font has it) down to minimum. *wrap is set to the choice.
    static QFont fitText(const QString &text, QFont font, const QSize &room, bool *wrap, int minimum);

    // Gives spacer of layout a new size with the Minimum policies both ways,
    // as the kit's button rows do when they show or hide a button.
    static void resizeSpacer(QLayout *layout, QSpacerItem *spacer, const QSize &size);

    // widget's font at pointSize, or at the largest smaller size (down to
    // 12 pt) at which text fits the widget's rectangle word-wrapped: a key
    // of fixed size keeps its whole label.
    static void fitPointSize(QWidget *widget, const QString &text, int pointSize);

    // The form's own scroll bar follows source both ways (range, value and
    // drag), so a list or text scrolls from either.
    static void mirrorScrollBar(QScrollBar *source, QScrollBar *custom);
};

#endif
