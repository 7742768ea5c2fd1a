#ifndef KXTOUCHWIDGET_H
#define KXTOUCHWIDGET_H

#include "record/standinonly.h"

#include <QPoint>
#include <QWidget>

// The touch handling the widget set shares: a press of the left button
// starts a touch, a release ends it, inside the widget or not. Subclasses
// react in the hooks below; they say whether a touch counts at all (a
// disabled widget takes no touch) and whether the widget keeps the mouse
// events or lets them go on to its parent.
class PK_STANDIN_ONLY KxTouchWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool pressed READ isPressed)

public:
    explicit KxTouchWidget(QWidget *parent = nullptr);

    // A touch is under way and the finger is inside the widget.
    PK_STANDIN_ONLY bool isPressed() const { return m_touching && m_inside; }
    PK_STANDIN_ONLY bool isTouching() const { return m_touching; }

protected:
    PK_STANDIN_ONLY virtual bool acceptsTouch() const { return isEnabled(); }
    PK_STANDIN_ONLY virtual bool holdsMouseEvents() const { return true; }
    PK_STANDIN_ONLY virtual void touchPressed(const QPoint &pos) { Q_UNUSED(pos); }
    PK_STANDIN_ONLY virtual void touchMoved(const QPoint &pos, bool inside) { Q_UNUSED(pos); Q_UNUSED(inside); }
    PK_STANDIN_ONLY virtual void touchReleased(const QPoint &pos, bool inside) { Q_UNUSED(pos); Q_UNUSED(inside); }
    PK_STANDIN_ONLY virtual void touchCancelled() {}

    // Forgets the touch under way: its release will do nothing.
    PK_STANDIN_ONLY void cancelTouch();

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void passOn(QMouseEvent *event) const;

    bool m_touching = false;
    bool m_inside = false;
};

#endif
