// Built as library code: every stand-in header, and the names the unit's
// platform has, used the way the library uses them. A name marked stand-in
// only by mistake breaks this build.
#include "appdata/appdata.h"
#include "appframework/activitymanager.h"
#include "appframework/androidautomoduleobject.h"
#include "appframework/bluetoothmoduleobject.h"
#include "appframework/entranceinfo.h"
#include "appframework/eventprivatedata.h"
#include "appframework/eventtypes.h"
#include "appframework/mainappprotocolcomm.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/moduleobject.h"
#include "appframework/notifyeventinfo.h"
#include "appframework/notifymanager.h"
#include "appframework/steerkeystudycmdtype.h"
#include "appframework/sysevent.h"
#include "appframework/uimanager.h"
#include "gnss/cgnss_ctrl.h"
#include "infomodule/candatabuffer.h"
#include "infomodule/infomodule.h"
#include "infomodule/infomoduleplugin.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinonly.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "services/displaycontrol.h"
#include "services/filedeviceparser.h"
#include "services/firstframemonitor.h"
#include "services/meventfilter.h"
#include "services/platformcontrol.h"
#include "services/touchkeyservice.h"
#include "services/usbcontrol.h"
#include "services/vendordatacontrol.h"
#include "services/wificontrol.h"
#include "settings/comstridconst.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/resumestridconst.h"
#include "settings/setupstridconst.h"
#include "videoin/kxcallbackbase.h"
#include "videoin/kxreversecontrol.h"
#include "videoin/kxreversecontrolcallback.h"
#include "videoin/kxvideoin.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxfont.h"
#include "widgets/kxhomeicon.h"
#include "widgets/kxhorstrbutton.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kximage.h"
#include "widgets/kxloadinground.h"
#include "widgets/kxmaskbackground.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/kxrollingtext.h"
#include "widgets/kxtablelist.h"
#include "widgets/kxtouchwidget.h"
#include "widgets/monoffbutton.h"
#include "widgets/mprogressbar.h"

#include <QPixmap>

// A class of the library's own on a widget of the set, as the keyboard keys are.
class LibraryKey : public KxIconButton
{
public:
    using KxIconButton::KxIconButton;
};

// The body has to compile, and that is the whole check, so most results are dropped. Getter
// results are passed straight into setters where possible, which ties both signatures together in
// one statement.
void usePartNames(QWidget *parent)
{
    AppData *data = AppData::GetInstance();
    // The cast uses the enum's type without any of its enumerators. An enumerator such as
    // MM_FACTORY_MODE_1 is refused in library code, as planted.cpp shows, so writing one here
    // would break the build.
    data->setFactoryMode(AppData::MM_FactoryMode(2));
    data->setTpmsDontWarn(data->getIsReversing());
    // otaFlag and updateDir are assigned as public data members. Hiding either one behind a setter
    // breaks this build.
    data->otaFlag = 1;
    data->updateDir = QString();

    // The calls go through the derived class, so the inherited constructor must accept a QWidget
    // pointer and the members must be reachable from a subclass.
    auto *button = new LibraryKey(parent);
    button->setShowMode(1);
    // Both forms of setNormalImage are called, one with a pixmap and one with a path, so both
    // overloads have to stay.
    button->setNormalImage(QPixmap());
    button->setNormalImage(QStringLiteral(":/x.png"));
    button->setDisplayText(button->buttonID());
    auto *label = new KxDisLabel(parent);
    label->setIcon(QStringLiteral(":/x.png"));
    label->setText(label->text());
    auto *mask = new KxMaskBackground(parent);
    mask->setPainterColor(mask->painterColor());
    auto *title = new KxHorStrButton(parent);
    title->setStringPosition(0);
    title->setDisablePixmap(QStringLiteral(":/x.png"));
    auto *list = new KxTableList(parent);
    list->setItemHeight(80);
    auto *ring = new KxLoadingRound(parent);
    ring->setIndex(100);
    auto *background = new KxBackgroundImage(parent);
    background->setPixmap(QPixmap());
    auto *multiple = new KxMultipleButton(parent);
    multiple->setCurrentValue(multiple->currentValue());
    auto *bar = new MProgressBar(parent);
    bar->setSliderPressImage(QPixmap());
    // The two limits have differently styled getters, maxValue and getMinValue. Both spellings are
    // in use, so neither can be renamed to match the other.
    bar->setMaxValue(bar->maxValue() + bar->getMinValue());

    if (AudioControl *audio = AudioControl::getInstance())
        audio->getCurStreamType(AudioControl::AudioTag(0));
    if (WifiControl *wifi = WifiControl::getInstance())
        wifi->enable("wlan0", WifiControl::WifiType(1));
    // Named int variables let the call compile whether the last two parameters are values or
    // references.
    int offset = 0;
    int length = 0;
    VendorDataControl::getVendorPosOffset(VendorDataControl::VendorPos(162), offset, length);
    if (PlatformControl *platform = PlatformControl::getInstance())
        platform->getUserUpdateData(PlatformControl::DevType(5), SetupStrIdConst::setupLangEnglish);
    // Writing out the QSharedPointer type pins what getInstance returns; a raw pointer would not
    // convert implicitly. The local copy also keeps the parser alive through the call.
    if (QSharedPointer<FileDeviceParser> devices = FileDeviceParser::getInstance())
        devices->getMountDeviceByType(AppMediaType(1));

    kxappframework::ActivityManager::self()->startActivity(QStringLiteral("radio"), false);
    kxappframework::UIManager::getUIHerarchy(0);
    kxappframework::ModuleManager::self()->getModule(QStringLiteral("info"));
    // The event is built on the stack from a type, an int and a QVariant, so the constructor and
    // destructor must both be public.
    kxappframework::SysEvent event(kxappframework::UserType, 7, QVariant(true));
    event.getRetVal();
}
