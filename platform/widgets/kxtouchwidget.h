#ifndef KXTOUCHWIDGET_H
#define KXTOUCHWIDGET_H

#include <QPoint>
#include <QWidget>

// The touch handling the widget set shares: a press of the left button
// starts a touch, a release ends it, inside the widget or not. Subclasses
// react in the hooks below; they say whether a touch counts at all (a
// disabled widget takes no touch) and whether the widget keeps the mouse
// events or lets them go on to its parent.
class KxTouchWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool pressed READ isPressed)

public:
    explicit KxTouchWidget(QWidget *parent = nullptr);

    // A touch is under way and the finger is inside the widget.
    bool isPressed() const { return m_touching && m_inside; }
    bool isTouching() const { return m_touching; }

protected:
    virtual bool acceptsTouch() const { return isEnabled(); }
    virtual bool holdsMouseEvents() const { return true; }
    virtual void touchPressed(const QPoint &pos) { Q_UNUSED(pos); }
    virtual void touchMoved(const QPoint &pos, bool inside) { Q_UNUSED(pos); Q_UNUSED(inside); }
    virtual void touchReleased(const QPoint &pos, bool inside) { Q_UNUSED(pos); Q_UNUSED(inside); }
    virtual void touchCancelled() {}

    // Forgets the touch under way: its release will do nothing.
    void cancelTouch();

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
