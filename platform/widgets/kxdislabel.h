#ifndef KXDISLABEL_H
#define KXDISLABEL_H

#include "record/standinonly.h"

#include "widgets/kxfont.h"
#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

#include <QColor>

// Label that takes touches: a tap (release inside) reports released() and
// released(number) with the label's number. Display mode 0 shows the text,
// mode 1 the icon (and the text over it, when there is one): at its own size
// in the middle, or shrunk whole, proportions kept, into a smaller label.
class KxDisLabel : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(QColor fontColor READ fontColor WRITE setFontColor)
    Q_PROPERTY(QColor pressFontColor READ pressFontColor WRITE setPressFontColor)
    Q_PROPERTY(QColor normalBackgroundColor READ normalBackgroundColor WRITE setNormalBackgroundColor)
    Q_PROPERTY(QColor pressBackgroundColor READ pressBackgroundColor WRITE setPressBackgroundColor)
    Q_PROPERTY(int displayMode READ displayMode WRITE setDisplayMode)
    Q_PROPERTY(QString icon READ icon WRITE setIcon)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(int labelNumber READ labelNumber WRITE setLabelNumber)

public:
    enum DispalyMode {
        TextMode PK_STANDIN_ONLY = 0,
        IconMode PK_STANDIN_ONLY = 1
    };
    Q_ENUM(DispalyMode)

    explicit KxDisLabel(QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return m_text; }
    void setAlignment(Qt::Alignment alignment);
    PK_STANDIN_ONLY Qt::Alignment alignment() const { return m_alignment; }
    void setFontColor(const QColor &color);
    PK_STANDIN_ONLY QColor fontColor() const { return m_fontColor; }
    void setPressFontColor(const QColor &color);
    PK_STANDIN_ONLY QColor pressFontColor() const { return m_pressFontColor; }
    void setNormalBackgroundColor(const QColor &color);
    PK_STANDIN_ONLY QColor normalBackgroundColor() const { return m_normalBackground; }
    void setPressBackgroundColor(const QColor &color);
    PK_STANDIN_ONLY QColor pressBackgroundColor() const { return m_pressBackground; }
    void setDisplayMode(int mode);
    PK_STANDIN_ONLY int displayMode() const { return m_displayMode; }
    void setIcon(const QString &path);
    void setIcon(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString icon() const { return m_icon.path(); }
    PK_STANDIN_ONLY QPixmap iconPixmap() const { return m_icon.pixmap(); }
    void setFontSize(int pointSize) { kxfont::setPointSize(this, pointSize); }
    PK_STANDIN_ONLY int fontSize() const { return font().pointSize(); }
    // The number released(int) carries; 0 unless set.
    PK_STANDIN_ONLY void setLabelNumber(int number) { m_number = number; }
    PK_STANDIN_ONLY int labelNumber() const { return m_number; }

    // In icon mode, the icon's size, so that a layout gives the label room
    // for it.
    QSize sizeHint() const override;

signals:
    void released();
    // Follows released() for the same tap, unless a slot on that signal deleted the label.
    void released(int number);

protected:
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignCenter;
    // Invalid until set; the text then takes the palette's window text colour.
    QColor m_fontColor;
    // Invalid until set, which leaves a pressed label in its normal font colour.
    QColor m_pressFontColor;
    // Invalid until set, and then nothing is filled, so what lies behind the label stays visible.
    QColor m_normalBackground;
    QColor m_pressBackground;
    KxImage m_icon;
    int m_displayMode = TextMode;
    int m_number = 0;
};

#endif
