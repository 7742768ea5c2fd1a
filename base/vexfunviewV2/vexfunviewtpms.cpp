/*
 * Shows the readings of six tyres and marks those that have gone silent. Tyre records enter
 * through setTPMSData, which splits them into status, pressure, temperature and battery; each
 * setter finds its widgets through tyre(). Beside this, one timer per tyre runs from construction:
 * if it fires, markNoData changes the tyre's image and lets a tap open the error dialog, and
 * retrancelationdata takes both back. The data request goes to the MCU when the view is built, and
 * the stop when it is destroyed.
 */
#include "base/vexfunviewV2/vexfunviewtpms.h"

#include "ui_vextpmsinfo.h"

#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexsentframe.h"
#include "dialog/comdialog/comdialog.h"
#include "util/formscale.h"
#include "util/logging.h"

#include "appframework/uimanager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>


namespace {
// The module's tyre-data request goes out as an MCU long command.
constexpr uint kModuleFrameCommand = 0xEB;
} // namespace

// The tyre timers start here and not at the first message, so a tyre that never reports is marked
// as well, after 1200000 ms or 20 minutes.
VEXFunViewTPMS::VEXFunViewTPMS(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_VEXTpmsInfo)
{
    ui->setupUi(this);
    const panekit::FormScale scale(QSize(FormWidth, FormHeight), kxappframework::UIManager::getDeskTopRect().size());
    setGeometry(scale.map(QRect(0, 0, FormWidth, FormHeight)));
    // A tap must not step the status picture; only setTireStatus and markNoData choose it.
    for (KxMultipleButton *status : {ui->FLtirewarn, ui->FRtirewarn, ui->MLtirewarn, ui->MRtirewarn, ui->RLtirewarn,
                                     ui->RRtirewarn})
        status->setAutoChange(false);
    ui->timerLab->setStyleSheet(QStringLiteral("font:35px"));
    // The form gives the clock no colour: light, on the view's dark ground.
    ui->timerLab->setFontColor(Qt::white);
    scale.apply(this);
    m_noDataImage = QPixmap(QStringLiteral(":/vexv2_9_images/warning/Tire_S2.png"));
    m_normalImage = QPixmap(QStringLiteral(":/vexv2_9_images/warning/Tire_N.png"));

    // The label is first written at the first timeout, 2 seconds after the view is built. The
    // short interval keeps the displayed minute at most about that far behind.
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, SIGNAL(timeout()), this, SLOT(timeupdateslot()));
    m_clockTimer->start(ClockInterval);

    VEXV2TPMSState(1);

    m_FLtimer = startNoDataTimer(SLOT(FLtireClearData()));
    m_FRtimer = startNoDataTimer(SLOT(FRtireClearData()));
    m_MLtimer = startNoDataTimer(SLOT(MLtireClearData()));
    m_MRtimer = startNoDataTimer(SLOT(MRtireClearData()));
    m_RLtimer = startNoDataTimer(SLOT(RLtireClearData()));
    m_RRtimer = startNoDataTimer(SLOT(RRtireClearData()));

    connect(ui->bsdButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    connect(ui->backButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
}

// Tells the module to stop, then takes down the dialog, and deletes the form last.
VEXFunViewTPMS::~VEXFunViewTPMS()
{
    VEXV2TPMSState(2);
    qCDebug(lcVex) << "send ox2 to vex;";
    // The dialog belongs to the UI layer; without this it would stay up for
    // good, as its timer and its close connection go with the view.
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
    delete ui;
}

// The slot must be a string made by SLOT(). The timer is a child of the view and repeats, so a
// silent tyre is marked again every interval.
QTimer *VEXFunViewTPMS::startNoDataTimer(const char *slot)
{
    auto *timer = new QTimer(this);
    connect(timer, SIGNAL(timeout()), this, slot);
    timer->start(NoDataInterval);
    return timer;
}

// The one place that ties ids to widgets. The ids do not follow the order of the timers: 0x21 is
// RL, while 0x22 and 0x23 are ML and MR. For an unknown id, out is left unset, so callers must
// check the result before using it.
bool VEXFunViewTPMS::tyre(int id, Tyre &out) const
{
    switch (id) {
    case 0x11:
        out = {ui->FLpressureLabel, ui->FLtempLabel, ui->FLbattaryLabel, ui->FLtirewarn, ui->FLTire};
        return true;
    case 0x12:
        out = {ui->FRpressureLabel, ui->FRtempLabel, ui->FRbattaryLabel, ui->FRtirewarn, ui->FRTire};
        return true;
    case 0x21:
        out = {ui->RLpressureLabel, ui->RLtempLabel, ui->RLbattaryLabel, ui->RLtirewarn, ui->RLTire};
        return true;
    case 0x22:
        out = {ui->MLpressureLabel, ui->MLtempLabel, ui->MLbattaryLabel, ui->MLtirewarn, ui->MLTire};
        return true;
    case 0x23:
        out = {ui->MRpressureLabel, ui->MRtempLabel, ui->MRbattaryLabel, ui->MRtirewarn, ui->MRTire};
        return true;
    case 0x24:
        out = {ui->RRpressureLabel, ui->RRtempLabel, ui->RRbattaryLabel, ui->RRtirewarn, ui->RRTire};
        return true;
    default:
        return false;
    }
}

// Being static, it uses no widget and sends straight through BaseControl, so it works before the
// form is filled and during destruction.
void VEXFunViewTPMS::VEXV2TPMSState(unsigned char value)
{
    VEXSentFrame frame(0x14, &value, 1);
    BaseControl::getInstance()->SendLongDataToMcu(kModuleFrameCommand, frame.bytes, frame.length);
    frame.print("=======>>>Send TPMS DATA REQUEST(0x14) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "VEXV2TPMSState" << 3670 << "======>Send (0x14) TPMS DATA REQUEST data = "
                   << QStringLiteral("0x%1").arg(value, 2, 16, QLatin1Char('0'));
}

void VEXFunViewTPMS::sendstarttovex()
{
    VEXV2TPMSState(1);
    qCDebug(lcVex) << "send 0x01 to vex";
}

// Byte 0 is the tyre id, 1 and 2 the pressure with the low byte first, 3 the temperature, 4 the
// status and 5 the battery. A null or shorter record is dropped whole, before any widget changes.
// Neither the silent-tyre mark nor the timers are touched here.
void VEXFunViewTPMS::setTPMSData(unsigned char *data, int len)
{
    if (!data || len < 6)
        return;
    setTireStatus(data[0], data[4]);
    // With bytes 0x20 and 0x03 this is 32 + 256 * 3 = 800. The largest sum is 65535, so the cast
    // loses nothing.
    setTirePressure(data[0], static_cast<unsigned short>(data[1] + 256 * data[2]));
    setTireTemperature(data[0], data[3]);
    setBatteryStatus(data[0], data[5]);
    qCDebug(lcVex) << "set tire data ok!";
}

// Reduces the status bits to one picture, the first match winning: 0x20 forces picture 0, 0x10
// gives 5, then the leak bits 2 and 3, then the pressure bits 0 and 1. Status 0x09 has leak 2 and
// pressure 1 and shows picture 2, as the leak hides the pressure warning. A leak field of 3 falls
// through to the pressure bits, and a pressure field of 3 leaves picture 0.
void VEXFunViewTPMS::setTireStatus(int id, unsigned char status)
{
    qCDebug(lcVex) << "index is " << id << "status is " << status;
    Tyre t;
    if (!tyre(id, t))
        return;
    int index = 0;
    const int leak = (status >> 2) & 3;
    const int pressure = status & 3;
    if (status & 0x20)
        index = 0;
    else if (status & 0x10)
        index = 5;
    else if (leak == 1)
        index = 4;
    else if (leak == 2)
        index = 2;
    else if (pressure == 1)
        index = 1;
    else if (pressure == 2)
        index = 3;
    t.status->setCurrentValue(index);
}

// The raw value is scaled by 0.145 and shown with one decimal: 800 reads 116.0.
void VEXFunViewTPMS::setTirePressure(int id, unsigned short pressure)
{
    qCDebug(lcVex) << "tire is" << id << "pressure is" << pressure;
    Tyre t;
    if (tyre(id, t))
        t.pressure->setText(QString::number(pressure * 0.145, 'f', 1));
    qCDebug(lcVex) << "tire is" << id << "pressure is" << pressure;
}

// The byte is shown as it comes, as an unsigned number from 0 to 255.
void VEXFunViewTPMS::setTireTemperature(int id, unsigned char temperature)
{
    qCDebug(lcVex) << "tire is" << id << "temp is" << temperature;
    Tyre t;
    if (tyre(id, t))
        t.temperature->setText(QStringLiteral("%1 ℃").arg(uint(temperature), 0, 10));
    qCDebug(lcVex) << "tire is" << id << "temp is" << temperature;
}

// Only 0 selects the first picture; every other value counts as normal.
void VEXFunViewTPMS::setBatteryStatus(int id, unsigned char battery)
{
    Tyre t;
    if (!tyre(id, t))
        return;
    t.battery->setPixmap(QPixmap(battery == 0 ? QStringLiteral(":/vexv2_images/tpms_images/Battery_1.png")
                                              : QStringLiteral(":/vexv2_images/tpms_images/Battery_Normal.png")));
}

// Resets the status and the pressure text and swaps the tyre image. Temperature and battery keep
// their last readings.
void VEXFunViewTPMS::markNoData(int id)
{
    Tyre t;
    if (!tyre(id, t))
        return;
    t.status->setCurrentValue(0);
    t.pressure->setText(QStringLiteral("0.0"));
    t.tyre->setNormalImage(m_noDataImage);
    // The timer repeats while the tyre stays silent: one connection only, so
    // that a tap still opens the dialog once.
    connect(t.tyre, SIGNAL(btnClicked(QString)), this, SLOT(cleardataslot(QString)), Qt::UniqueConnection);
}

void VEXFunViewTPMS::FLtireClearData()
{
    markNoData(0x11);
}

void VEXFunViewTPMS::FRtireClearData()
{
    markNoData(0x12);
}

void VEXFunViewTPMS::MLtireClearData()
{
    markNoData(0x22);
}

void VEXFunViewTPMS::MRtireClearData()
{
    markNoData(0x23);
}

void VEXFunViewTPMS::RLtireClearData()
{
    markNoData(0x21);
}

void VEXFunViewTPMS::RRtireClearData()
{
    markNoData(0x24);
}

// Undoes the image and the tap of markNoData. The status and pressure it reset come back only with
// the next record. Calling it for a tyre that was never marked is harmless, as disconnect then
// finds nothing to remove.
void VEXFunViewTPMS::retrancelationdata(int id)
{
    Tyre t;
    if (!tyre(id, t))
        return;
    t.tyre->setNormalImage(m_normalImage);
    disconnect(t.tyre, SIGNAL(btnClicked(QString)), this, SLOT(cleardataslot(QString)));
}

// All marked tyres share this slot and the same text, so the id is not needed.
void VEXFunViewTPMS::cleardataslot(QString)
{
    showDialog(QCoreApplication::translate("QObject", "TPMS Error, Please check TPMS Sensor"));
}

// The dialog and its timer are created together and dropped together in dialogTimeSlot. A call
// while the dialog is up reuses both: the text is replaced and the 3 seconds start again.
void VEXFunViewTPMS::showDialog(QString const &msg)
{
    if (!m_dialog)
        m_dialog = new ComDialog(kxappframework::UIManager::getMainAreaRect(), QString(), 0,
                                 kxappframework::UIManager::getUIHerarchy(0));
    if (!m_dialogTimer) {
        m_dialogTimer = new QTimer(this);
        connect(m_dialogTimer, SIGNAL(timeout()), this, SLOT(dialogTimeSlot()));
        connect(m_dialog, SIGNAL(dialogClicked(bool)), this, SLOT(dialogTimeSlot()));
    }
    m_dialog->setMessage(msg);
    m_dialog->show();
    m_dialogTimer->start(DialogTime);
}

// Reached by the timeout and by a click on the dialog, whichever comes first. Both pointers are
// cleared, so a later call does nothing and the next showDialog builds a new pair.
void VEXFunViewTPMS::dialogTimeSlot()
{
    if (m_dialogTimer) {
        m_dialogTimer->stop();
        // The slot may be running from a signal of this very timer, or of the dialog below, so
        // both are deleted later from the event loop.
        m_dialogTimer->deleteLater();
        m_dialogTimer = nullptr;
    }
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

// The time comes from BaseControl as seconds since the epoch and is shown on the 12-hour clock in
// local time: 13:05 reads 01:05 PM.
void VEXFunViewTPMS::timeupdateslot()
{
    const QDateTime now = QDateTime::fromSecsSinceEpoch(BaseControl::getInstance()->getCurrentTime());
    ui->timerLab->setText(now.toString(QStringLiteral("hh:mm AP")));
}

void VEXFunViewTPMS::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_bsd"))
        emit showViewSig(id);
    else if (id == QLatin1String("ID_back"))
        emit exitVexView();
}
