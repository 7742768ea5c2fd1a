// Script verbs for the host's own kit views: the service-code keypad, the
// two on-screen keyboards and the home icon grid. The host supplies their
// images (keyboard keys, page dots, icons, the "homeBg" background) and
// prints what they report.

#include "host.h"
#include "scriptrunner.h"

#include "base/basecontrol/basecontrol.h"
#include "base/icongrid/entrancelist.h"
#include "base/icongrid/gridwidget.h"
#include "base/vkeyboard/vkeyboard.h"
#include "dialog/comkeyboard/comkeyboard.h"
#include "dialog/passwordkeypad/passwordkeypad.h"

#include "appframework/entranceinfo.h"
#include "appframework/uimanager.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>

namespace {

using kxappframework::UIManager;

// Base colour of the keyboard keys. The -P images use darker(140), which divides the brightness by
// 1.4, so the strongest channel drops from 71 to about 50.
const QColor KeyFace(58, 63, 71);

// Closes the view a verb showed before, when there is one.
bool closeView(QPointer<QWidget> &view)
{
    if (!view)
        return false;
    view->hide();
    // Deletion waits for the event loop, so the pointer is cleared by hand below. Until then the
    // QPointer would still be set, and a second "close" would find the dying view and report
    // success.
    view->deleteLater();
    view = nullptr;
    return true;
}

// Puts a freshly built view in the verb's slot. The old view is closed only here, after the new
// one was constructed, so both exist for a moment. The result is the empty string that means
// success, so a verb can return it directly.
QString show(QPointer<QWidget> &slot, QWidget *view)
{
    closeView(slot);
    slot = view;
    view->show();
    view->raise();
    return QString();
}

QString keypadVerb(const QStringList &args, host::Context &)
{
    // Static, so that a later "close" line finds the view. A QPointer also turns null by itself if
    // the view is deleted elsewhere.
    static QPointer<QWidget> pad;
    if (args.value(0) == QLatin1String("close"))
        return closeView(pad) ? QString() : QStringLiteral("no keypad open");
    const QRect main = UIManager::getMainAreaRect();
    // Centred in the main area: one 1000 pixels wide leaves (1000 - 776) / 2 = 112 pixels on each
    // side.
    auto *keypad = new passWordKeyPad(QRect(main.x() + (main.width() - 776) / 2, main.y() + (main.height() - 535) / 2, 776, 535),
                                      UIManager::getUIHerarchy(0));
    QObject::connect(keypad, &passWordKeyPad::passWordCorrectSig, keypad, [] { host::say(QStringLiteral("keypad: passWordCorrectSig")); });
    QObject::connect(keypad, &passWordKeyPad::exit, keypad, [] { host::say(QStringLiteral("keypad: exit")); });
    return show(pad, keypad);
}

QString keyboardVerb(const QStringList &args, host::Context &)
{
    static QPointer<QWidget> board;
    // Only the first word is checked, so a title cannot begin with the word "close".
    if (args.value(0) == QLatin1String("close"))
        return closeView(board) ? QString() : QStringLiteral("no keyboard open");
    // The host's background for the keyboard, as it fills the controller's cache.
    const QSize screen = UIManager::screenSize();
    auto home = QSharedPointer<QPixmap>::create(screen);
    QPainter painter(home.data());
    QLinearGradient gradient(0, 0, 0, screen.height());
    gradient.setColorAt(0, QColor(30, 50, 80));
    gradient.setColorAt(1, QColor(10, 15, 25));
    painter.fillRect(home->rect(), gradient);
    // The painter must let go of the pixmap before it is shared; otherwise it would stay active on
    // it until the function returns.
    painter.end();
    BaseControl::getInstance()->setBackupPixmap(home, QStringLiteral("homeBg"));

    auto *keyboard = new ComKeyboard(QRect(QPoint(0, 0), screen), UIManager::getUIHerarchy(0));
    keyboard->setTitle(args.join(QLatin1Char(' ')));
    QObject::connect(keyboard, &ComKeyboard::sendInputString, keyboard,
                     [](const QString &text) { host::say(QStringLiteral("keyboard: sendInputString \"%1\"").arg(text)); });
    QObject::connect(keyboard, &ComKeyboard::sendReturnCmd, keyboard, [] { host::say(QStringLiteral("keyboard: sendReturnCmd")); });
    return show(board, keyboard);
}

// The host's text field under the keyboard: prints each key it gets.
class KeyPrinter : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Accepting the event keeps it from travelling on to the parent widget.
    void keyPressEvent(QKeyEvent *event) override
    {
        // The key code is filled in first and the typed text last, so a "%" in the text is never
        // taken for a placeholder.
        host::say(QStringLiteral("vkeyboard: key 0x%1 \"%2\"").arg(event->key(), 0, 16).arg(event->text()));
        event->accept();
    }
};

