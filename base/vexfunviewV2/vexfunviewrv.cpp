/*
 * Two flows meet here. Values coming in go through the Set... and show... methods, which write the
 * controller's rvCache first and then the widgets. Taps and holds going out change the control
 * flags, and SendstatetoVEX packs all of those into one 0x51 frame. The constructor fills the
 * widgets from the cache, connects the send signal and only then asks for data with 0x53; the
 * destructor sends the matching stop. A hold lasts from slidepressslot to slidereleased, or to
 * endHoldOf or endHolds when no release will come.
 */
#include "base/vexfunviewV2/vexfunviewrv.h"

#include "ui_vexfunviewrv.h"

#include "base/basebar/basebar.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "base/vexfunviewV2/vexsentframe.h"
#include "base/vexfunviewV2/vexviewbar.h"
#include "util/formscale.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"
#include "widgets/kxmultiplebutton.h"
#include "widgets/mprogressbar.h"

#include <QEvent>

namespace {
// Only the low byte is printed, always as two digits: 5 gives 0x05 and 0x1A3 gives 0xa3.
QString hex2(unsigned int value)
{
    return QStringLiteral("0x%1").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}

// Returns a reference, so every write through it lands in the controller's own copy and outlives
// the view.
VEXMainControl::RvCache &cache()
{
    return VEXMainControl::getInstance()->rvCache;
}
} // namespace

// Tells the view when a hold button is hidden or disabled.
class VEXfunviewRV::HoldWatcher : public QObject
{
public:
    explicit HoldWatcher(VEXfunviewRV *view)
        : QObject(view)
        , m_view(view)
    {
    }

protected:
    // Hiding or disabling ends the hold of that one button. Events of a button that is not held
    // cost nothing, because endHoldOf checks its flag first.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The cast relies on the filter being installed on nothing but the KxIconButtons in
        // m_holdButtons.
        auto *button = static_cast<KxIconButton *>(watched);
        if (event->type() == QEvent::Hide || (event->type() == QEvent::EnabledChange && !button->isEnabled()))
            m_view->endHoldOf(button);
        // The event is only observed; returning true would keep the button from handling its own
        // hide or disable.
        return false;
    }

private:
    VEXfunviewRV *m_view;
};

