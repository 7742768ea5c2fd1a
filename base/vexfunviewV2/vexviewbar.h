#ifndef VEXVIEWBAR_H
#define VEXVIEWBAR_H

class BaseBar;
class QWidget;

namespace vexview {

// The status bar a module view builds for itself: on the system bar's
// rectangle, as the module's (0xFFFF), with light text on the view's dark
// ground as the host gives its own bar.
BaseBar *newBar(QWidget *view);

} // namespace vexview

#endif
