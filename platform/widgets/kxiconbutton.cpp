/*
 * Turns touch callbacks and two single-shot timers into button signals, and paints the button from
 * its current state. A press clears the long-press flag and starts the timers that apply; a
 * release or the press-limit timeout goes through endTouch(), which emits btnReleased and then at
 * most one of btnLongRelease and btnClicked. touchCancelled() stops the timers and emits nothing
 * itself. The picture and text colour are worked out afresh from the pressed, latched, disabled
 * and focus state, so no setter has to keep them in step.
 */
#include "widgets/kxiconbutton.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariant>

// The timers are children of the button, so Qt deletes them with it. The press text colour is left
// invalid, which currentTextColor() takes as not set.
KxIconButton::KxIconButton(QWidget *parent)
    : KxTouchWidget(parent)
    , m_normalTextColor(Qt::white)
    , m_disableTextColor(128, 128, 128)
    , m_longPressTimer(new QTimer(this))
    , m_pressLimitTimer(new QTimer(this))
{
    m_longPressTimer->setObjectName(QStringLiteral("longPressTimer"));
    m_longPressTimer->setSingleShot(true);
    m_pressLimitTimer->setObjectName(QStringLiteral("pressLimitTimer"));
    m_pressLimitTimer->setSingleShot(true);
    connect(m_longPressTimer, &QTimer::timeout, this, &KxIconButton::longPressTimeout);
    connect(m_pressLimitTimer, &QTimer::timeout, this, &KxIconButton::pressLimitTimeout);
}

KxIconButton::~KxIconButton() = default;

// Unlike the other pictures, the normal one decides sizeHint(), so changing it must also tell the
// layout.
void KxIconButton::setNormalImage(const QString &path) { m_normal.set(path); updateGeometry(); update(); }
void KxIconButton::setNormalImage(const QPixmap &pixmap) { m_normal.set(pixmap); updateGeometry(); update(); }
void KxIconButton::setPressImage(const QString &path) { m_press.set(path); update(); }
void KxIconButton::setPressImage(const QPixmap &pixmap) { m_press.set(pixmap); update(); }
void KxIconButton::setDisableImage(const QString &path) { m_disable.set(path); update(); }
void KxIconButton::setDisableImage(const QPixmap &pixmap) { m_disable.set(pixmap); update(); }
void KxIconButton::setFocusPixmap(const QString &path) { m_focus.set(path); update(); }
void KxIconButton::setFocusPixmap(const QPixmap &pixmap) { m_focus.set(pixmap); update(); }

void KxIconButton::setDisplayText(const QString &text) { m_text = text; update(); }
void KxIconButton::setNormalTextColor(const QColor &color) { m_normalTextColor = color; update(); }
void KxIconButton::setPressTextColor(const QColor &color) { m_pressTextColor = color; update(); }
void KxIconButton::setDisableTextColor(const QColor &color) { m_disableTextColor = color; update(); }

void KxIconButton::setButtonID(const QString &id) { m_id = id; }
void KxIconButton::setShowMode(int mode) { m_showMode = mode; update(); }
void KxIconButton::setDisableMode(int mode) { m_disableMode = mode; update(); }
// Clamped so that dividing by 255 when painting stays within 0 and 1: 300 is kept as 255, -5 as 0.
void KxIconButton::setDisableAlpha(int alpha) { m_disableAlpha = qBound(0, alpha, 255); update(); }
void KxIconButton::setImageAlpha(int alpha) { m_imageAlpha = qBound(0, alpha, 255); update(); }

// The flag makes acceptsTouch() refuse; cancelTouch() deals with a touch already under way.
void KxIconButton::setDisableState(bool disabled)
{
    m_disabled = disabled;
    if (disabled)
        cancelTouch();
    update();
}

void KxIconButton::setIsDown(bool down) { m_down = down; update(); }

void KxIconButton::setIsLock(bool lock)
{
    m_lock = lock;
    if (lock)
        cancelTouch();
}

void KxIconButton::setSupportLongPress(bool on)
{
    m_supportLongPress = on;
    if (!on)
        m_longPressTimer->stop();
}

void KxIconButton::setTimerInterval(int ms)
{
    // A long-press timer already running keeps its old interval, and the new one counts from the
    // next start; a value below 1 stops it at once.
    m_interval = ms;
    if (!longPressArmed())
        m_longPressTimer->stop();
}

void KxIconButton::setStartTimer(bool start)
{
    // start() on a running timer begins the wait again: with 1000 ms, a call 600 ms into the touch
    // moves the long press to 1600 ms after the press.
    if (start && isTouching() && longPressArmed())
        m_longPressTimer->start(m_interval);
    else if (!start)
        m_longPressTimer->stop();
}

QColor KxIconButton::currentTextColor() const
{
    if (looksDisabled())
        return m_disableTextColor.isValid() ? m_disableTextColor : m_normalTextColor;
    if ((isPressed() || m_down) && m_pressTextColor.isValid())
        return m_pressTextColor;
    return m_normalTextColor;
}

