#ifndef KXBACKGROUNDIMAGE_H
#define KXBACKGROUNDIMAGE_H

#include "record/standinonly.h"

#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

// A picture as a widget's background; it may hold child widgets. With fit
// pixmap size on (the default) the picture is scaled to the widget; off, it
// is drawn at its own size from the top-left corner and the widget keeps
// the size its form gave it. A tap reports releaseSig().
class KxBackgroundImage : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString pixmap READ pixmapPath WRITE setPixmap)
    Q_PROPERTY(bool fitPixmapSize READ fitPixmapSize WRITE setFitPixmapSize)

public:
    explicit KxBackgroundImage(QWidget *parent = nullptr);

    void setPixmap(const QString &path);
    void setPixmap(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString pixmapPath() const { return m_image.path(); }
    PK_STANDIN_ONLY QPixmap pixmap() const { return m_image.pixmap(); }
    void setFitPixmapSize(bool fit);
    PK_STANDIN_ONLY bool fitPixmapSize() const { return m_fit; }

signals:
    void releaseSig();

protected:
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    KxImage m_image;
    bool m_fit = true;
};

#endif
