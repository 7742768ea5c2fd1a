#ifndef KXROLLINGTEXT_H
#define KXROLLINGTEXT_H

#include "record/standinonly.h"

#include "widgets/kxfont.h"

#include <QColor>
#include <QWidget>

class QTimer;

// One line of text; while it is shown and wider than the widget it rolls
// from right to left (the "rollTimer" child moves it).
class KxRollingText : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int textAlignment READ textAlignment WRITE setTextAlignment)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(bool dropShodow READ dropShodow WRITE setDropShodow)
    Q_PROPERTY(bool rolling READ isRolling)

public:
    explicit KxRollingText(QWidget *parent = nullptr);

    void setText(const QString &text);
    PK_STANDIN_ONLY QString text() const { return m_text; }
    // A Qt::Alignment value as an int (0x81 is left and vertically centred).
    void setTextAlignment(int alignment);
    PK_STANDIN_ONLY int textAlignment() const { return m_alignment; }
    void setFontSize(int pointSize) { kxfont::setPointSize(this, pointSize); }
    PK_STANDIN_ONLY int fontSize() const { return font().pointSize(); }
    void setTextColor(const QColor &color);
    PK_STANDIN_ONLY QColor textColor() const { return m_color; }
    void setDropShodow(bool on);
    PK_STANDIN_ONLY bool dropShodow() const { return m_shadow; }
    PK_STANDIN_ONLY bool isRolling() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void roll();

private:
    int textWidth() const;
    void refreshRolling();

    QString m_text;
    QColor m_color;
    int m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int m_offset = 0;
    bool m_shadow = false;
    QTimer *m_timer;
};

#endif
