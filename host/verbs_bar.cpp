// The host's status bar: built on layer 0 at the system bar's rectangle when
// the library starts, and again on the new rectangle after a screen change.

#include "host.h"

#include "base/basebar/basebar.h"

#include "appframework/uimanager.h"
#include "widgets/kxbackgroundimage.h"

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QSize>

namespace {

// The main bar with the host's own steering-remote battery icon, which the
// bar looks up by name.
class MainBar : public BaseBar
{
public:
    explicit MainBar(const QRect &rect, QWidget *parent)
        : BaseBar(rect, parent, 0, &MainBar::build)
    {
    }

private:
    static void build(QWidget *bar, Ui_ComBar *form)
    {
        setupComBar(bar, form);
        // The host's look: light text (the clock) on its dark screen.
        QPalette palette = bar->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        bar->setPalette(palette);
        auto *battery = new KxBackgroundImage(bar);
        battery->setObjectName(QStringLiteral("SWCBatStatus"));
        battery->setGeometry(84, 420, 40, 40);
        battery->hide();
    }
};

QPointer<BaseBar> g_bar;

void supplyBarImages()
{
    const QColor grey(0x4a, 0x55, 0x68);
    host::supplyImage(QStringLiteral(":/vexv2_images/nopower.png"), QSize(40, 40), QColor(0xc6, 0x28, 0x28), QStringLiteral("BAT"));
    host::supplyImage(QStringLiteral(":/basebar_images/01_airplay"), QSize(75, 75), grey, QStringLiteral("AP"));
    host::supplyImage(QStringLiteral(":/basebar_images/01_autolink"), QSize(75, 75), grey, QStringLiteral("AL"));
    host::supplyImage(QStringLiteral(":/basebar_images/01_im"), QSize(75, 75), grey, QStringLiteral("IM"));
    host::supplyImage(QStringLiteral(":/images/SiriusXM_LOGO2.png"), QSize(122, 34), grey, QStringLiteral("SXM"));
}

} // namespace

namespace host {

void buildMainBar()
{
    if (g_bar)
        g_bar->deleteLater();
    supplyBarImages();
    g_bar = new MainBar(kxappframework::UIManager::getSystemBarRect(), kxappframework::UIManager::getUIHerarchy(0));
    g_bar->setSplitScreenSupport(true);
    g_bar->show();
}

} // namespace host
