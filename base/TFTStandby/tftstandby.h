#ifndef TFTSTANDBY_H
#define TFTSTANDBY_H

#include "base/baseview/baseview.h"
#include "panekit_export.h"

class Ui_TFTStandbyForm;

// The black page of display standby. One at a time, made by getInstance();
// it deletes itself whenever it hides. A tap first tries to close it, then
// asks the controller to leave standby. It refuses to close while its
// factory-reset flag is set, and during the controller's fake power-off
// unless the unit is reversing.
class PANEKIT_EXPORT TFTStandby : public BaseView
{
    Q_OBJECT

public:
    // The one view, made hidden on the UI layer 0 when there is none.
    static TFTStandby *getInstance();
    static bool instanceIsNull();

    ~TFTStandby() override;

    void setFactorReset(bool reset);

    static TFTStandby *s_TFTStandby;

public slots:
    void showTFTStandby();
    void hideTFTStandby();
    // Type 5: the outside temperature, in tenths of a degree above -40, into
    // a "temperatureDisp" label the host may have added.
    void canAirConditionChangedSlot(int type, int value);

signals:
    void exitTFTStandbySignal();
    void freshview();

private:
    explicit TFTStandby(QWidget *parent = nullptr);
    Q_DISABLE_COPY(TFTStandby)

    Ui_TFTStandbyForm *ui;
    bool mFactoryReset = false;
};

#endif
