#ifndef REVERSEVIEW_H
#define REVERSEVIEW_H

#include "base/basecontrol/mcutypes.h"
#include "panekit_export.h"

#include "infomodule/candatabuffer.h"

#include <QRect>
#include <QString>
#include <QWidget>

class KxRollingText;
class MyReverseCallback;
class QTimer;

namespace videoin {
class KXVideoIn;
}
namespace reversectrl {
class KXReverseControl;
}

// The full-screen overlay of reverse gear. The camera picture lies on a
// display plane below the user interface: the view paints a transparent hole
// over it, names the camera the vehicle module chose, and turns dark with a
// notice once the signal has been missing on three polls in a row.
class PANEKIT_EXPORT ReverseView : public QWidget
{
    Q_OBJECT

public:
    ReverseView(const QRect &rect, QWidget *parent);
    ~ReverseView() override;

    void showOPSInitView(int);
    void ReverseOffPrePro();
    void req360CmeraInfo();

    static constexpr int SignalPollMs = 1000;
    static constexpr int UILayerDelayMs = 100;
    // Polls without a signal that turn the picture dark.
    static constexpr int MissesToDark = 3;

signals:
    void CanViewTxDataSig(CAN_TX_DATA_BUFFER tx_data);
    void sigReqCloseCanScreen();
    void sigReverseViewReqCanData(bool);
    void hideReverseViewSig();
    void sigReqCanData();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void checkSignalTimeout();
    void noSignalPaintTimeout();
    void asslineFirstShowTimeout();
    void enableUILayerSlot();
    void cameraButtonPressedSlot(QString id);
    void parkingAssistButtonPressedSlot(QString id);
    void FRCameraSwitchBtnClicked(bool val);
    void camera360MenuBackBtnClicked(QString id);
    void CanViewNewDataSlot(CAN_DATA_BUFFER can_data_buffer);
    void iconButtonClickedSlot(QString id);
    void assistLineChangedSlot();
    void camera360BtnClicked(QString id);
    void vexEventChangeSlot(int event);

private:
    // A place of the 1366x768 layout on this view's size.
    QRect scaled(const QRect &place) const;

    // What this view took from the platform, and gives back when it goes:
    // a newer view never shares them.
    videoin::KXVideoIn *m_videoIn = nullptr;
    reversectrl::KXReverseControl *m_reverseCtrl = nullptr;
    MyReverseCallback *m_callback = nullptr;
    QTimer *m_signalTimer = nullptr;
    QTimer *m_uiLayerTimer = nullptr;
    KxRollingText *m_cameraText = nullptr;
    // Without the services there is no picture: the view says so.
    bool m_signalPresent = false;
    int m_missCount = 0;
    bool m_reverseOff = false;
};

#endif
