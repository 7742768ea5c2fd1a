/*
 * Holds a button's string, its position, two text colours and one picture each for normal, press
 * and disable. Each picture can be given as a path or as a ready pixmap; the properties use the
 * path form, so a Qt form can set them by name. Which picture is showing is not stored:
 * currentPixmap() asks shownImage() at each call.
 */
#ifndef KXHORSTRBUTTON_H
#define KXHORSTRBUTTON_H

#include "record/standinonly.h"

#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

#include <QColor>

// Button made of a pixmap and a string side by side; a tap reports
// clicked(display string).
class KxHorStrButton : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString displayString READ displayString WRITE setDisplayString)
    Q_PROPERTY(int stringPosition READ stringPosition WRITE setStringPosition)
    Q_PROPERTY(QString normalPixmap READ normalPixmap WRITE setNormalPixmap)
    Q_PROPERTY(QString pressPixmap READ pressPixmap WRITE setPressPixmap)
    Q_PROPERTY(QString disablePixmap READ disablePixmap WRITE setDisablePixmap)
    Q_PROPERTY(QString currentPixmap READ currentPixmap)
    Q_PROPERTY(QColor normalTextColor READ normalTextColor WRITE setNormalTextColor)
    Q_PROPERTY(QColor pressTextColor READ pressTextColor WRITE setPressTextColor)

public:
    enum StrPosition {
        StrOnPixmap PK_STANDIN_ONLY = 0,      // the pixmap fills the button, the string in its middle
        StrLeftOfPixmap PK_STANDIN_ONLY = 1   // the string at the left, the pixmap at its own size on the right
    };
    Q_ENUM(StrPosition)

    explicit KxHorStrButton(QWidget *parent = nullptr);

    void setDisplayString(const QString &text);
    PK_STANDIN_ONLY QString displayString() const { return m_text; }
    // Takes a plain int, as the property does; the values with a meaning are those of StrPosition.
    void setStringPosition(int position);
    PK_STANDIN_ONLY int stringPosition() const { return m_position; }
    void setNormalPixmap(const QString &path);
    void setNormalPixmap(const QPixmap &pixmap);
    void setPressPixmap(const QString &path);
    void setPressPixmap(const QPixmap &pixmap);
    void setDisablePixmap(const QString &path);
    void setDisablePixmap(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString normalPixmap() const { return m_normal.path(); }
    PK_STANDIN_ONLY QString pressPixmap() const { return m_press.path(); }
    PK_STANDIN_ONLY QString disablePixmap() const { return m_disable.path(); }
    PK_STANDIN_ONLY QString currentPixmap() const { return shownImage().path(); }
    void setNormalTextColor(const QColor &color);
    PK_STANDIN_ONLY QColor normalTextColor() const { return m_normalTextColor; }
    void setPressTextColor(const QColor &color);
    PK_STANDIN_ONLY QColor pressTextColor() const { return m_pressTextColor; }

signals:
    // The text travels by value, so a slot keeps its own copy even if it changes the button's
    // string.
    void clicked(QString text);

protected:
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Returns a reference, so the result must be a KxImage that outlives the call, such as one of
    // the three members.
    const KxImage &shownImage() const;

    QString m_text;
    int m_position = StrOnPixmap;
    KxImage m_normal;
    KxImage m_press;
    KxImage m_disable;
    // With no initialiser here, a QColor starts out invalid, which is not the same as black:
    // isValid() can tell that no colour was given.
    QColor m_normalTextColor;
    QColor m_pressTextColor;
};

#endif