// The order of steps matters: scaling before the bar, cached values before presences, and the send
// signal connected before the first request.
VEXfunviewRV::VEXfunviewRV(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_vexfunviewrv)
{
    ui->setupUi(this);
    const panekit::FormScale scale(QSize(FormWidth, FormHeight), kxappframework::UIManager::getDeskTopRect().size());
    setGeometry(scale.map(QRect(0, 0, FormWidth, ViewHeight)));
    // Before the bar is built: it fits itself to its own rectangle.
    scale.apply(this);
    // Made before the bar, which stays the last child, on top.
    m_holdWatcher = new HoldWatcher(this);

    baseBar = vexview::newBar(this);
    baseBar->changeUIBySource(tr("RV Control Panel"));
    VEXMainControl *control = VEXMainControl::getInstance();
    baseBar->showhide_btn_rv_ags_slot(QStringLiteral("vexags"), control->agsFitted());
    connect(baseBar, SIGNAL(btnClickedSig(QString)), this, SIGNAL(exitVexView(QString)));

    m_redPot = QPixmap(QStringLiteral(":/AGS/redpot.png"));
    m_greenPot = QPixmap(QStringLiteral(":/AGS/greenpot.png"));
    m_slideOnRed = QPixmap(QStringLiteral("://AGS/Slide_ON_red.png"));
    m_slideOnGreen = QPixmap(QStringLiteral("://AGS/Slide_ON_green.png"));
    m_slideOff = QPixmap(QStringLiteral("://AGS/Slide_OFF.png"));
    m_agsIcon = QPixmap(QStringLiteral(":/AGS/AGS_icon.png"));
    m_agsDisable = QPixmap(QStringLiteral(":/AGS/ags_disable.png"));

    // Displays first, while every function still counts as present, so the
    // cached values reach the widgets; then the presences hide what is absent.
    const VEXMainControl::RvCache c = control->rvCache;
    // c is a copy, because each of these calls writes its argument back into the cache that the
    // values came from.
    showspf(c.shorePowerFault);
    showflt(c.gasFault);
    showlwt(c.lpgLevel);
    showbwt(c.blackLevel);
    showgwt(c.grayLevel);
    showfwt(c.freshLevel);
    showbtn5(c.thbOn, c.thgOn, c.pumpOn, c.whlOn, c.whvOn);
    setbtn5(c.thbPresent, c.thgPresent, c.pumpPresent, c.whlPresent, c.whvPresent);
    Setbtn3_shadow(c.slide1Present, c.slide2Present, c.emergencyPresent);
    SetLPG(c.lpgPresent);
    SetFRESH(c.freshPresent);
    SetLBLACK(c.blackPresent);
    SetGRAY(c.grayPresent);
    SetSPF(c.spfPresent);
    SetFLT(c.fltPresent);

    // These are level displays, so a tap must not step them to another picture.
    for (KxMultipleButton *tank : {ui->FRESH, ui->BLACK, ui->GRAY})
        tank->setAutoChange(false);

    // The order is a contract with the flags and partners tables in endHoldOf, which use the same
    // indexes.
    m_holdButtons[0] = ui->slide1E;
    m_holdButtons[1] = ui->slide1R;
    m_holdButtons[2] = ui->slide2E;
    m_holdButtons[3] = ui->slide2R;
    m_holdButtons[4] = ui->EMC;
    // Only the long press is connected for good. The release is connected by slidepressslot for as
    // long as a hold lasts.
    for (KxIconButton *b : {ui->slide1E, ui->slide2E, ui->slide1R, ui->slide2R, ui->EMC})
        connect(b, SIGNAL(btnLongPress(QString)), this, SLOT(slidepressslot(QString)));
    for (KxIconButton *b : m_holdButtons)
        b->installEventFilter(m_holdWatcher);
    for (KxMultipleButton *t : {ui->THB, ui->THG, ui->WP1, ui->WHL, ui->WHV})
        connect(t, SIGNAL(clicked(int,int)), this, SLOT(change_contrl(int,int)));
    connect(this, SIGNAL(rvclose_signal()), control, SLOT(rvags_baricon_hide()));
    // The frame lives on the builder's stack: the controller copies it
    // during the emission.
    connect(this, SIGNAL(saveheadsenddatasig(unsigned char*,long)), control,
            SLOT(saveheadsenddata(unsigned char*,long)), Qt::DirectConnection);

    // Comes after the connection above; emitted earlier, the request would reach no receiver.
    Unit2VEX(1);

    qCDebug(lcVex) << "VEXfunviewRV" << "setcurVEXView(2)";
    AppData::GetInstance()->setcurVEXView(2);
    qCDebug(lcVex) << "VEXfunviewRV";
}

VEXfunviewRV::~VEXfunviewRV()
{
    // The buttons go after the form object: nothing may reach it then.
    delete m_holdWatcher;
    // Both this signal and the stop request below need the connections to the controller, which
    // last until the QObject base is destroyed.
    emit rvclose_signal();
    Unit2VEX(2);
    delete ui;
}

void VEXfunviewRV::showAll(std::initializer_list<QWidget *> widgets, bool show)
{
    for (QWidget *w : widgets)
        w->setVisible(show);
}

// The flag gates showlwt: while it is false, new levels go to the cache but not to the widgets.
// Making the function present again shows the widgets as they last stood, until the next showlwt.
void VEXfunviewRV::SetLPG(bool present)
{
    m_lpg = present;
    cache().lpgPresent = present;
    showAll({ui->LPG_t, ui->LPG, ui->LPG_label}, present);
}

void VEXfunviewRV::SetFRESH(bool present)
{
    m_fresh = present;
    cache().freshPresent = present;
    showAll({ui->FRESH, ui->long_fresh_t}, present);
}

void VEXfunviewRV::SetLBLACK(bool present)
{
    m_black = present;
    cache().blackPresent = present;
    showAll({ui->BLACK, ui->long_black_t}, present);
}

void VEXfunviewRV::SetGRAY(bool present)
{
    m_gray = present;
    cache().grayPresent = present;
    showAll({ui->GRAY, ui->long_gray_t}, present);
}

void VEXfunviewRV::SetSPF(bool present)
{
    m_spf = present;
    cache().spfPresent = present;
    showAll({ui->shore_power_faul_t, ui->FAULT_btn}, present);
}

void VEXfunviewRV::SetFLT(bool present)
{
    m_flt = present;
    cache().fltPresent = present;
    showAll({ui->water_heater_t, ui->FLT_btn}, present);
}

