#ifndef VEXFUNVIEWV2_H
#define VEXFUNVIEWV2_H

#include "base/vexfunviewV2/vexframe.h"
#include "panekit_export.h"
#include "util/formscale.h"

#include <QRect>
#include <QString>
#include <QWidget>

class ComMessage;
class KxIconButton;
class KxMultipleButton;
class QLabel;
class QTimerEvent;
class Ui_VEXFunView;

// The blind-spot view: eight sensor zones around the car with their warning
// levels, a warning button per faulty sensor, a no-sensor button per sensor
// that is not fitted, and the last distance per sensor. It keeps no module
// data of its own: VEXMainControl fills it and calls it as frames arrive.
// A tap on a warning or no-sensor button shows the fault as a strip for
// three seconds.
class PANEKIT_EXPORT VEXFunViewV2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MessageTime = 3000;
    // The screen the form is laid out for; on the other unit the view and
    // its widgets keep their shares of the screen.
    static constexpr int FormWidth = 1024;
    static constexpr int FormHeight = 600;

    explicit VEXFunViewV2(QWidget *parent = nullptr);
    ~VEXFunViewV2() override;

    void setWaringLevelMsg(int sensor, unsigned char level);
    // Level 7 shows as 4; levels 5 and 6 leave the zone as it is.
    void setWarningLevel(int sensor, unsigned char level);
    void showHideWarningBtn(int sensor, bool show, unsigned char code);
    void showHideNoSensorBtn(int sensor, bool show);
    // 0xFF clears the label.
    void setDistanceValue(int sensor, unsigned char distance);
    // Null for a sensor outside 0..7.
    KxIconButton *getWarnBtn(int sensor);
    KxIconButton *getNoSensorBtn(int sensor);
    void showWarnMsg(QRect rect, QString const &text, int msec);

signals:
    void exitVexView();
    void showViewSig(QString id);
    void onoffStatusChanged(QString id, bool status);

private slots:
    void btnClickedSlot(QString id);
    void warnBtnClickedSlot(QString id);
    void noSensorBtnClicked(QString id);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    KxMultipleButton *zone(int sensor) const;
    QLabel *distanceLabel(int sensor) const;
    // The sensor an "ID_warn<k>" button id names, or -1.
    static int sensorOf(const QString &id);
    void showSensorMessage(const char *from, int sensor, const QString &id, KxIconButton *anchor,
                           const QString &text);

    Ui_VEXFunView *ui;
    unsigned char m_faultCodes[VEXFrame::SensorCount] = {};
    ComMessage *m_message = nullptr;
    int m_messageTimerId = 0;
    panekit::FormScale m_scale;
};

#endif
