#ifndef VEXFUNVIEWTPMS_H
#define VEXFUNVIEWTPMS_H

#include "panekit_export.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

class ComDialog;
class KxIconButton;
class KxMultipleButton;
class QLabel;
class QTimer;
class Ui_VEXTpmsInfo;

// The tyre-pressure view: six tyres around the car with pressure, status
// and sensor battery, and a clock. VEXMainControl keeps the tyre records and
// feeds them in; the view asks the module for tyre data while it exists. A
// tyre silent for 20 minutes is marked, and a tap on it brings up an error.
class PANEKIT_EXPORT VEXFunViewTPMS : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClockInterval = 2000;
    static constexpr int NoDataInterval = 1200000;
    static constexpr int DialogTime = 3000;
    // The screen the form is laid out for; on the other unit the view and
    // its widgets keep their shares of the screen.
    static constexpr int FormWidth = 1024;
    static constexpr int FormHeight = 600;

    explicit VEXFunViewTPMS(QWidget *parent = nullptr);
    ~VEXFunViewTPMS() override;

    void setTPMSData(unsigned char *data, int len);
    void retrancelationdata(int id);
    // Message 0x14 (1 start, 2 stop), sent at once; needs no view.
    static void VEXV2TPMSState(unsigned char value);

    void setTireStatus(int id, unsigned char status);
    void setTirePressure(int id, unsigned short pressure);
    void setTireTemperature(int id, unsigned char temperature);
    void setBatteryStatus(int id, unsigned char battery);
    void showDialog(QString const &msg);

    // The no-data timers, restarted by the controller on each tyre message.
    QTimer *m_FLtimer = nullptr;
    QTimer *m_FRtimer = nullptr;
    QTimer *m_MLtimer = nullptr;
    QTimer *m_MRtimer = nullptr;
    QTimer *m_RLtimer = nullptr;
    QTimer *m_RRtimer = nullptr;

    ComDialog *dialog() const { return m_dialog; }

signals:
    void exitVexView();
    void showViewSig(QString id);

public slots:
    void sendstarttovex();
    void timeupdateslot();
    void cleardataslot(QString id);
    void FLtireClearData();
    void FRtireClearData();
    void MLtireClearData();
    void MRtireClearData();
    void RLtireClearData();
    void RRtireClearData();

private slots:
    void btnClickedSlot(QString id);
    void dialogTimeSlot();

private:
    struct Tyre
    {
        QLabel *pressure;
        QLabel *temperature;
        QLabel *battery;
        KxMultipleButton *status;
        KxIconButton *tyre;
    };
    // False for an id that names no tyre.
    bool tyre(int id, Tyre &out) const;
    void markNoData(int id);
    QTimer *startNoDataTimer(const char *slot);

    Ui_VEXTpmsInfo *ui;
    QTimer *m_clockTimer;
    QPixmap m_noDataImage;
    QPixmap m_normalImage;
    ComDialog *m_dialog = nullptr;
    QTimer *m_dialogTimer = nullptr;
};

#endif
