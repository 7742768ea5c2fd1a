/*
 * Builds one top-level window with three stacked layers on first use and works out the unit's
 * rectangles from the stored size and drive side. That state lives in screen(), whose first call
 * also registers the reset hook. The rectangles are computed afresh on each call and need no
 * window. Each layer watches its direct child widgets and rebuilds its touch area when they come,
 * go, move, resize, show or hide.
 */
#include "appframework/uimanager.h"

#include "appframework/notifymanager.h"

#include "record/standinrecord.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QVector>

namespace kxappframework {

namespace {

const QSize kLargeScreen(1366, 768);
const QSize kSmallScreen(1024, 600);
const int kLayerCount = 3;

// The unit's black screen behind every layer.
class ScreenWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
    }
};

// A full-screen layer that takes touches only where one of its children is
// shown, so that a layer above does not swallow the touches meant for the
// views of the layer below.
class UILayer : public QWidget
{
public:
    explicit UILayer(QWidget *parent)
        : QWidget(parent)
    {
        // A new layer has no children yet, so it starts by letting touches through.
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // The filter is what lets the layer see later changes of the child, as a parent gets
            // no event when its child moves or hides.
            if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
                child->installEventFilter(this);
            updateTouchArea();
        } else if (event->type() == QEvent::ChildRemoved) {
            // A removed child may be in the middle of its destruction, so it is used here as a
            // plain QObject.
            static_cast<QChildEvent *>(event)->child()->removeEventFilter(this);
            updateTouchArea();
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        // The two ToParent events also arrive while the screen window is hidden, when a child's
        // Show and Hide do not.
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize:
            updateTouchArea();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void updateTouchArea()
    {
        QRegion area;
        for (QObject *child : children()) {
            if (!child->isWidgetType())
                continue;
            auto *widget = static_cast<QWidget *>(child);
            // isHidden rather than !isVisible: a child that was shown counts even while the screen
            // window is still hidden, so the mask is right when the window appears.
            if (!widget->isWindow() && !widget->isHidden())
                area += widget->geometry();
        }
        // The attribute also cuts off the layer's children, so it must be cleared as soon as one
        // is shown; the mask then limits the layer to the children's rectangles. An empty mask
        // region would not do that job, hence clearMask.
        setAttribute(Qt::WA_TransparentForMouseEvents, area.isEmpty());
        if (area.isEmpty())
            clearMask();
        else
            setMask(area);
    }
};

struct Screen
{
    QSize size = kLargeScreen;
    bool rightDrive = false;
    QPointer<QWidget> window;
    QVector<QPointer<QWidget>> layers;
};

void resetScreen();

Screen &screen()
{
    static Screen state;
    // A function static, so the hook is registered once however often screen() is called.
    static const int hook = standin::addResetHook(resetScreen);
    Q_UNUSED(hook)
    return state;
}

void applySize()
{
    Screen &s = screen();
    // Without a window the stored size is enough: screenWindow calls this again after building the
    // layers.
    if (!s.window)
        return;
    s.window->resize(s.size);
    for (const QPointer<QWidget> &layer : qAsConst(s.layers))
        if (layer)
            layer->setGeometry(QRect(QPoint(0, 0), s.size));
}

void resetScreen()
{
    Screen &s = screen();
    s.size = kLargeScreen;
    s.rightDrive = false;
    if (s.window)
        s.window->hide();
    applySize();
}

// The window must go before QApplication does.
void destroyScreen()
{
    // The QPointer is null if the window is already gone, and deleting null does nothing. It also
    // turns null here, so a later screenWindow call builds a new window.
    delete screen().window.data();
}

int barWidth()
{
    return screen().size == kSmallScreen ? 102 : 136;
}

} // namespace

QWidget *UIManager::screenWindow()
{
    Screen &s = screen();
    if (!s.window) {
        auto *window = new ScreenWindow;
        window->setObjectName(QStringLiteral("standinScreen"));
        window->setProperty("standinScreen", true);
        window->setWindowTitle(QStringLiteral("panekit"));
        s.window = window;
        // Drops the null pointers left by a window deleted earlier, so indexes 0 to 2 match the
        // new layers. Later siblings lie on top, so creation order is stacking order.
        s.layers.clear();
        for (int i = 0; i < kLayerCount; ++i) {
            auto *layer = new UILayer(window);
            layer->setObjectName(QStringLiteral("uiLayer%1").arg(i));
            layer->show();
            s.layers.append(layer);
        }
        applySize();
        qAddPostRoutine(destroyScreen);
    }
    return s.window;
}

QWidget *UIManager::getUIHerarchy(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
        return nullptr;
    // Fills the layer list if the window does not exist yet; at() below relies on that.
    screenWindow();
    return screen().layers.at(layer);
}

QRect UIManager::getDeskTopRect()
{
    return QRect(QPoint(0, 0), screen().size);
}

QRect UIManager::getSystemViewRect()
{
    return getDeskTopRect();
}

QRect UIManager::getSystemBarRect()
{
    const QSize size = screen().size;
    // For right-hand drive on 1366x768 the bar starts at 1366 - 136 = 1230, just where the main
    // area, 1230 px wide from 0, ends.
    const int x = screen().rightDrive ? size.width() - barWidth() : 0;
    return QRect(x, 0, barWidth(), size.height());
}

QRect UIManager::getMainAreaRect()
{
    const QSize size = screen().size;
    const int x = screen().rightDrive ? 0 : barWidth();
    return QRect(x, 0, size.width() - barWidth(), size.height());
}

QRect UIManager::getSupportedMainAreaRect(int side)
{
    const QRect main = getMainAreaRect();
    // The right half takes the rest of the width, so an odd width loses no pixel. With left-hand
    // drive on 1366x768 the halves are 615 px each, starting at 136 and 751.
    const int leftWidth = main.width() / 2;
    if (side == 0)
        return QRect(main.x(), main.y(), leftWidth, main.height());
    if (side == 1)
        return QRect(main.x() + leftWidth, main.y(), main.width() - leftWidth, main.height());
    return main;
}

QObject *UIManager::getNotifyManagerObj()
{
    return NotifyManager::instance();
}

bool UIManager::isRightDrive()
{
    return screen().rightDrive;
}

int UIManager::layerCount()
{
    return kLayerCount;
}

bool UIManager::setScreenSize(const QSize &size)
{
    if (size != kLargeScreen && size != kSmallScreen)
        return false;
    screen().size = size;
    applySize();
    return true;
}

QSize UIManager::screenSize()
{
    return screen().size;
}

void UIManager::setRightDrive(bool rightDrive)
{
    // Moves no widget; the new side shows in the rectangles asked for from now on.
    screen().rightDrive = rightDrive;
}

} // namespace kxappframework
