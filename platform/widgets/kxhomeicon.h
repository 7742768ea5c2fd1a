#ifndef KXHOMEICON_H
#define KXHOMEICON_H

#include "record/standinonly.h"

#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

// Icon of the home grid: a picture with a caption under it. A tap reports
// itemClick(icon name). Its mouse events go on to its parent as well, so
// that a swipe that starts on an icon still pages the grid; a touch that
// moves farther than the drag distance is a swipe, not a tap.
class KxHomeIcon : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString normalImage READ normalImage WRITE setNormalImage)
    Q_PROPERTY(QString iconText READ iconText WRITE setIconText)
    Q_PROPERTY(int textMargin READ textMargin WRITE setTextMargin)
    Q_PROPERTY(QString iconName READ iconName WRITE setIconName)

public:
    explicit KxHomeIcon(QWidget *parent = nullptr);

    void setNormalImage(const QString &path);
    void setNormalImage(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString normalImage() const { return m_image.path(); }
    void setIconText(const QString &text);
    PK_STANDIN_ONLY QString iconText() const { return m_text; }
    // Space in pixels between the caption and the bottom edge.
    void setTextMargin(int margin);
    PK_STANDIN_ONLY int textMargin() const { return m_margin; }
    void setIconName(const QString &name) { m_name = name; }
    PK_STANDIN_ONLY QString iconName() const { return m_name; }

signals:
    void itemClick(QString name);

protected:
    PK_STANDIN_ONLY bool holdsMouseEvents() const override { return false; }
    PK_STANDIN_ONLY void touchPressed(const QPoint &pos) override;
    PK_STANDIN_ONLY void touchMoved(const QPoint &pos, bool inside) override;
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    KxImage m_image;
    QString m_text;
    QString m_name;
    QPoint m_pressPos;
    int m_margin = 0;
    bool m_swiped = false;
};

#endif
