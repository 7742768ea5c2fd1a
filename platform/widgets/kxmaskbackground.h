#ifndef KXMASKBACKGROUND_H
#define KXMASKBACKGROUND_H

#include "record/standinonly.h"

#include "widgets/kxtouchwidget.h"

#include <QColor>

// Area filled with one colour (alpha counts), with rounded corners when the
// radii are set. Reports pressMask and releaseMask (position in the mask)
// for every touch, even when painted fully transparent.
//
// The dynamic bool property "holdMouseEvent", read at each event, says
// whether the mask keeps the mouse events (true, also when the property is
// not set) or lets them go on to its parent (false).
class KxMaskBackground : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor painterColor READ painterColor WRITE setPainterColor)
    Q_PROPERTY(int roundX READ roundX WRITE setRoundX)
    Q_PROPERTY(int roundY READ roundY WRITE setRoundY)

public:
    explicit KxMaskBackground(QWidget *parent = nullptr);

    void setPainterColor(const QColor &color);
    QColor painterColor() const { return m_color; }
    void setRoundX(int radius);
    PK_STANDIN_ONLY int roundX() const { return m_roundX; }
    void setRoundY(int radius);
    PK_STANDIN_ONLY int roundY() const { return m_roundY; }

signals:
    void pressMask(QPoint pos);
    void releaseMask(QPoint pos);

protected:
    PK_STANDIN_ONLY bool holdsMouseEvents() const override;
    PK_STANDIN_ONLY void touchPressed(const QPoint &pos) override;
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    int m_roundX = 0;
    int m_roundY = 0;
};

#endif
