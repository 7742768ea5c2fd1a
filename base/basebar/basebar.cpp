// Status bar: construction, state flags, refresh and timers.

#include "base/basebar/basebar.h"

#include "ui_combar.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/infomodulelookup.h"
#include "dialog/commessage/commessage.h"
#include "util/formscale.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/module.h"
#include "appframework/modulemanager.h"
#include "appframework/uimanager.h"
#include "infomodule/infomoduleplugin.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"
#include "widgets/kxbackgroundimage.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"

#include <QLabel>
#include <QTimer>
#include <QTimerEvent>

using kxappframework::ModuleManager;
using kxappframework::UIManager;

bool BaseBar::s_gBasebarMute = false;
quint8 BaseBar::s_gBasebarVolVal = 0;
// Starting at 0 makes the first split-screen tap look far older than the guard time, so it passes.
qint64 BaseBar::m_lastSplitClickTime = 0;
bool BaseBar::s_firstBar = true;

namespace {

const int kTpmsPollMs = 2000;

QVariant readSetting(const QString &key)
{
    return DataSaveControl::readSettingData(key, DataDefault::getDefault(key), QString());
}

} // namespace

// Goes through the protected constructor with the bar's own form, so a plain bar and a derived one
// share the same setup steps.
BaseBar::BaseBar(QRect rect, QWidget *parent, int homeBarOfSource)
    : BaseBar(rect, parent, homeBarOfSource, &BaseBar::setupComBar)
{
}

void BaseBar::setupComBar(QWidget *bar, Ui_ComBar *form)
{
    form->setupUi(bar);
}

