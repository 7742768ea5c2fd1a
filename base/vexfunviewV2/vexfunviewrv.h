#ifndef VEXFUNVIEWRV_H
#define VEXFUNVIEWRV_H

#include "panekit_export.h"

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <initializer_list>

class BaseBar;
class KxIconButton;
class KxMultipleButton;
class Ui_vexfunviewrv;

// The RV control panel: tank and LP gas levels, two fault lamps, two room
// slides and an emergency button that run while held, and five load
// toggles. Functions the module reports as not fitted are hidden. The panel
// state is mirrored in VEXMainControl::rvCache, so a view opened again
// shows it at once. Every frame goes through saveheadsenddatasig into the
// controller's queue.
class PANEKIT_EXPORT VEXfunviewRV : public QWidget
{
    Q_OBJECT

public:
    // The screen the form is laid out for, and the view's height on it; on
    // the other unit the view and its widgets keep their shares of the screen.
    static constexpr int FormWidth = 1366;
    static constexpr int FormHeight = 768;
    static constexpr int ViewHeight = 760;

    explicit VEXfunviewRV(QWidget *parent = nullptr);
    ~VEXfunviewRV() override;

    // Presence: each hides or shows its function's widgets.
    void SetLPG(bool present);
    void SetFRESH(bool present);
    void SetLBLACK(bool present);
    void SetGRAY(bool present);
    void SetSPF(bool present);
    void SetFLT(bool present);
    void setbtn5(bool thb, bool thg, bool pump, bool whl, bool whv);
    void Setbtn3_shadow(bool slide1, bool slide2, bool emergency);
    // The loads' on-states as the module reports them.
    void showbtn5(bool thb, bool thg, bool pump, bool whl, bool whv);

    // Displays: the cache first, the widget only when the function is present.
    void showspf(bool fault);
    void showflt(bool fault);
    void showlwt(int level);
    void showbwt(int code);
    void showgwt(int code);
    void showfwt(int code);
    void UpdateUI(bool shorePowerFault, bool gasFault, unsigned int lpgLevel, unsigned int blackCode,
                  unsigned int grayCode, unsigned int freshCode);

    // 0x53: 1 start, 2 stop.
    void Unit2VEX(unsigned char value);
    // 0x51 from the ten control flags.
    void SendstatetoVEX();
    // A hold still under way when the view goes would leave the module's
    // last 0x51 saying extend, retract or emergency: this sends the frame
    // with those bits cleared. False (and nothing sent) when none is held.
    bool endHolds();

    bool getLPG() const { return m_lpg; }
    bool getFRESH() const { return m_fresh; }
    bool getBLACK() const { return m_black; }
    bool getGRAY() const { return m_gray; }
    bool getSPF() const { return m_spf; }
    bool getFLT() const { return m_flt; }

signals:
    void exitVexView(QString id);
    void exitrvViewSig(QString id);
    void rvclose_signal();
    void saveheadsenddatasig(unsigned char *data, long len);

public slots:
    void slidepressslot(QString btn);
    void slidereleased(QString btn);
    void change_contrl(int id, int value);
    void sendstartrv();

private:
    class HoldWatcher;

    void connectReleases();
    // A held button hidden or disabled loses its touch and never reports
    // its release: its hold ends here, as endHolds ends them all.
    void endHoldOf(KxIconButton *button);
    bool holding() const;
    void disconnectReleases();
    // The load flags follow what the toggles show.
    void takeLoadsFromToggles();
    static void showAll(std::initializer_list<QWidget *> widgets, bool show);

    Ui_vexfunviewrv *ui;
    BaseBar *baseBar = nullptr;
    QPixmap m_redPot;
    QPixmap m_greenPot;
    QPixmap m_slideOnRed;
    QPixmap m_slideOnGreen;
    QPixmap m_slideOff;
    QPixmap m_agsIcon;
    QPixmap m_agsDisable;
    bool m_slide1Extend = false;
    bool m_slide1Retract = false;
    bool m_slide2Extend = false;
    bool m_slide2Retract = false;
    bool m_thb = false;
    bool m_thg = false;
    bool m_pump = false;
    bool m_emergency = false;
    bool m_whl = false;
    bool m_whv = false;
    bool m_lpg = true;
    bool m_fresh = true;
    bool m_black = true;
    bool m_gray = true;
    bool m_spf = true;
    bool m_flt = true;
    // slide1E, slide1R, slide2E, slide2R, EMC
    KxIconButton *m_holdButtons[5] = {};
    HoldWatcher *m_holdWatcher = nullptr;
};

#endif
