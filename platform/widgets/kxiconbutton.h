#ifndef KXICONBUTTON_H
#define KXICONBUTTON_H

#include "record/standinonly.h"

#include "widgets/kxfont.h"
#include "widgets/kximage.h"
#include "widgets/kxtouchwidget.h"

#include <QColor>
#include <QString>

class QTimer;

// Image button with a string id that every signal carries.
//
// A touch released inside is a tap (btnClicked). With long press on and a
// timer interval above 0, a touch held that long gives btnLongPress once,
// and its release btnLongRelease instead of btnClicked. Every touch ends with
// btnReleased, emitted first. The dynamic property "timerInterval2" (int ms,
// read at each press) is the longest a touch may last: held longer, the
// touch ends by itself as if the finger had slid off. A disabled or locked
// button takes touches but emits nothing.
//
// Timers are children named "longPressTimer" and "pressLimitTimer".
class KxIconButton : public KxTouchWidget
{
    Q_OBJECT
    Q_PROPERTY(QString normalImage READ normalImage WRITE setNormalImage)
    Q_PROPERTY(QString pressImage READ pressImage WRITE setPressImage)
    Q_PROPERTY(QString disableImage READ disableImage WRITE setDisableImage)
    Q_PROPERTY(QString focusPixmap READ focusPixmap WRITE setFocusPixmap)
    Q_PROPERTY(QString currentImage READ currentImage)
    Q_PROPERTY(QString displayText READ displayText WRITE setDisplayText)
    Q_PROPERTY(QColor normalTextColor READ normalTextColor WRITE setNormalTextColor)
    Q_PROPERTY(QColor pressTextColor READ pressTextColor WRITE setPressTextColor)
    Q_PROPERTY(QColor disableTextColor READ disableTextColor WRITE setDisableTextColor)
    Q_PROPERTY(QString buttonID READ buttonID WRITE setButtonID)
    Q_PROPERTY(int showMode READ showMode WRITE setShowMode)
    Q_PROPERTY(int disableMode READ disableMode WRITE setDisableMode)
    Q_PROPERTY(int disableAlpha READ disableAlpha WRITE setDisableAlpha)
    Q_PROPERTY(int imageAlpha READ imageAlpha WRITE setImageAlpha)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(bool disableState READ disableState WRITE setDisableState)
    Q_PROPERTY(bool isDown READ isDown WRITE setIsDown)
    Q_PROPERTY(bool isLock READ isLock WRITE setIsLock)
    Q_PROPERTY(bool supportLongPress READ supportLongPress WRITE setSupportLongPress)
    Q_PROPERTY(int timerInterval READ timerInterval WRITE setTimerInterval)

public:
    enum ShowMode {
        ShowCentered PK_STANDIN_ONLY = 0,  // image at its own size in the middle
        ShowStretched PK_STANDIN_ONLY = 1  // image fills the button
    };
    Q_ENUM(ShowMode)

    enum PK_STANDIN_ONLY DisableMode {
        DisableNormalImage PK_STANDIN_ONLY = 0,   // disabled: the normal image
        DisableOwnImage PK_STANDIN_ONLY = 1,      // disabled: the disable image
        DisableFadedImage PK_STANDIN_ONLY = 2     // disabled: the disable image at the disable alpha
    };
    Q_ENUM(DisableMode)

    PK_STANDIN_ONLY static const int DefaultLongPressInterval = 1000;
    // How strongly a latched-down button without a pressed image draws its
    // normal image.
    PK_STANDIN_ONLY static constexpr qreal LatchedDownOpacity = 0.35;

    explicit KxIconButton(QWidget *parent = nullptr);
    ~KxIconButton() override;

    void setNormalImage(const QString &path);
    void setNormalImage(const QPixmap &pixmap);
    void setPressImage(const QString &path);
    void setPressImage(const QPixmap &pixmap);
    void setDisableImage(const QString &path);
    void setDisableImage(const QPixmap &pixmap);
    void setFocusPixmap(const QString &path);
    void setFocusPixmap(const QPixmap &pixmap);
    PK_STANDIN_ONLY QString normalImage() const { return m_normal.path(); }
    PK_STANDIN_ONLY QString pressImage() const { return m_press.path(); }
    PK_STANDIN_ONLY QString disableImage() const { return m_disable.path(); }
    PK_STANDIN_ONLY QString focusPixmap() const { return m_focus.path(); }
    // The path of the image the button shows now (empty for a pixmap or none).
    PK_STANDIN_ONLY QString currentImage() const { return shownImage().path(); }
    PK_STANDIN_ONLY QPixmap currentPixmap() const { return shownImage().pixmap(); }

