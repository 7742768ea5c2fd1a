#ifndef VEXFUNVIEWAGS_H
#define VEXFUNVIEWAGS_H

#include "panekit_export.h"

#include <QString>
#include <QWidget>

class BaseBar;
class Ui_vexfunviewags;

// The generator auto-start view: what the module reports of the generator
// (battery, temperature, running, mode, retries, faults), the auto-start
// settings with their arrows and enable switches, manual start and stop and
// the fault reset. The module holds the settings: the view asks for them on
// creation and sends the whole set back on every change. Every frame goes
// through saveheadsenddatasig into the controller's queue.
class PANEKIT_EXPORT VEXfunviewAGS : public QWidget
{
    Q_OBJECT

public:
    // The screen the form is laid out for, and the view's height on it; on
    // the other unit the view and its widgets keep their shares of the screen.
    static constexpr int FormWidth = 1366;
    static constexpr int FormHeight = 768;
    static constexpr int ViewHeight = 760;

    explicit VEXfunviewAGS(QWidget *parent = nullptr);
    ~VEXfunviewAGS() override;

    void ShowBattery_Temp(unsigned short millivolts, short fahrenheit);
    void AGS_Status(unsigned char status, unsigned char retry, unsigned char faultCode);
    void AGSDateRequestResponse(unsigned char *data, int len);
    void AGS_Faultcode(unsigned int code);
    void setGenFault(bool fault) { genFault = fault; }
    bool getGenFault() const { return genFault; }
    // Normalises the quiet times, then rewrites the seven value labels.
    void UpdateUI();

    // Frame builders.
    void sendtimetovex();
    void VEXV3AGSState(unsigned char value);
    void sendmaunaltovex(unsigned char value);
    void AGS_Custom_reset();

    // The settings as they stand (for the host and tests).
    bool agsEnabled() const { return agsEnable; }
    bool startTemperatureEnabled() const { return startTempEnable; }
    bool quietTimeEnabled() const { return quietTimeEnable; }
    bool batteryLevelsEnabled() const { return batteryLevelsEnable; }

signals:
    void exitVexView(QString id);
    void saveheadsenddatasig(unsigned char *data, long len);
    void AGS_User_reset_siganl();
    void exitagsViewSig(QString id);
    void agsclose_signal();

private slots:
    void battery_levels_min_change_slot(QString id);
    void battery_levels_goal_change_slot(QString id);
    void RunTime_Limits_min_change_slot(QString id);
    void RunTime_Limits_max_change_slot(QString id);
    void QuietTime_start_change_slot(QString id);
    void QuietTime_end_change_slot(QString id);
    void Start_Temp_change_slot(QString id);
    void AGS_USER_Reset();
    void reset_slot(QString id);
    void sendstartags();
    void AGS_ChangedTo_RVVIew(QString id);
    void AGS_en_change_slot(QString id, bool on);
    void AGS_en_change_slot_Not_send(QString id, bool on);
    void manual_start_stop_slot(QString id);

private:
    // One arrow press on a bounded setting, then the display and the set.
    void stepSetting(int &value, const QString &id, int step, int minimum, int maximum);
    // One arrow press on a quiet time; the other time is the one it may
    // not equal.
    void stepQuietTime(int &hour, int &minute, int otherHour, int otherMinute, const QString &id);
    // Brings both quiet times into 0..23 and 0..50.
    void normaliseQuietTimes();
    // Hands the frame to the controller's queue, then prints it.
    void emitFrame(unsigned char id, const unsigned char *payload, int length, const char *format);

    Ui_vexfunviewags *ui;
    BaseBar *baseBar;
    bool agsEnable = true;
    bool startTempEnable = true;
    bool quietTimeEnable = true;
    bool batteryLevelsEnable = true;
    int startBatteryMv = 11500;
    int stopBatteryMv = 13300;
    int runTimeMin = 20;
    int runTimeMax = 120;
    int startTempF = 80;
    int quietStartHour = 22;
    int quietStartMinute = 0;
    int quietStopHour = 8;
    int quietStopMinute = 0;
    bool genFault = false;
};

#endif