void supplyKeyboardImages()
{
    host::supplyImage(QStringLiteral(":/images/keyboard/bkg.png"), QSize(1150, 294), QColor(25, 28, 33), QString());
    const char *const topRow[] = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"};
    for (int i = 0; i < 10; ++i) {
        // The top row's files are named by digit, with the tenth key wrapping to 0: Q gives 1 and
        // the label "Q 1", P gives 10 % 10 = 0 and "P 0".
        const QString digit = QString::number((i + 1) % 10);
        const QString label = QLatin1String(topRow[i]) + QLatin1Char(' ') + digit;
        host::supplyImage(QStringLiteral(":/images/keyboard/%1-N.png").arg(digit), QSize(97, 90), KeyFace, label);
        host::supplyImage(QStringLiteral(":/images/keyboard/%1-P.png").arg(digit), QSize(97, 90), KeyFace.darker(140), label);
    }
    const QList<QPair<QString, QSize>> keys = {
        {"Backspace", {97, 90}}, {"A", {97, 90}}, {"S", {97, 90}}, {"D", {97, 90}}, {"F", {97, 90}}, {"G", {97, 90}},
        {"H", {97, 90}}, {"J", {97, 90}}, {"K", {97, 90}}, {"L", {97, 90}}, {"SEARCH", {151, 90}}, {"Hide", {97, 91}},
        {"Z", {97, 91}}, {"X", {97, 91}}, {"C", {97, 91}}, {"V", {97, 91}}, {"B", {97, 91}}, {"N", {97, 91}},
        {"M", {97, 91}}, {"Space", {295, 91}}};
    for (const auto &key : keys) {
        // Search and Space draw their own texts over the image.
        const bool drawsText = key.first == QLatin1String("SEARCH") || key.first == QLatin1String("Space");
        const QString label = drawsText ? QString() : key.first == QLatin1String("Backspace") ? QStringLiteral("<x") : key.first;
        host::supplyImage(QStringLiteral(":/images/keyboard/%1-N.png").arg(key.first), key.second, KeyFace, label);
        host::supplyImage(QStringLiteral(":/images/keyboard/%1-P.png").arg(key.first), key.second, KeyFace.darker(140), label);
    }
}

QString vkeyboardVerb(const QStringList &args, host::Context &)
{
    static QPointer<QWidget> field;
    if (args.value(0) == QLatin1String("close"))
        return closeView(field) ? QString() : QStringLiteral("no vkeyboard open");
    supplyKeyboardImages();
    // At the foot of the main area, clear of the bar: the form's size where
    // it fits, else the main area's width with the form's proportions.
    const QRect main = UIManager::getMainAreaRect();
    // qMin needs both arguments of one type, hence the cast.
    const int width = qMin(main.width(), int(vKeyboard::FormWidth));
    // Multiplied before dividing: in integers, width / FormWidth would be 0 whenever the form is
    // wider than the main area.
    const int height = vKeyboard::FormHeight * width / vKeyboard::FormWidth;
    auto *printer = new KeyPrinter(UIManager::getUIHerarchy(0));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to make the widget end
    // exactly on it.
    printer->setGeometry(main.x(), main.bottom() + 1 - height, main.width(), height);
    // The keyboard is the printer's child: it is placed in the printer's coordinates and deleted
    // with it, so the slot needs to hold only the printer.
    auto *keyboard = new vKeyboard(printer);
    keyboard->setGeometry((main.width() - width) / 2, 0, width, height);
    QObject::connect(keyboard, &vKeyboard::hideKeyboardSig, keyboard, [] { host::say(QStringLiteral("vkeyboard: hideKeyboardSig")); });
    QObject::connect(keyboard, &vKeyboard::restartAutoExitTimer, keyboard,
                     [] { host::say(QStringLiteral("vkeyboard: restartAutoExitTimer")); });
    // The parent goes first, since a child cannot appear while its parent is hidden.
    show(field, printer);
    keyboard->showKeyboard();
    return QString();
}

QString gridVerb(const QStringList &args, host::Context &)
{
    static QPointer<QWidget> view;
    if (args.value(0) == QLatin1String("close"))
        return closeView(view) ? QString() : QStringLiteral("no grid open");
    // Any other word, or none, gives the non-vertical grid.
    const bool vertical = args.value(0) == QLatin1String("vertical");
    host::supplyImage(QStringLiteral(":/images/01_gsmpage_on"), QSize(16, 16), QColor(230, 230, 230), QString());
    static const char *const Names[] = {"radio", "usb", "btMusicMode", "btphone", "setup", "carplay", "AndroidAuto",
                                        "dab", "card", "disc", "ipod", "auxin", "auxin2", "camera", "tpms", "avm",
                                        "device", "update", "can", "autolink"};
    // Enough entrances for a second page on either screen.
    QStringList names;
    for (const char *name : Names)
        names << QLatin1String(name);
    // With the 20 names above this makes 32 entrances.
    for (int n = 1; n <= 12; ++n)
        names << QStringLiteral("app%1").arg(n);
    QList<kxappframework::EntranceInfo> infos;
    int i = 0;
    for (const QString &name : qAsConst(names)) {
        const QString image = QStringLiteral(":/images/home/%1").arg(name);
        // Steps the hue by 37 degrees and wraps it into the 0 to 359 that fromHsv accepts: entry
        // 10 gets 370 % 360 = 10. No hue repeats among the 32 entries, which tells apart icons
        // with the same two letters, such as app1 to app12, all "AP".
        const QColor face = QColor::fromHsv((i * 37) % 360, 150, 190);
        host::supplyImage(image, QSize(96, 96), face, name.left(2).toUpper());
        // The image path must be the one just passed to supplyImage.
        infos.append({name, image, name, 1});
        ++i;
    }
    // Set before getEntranceList() is called for the new grid.
    kxappframework::EntranceInfo::setEntranceInfos(infos);
    auto *grid = new GridWidget(getEntranceList(), UIManager::getMainAreaRect(), vertical, UIManager::getUIHerarchy(0));
    QObject::connect(grid, &GridWidget::itemSelect, grid, [](const QString &name) { host::say(QStringLiteral("grid: itemSelect %1").arg(name)); });
    return show(view, grid);
}

} // namespace

// These run during static initialisation. The macro builds each variable's name from the line
// number, so every registration needs a line of its own.
PANEKIT_HOST_VERB("keypad", "| close", keypadVerb);
PANEKIT_HOST_VERB("keyboard", "[TITLE...] | close", keyboardVerb);
PANEKIT_HOST_VERB("vkeyboard", "| close", vkeyboardVerb);
PANEKIT_HOST_VERB("grid", "[vertical] | close", gridVerb);