    void setDisplayText(const QString &text);
    PK_STANDIN_ONLY QString displayText() const { return m_text; }
    void setNormalTextColor(const QColor &color);
    void setPressTextColor(const QColor &color);
    void setDisableTextColor(const QColor &color);
    PK_STANDIN_ONLY QColor normalTextColor() const { return m_normalTextColor; }
    PK_STANDIN_ONLY QColor pressTextColor() const { return m_pressTextColor; }
    PK_STANDIN_ONLY QColor disableTextColor() const { return m_disableTextColor; }
    // The colour the text is drawn in now.
    PK_STANDIN_ONLY QColor currentTextColor() const;
    void setFontSize(int pointSize) { kxfont::setPointSize(this, pointSize); }
    PK_STANDIN_ONLY int fontSize() const { return font().pointSize(); }

    void setButtonID(const QString &id);
    QString buttonID() const { return m_id; }

    void setShowMode(int mode);
    PK_STANDIN_ONLY int showMode() const { return m_showMode; }
    void setDisableMode(int mode);
    PK_STANDIN_ONLY int disableMode() const { return m_disableMode; }
    void setDisableAlpha(int alpha);
    PK_STANDIN_ONLY int disableAlpha() const { return m_disableAlpha; }
    void setImageAlpha(int alpha);
    PK_STANDIN_ONLY int imageAlpha() const { return m_imageAlpha; }

    // true: greyed, and no signal at all.
    void setDisableState(bool disabled);
    PK_STANDIN_ONLY bool disableState() const { return m_disabled; }
    // Latched-down look, kept until set back: the pressed image, or the
    // normal one dimmed when there is no pressed image.
    void setIsDown(bool down);
    PK_STANDIN_ONLY bool isDown() const { return m_down; }
    // A locked button keeps its look and ignores touches.
    void setIsLock(bool lock);
    PK_STANDIN_ONLY bool isLock() const { return m_lock; }

    // The normal image's size, so that a layout gives the button room for it.
    QSize sizeHint() const override;

    void setSupportLongPress(bool on);
    PK_STANDIN_ONLY bool supportLongPress() const { return m_supportLongPress; }
    // Long-press time in ms; -1 (or any value below 1) means no long press.
    void setTimerInterval(int ms);
    PK_STANDIN_ONLY int timerInterval() const { return m_interval; }
    // Starts the long-press timer again for the touch under way (true), or
    // stops it (false).
    void setStartTimer(bool start);
    PK_STANDIN_ONLY bool longPressed() const { return m_longPressed; }

signals:
    void btnClicked(QString id);
    void btnReleased(QString id);
    void btnLongPress(QString id);
    void btnLongRelease(QString id);

protected:
    PK_STANDIN_ONLY bool acceptsTouch() const override;
    PK_STANDIN_ONLY void touchPressed(const QPoint &pos) override;
    PK_STANDIN_ONLY void touchMoved(const QPoint &pos, bool inside) override;
    PK_STANDIN_ONLY void touchReleased(const QPoint &pos, bool inside) override;
    PK_STANDIN_ONLY void touchCancelled() override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void longPressTimeout();
    void pressLimitTimeout();

private:
    bool looksDisabled() const;
    const KxImage &shownImage() const;
    bool longPressArmed() const;
    void stopTimers();
    void endTouch(bool inside);

    KxImage m_normal;
    KxImage m_press;
    KxImage m_disable;
    KxImage m_focus;
    QString m_text;
    QString m_id;
    QColor m_normalTextColor;
    QColor m_pressTextColor;
    QColor m_disableTextColor;
    int m_showMode = ShowCentered;
    int m_disableMode = DisableNormalImage;
    int m_disableAlpha = 128;
    int m_imageAlpha = 255;
    int m_interval = DefaultLongPressInterval;
    bool m_disabled = false;
    bool m_down = false;
    bool m_lock = false;
    bool m_supportLongPress = false;
    bool m_longPressed = false;
    QTimer *m_longPressTimer;
    QTimer *m_pressLimitTimer;
};

#endif
