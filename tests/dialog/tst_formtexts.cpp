// The forms the demo does not show, at both screens on the layer the library
// puts them on: no look fault (lookcheck.h), contrast measured on the form's
// own drawing. The demo's own screens are checked at every shot by the
// visual tests (panekit-host --check-look); a form that neither shows gets
// its row here.

#include "pktest.h"
#include "lookcheck.h"
#include "textfit.h"

#include "base/vkeyboard/vkeyboard.h"
#include "dialog/comkeyboard/comkeyboard.h"
#include "dialog/comprogressbardialog/comprogressbardialog.h"
#include "dialog/passwordkeypad/passwordkeypad.h"

#include "appframework/uimanager.h"

#include <functional>
#include <memory>

using kxappframework::UIManager;

namespace {

using Factory = std::function<QWidget *(QWidget *layer)>;

QRect mainArea()
{
    return UIManager::getMainAreaRect();
}

// The QWERTY keyboard as a host places it: at the foot of the main area, no
// wider than the main area, with the form's proportions.
QWidget *placedKeyboard(QWidget *layer)
{
    auto *keyboard = new vKeyboard(layer);
    const QRect main = mainArea();
    const int width = qMin(main.width(), int(vKeyboard::FormWidth));
    const int height = vKeyboard::FormHeight * width / vKeyboard::FormWidth;
    keyboard->setGeometry(main.x(), main.bottom() + 1 - height, width, height);
    return keyboard;
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TestFormTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { pk::resetWorld(); }
    void cleanup() { PK_VERIFY_NO_LEAKS(); }

    void formsFit_data();
    void formsFit();
};

void TestFormTexts::formsFit_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<Factory>("make");
    const QList<QPair<const char *, Factory>> forms{
        // A full-screen keyboard, laid out for the small screen.
        {"keyboard", [](QWidget *layer) -> QWidget * { return new ComKeyboard(UIManager::getDeskTopRect(), layer); }},
        {"on-screen keyboard", placedKeyboard},
        {"PIN keypad", [](QWidget *layer) -> QWidget * { return new passWordKeyPad(mainArea(), layer); }},
        {"progress dialog",
         [](QWidget *layer) -> QWidget * {
             auto *dialog = new ComProgressBarDialog(mainArea(), layer);
             dialog->setMessage(QStringLiteral("Copying files, please do not remove the USB device."));
             dialog->setInfoLabel(QStringLiteral("12 of 240"));
             dialog->setValue(40);
             return dialog;
         }},
    };
    for (const QSize &screen : pk::unitScreens()) {
        for (const auto &form : forms)
            QTest::newRow(qPrintable(pk::screenName(screen) + QLatin1Char(' ') + QLatin1String(form.first)))
                << screen << form.second;
    }
}

void TestFormTexts::formsFit()
{
    QFETCH(QSize, screen);
    QFETCH(Factory, make);
    QVERIFY(UIManager::setScreenSize(screen));
    UIManager::screenWindow()->show();
    std::unique_ptr<QWidget> form(make(UIManager::getUIHerarchy(0)));
    form->show();
    PK_VERIFY_LOOK(form.get());
}

PK_TEST_MAIN(TestFormTexts)
#include "tst_formtexts.moc"