// Changes visibility and the cached presences only. The toggle of a hidden load keeps its value,
// and takeLoadsFromToggles still reads it into the flags for the next 0x51.
void VEXfunviewRV::setbtn5(bool thb, bool thg, bool pump, bool whl, bool whv)
{
    VEXMainControl::RvCache &c = cache();
    c.thbPresent = thb;
    c.thgPresent = thg;
    c.pumpPresent = pump;
    c.whlPresent = whl;
    c.whvPresent = whv;
    showAll({ui->blank_t, ui->blank_on, ui->THB, ui->blank_off}, thb);
    showAll({ui->gray_t, ui->gray_on, ui->THG, ui->gray_off}, thg);
    showAll({ui->water_pump_2, ui->water_pump, ui->waterpump_on, ui->WP1, ui->waterpump_off}, pump);
    showAll({ui->lpgas_t, ui->lpgas_on, ui->WHL, ui->lpgas_off}, whl);
    showAll({ui->title_110, ui->title_110_on, ui->WHV, ui->title_110_off}, whv);
}

// Hiding a button that is being held raises a Hide event, so HoldWatcher ends that hold and a 0x51
// can go out from within this call.
void VEXfunviewRV::Setbtn3_shadow(bool slide1, bool slide2, bool emergency)
{
    VEXMainControl::RvCache &c = cache();
    c.slide1Present = slide1;
    c.slide2Present = slide2;
    c.emergencyPresent = emergency;
    showAll({ui->se1_t1, ui->se1_t2, ui->slide1E, ui->slide1R, ui->se1_t3, ui->slide1bk}, slide1);
    showAll({ui->se2_t1, ui->se2_t2, ui->slide2E, ui->slide2R, ui->se3_t3, ui->slide2bk}, slide2);
    showAll({ui->mer_t1, ui->mer_t2, ui->EMC}, emergency);
}

// Takes the module's report into the cache, the toggles and the control flags. It sends no frame
// of its own, so a report is not echoed back as a command.
void VEXfunviewRV::showbtn5(bool thb, bool thg, bool pump, bool whl, bool whv)
{
    VEXMainControl::RvCache &c = cache();
    c.thbOn = thb;
    c.thgOn = thg;
    c.pumpOn = pump;
    c.whlOn = whl;
    c.whvOn = whv;
    ui->THB->setCurrentValue(thb ? 1 : 0);
    ui->THG->setCurrentValue(thg ? 1 : 0);
    ui->WP1->setCurrentValue(pump ? 1 : 0);
    ui->WHL->setCurrentValue(whl ? 1 : 0);
    ui->WHV->setCurrentValue(whv ? 1 : 0);
    // A slide or emergency frame carries the loads too: as the module last
    // reported them, never as an older tap left them.
    takeLoadsFromToggles();
}

// All five are read together, so the flags match the whole row of toggles whichever one changed.
void VEXfunviewRV::takeLoadsFromToggles()
{
    m_thb = ui->THB->currentValue() != 0;
    m_thg = ui->THG->currentValue() != 0;
    m_pump = ui->WP1->currentValue() != 0;
    m_whl = ui->WHL->currentValue() != 0;
    m_whv = ui->WHV->currentValue() != 0;
}

// The cache takes the value even when the lamp is absent, so that the next view opened starts from
// the latest report.
void VEXfunviewRV::showspf(bool fault)
{
    cache().shorePowerFault = fault;
    if (m_spf)
        ui->FAULT_btn->setNormalImage(fault ? m_redPot : m_greenPot);
}

void VEXfunviewRV::showflt(bool fault)
{
    cache().gasFault = fault;
    if (m_flt)
        ui->FLT_btn->setNormalImage(fault ? m_redPot : m_greenPot);
}

// The level counts tenths from 0 to 10. Level 3 puts the slider at 7, writes 30% and picks the
// orange image.
void VEXfunviewRV::showlwt(int level)
{
    cache().lpgLevel = level;
    if (!m_lpg)
        return;
    // The slider runs the other way from the level: a full tank, 10, is slider value 0 and an
    // empty one is 10.
    ui->LPG->setCurrentValue(10 - level);
    ui->LPG_label->setText(QString::number(level * 10) + QLatin1Char('%'));
    // The first match wins, so the bands are up to 2 red, 3 and 4 orange, 5 and 6 yellow, and
    // green from 7.
    const char *image = level <= 2   ? ":/AGS/LPG_red_level1.png"
                        : level <= 4 ? ":/AGS/LPG_orange_level2.png"
                        : level <= 6 ? ":/AGS/LPG_yellow_level3.png"
                                     : ":/AGS/LPG_green.png";
    ui->LPG->setSliderPressImage(QString::fromLatin1(image));
}

