// Built as library code, and expected to fail: every line that ends in
// "planted" uses a name the stand-ins mark as stand-in only, and each of
// them must be refused.
#include "appdata/appdata.h"
#include "appframework/modulemanager.h"
#include "appframework/uimanager.h"
#include "infomodule/infomodulestandin.h"
#include "record/standinrecord.h"
#include "services/audiocontrol.h"
#include "services/vendordatacontrol.h"
#include "services/wificontrol.h"
#include "settings/datasavecontrol.h"
#include "videoin/kxvideoin.h"
#include "widgets/kxdislabel.h"
#include "widgets/kxfont.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kximage.h"
#include "widgets/kxloadinground.h"
#include "widgets/kxtablelist.h"
#include "widgets/kxtouchwidget.h"

int plantedUses(KxDisLabel *label, KxIconButton *button)
{
    int n = 0;
    KxImage image; // planted
    Q_UNUSED(image)
    n += label->iconPixmap().width(); // planted
    n += KxTableList::KindRole; // planted
    n += KxLoadingRound::StepCount; // planted
    n += KxIconButton::ShowStretched; // planted
    n += button->isPressed(); // planted
    n += button->displayText().size(); // planted
    kxfont::setPointSize(button, 10); // planted
    const KxTouchWidget *touch = button; // planted
    Q_UNUSED(touch)
    n += WifiControl::WifiHotspot; // planted
    n += VendorDataControl::VendorPosUserUpdateData; // planted
    AudioControl::AudioFilter filter; // planted
    Q_UNUSED(filter)
    AudioControl::testSetAvailable(true); // planted
    n += AppData::MM_FACTORY_MODE_1; // planted
    AppData::GetInstance()->setAudioInitOK(true); // planted
    standin::Record::clear(); // planted
    standin::resetAll(); // planted
    n += kxappframework::UIManager::screenWindow() != nullptr; // planted
    kxappframework::ModuleManager::self()->addModule(QStringLiteral("planted")); // planted
    n += InfoModuleStandin::infoModule() != nullptr; // planted
    videoin::KXVideoIn::testEnterReverseGear(); // planted
    DataSaveControl::setStorageFile(QString()); // planted
    return n;
}