BaseBar::BaseBar(QRect rect, QWidget *parent, int homeBarOfSource, const FormBuilder &buildForm)
    : QWidget(parent)
    , m_form(new Ui_ComBar)
    , m_homeBarOfSource(homeBarOfSource)
{
    buildForm(this, m_form);
    setGeometry(rect);
    // The form is laid out for 136x768; on a smaller unit (102x600) its
    // places would fall off the bar, so every child keeps its share of it.
    panekit::FormScale(QSize(FormWidth, FormHeight), rect.size()).apply(this);

    setBarOnLeft(!UIManager::isRightDrive());
    initButtonSignalsAndSlot();

    m_tpmsTimer = new QTimer(this);
    connect(m_tpmsTimer, SIGNAL(timeout()), this, SLOT(updatetmpsui()));
    m_tpmsTimer->start(kTpmsPollMs);

    m_phoneLinkBtn = findChild<KxIconButton *>(QStringLiteral("CP_AABtn_test"));
    m_carPlayBtn = findChild<KxIconButton *>(QStringLiteral("CP_AABtn"));
    m_siriBtn = findChild<KxIconButton *>(QStringLiteral("siriBtn"));
    m_splitBtn = findChild<KxIconButton *>(QStringLiteral("splitscreenBtn"));
    for (KxIconButton *button : {m_phoneLinkBtn, m_carPlayBtn, m_siriBtn, m_splitBtn}) {
        if (button)
            connect(button, SIGNAL(btnReleased(QString)), this, SLOT(btnClicked(QString)));
    }
    if (m_splitBtn) {
        refreshSplitScreenBtn(AppData::GetInstance()->splitScreenMode());
        m_splitBtn->hide();
    }

    connect(m_form->homeBtn, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
    connect(m_form->homeBtn, SIGNAL(btnLongPress(QString)), this, SLOT(homeLongPress()));
    connect(m_form->homeBtn, SIGNAL(btnLongRelease(QString)), this, SLOT(homeLongRelease()));
    if (KxIconButton *back = findChild<KxIconButton *>(QStringLiteral("back")))
        connect(back, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));

    if (const QSharedPointer<kxappframework::Module> module = panekit::infoFrameworkModule()) {
        if (auto *plugin = qobject_cast<InfoModulePlugin *>(module.data())) {
            m_hasInfoPlugin = true;
            m_infoModule = plugin->getInfoModule();
            if (m_infoModule) {
                setState(StateCarPlay, infoState(QStringLiteral("carplay")));
                setState(StateAndroidAuto, infoState(QStringLiteral("AndroidAuto")));
                setState(StateAutoLink, infoState(QStringLiteral("autolink")));
                setState(StateIosMirror, infoState(QStringLiteral("iosmirror")));
                setState(StateAirPlay, infoState(QStringLiteral("airplay")));
                if (infoState(QStringLiteral("btMusicMode")))
                    setState(StateBtConnected, true);
                else
                    setState(StateBtConnected, infoState(QStringLiteral("btphone")));
                setBtSignal(infoInt(QStringLiteral("btSignal")));
                setBattery(infoInt(QStringLiteral("btBattery")));

                InfoModule *info = m_infoModule.data();
                connect(info, SIGNAL(entryChangedSig(QString,QVariant)), this,
                        SLOT(entryChangedSlot(QString,QVariant)));
                initVolumeIcon();
                connect(info, SIGNAL(volumeChanged(QString,int,bool)), this, SLOT(volumeChanged(QString,int,bool)));
                connect(info, SIGNAL(refreshTopbarMuteBtnSig()), this, SLOT(refreshMuteBtnSlot()));
                connect(info, SIGNAL(changeAAState(bool)), this, SLOT(changeAAState(bool)));
            } else {
                // Without a module behind the plugin its connections cannot be
                // made; the volume icon still follows the data store.
                initVolumeIcon();
            }
            connect(m_form->btLab, SIGNAL(released(int)), this, SLOT(startBTSourceSlot()));
            m_form->bgMask->hide();
            if (m_infoModule)
                connect(m_infoModule.data(), SIGNAL(vexSWCBatteryStatus(int,int)), this,
                        SLOT(vexSWCBatteryStatus(int,int)));
            if (auto *battery = findChild<KxBackgroundImage *>(QStringLiteral("SWCBatStatus"))) {
                if (((AppData::GetInstance()->swcBatteryStatus() >> 4) & 0x3) == 2) {
                    showLowBattery(battery);
                } else {
                    battery->hide();
                }
                connect(battery, SIGNAL(releaseSig()), this, SLOT(lrBatPressSlot()));
            }
            connect(m_form->carinfobtn, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
        }
    }

    if (s_firstBar) {
        s_firstBar = false;
        AppData::GetInstance()->setTimeMode(readSetting(SetupStrIdConst::setupTimeMode).toBool());
    }

    refreshComBar();

    if (!s_gBasebarMute) {
        if (auto *mute = findChild<KxIconButton *>(QStringLiteral("muteBtn")))
            mute->hide();
        AppData::GetInstance()->setMuteState(false);
    }

    if (auto *disp = findChild<KxIconButton *>(QStringLiteral("dispButton")))
        connect(disp, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
    if (auto *clock = findChild<KxDisLabel *>(QStringLiteral("timerLab")))
        connect(clock, SIGNAL(released(int)), this, SLOT(ShowScreenSaver()));

    if (auto *closeScreen = findChild<KxIconButton *>(QStringLiteral("closescreen"))) {
        connect(closeScreen, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
        connect(this, SIGNAL(screenOffSig()), BaseControl::getInstance(), SLOT(enterTFTStandby()));
    }

    if (auto *brightness = findChild<KxMultipleButton *>(QStringLiteral("closescreenmult"))) {
        connect(brightness, SIGNAL(clicked(int,int)), this, SLOT(buttonClicked(int,int)));
        brightnessChangeSlot(readSetting(SetupStrIdConst::setupBrightNess).toInt());
    }

    for (const char *name : {"devicebtn", "setupBtn", "btBtn", "avmBtn"}) {
        if (auto *button = findChild<KxIconButton *>(QLatin1String(name)))
            connect(button, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
    }

    m_taBtn = findChild<KxIconButton *>(QStringLiteral("TABtn"));
    m_tpBtn = findChild<KxIconButton *>(QStringLiteral("TPBtn"));
    m_stBtn = findChild<KxIconButton *>(QStringLiteral("STBtn"));
    for (KxIconButton *button : {m_taBtn, m_tpBtn, m_stBtn}) {
        if (button)
            button->hide();
    }
    for (const char *name : {"dataLab", "weekLab"}) {
        if (auto *label = findChild<QLabel *>(QLatin1String(name)))
            label->hide();
    }

    initgsmsignalandbattery();

    BaseControl *control = BaseControl::getInstance();
    connect(control, SIGNAL(Sync_time_Sig(QString)), this, SLOT(Sync_time_Slot(QString)));

    for (const char *name : {"vexrv", "vexags"}) {
        if (auto *button = findChild<KxIconButton *>(QLatin1String(name))) {
            button->hide();
            connect(button, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)));
        }
    }
    if (auto *tpms = findChild<KxIconButton *>(QStringLiteral("tmpswarning"))) {
        tpms->hide();
        connect(tpms, SIGNAL(btnClicked(QString)), this, SLOT(btnClickeAndActionBySelf(QString)));
    }

    connect(control, SIGNAL(agsrvicon_able_sign(QString,bool)), this, SLOT(showhide_btn_rv_ags_slot(QString,bool)));
}

// Deleting the form object frees the struct of pointers; the widgets themselves are children of
// the bar and go with it. The notice belongs to the UI layer, so it would stay behind on screen
// unless it is deleted here. If it has already gone, the QPointer is null and the delete does
// nothing.
BaseBar::~BaseBar()
{
    delete m_form;
    m_tpmsTimer->stop();
    delete m_tpmsTimer;
    delete m_notice.data();
    stopBattBlink();
    if (m_noticeTimerId)
        killTimer(m_noticeTimerId);
    m_infoModule.reset();
}

void BaseBar::setHomeBtnShow(bool show)
{
    m_form->homeBtn->setVisible(show);
}

void BaseBar::hideHomeBtnAndTitle()
{
    if (auto *home = findChild<KxIconButton *>(QStringLiteral("homeBtn")))
        home->hide();
    if (auto *title = findChild<QLabel *>(QStringLiteral("titleLab")))
        title->hide();
}

// Has no effect on a bar whose form lacks the button.
void BaseBar::setSplitScreenSupport(bool support)
{
    if (m_splitBtn)
        m_splitBtn->setVisible(support);
}

// The hiding lasts until the next refreshComBar(), which shows the button again while the CarPlay
// or AirPlay flag is set.
void BaseBar::hideCPAABtn()
{
    if (m_carPlayBtn)
        m_carPlayBtn->hide();
}

// Changes flag bits and draws nothing; setBarState() does the same and then redraws. Turning
// CarPlay on with m_state at 0x48 first clears 0x40, leaving 0x08, and then sets 0x20 for 0x28.
// Turning CarPlay off later does not bring the Android Auto bit back.
void BaseBar::setState(BarState state, bool on)
{
    if (on) {
        if (state == StateCarPlay)
            m_state &= ~StateAndroidAuto;
        m_state |= state;
    } else {
        m_state &= ~state;
    }
}

void BaseBar::setBarState(BarState state, bool on)
{
    setState(state, on);
    refreshComBar();
}

void BaseBar::refreshComBarSlot()
{
    refreshComBar();
}

// Redraws the indicators from m_state, the info module and AppData. It runs at construction, on
// each show event and after flag changes, so it must stay fit for repeated calls.
void BaseBar::refreshComBar()
{
    // A bar with no flags left hides itself. StateInitial is set from the start, so a bar with no
    // phone attached still stays visible until that bit is cleared.
    if (m_state == 0) {
        hide();
        return;
    }
    initgsmsignalandbattery();
    showTimer();
    refreshMuteBtnSlot();

    auto *signal = findChild<KxMultipleButton *>(QStringLiteral("gsmsignal"));
    auto *battery = findChild<KxMultipleButton *>(QStringLiteral("gsmbattery"));
    if (m_state & StateBtConnected) {
        // Without the module there are no levels to read, so the two indicators are left as they
        // were and just the Bluetooth icon changes.
        if (m_infoModule) {
            if (signal)
                signal->show();
            if (battery)
                battery->show();
            setBtSignal(infoInt(QStringLiteral("btSignal")));
            setBattery(infoInt(QStringLiteral("btBattery")));
        }
        m_form->btLab->setIcon(QStringLiteral(":/basebar_images/bt-on.png"));
    } else {
        // The levels go back to 0 before hiding, so the values of the last phone do not linger.
        setBtSignal(0);
        setBattery(0);
        if (signal)
            signal->hide();
        if (battery)
            battery->hide();
        m_form->btLab->setIcon(QStringLiteral(":/basebar_images/bt-off.png"));
    }

    // Suffix-less: the image loader finds the .png.
    if (m_carPlayBtn) {
        // CarPlay wins over AirPlay for the shared button: a state of 0x228 has both bits and
        // shows the CarPlay picture.
        if (m_state & StateCarPlay) {
            m_carPlayBtn->setNormalImage(QStringLiteral(":/basebar_images/01_carplay_icon"));
            m_carPlayBtn->show();
        } else if (m_state & StateAirPlay) {
            m_carPlayBtn->setNormalImage(QStringLiteral(":/basebar_images/01_airplay"));
            m_carPlayBtn->show();
        } else {
            m_carPlayBtn->hide();
        }
    }
    if (m_phoneLinkBtn) {
        // One button serves three links, tested in the order Android Auto, AutoLink, iOS mirror.
        // btnClicked() tests them in the same order, so a tap acts on the link whose picture is
        // shown; change both together.
        if (m_state & StateAndroidAuto) {
            m_phoneLinkBtn->setNormalImage(QStringLiteral(":/basebar_images/01_android_auto"));
            m_phoneLinkBtn->show();
        } else if (m_state & StateAutoLink) {
            m_phoneLinkBtn->setNormalImage(QStringLiteral(":/basebar_images/01_autolink"));
            m_phoneLinkBtn->show();
        } else if (m_state & StateIosMirror) {
            m_phoneLinkBtn->setNormalImage(QStringLiteral(":/basebar_images/01_im"));
            m_phoneLinkBtn->show();
        } else {
            m_phoneLinkBtn->hide();
        }
    }

    if (auto *usb = findChild<KxIconButton *>(QStringLiteral("usbtip")))
        usb->setVisible(AppData::GetInstance()->isHaveUSB());
}

void BaseBar::initButtonSignalsAndSlot()
{
    // The host may call it again: one tap, one call.
    if (auto *menu = findChild<KxIconButton *>(QStringLiteral("MenuBtn")))
        connect(menu, SIGNAL(btnClicked(QString)), this, SLOT(btnClicked(QString)), Qt::UniqueConnection);
}

void BaseBar::signalSlotsConnect()
{
    const QSharedPointer<kxappframework::Module> carplay = ModuleManager::self()->getModule(QStringLiteral("carplay"));
    if (!carplay || !carplay->getModuleObj())
        return;
    connect(this, SIGNAL(btnClickedSigToCp()), carplay->getModuleObj(), SLOT(btnClickedSigToCp()),
            Qt::UniqueConnection);
    emit btnClickedSigToCp();
}

void BaseBar::switchFont()
{
}

void BaseBar::changeUIBySource(const QString &source)
{
    // The title background is hidden for every source first. The siriusxm branch hands the pointer
    // on, and it may be null when the form has no such label.
    auto *titleBkg = findChild<QLabel *>(QStringLiteral("titleBkg"));
    if (titleBkg)
        titleBkg->hide();
    if (source == QLatin1String("home") || source == QLatin1String("camera") || source == QLatin1String("auxin")) {
        m_form->bgMask->show();
    } else if (source == QLatin1String("backIcon")) {
        m_form->homeBtn->setNormalImage(QStringLiteral(":/basebar_images/home-N.png"));
        m_form->homeBtn->setPressImage(QStringLiteral(":/basebar_images/home-P.png"));
    } else if (source == QLatin1String("siriusxm")) {
        if (auto *title = findChild<KxRollingText *>(QStringLiteral("titleLab")))
            showSiriusXmTitle(title, titleBkg);
    } else if (source == QLatin1String("RV Control Panel") || source == QLatin1String("AGS")) {
        if (auto *title = findChild<KxRollingText *>(QStringLiteral("titleLab")))
            title->setText(QString());
    }
}

void BaseBar::showhide_btn_rv_ags_slot(QString id, bool show)
{
    // The id doubles as the object name of the button. Other ids change no button but still cause
    // the refresh below.
    if (id == QLatin1String("vexrv") || id == QLatin1String("vexags")) {
        if (auto *button = findChild<KxIconButton *>(id)) {
            if (show) {
                button->show();
                button->raise();
            } else {
                button->hide();
                button->lower();
            }
        }
    }
    refreshComBar();
}

// A missing module reads as "off", so callers need no check of their own; infoInt() gives 0 in the
// same case.
bool BaseBar::infoState(const QString &key) const
{
    return m_infoModule && m_infoModule->getSysState(key).toBool();
}

int BaseBar::infoInt(const QString &key) const
{
    return m_infoModule ? m_infoModule->getSysState(key).toInt() : 0;
}

// One handler serves all timers started with startTimer(). A stored id of 0 means "not running",
// and Qt does not hand out 0 as a timer id, so idle entries cannot match. The tyre poll is a
// QTimer with its own slot and does not pass through here.
void BaseBar::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    if (id == m_volDown.timerId) {
        volumeRepeatTick(m_volDown, 16);
    } else if (id == m_volUp.timerId) {
        volumeRepeatTick(m_volUp, 17);
    } else if (id == m_battBlinkTimerId) {
        battBlinkTick();
    } else if (id == m_noticeTimerId) {
        // The UI layer may have deleted the notice in the meantime; the QPointer is then null.
        if (m_notice)
            m_notice->hide();
        // Qt timers started this way repeat, so the notice timer is stopped after its first tick
        // to act as a single shot.
        killTimer(m_noticeTimerId);
        m_noticeTimerId = 0;
    }
}

// A touch on the bar's own background is taken and does nothing.
void BaseBar::mousePressEvent(QMouseEvent *)
{
}

void BaseBar::mouseReleaseEvent(QMouseEvent *)
{
}

void BaseBar::mouseMoveEvent(QMouseEvent *)
{
}

void BaseBar::paintEvent(QPaintEvent *)
{
}

void BaseBar::showEvent(QShowEvent *event)
{
    // Flags and split-screen mode may have changed while the bar was hidden, the latter through
    // another bar, so both are read again before it appears.
    refreshComBar();
    refreshSplitScreenBtn(AppData::GetInstance()->splitScreenMode());
    QWidget::showEvent(event);
}

void BaseBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
}

void BaseBar::hideEvent(QHideEvent *event)
{
    // Stopping is harmless when no button is held, since a timer id of 0 is skipped.
    stopVolumeRepeat(m_volDown);
    stopVolumeRepeat(m_volUp);
    QWidget::hideEvent(event);
}