QSize KxIconButton::sizeHint() const
{
    const QPixmap pm = m_normal.pixmap();
    return pm.isNull() ? KxTouchWidget::sizeHint() : pm.size();
}

bool KxIconButton::acceptsTouch() const
{
    return KxTouchWidget::acceptsTouch() && !m_disabled && !m_lock;
}

bool KxIconButton::looksDisabled() const
{
    // isEnabled() is also false when a parent widget is disabled, so the button then looks
    // disabled without its own flag being set.
    return m_disabled || !isEnabled();
}

bool KxIconButton::longPressArmed() const
{
    return m_supportLongPress && m_interval > 0;
}

const KxImage &KxIconButton::shownImage() const
{
    // The disabled look wins over pressed and focus, and pressed wins over focus. A picture that
    // is not set falls through to the next choice, ending at the normal one.
    if (looksDisabled()) {
        if (m_disableMode != DisableNormalImage && !m_disable.isEmpty())
            return m_disable;
        return m_normal;
    }
    if ((isPressed() || m_down) && !m_press.isEmpty())
        return m_press;
    if (hasFocus() && !m_focus.isEmpty())
        return m_focus;
    return m_normal;
}

void KxIconButton::touchPressed(const QPoint &)
{
    // A cancelled touch can leave the flag set, so each press starts by clearing it.
    m_longPressed = false;
    if (longPressArmed())
        m_longPressTimer->start(m_interval);
    // A property that was never set reads as an invalid QVariant, which converts to 0 and so means
    // no limit.
    const int limit = property("timerInterval2").toInt();
    if (limit > 0)
        m_pressLimitTimer->start(limit);
}

void KxIconButton::touchMoved(const QPoint &, bool inside)
{
    // Sliding off the button gives up the long press.
    if (!inside)
        m_longPressTimer->stop();
}

void KxIconButton::touchReleased(const QPoint &, bool inside)
{
    stopTimers();
    endTouch(inside);
}

void KxIconButton::touchCancelled()
{
    stopTimers();
}

void KxIconButton::stopTimers()
{
    m_longPressTimer->stop();
    m_pressLimitTimer->stop();
}

void KxIconButton::endTouch(bool inside)
{
    // Copied and cleared before any signal, so slots already see longPressed() as false.
    const bool wasLong = m_longPressed;
    m_longPressed = false;
    // A slot may delete the button or disable it between the signals.
    QPointer<KxIconButton> self(this);
    emit btnReleased(m_id);
    if (!self || m_disabled)
        return;
    // The long press is tested first: a touch that was held long enough and then slid off still
    // gets btnLongRelease, while a short one that slid off gets no second signal.
    if (wasLong)
        emit btnLongRelease(m_id);
    else if (inside)
        emit btnClicked(m_id);
}

void KxIconButton::longPressTimeout()
{
    // The flag keeps btnLongPress to one per touch, even if setStartTimer(true) starts the timer
    // again after it has fired.
    if (!isPressed() || m_longPressed)
        return;
    m_longPressed = true;
    emit btnLongPress(m_id);
}

void KxIconButton::pressLimitTimeout()
{
    if (!isTouching())
        return;
    m_longPressTimer->stop();
    // The touch is cancelled before the signals go out. Passing false rules out btnClicked, but
    // touchCancelled() leaves m_longPressed alone, so a long press already reported still gets its
    // btnLongRelease.
    cancelTouch();
    endTouch(false);
}

void KxIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool disabled = looksDisabled();
    // The disable alpha replaces the image alpha, while the latched dimming multiplies it: an
    // image alpha of 255 latched down gives 0.35, a faded disabled button at 128 about 0.5.
    qreal opacity = m_imageAlpha / 255.0;
    if (disabled && m_disableMode == DisableFadedImage)
        opacity = m_disableAlpha / 255.0;
    // Latched down without a pressed picture: the normal one, dimmed, so
    // that the state is seen (a page dot that is not the current page's).
    if (!disabled && m_down && m_press.isEmpty())
        opacity *= LatchedDownOpacity;
    const KxImage &image = shownImage();
    // With neither picture nor text nothing is painted; a button with text alone goes on to get
    // the flat face behind it.
    if (!image.draw(p, rect(), m_showMode == ShowStretched, opacity) && image.isEmpty() && m_text.isEmpty())
        return;
    if (image.pixmap().isNull()) {
        // No usable picture: a flat face, so the button is still seen.
        QColor face = (isPressed() || m_down) ? QColor(90, 90, 90) : QColor(60, 60, 60);
        if (disabled)
            face = QColor(40, 40, 40);
        p.fillRect(rect(), face);
    }
    if (!m_text.isEmpty()) {
        p.setPen(currentTextColor());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, m_text);
    }
}