// The button's values run opposite to the codes: code 3 selects value 0 and code 0 selects value
// 3. The gray and fresh tanks below use the same mapping.
void VEXfunviewRV::showbwt(int code)
{
    cache().blackLevel = code;
    if (m_black)
        ui->BLACK->setCurrentValue(3 - code);
}

void VEXfunviewRV::showgwt(int code)
{
    cache().grayLevel = code;
    if (m_gray)
        ui->GRAY->setCurrentValue(3 - code);
}

void VEXfunviewRV::showfwt(int code)
{
    cache().freshLevel = code;
    if (m_fresh)
        ui->FRESH->setCurrentValue(3 - code);
}

// All six values are in the cache before the first widget is touched. The show calls then store
// the same values again and update only the functions that are present.
void VEXfunviewRV::UpdateUI(bool shorePowerFault, bool gasFault, unsigned int lpgLevel, unsigned int blackCode,
                            unsigned int grayCode, unsigned int freshCode)
{
    VEXMainControl::RvCache &c = cache();
    c.shorePowerFault = shorePowerFault;
    c.gasFault = gasFault;
    c.lpgLevel = int(lpgLevel);
    c.blackLevel = int(blackCode);
    c.grayLevel = int(grayCode);
    c.freshLevel = int(freshCode);
    showspf(shorePowerFault);
    showflt(gasFault);
    showlwt(int(lpgLevel));
    showbwt(int(blackCode));
    showgwt(int(grayCode));
    showfwt(int(freshCode));
}

