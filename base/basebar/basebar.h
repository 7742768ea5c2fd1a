#ifndef BASEBAR_H
#define BASEBAR_H

#include "panekit_export.h"

#include "infomodule/candatabuffer.h"
#include "infomodule/infomodule.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class ComMessage;
class KxBackgroundImage;
class KxIconButton;
class KxRollingText;
class Ui_ComBar;

// The system bar: a vertical strip laid out 136x768 beside the main area
// with the home, menu, display and split-screen buttons, the clock, the mute
// and Bluetooth icons, the phone-link buttons, the source title and the
// vehicle-module buttons.
//
// Besides the widgets of its form the bar looks up further widgets by object
// name (a host's own indicators) and skips each one that is missing. The
// constructor's lookups see only what exists while it runs: a host bar
// derived from this class adds its widgets through the protected
// constructor's form builder.
class PANEKIT_EXPORT BaseBar : public QWidget
{
    Q_OBJECT

public:
    enum BarState {
        StateIosMirror = 0x2,
        StateInitial = 0x8,
        StateCarPlay = 0x20,     // setting it clears StateAndroidAuto
        StateAndroidAuto = 0x40,
        StateAutoLink = 0x80,
        StateBtConnected = 0x100,
        StateAirPlay = 0x200
    };
    Q_ENUM(BarState)

    // The size the form is laid out for; a bar on another rectangle scales
    // its children by its rectangle over this one.
    static const int FormWidth = 136;
    static const int FormHeight = 768;
    static const int SplitClickGuardMs = 4000;

    BaseBar(QRect rect, QWidget *parent = nullptr, int homeBarOfSource = 0);
    ~BaseBar() override;

    // --- Construction and state
    int getHomeBarOfSource() const { return m_homeBarOfSource; }
    void setHomeBarOfSource(int source) { m_homeBarOfSource = source; }
    void setBarOnLeft(bool left) { m_barOnLeft = left; }
    void setDisActivity(QString activity) { m_disActivity = activity; }
    void setHomeBtnShow(bool show);
    void hideHomeBtnAndTitle();
    void setSplitScreenSupport(bool support);
    void hideCPAABtn();
    void setState(BarState state, bool on);
    void setBarState(BarState state, bool on);
    int state() const { return m_state; }
    void refreshComBar();
    void initButtonSignalsAndSlot();
    void signalSlotsConnect();
    void switchFont();
    void changeUIBySource(const QString &source);

    // --- Indicators
    void showTimer();
    void setMuteState(bool mute);
    void initVolumeIcon();
    void getActiveTracksStreamType(QMap<QString, int> &streams);
    void setBtSignal(int level);
    void setBattery(int level);
    void initgsmsignalandbattery();
    void setRadioState(unsigned int state);
    void setAirConditionState(QString key, int value);
    void setTitleLab();
    void setCurrentTitle(QString text, int fontSize);
    void refreshSplitScreenBtn(bool on);
    // Shows tip on the bar's notice strip for ms; returns the timer id.
    int notifyADAS(const QString &tip, int ms);

    // Shared by every bar of the process.
    static bool s_gBasebarMute;
    static quint8 s_gBasebarVolVal;
    static qint64 m_lastSplitClickTime;

signals:
    void btnClickedSig(QString id);
    void btnClickedSigToCp();
    void screenOffSig();
    void SendAdditionalMuteState(bool isMute);
    void sigBasebarBrightnessChanged(int value);
    void AirConditionChangeSig(int val);
    void sigReqCanDataFromCanmodule();

public slots:
    void ShowScreenSaver();
    void manualGearShiftTipSlot(int type);
    void showAudioSrcTips(int Audiorc, bool isShow);
    void refreshComBarSlot();
    void DispStateSlot(int state);
    void updatetmpsui();
    void showhide_btn_rv_ags_slot(QString id, bool show);

private slots:
    void showTimerSlot();
    void Sync_time_Slot(QString currentTime);
    void refreshTpmsWarnSlot(bool show);
    void clickTpmsSlot(QString id);
    void btnClicked(QString id);
    void tousb();
    void btnLongClicked(QString id);
    void btnReleased(QString id);
    void homeLongPress();
    void homeLongRelease();
    void maskClicked(QPoint pos);
    void entryChangedSlot(QString activityName, QVariant data);
    void startBTSourceSlot();
    void buttonClicked(int id, int value);
    void volumeChanged(QString volumeName, int value, bool isMute);
    void refreshMuteBtnSlot();
    void brightnessChangeSlot(int value);
    void vexSWCBatteryStatus(int lstatus, int rstatus);
    void lrBatPressSlot();
    void btnClickeAndActionBySelf(QString id);
    void changeAAState(bool state);
    void slotCanModuleNewData(CAN_DATA_BUFFER can_data_buffer);
    void DvrTopBarSlot(bool show);

protected:
    // Builds the bar's widgets on it; the bar's own is setupComBar.
    using FormBuilder = std::function<void(QWidget *bar, Ui_ComBar *form)>;
    BaseBar(QRect rect, QWidget *parent, int homeBarOfSource, const FormBuilder &buildForm);
    static void setupComBar(QWidget *bar, Ui_ComBar *form);

    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // A volume repeat never outlives the bar on screen.
    void hideEvent(QHideEvent *event) override;

private:
    // One held volume button: its repeat timer and the button that started it.
    struct VolumeRepeat
    {
        int timerId = 0;
        QPointer<QWidget> source;
        bool tracksSource = false;
    };

    void startVolumeRepeat(VolumeRepeat &repeat);
    void stopVolumeRepeat(VolumeRepeat &repeat);
    // One repeat tick: the key, unless the starting button has gone.
    void volumeRepeatTick(VolumeRepeat &repeat, int key);
    void battBlinkTick();
    // The low-battery picture, shown and blinking.
    void showLowBattery(KxBackgroundImage *battery);
    void stopBattBlink();
    bool infoState(const QString &key) const;
    int infoInt(const QString &key) const;
    void toggleSplitScreen();
    void showSiriusXmTitle(KxRollingText *title, QLabel *titleBkg);

    Ui_ComBar *m_form;
    int m_state = StateInitial;
    int m_homeBarOfSource;
    bool m_barOnLeft = true;
    QString m_disActivity;
    QSharedPointer<InfoModule> m_infoModule;
    bool m_hasInfoPlugin = false;
    VolumeRepeat m_volDown;
    VolumeRepeat m_volUp;
    int m_battBlinkTimerId = 0;
    bool m_battImageShown = false;
    QPointer<ComMessage> m_notice;  // a child of the UI layer, not of the bar
    int m_noticeTimerId = 0;
    QTimer *m_tpmsTimer = nullptr;
    KxIconButton *m_phoneLinkBtn = nullptr;
    KxIconButton *m_carPlayBtn = nullptr;
    KxIconButton *m_taBtn = nullptr;
    KxIconButton *m_tpBtn = nullptr;
    KxIconButton *m_stBtn = nullptr;
    KxIconButton *m_siriBtn = nullptr;
    KxIconButton *m_splitBtn = nullptr;
    int m_splitClickGuard = SplitClickGuardMs;

    static bool s_firstBar;
};

#endif
