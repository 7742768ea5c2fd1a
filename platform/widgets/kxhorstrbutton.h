/*
 * Declares a button with up to three images, one for each of its normal, pressed and disabled
 * states, and a string that is both its caption and the argument of its signal. Setters fill the
 * stored look, and a private helper picks the image that fits the current state. Changing the
 * string therefore also changes what receivers of the signal get.
 */
#ifndef KXHORSTRBUTTON_H
#define KXHORSTRBUTTON_H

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
    // The values are stored as plain ints in the stringPosition property, so forms depend on them.
    enum StrPosition {
        StrOnPixmap = 0,      // the pixmap fills the button, the string in its middle
        StrLeftOfPixmap = 1   // the string at the left, the pixmap at its own size on the right
    };
    Q_ENUM(StrPosition)

    explicit KxHorStrButton(QWidget *parent = nullptr);

    void setDisplayString(const QString &text);
    QString displayString() const { return m_text; }
    // Takes any int; a value other than StrLeftOfPixmap is painted like StrOnPixmap.
    void setStringPosition(int position);
    int stringPosition() const { return m_position; }
    void setNormalPixmap(const QString &path);
    void setNormalPixmap(const QPixmap &pixmap);
    void setPressPixmap(const QString &path);
    void setPressPixmap(const QPixmap &pixmap);
    void setDisablePixmap(const QString &path);
    void setDisablePixmap(const QPixmap &pixmap);
    QString normalPixmap() const { return m_normal.path(); }
    QString pressPixmap() const { return m_press.path(); }
    QString disablePixmap() const { return m_disable.path(); }
    // Follows the state at the time of the call: a pressed button without a press image gives the
    // normal image's path.
    QString currentPixmap() const { return shownImage().path(); }
    void setNormalTextColor(const QColor &color);
    QColor normalTextColor() const { return m_normalTextColor; }
    void setPressTextColor(const QColor &color);
    QColor pressTextColor() const { return m_pressTextColor; }

signals:
    void clicked(QString text);

protected:
    // A release outside the button emits nothing.
    void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Shared by paintEvent and currentPixmap, so the reported path belongs to the image that is
    // painted.
    const KxImage &shownImage() const;

    QString m_text;
    int m_position = StrOnPixmap;
    KxImage m_normal;
    KxImage m_press;
    KxImage m_disable;
    // The constructor makes this white.
    QColor m_normalTextColor;
    // Invalid until set, and pressed text then keeps the normal colour.
    QColor m_pressTextColor;
};

#endif