// The frame is a local that dies on return, so whatever receives the signal has to take the bytes
// during the emission; the constructor's direct connection guarantees that for the controller.
void VEXfunviewRV::Unit2VEX(unsigned char value)
{
    VEXSentFrame frame(0x53, &value, 1);
    emit saveheadsenddatasig(frame.bytes, frame.length);
    frame.print("=======>>>Send RV Control DATA Request(0x53) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "Unit2VEX" << "======>Send (0x53) RV Control DATA REQUEST data = " << hex2(value);
}

// Every 0x51 carries the complete state, not just the change, so the flags must all be current
// before the call. With slide 1 extending and the pump on, the first byte is 0x01 | 0x40 = 0x41;
// with only whv on, the second byte is 0x02.
void VEXfunviewRV::SendstatetoVEX()
{
    const unsigned char control[2] = {
        static_cast<unsigned char>((m_slide1Extend ? 0x01 : 0) | (m_slide1Retract ? 0x02 : 0) | (m_slide2Extend ? 0x04 : 0)
                                   | (m_slide2Retract ? 0x08 : 0) | (m_thb ? 0x10 : 0) | (m_thg ? 0x20 : 0)
                                   | (m_pump ? 0x40 : 0) | (m_emergency ? 0x80 : 0)),
        static_cast<unsigned char>((m_whl ? 0x01 : 0) | (m_whv ? 0x02 : 0)),
    };
    VEXSentFrame frame(0x51, control, 2);
    emit saveheadsenddatasig(frame.bytes, frame.length);
    frame.print("=======>>>send RV Control(0x51) to vex [ %x %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "SendstatetoVEX" << "======>Send RV Control(0x51) data[1] = " << hex2(control[0])
                   << "data[2] = " << hex2(control[1]);
}

void VEXfunviewRV::sendstartrv()
{
    Unit2VEX(1);
}

// Qt::UniqueConnection keeps a second call from doubling the connection, which would run
// slidereleased twice for one release.
void VEXfunviewRV::connectReleases()
{
    for (KxIconButton *b : m_holdButtons)
        connect(b, SIGNAL(btnReleased(QString)), this, SLOT(slidereleased(QString)), Qt::UniqueConnection);
}

void VEXfunviewRV::disconnectReleases()
{
    for (KxIconButton *b : m_holdButtons)
        disconnect(b, SIGNAL(btnReleased(QString)), this, SLOT(slidereleased(QString)));
}

// Starts a hold. The chosen direction's flag is set, the opposite one is cleared and its button
// disabled, so that one slide is never told to extend and retract at once. The frame goes out
// last, once the flags agree.
void VEXfunviewRV::slidepressslot(QString btn)
{
    // One connection each, and releases heard only while a hold is on.
    disconnectReleases();
    connectReleases();
    if (btn == QLatin1String("s1E")) {
        // The flags change before the other button is disabled. If disabling raises an
        // EnabledChange, endHoldOf finds that button's flag already false and sends nothing.
        m_slide1Extend = true;
        m_slide1Retract = false;
        ui->slide1R->setDisableState(true);
    } else if (btn == QLatin1String("s1R")) {
        m_slide1Retract = true;
        m_slide1Extend = false;
        ui->slide1E->setDisableState(true);
    } else if (btn == QLatin1String("s2E")) {
        m_slide2Extend = true;
        m_slide2Retract = false;
        ui->slide2R->setDisableState(true);
    } else if (btn == QLatin1String("s2R")) {
        m_slide2Retract = true;
        m_slide2Extend = false;
        ui->slide2E->setDisableState(true);
    } else if (btn == QLatin1String("ID_emc")) {
        m_emergency = true;
    }
    // Sent for any id, including one that matched no branch; the frame then simply repeats the
    // current state.
    SendstatetoVEX();
}

// Ends a hold on a normal release. Either button of a slide clears both directions and enables
// both buttons, so nothing depends on which of the two reported.
void VEXfunviewRV::slidereleased(QString btn)
{
    if (btn == QLatin1String("s1E") || btn == QLatin1String("s1R")) {
        m_slide1Extend = false;
        m_slide1Retract = false;
        ui->slide1E->setDisableState(false);
        ui->slide1R->setDisableState(false);
    } else if (btn == QLatin1String("s2E") || btn == QLatin1String("s2R")) {
        m_slide2Extend = false;
        m_slide2Retract = false;
        ui->slide2E->setDisableState(false);
        ui->slide2R->setDisableState(false);
    } else if (btn == QLatin1String("ID_emc")) {
        m_emergency = false;
    }
    SendstatetoVEX();
    disconnectReleases();
}

// Clears all five hold flags and sends a single frame for them; the load bits stay as they are. It
// needs the send connection, so it has to be called while the view still exists.
bool VEXfunviewRV::endHolds()
{
    if (!holding())
        return false;
    m_slide1Extend = m_slide1Retract = m_slide2Extend = m_slide2Retract = m_emergency = false;
    // The flags are already clear here, so a change of button state cannot make endHoldOf send a
    // frame of its own.
    for (KxIconButton *b : m_holdButtons)
        b->setDisableState(false);
    SendstatetoVEX();
    disconnectReleases();
    return true;
}

bool VEXfunviewRV::holding() const
{
    return m_slide1Extend || m_slide1Retract || m_slide2Extend || m_slide2Retract || m_emergency;
}

// Ends the hold of one button and leaves other holds running. A button that is not in the table,
// or whose flag is false, sends nothing.
void VEXfunviewRV::endHoldOf(KxIconButton *button)
{
    // Parallel to m_holdButtons: each button's flag and the other
    // direction's button, which the hold disabled.
    bool VEXfunviewRV::*const flags[] = {&VEXfunviewRV::m_slide1Extend, &VEXfunviewRV::m_slide1Retract,
                                         &VEXfunviewRV::m_slide2Extend, &VEXfunviewRV::m_slide2Retract,
                                         &VEXfunviewRV::m_emergency};
    // Index of the opposite direction: slide2E is 2 and its partner slide2R is 3. The emergency
    // button has none, hence -1.
    const int partners[] = {1, 0, 3, 2, -1};
    for (int i = 0; i < 5; ++i) {
        if (m_holdButtons[i] != button || !(this->*flags[i]))
            continue;
        // Cleared before the frame is built and before holding() is asked, as both read this flag.
        this->*flags[i] = false;
        if (partners[i] >= 0)
            m_holdButtons[partners[i]]->setDisableState(false);
        SendstatetoVEX();
        // Another hold under way still needs its release.
        if (!holding())
            disconnectReleases();
        return;
    }
}

// The arguments are ignored, as the toggles themselves are read again. The cache is updated too,
// so that a view opened later shows the tapped state without waiting for a report. Hold bits in
// force go out unchanged in the same frame.
void VEXfunviewRV::change_contrl(int, int)
{
    takeLoadsFromToggles();
    VEXMainControl::RvCache &c = cache();
    c.thbOn = m_thb;
    c.thgOn = m_thg;
    c.pumpOn = m_pump;
    c.whlOn = m_whl;
    c.whvOn = m_whv;
    SendstatetoVEX();
}
