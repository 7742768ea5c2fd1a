/*
 * Shows the generator's state and its auto-start settings, and turns presses into frames for the
 * controller. Incoming payloads arrive through AGS_Status(), ShowBattery_Temp() and
 * AGSDateRequestResponse(), which update the members and widgets. An arrow press changes one
 * member, runs UpdateUI() and then sends the whole set through AGS_Custom_reset(); a switch press
 * skips the redraw. Switch changes that come from the module use ids ending in _Not_send, so they
 * are not echoed back as a new set. Outgoing frames pass through emitFrame(), which relies on the
 * direct connection made in the constructor.
 */
#include "base/vexfunviewV2/vexfunviewags.h"

#include "ui_vexfunviewags.h"

#include "base/basebar/basebar.h"
#include "base/basecontrol/basecontrol.h"
#include "base/vexfunviewV2/vexframe.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "base/vexfunviewV2/vexsentframe.h"
#include "base/vexfunviewV2/vexviewbar.h"
#include "dialog/comdialogkit/comdialogkit.h"
#include "util/formscale.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "widgets/kxiconbutton.h"
#include "widgets/monoffbutton.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>


namespace {
// The codes AGS_Faultcode() will display; a code not listed here leaves the label text as it was.
const unsigned char kFaultCodes[] = {0x03, 0x04, 0x12, 0x13, 0x14, 0x15, 0x27, 0x29, 0x32, 0x35,
                                     0x36, 0x37, 0x38, 0x41, 0x42, 0x43, 0x45, 0x47, 0x48};

QString hex2(unsigned int value)
{
    // Masked to one byte and padded to two digits, so 5 is logged as 0x05.
    return QStringLiteral("0x%1").arg(value & 0xFF, 2, 16, QLatin1Char('0'));
}

// Room kept between a button's text and its edge.
constexpr int ButtonTextMargin = 6;

// Valid indices are 0 to 12: enough for an hour on a 12-hour face and for minutes up to 9. Callers
// must bring the hour into 0..23 before they subtract 12.
const char kTwoDigits[13][3] = {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"};

// One 10-minute step of a quiet time; hours are brought into range later.
void stepTime(int &hour, int &minute, bool add)
{
    // Minutes run from 0 to 50, so 22:50 plus one step is 23:00 and 22:00 minus one step is 21:50.
    // The hour can leave here as 24 or -1, which is why normaliseTime() has to follow.
    if (add) {
        minute += 10;
        if (minute > 50) {
            minute = 0;
            ++hour;
        }
    } else {
        minute -= 10;
        if (minute < 0) {
            minute = 50;
            --hour;
        }
    }
}

void normaliseTime(int &hour, int &minute)
{
    // An out-of-range minute drops to 0 without carrying into the hour: 22:55 becomes 22:00, not
    // 23:00. A minute such as 45 is in range and stays.
    if (minute > 50 || minute < 0)
        minute = 0;
    // Wraps a single step past midnight either way: -1 becomes 23 and 24 becomes 0.
    if (hour < 0)
        hour = 23;
    else if (hour > 23)
        hour = 0;
}
} // namespace

// The order matters here: widgets are styled and scaled, then the bar is built, then the signals
// are connected, and only then are the default switch states and the first request emitted, since
// both travel over those connections.
VEXfunviewAGS::VEXfunviewAGS(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_vexfunviewags)
{
    ui->setupUi(this);
    const panekit::FormScale scale(QSize(FormWidth, FormHeight), kxappframework::UIManager::getDeskTopRect().size());
    setGeometry(scale.map(QRect(0, 0, FormWidth, ViewHeight)));

    // Runs before the bar is created, so the orange style goes to the form's own labels. The three
    // labels below then get their own sheet, which replaces this one entirely, font size included.
    for (QLabel *label : findChildren<QLabel *>())
        label->setStyleSheet(QStringLiteral("color:rgb(255,127,0);font:24px;"));
    ui->gunrun_label->setStyleSheet(QStringLiteral("color:rgb(139,195,74);"));
    ui->manual_auto_state->setStyleSheet(QStringLiteral("color:rgb(139,195,74);"));
    ui->start_fail_retry_label->setStyleSheet(QStringLiteral("color:rgb(244,67,54);"));
    // Before the bar is built: it fits itself to its own rectangle.
    scale.apply(this);
    // "Stop/Prime" on one line inside its button's face.
    bool wrap = false;
    // Measured after scaling, so the text is fitted to the size the button really has on this
    // screen. The margin is taken off both sides, hence twice.
    const QSize face = ui->manustop->size() - QSize(2 * ButtonTextMargin, 2 * ButtonTextMargin);
    const QString stopText = QCoreApplication::translate("vexfunviewags", "Stop/Prime");
    ui->manustop->setFont(ComDialogKit::fitText(stopText, ui->manustop->font(), face, &wrap, 8));

    baseBar = vexview::newBar(this);
    baseBar->changeUIBySource(tr("AGS"));
    VEXMainControl *control = VEXMainControl::getInstance();
    baseBar->showhide_btn_rv_ags_slot(QStringLiteral("vexrv"), control->rvButtonShown());

    // One press on the bar feeds both connections. With direct delivery they run in the order they
    // were made, so exitVexView goes out before AGS_ChangedTo_RVVIew() looks at the id.
    connect(baseBar, SIGNAL(btnClickedSig(QString)), this, SIGNAL(exitVexView(QString)));
    connect(baseBar, SIGNAL(btnClickedSig(QString)), this, SLOT(AGS_ChangedTo_RVVIew(QString)));
    connect(ui->reset_button, SIGNAL(btnClicked(QString)), this, SLOT(reset_slot(QString)));
    connect(this, SIGNAL(AGS_User_reset_siganl()), this, SLOT(AGS_USER_Reset()));
    MOnOffButton *const switches[] = {ui->AGS_en_button, ui->quiet_time_button, ui->bettery_levels_button,
                                      ui->start_temp_button};
    // Each switch is wired to both slots, and the id decides which one reacts: "AGS" stores the
    // state and sends the set, "AGS_Not_send" only stores and shows it. The two slots must
    // therefore never accept the same id.
    for (MOnOffButton *s : switches)
        connect(s, SIGNAL(onoffStatusChanged(QString,bool)), this, SLOT(AGS_en_change_slot(QString,bool)));
    for (MOnOffButton *s : switches)
        connect(s, SIGNAL(onoffStatusChanged(QString,bool)), this, SLOT(AGS_en_change_slot_Not_send(QString,bool)));
    const struct
    {
        KxIconButton *dec;
        KxIconButton *add;
        const char *slot;
    } arrows[] = {
        {ui->battery_min_dec, ui->battery_min_add, SLOT(battery_levels_min_change_slot(QString))},
        {ui->battery_goal_dec, ui->battery_goal_add, SLOT(battery_levels_goal_change_slot(QString))},
        {ui->run_time_min_dec, ui->run_time_min_add, SLOT(RunTime_Limits_min_change_slot(QString))},
        {ui->run_time_max_dec, ui->run_time_max_add, SLOT(RunTime_Limits_max_change_slot(QString))},
        {ui->quiet_time_start_dec, ui->quiet_time_start_add, SLOT(QuietTime_start_change_slot(QString))},
        {ui->quiet_time_end_dec, ui->quiet_time_end_add, SLOT(QuietTime_end_change_slot(QString))},
        {ui->start_temp_dec, ui->start_temp_add, SLOT(Start_Temp_change_slot(QString))},
    };
    // Both arrows of a pair share one slot; the slot tells them apart by the id, "dec" or "add".
    for (const auto &a : arrows) {
        connect(a.dec, SIGNAL(btnClicked(QString)), this, a.slot);
        connect(a.add, SIGNAL(btnClicked(QString)), this, a.slot);
    }
    connect(ui->manustart, SIGNAL(btnClicked(QString)), this, SLOT(manual_start_stop_slot(QString)));
    connect(ui->manustop, SIGNAL(btnClicked(QString)), this, SLOT(manual_start_stop_slot(QString)));
    connect(this, SIGNAL(agsclose_signal()), control, SLOT(rvags_baricon_hide()));
    // The frame lives on the builder's stack: the controller copies it
    // during the emission.
    connect(this, SIGNAL(saveheadsenddatasig(unsigned char*,long)), control,
            SLOT(saveheadsenddata(unsigned char*,long)), Qt::DirectConnection);
    ui->reset_button->setDisableState(true);

    // Emits the switches' own signals so that the flag and the picture are set together by the
    // slot connected above. The _Not_send ids keep these defaults from being sent to the module
    // and overwriting the settings it holds.
    emit ui->AGS_en_button->onoffStatusChanged(QStringLiteral("AGS_Not_send"), true);
    emit ui->start_temp_button->onoffStatusChanged(QStringLiteral("ST_Not_send"), true);
    emit ui->quiet_time_button->onoffStatusChanged(QStringLiteral("QT_Not_send"), true);
    emit ui->bettery_levels_button->onoffStatusChanged(QStringLiteral("BL_Not_send"), true);

    // Asks the module for its settings; until the answer reaches AGSDateRequestResponse() the view
    // shows its defaults. This must come after the saveheadsenddatasig connection, or the frame
    // would go nowhere.
    VEXV3AGSState(1);

    qCDebug(lcVex) << "VEXfunviewAGS" << "            [========!!!!]setcurVEXView(1)";
    AppData::GetInstance()->setcurVEXView(1);
    qCDebug(lcVex) << "VEXfunviewAGS";
}

VEXfunviewAGS::~VEXfunviewAGS()
{
    // The connections still stand at this point, because QObject's destructor drops them later.
    // That lets both the close signal and the 0x21 frame with value 2 reach the controller.
    emit agsclose_signal();
    VEXV3AGSState(2);
    // Frees only the struct of pointers; the widgets are children of this view and go with the
    // QWidget base.
    delete ui;
}

void VEXfunviewAGS::emitFrame(unsigned char id, const unsigned char *payload, int length, const char *format)
{
    // A local object, so its bytes are valid only until this method returns. A queued connection
    // to saveheadsenddatasig would receive a dangling pointer.
    VEXSentFrame frame(id, payload, length);
    emit saveheadsenddatasig(frame.bytes, frame.length);
    frame.print(format);
}

void VEXfunviewAGS::ShowBattery_Temp(unsigned short millivolts, short fahrenheit)
{
    // Millivolts are shown as volts with one decimal, so 12600 reads "12.6 V".
    ui->battery_level_label->setText(QString::number(millivolts / 1000.0, 'f', 1) + QStringLiteral(" V"));
    ui->temp_label->setText(QString::number(fahrenheit) + QStringLiteral("°F"));
}

// Decodes the status bits: 0x01 fault, 0x02 manual mode, 0x04 running, 0x08 auto-start switched
// off, 0x10 start failure to report, 0x20 manual start disabled. For example 0x10 with retry 3
// shows "Retry(3/5)", while 0x11 with retry 5 enables the reset button and shows the failure text
// or a listed fault code.
void VEXfunviewAGS::AGS_Status(unsigned char status, unsigned char retry, unsigned char faultCode)
{
    genFault = status & 0x01;
    if (status & 0x04) {
        ui->gen_state_icon->setDisableMode(0);
        ui->gunrun_label->setStyleSheet(QStringLiteral("color:rgb(139,195,74);"));
        ui->gunrun_label->setText(tr("Generator Running"));
        ui->start_fail_retry_label->clear();
        ui->reset_button->setDisableState(true);
    } else {
        ui->gen_state_icon->setDisableMode(1);
        ui->gunrun_label->setStyleSheet(QStringLiteral("color:rgb(244,67,54);"));
        ui->gunrun_label->setText(tr("Generator Stop"));
    }
    ui->manual_auto_state->setText(status & 0x02 ? tr("Manual mode") : tr("Auto mode"));
    // Works one way: a set bit turns the switch off, a clear bit leaves it as it is. The _Not_send
    // id keeps this from sending a set in reply.
    if (status & 0x08)
        emit ui->AGS_en_button->onoffStatusChanged(QStringLiteral("AGS_Not_send"), false);
    ui->manustart->setDisableState(status & 0x20);
    // Without the start-failure bit the retry count and fault code are ignored, and the reset
    // button keeps its state unless the running branch above has disabled it.
    if (!(status & 0x10)) {
        ui->start_fail_retry_label->clear();
        return;
    }
    // Counts 1 to 4 are retries in progress and 0 shows nothing. From 5 on, the fault bit decides
    // below what is shown.
    if (retry <= 4) {
        if (retry == 0)
            ui->start_fail_retry_label->clear();
        else
            ui->start_fail_retry_label->setText(tr("Start Fail!!! Retry(%1/5)").arg(retry));
        return;
    }
    // The general text is set first so that AGS_Faultcode() can overwrite it; for an unlisted code
    // "Generator Start Fail" stays on display.
    if (genFault) {
        ui->reset_button->setDisableState(false);
        ui->start_fail_retry_label->setText(tr("Generator Start Fail"));
        AGS_Faultcode(faultCode);
    } else {
        ui->reset_button->setDisableState(true);
        ui->start_fail_retry_label->clear();
    }
}

void VEXfunviewAGS::AGS_Faultcode(unsigned int code)
{
    for (unsigned char listed : kFaultCodes) {
        if (code == listed) {
            // The byte holds two decimal digits, one in each half: 0x27 gives 2 * 10 + 7 and is
            // shown as 27. Printing the raw value would show 39.
            const unsigned int decimal = ((code >> 4) & 0x0F) * 10 + (code & 0x0F);
            ui->start_fail_retry_label->setText(QStringLiteral("Fault Code:%1").arg(decimal));
            return;
        }
    }
}

void VEXfunviewAGS::AGSDateRequestResponse(unsigned char *data, int)
{
    // A null pointer is ignored and the current settings stay. Otherwise data must point to the
    // ten payload bytes, with the enable bits first, not to the start of the frame.
    if (!data)
        return;
    agsEnable = data[0] & 0x01;
    startTempEnable = data[0] & 0x02;
    quietTimeEnable = data[0] & 0x04;
    batteryLevelsEnable = data[0] & 0x08;
    // Each byte counts steps above a fixed base, so a start level byte of 10 means 10500 + 1000 =
    // 11500 mV. AGS_Custom_reset() applies the inverse, so bases and steps must change in both
    // places together.
    startBatteryMv = 10500 + 100 * data[1];
    stopBatteryMv = 13200 + 100 * data[2];
    runTimeMin = 10 + 10 * data[3];
    runTimeMax = 120 + 10 * data[4];
    startTempF = 65 + data[5];
    quietStartHour = data[6];
    quietStartMinute = data[7];
    quietStopHour = data[8];
    quietStopMinute = data[9];
    // Moves the switches to the received states through the slot that does not send, so the
    // module's answer does not trigger a new 0x23 frame.
    emit ui->AGS_en_button->onoffStatusChanged(QStringLiteral("AGS_Not_send"), agsEnable);
    emit ui->start_temp_button->onoffStatusChanged(QStringLiteral("ST_Not_send"), startTempEnable);
    emit ui->quiet_time_button->onoffStatusChanged(QStringLiteral("QT_Not_send"), quietTimeEnable);
    emit ui->bettery_levels_button->onoffStatusChanged(QStringLiteral("BL_Not_send"), batteryLevelsEnable);
    UpdateUI();
}

void VEXfunviewAGS::normaliseQuietTimes()
{
    normaliseTime(quietStartHour, quietStartMinute);
    normaliseTime(quietStopHour, quietStopMinute);
}

void VEXfunviewAGS::UpdateUI()
{
    // Normalised before the equality test too: 22:55 and 22:00 from the
    // module are equal once the minute rule has run.
    normaliseQuietTimes();
    if (quietStartHour == quietStopHour && quietStartMinute == quietStopMinute) {
        // Equal times are pulled apart by moving the stop 10 minutes on: 22:00 to 22:00 becomes
        // 22:00 to 22:10. With both at 23:50 the stop becomes 24:00, which the second
        // normalisation turns into 0:00. The members themselves change, so the next set sent
        // carries the adjusted time.
        quietStopMinute = quietStartMinute + 10;
        if (quietStopMinute > 50) {
            quietStopHour = quietStartHour + 1;
            quietStopMinute = 0;
        }
        normaliseQuietTimes();
    }

    auto hourText = [](int hour, QString &suffix) {
        // Hours 13 to 23 map to 01 to 11 PM, noon stays 12 PM, and midnight is written as 00 AM.
        // The index stays inside the table because the hours were normalised above.
        if (hour > 12) {
            suffix = QStringLiteral("PM");
            return QString::fromLatin1(kTwoDigits[hour - 12]);
        }
        suffix = hour == 12 ? QStringLiteral("PM") : QStringLiteral("AM");
        return QString::fromLatin1(kTwoDigits[hour]);
    };
    auto minuteText = [](int minute) {
        // Pads single digits, so minute 0 reads "00"; larger values need no padding.
        return minute <= 9 ? QString::fromLatin1(kTwoDigits[minute]) : QString::number(minute);
    };
    QString startSuffix;
    QString stopSuffix;
    const QString startHour = hourText(quietStartHour, startSuffix);
    const QString stopHour = hourText(quietStopHour, stopSuffix);
    qCDebug(lcVex) << "UpdateUI" << __LINE__ << "Quiet_Stop_Time_hour= " << quietStopHour;
    const QString stopMinute = minuteText(quietStopMinute);
    qCDebug(lcVex) << "UpdateUI" << "showminu2= " << stopMinute;

    // One decimal is enough to make every press visible, because the two battery settings move in
    // steps of 100 mV.
    ui->battery_goal_label->setText(QString::number(stopBatteryMv / 1000.0, 'f', 1) + QStringLiteral(" V"));
    ui->run_time_min_label->setText(QStringLiteral("%1").arg(runTimeMin));
    ui->run_time_max_label->setText(QStringLiteral("%1").arg(runTimeMax));
    ui->battery_min_label->setText(QString::number(startBatteryMv / 1000.0, 'f', 1) + QStringLiteral(" V"));
    ui->quiet_time_start_label->setText(startHour + QLatin1Char(':') + minuteText(quietStartMinute) + startSuffix);
    ui->quiet_time_end_label->setText(stopHour + QLatin1Char(':') + stopMinute + stopSuffix);
    ui->start_temp_label->setText(QStringLiteral("%1").arg(startTempF) + QStringLiteral("°F"));
}

void VEXfunviewAGS::stepSetting(int &value, const QString &id, int step, int minimum, int maximum)
{
    // Clamps rather than refuses: a press at the limit leaves the value there, yet the set is
    // still sent. An id other than "dec" or "add" changes nothing but also redraws and sends.
    if (id == QLatin1String("dec"))
        value = qMax(value - step, minimum);
    else if (id == QLatin1String("add"))
        value = qMin(value + step, maximum);
    // Comes before the send because UpdateUI() may correct the quiet times, and the frame should
    // carry what the labels show.
    UpdateUI();
    AGS_Custom_reset();
}

void VEXfunviewAGS::battery_levels_min_change_slot(QString id)
{
    // The minimum equals the base subtracted in AGS_Custom_reset(), which keeps the encoded byte
    // from going below 0; this range is sent as 0 to 20. The other bounded settings follow the
    // same rule.
    stepSetting(startBatteryMv, id, 100, 10500, 12500);
}

void VEXfunviewAGS::battery_levels_goal_change_slot(QString id)
{
    stepSetting(stopBatteryMv, id, 100, 13200, 14500);
}

void VEXfunviewAGS::RunTime_Limits_min_change_slot(QString id)
{
    stepSetting(runTimeMin, id, 10, 10, 30);
}

void VEXfunviewAGS::RunTime_Limits_max_change_slot(QString id)
{
    // Sent as 0 to 18, since (300 - 120) / 10 is 18.
    stepSetting(runTimeMax, id, 10, 120, 300);
}

void VEXfunviewAGS::Start_Temp_change_slot(QString id)
{
    stepSetting(startTempF, id, 1, 65, 85);
}

void VEXfunviewAGS::stepQuietTime(int &hour, int &minute, int otherHour, int otherMinute, const QString &id)
{
    const bool add = id == QLatin1String("add");
    if (add || id == QLatin1String("dec")) {
        // Compared in range: 24:00 and 00:00 are the same time, and a start
        // equal to the stop time would make the quiet time empty.
        stepTime(hour, minute, add);
        normaliseTime(hour, minute);
        // Landing on the other time takes a second step in the same direction, so the press jumps
        // over it: with the stop at 8:00, raising the start from 7:50 gives 8:10.
        if (hour == otherHour && minute == otherMinute) {
            stepTime(hour, minute, add);
            normaliseTime(hour, minute);
        }
    }
    UpdateUI();
    AGS_Custom_reset();
}

void VEXfunviewAGS::QuietTime_start_change_slot(QString id)
{
    // The time being moved is passed first and changed through references; the other pair is only
    // compared against. The stop slot passes them the other way round.
    stepQuietTime(quietStartHour, quietStartMinute, quietStopHour, quietStopMinute, id);
}

void VEXfunviewAGS::QuietTime_end_change_slot(QString id)
{
    stepQuietTime(quietStopHour, quietStopMinute, quietStartHour, quietStartMinute, id);
}

void VEXfunviewAGS::AGS_en_change_slot(QString id, bool on)
{
    MOnOffButton *button = nullptr;
    bool *flag = nullptr;
    if (id == QLatin1String("AGS")) {
        button = ui->AGS_en_button;
        flag = &agsEnable;
    } else if (id == QLatin1String("ST")) {
        button = ui->start_temp_button;
        flag = &startTempEnable;
    } else if (id == QLatin1String("QT")) {
        button = ui->quiet_time_button;
        flag = &quietTimeEnable;
    } else if (id == QLatin1String("BL")) {
        button = ui->bettery_levels_button;
        flag = &batteryLevelsEnable;
    } else {
        // Leaves before the send, so the _Not_send ids, which also arrive here, produce no frame.
        return;
    }
    *flag = on;
    button->setOnoffStatus(on);
    AGS_Custom_reset();
}

void VEXfunviewAGS::AGS_en_change_slot_Not_send(QString id, bool on)
{
    // Stores and shows the state without calling AGS_Custom_reset(). Used for the initial defaults
    // and for states reported by the module.
    if (id == QLatin1String("AGS_Not_send")) {
        agsEnable = on;
        ui->AGS_en_button->setOnoffStatus(on);
    } else if (id == QLatin1String("ST_Not_send")) {
        startTempEnable = on;
        ui->start_temp_button->setOnoffStatus(on);
    } else if (id == QLatin1String("QT_Not_send")) {
        quietTimeEnable = on;
        ui->quiet_time_button->setOnoffStatus(on);
    } else if (id == QLatin1String("BL_Not_send")) {
        batteryLevelsEnable = on;
        ui->bettery_levels_button->setOnoffStatus(on);
    }
}

void VEXfunviewAGS::manual_start_stop_slot(QString id)
{
    // The ids are matched in exactly this spelling; any other id is ignored. Start is sent as 1
    // and stop as 2.
    if (id == QLatin1String("maunalstart")) {
        sendmaunaltovex(1);
    } else if (id == QLatin1String("maunalstop")) {
        sendmaunaltovex(2);
        // Clears the failure text at once instead of waiting for the next status.
        ui->start_fail_retry_label->clear();
    }
}

void VEXfunviewAGS::reset_slot(QString)
{
    // Relayed through a signal connected to AGS_USER_Reset() in the constructor, so the reset is
    // also visible to listeners outside this view.
    emit AGS_User_reset_siganl();
}

void VEXfunviewAGS::AGS_USER_Reset()
{
    // The view is cleared before the module has answered. If the fault persists, the next
    // AGS_Status() with the fault and failure bits and a retry count above 4 sets genFault and
    // enables the button again.
    ui->reset_button->setDisableState(true);
    ui->start_fail_retry_label->clear();
    setGenFault(false);
    const unsigned char value = 1;
    emitFrame(0x26, &value, 1, "=======>>>Send AGS RESET(0x26) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "AGS_USER_Reset" << "======>AGS RESET data = " << hex2(value);
}

void VEXfunviewAGS::sendstartags()
{
    // Repeats the request made at construction, again with value 1.
    VEXV3AGSState(1);
}

void VEXfunviewAGS::AGS_ChangedTo_RVVIew(QString id)
{
    // The bar reports its other buttons through the same signal; those need no frame here and are
    // passed on by exitVexView.
    if (id != QLatin1String("ID_vexrv"))
        return;
    const unsigned char value = 1;
    emitFrame(0x53, &value, 1, "=======>>>Send RV Control DATA Request(0x53) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "AGS_ChangedTo_RVVIew" << "======>Send (0x53) RV Control DATA REQUEST data = " << hex2(value);
}

void VEXfunviewAGS::VEXV3AGSState(unsigned char value)
{
    // The value is 1 when the view opens and 2 when it is destroyed.
    emitFrame(0x21, &value, 1, "=======>>>Send AGS DATA REQUEST(0x21) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "VEXV3AGSState" << "======>Send (0x21) AGS DATA REQUEST data = " << hex2(value);
}

void VEXfunviewAGS::sendmaunaltovex(unsigned char value)
{
    emitFrame(0x27, &value, 1, "=======>>>Send AGS Manual Control(0x27) to VEX [ %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "sendmaunaltovex" << "======>Send (0x27) AGS Manual Control data = " << hex2(value);
}

void VEXfunviewAGS::AGS_Custom_reset()
{
    // Encodes the settings as the inverse of AGSDateRequestResponse(), in the same byte order. The
    // member defaults, with all four switches on, give 0x0F, 10, 1, 1, 0, 15, 22, 0, 8, 0. The
    // whole set goes out each time, even when one value changed.
    const unsigned char set[10] = {
        static_cast<unsigned char>((agsEnable ? 0x01 : 0) | (startTempEnable ? 0x02 : 0) | (quietTimeEnable ? 0x04 : 0)
                                   | (batteryLevelsEnable ? 0x08 : 0)),
        static_cast<unsigned char>((startBatteryMv - 10500) / 100),
        static_cast<unsigned char>((stopBatteryMv - 13200) / 100),
        static_cast<unsigned char>((runTimeMin - 10) / 10),
        static_cast<unsigned char>((runTimeMax - 120) / 10),
        static_cast<unsigned char>(startTempF - 65),
        static_cast<unsigned char>(quietStartHour),
        static_cast<unsigned char>(quietStartMinute),
        static_cast<unsigned char>(quietStopHour),
        static_cast<unsigned char>(quietStopMinute),
    };
    // Ten payload bytes plus the five of overhead make 15, within the 16 that VEXFrame::MaxLength
    // allows.
    emitFrame(0x23, set, 10,
              "=======>>>Send AGS Control Set(0x23) to VEX [ %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x]\n");
    // These lines log the encoded bytes, not the units on screen: a start level of 11500 mV
    // appears as 0x0a.
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) data[1] = " << hex2(set[0]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Generator Start Battery Level= " << hex2(set[1]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Generator Stop Battery Level= " << hex2(set[2]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Run Time Limit MIN= " << hex2(set[3]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Run Time Limit MAX = " << hex2(set[4]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Start Temperature Value = " << hex2(set[5]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Quiet Start Time (hour) = " << hex2(set[6])
                   << "Quiet Start Time (minute) = " << hex2(set[7]);
    qCDebug(lcVex) << "AGS_Custom_reset" << "======>Send (0x23) Quiet Stop Time (hour) = " << hex2(set[8])
                   << "Quiet Stop Time (minute) = " << hex2(set[9]);
}

void VEXfunviewAGS::sendtimetovex()
{
    // The time is taken as seconds since the epoch, and fromTime_t() converts it to local time, so
    // the module receives local clock fields.
    const QDateTime now = QDateTime::fromTime_t(BaseControl::getInstance()->getCurrentTime());
    const QDate date = now.date();
    const QTime time = now.time();
    // The year is split in two with the low part first: 2024 is sent as 24, then 20. The fields
    // are plain binary numbers, so 14:05:09 goes out as 14, 5, 9.
    const unsigned char payload[7] = {
        static_cast<unsigned char>(date.year() % 100), static_cast<unsigned char>(date.year() / 100),
        static_cast<unsigned char>(date.month()),      static_cast<unsigned char>(date.day()),
        static_cast<unsigned char>(time.hour()),       static_cast<unsigned char>(time.minute()),
        static_cast<unsigned char>(time.second()),
    };
    emitFrame(0x29, payload, 7,
              "=======>>>Send AGS Time (0x29) to VEX [ %x %x %x %x %x %x %x %x %x %x %x ]\n");
    qCDebug(lcVex) << "sendtimetovex" << "======>Send (0x29) AGS Time Control data = " << hex2(payload[0]);
}
