#ifndef VEXMAINCONTROL_H
#define VEXMAINCONTROL_H

#include "base/basecontrol/mcutypes.h"
#include "base/vexfunviewV2/vexframe.h"
#include "panekit_export.h"

#include <QObject>
#include <QString>

class QTimer;
class QTimerEvent;
class VEXFunViewV2;
class VEXFunViewTPMS;
class VEXfunviewAGS;
class VEXfunviewRV;

// The one owner of the link to the vehicle interface module: it validates
// and dispatches the module's frames, keeps the last blind-spot and tyre
// data so that a view opened later shows them at once, creates and deletes
// the four module views, opens the blind-spot view by itself on a warning,
// paces the frames that go back (a ten-slot queue, one frame per 200 ms
// tick) and watches the module's heartbeat.
class PANEKIT_EXPORT VEXMainControl : public QObject
{
    Q_OBJECT

public:
    static constexpr int QueueSize = 10;
    static constexpr int TyreCount = 6;
    static constexpr int TyreRecordLength = 6;
    static constexpr int TickInterval = 200;
    static constexpr int PopupInterval = 3500;
    // Ticks in a row without a new heartbeat before the link counts as lost.
    static constexpr int MissedTicksLimit = 20;
    static constexpr int HeartbeatWrap = 99;

    struct QueueSlot
    {
        unsigned char data[VEXFrame::MaxLength];
        unsigned char length; // 0: empty
        bool sent;
    };

    // The RV panel's last state, written and read by the RV view so that a
    // view opened again shows it at once.
    struct RvCache
    {
        bool shorePowerFault = true;
        bool spfPresent = true;
        bool gasFault = true;
        bool fltPresent = true;
        int lpgLevel = 5;
        bool lpgPresent = true;
        int freshLevel = 3;
        bool freshPresent = true;
        int blackLevel = 3;
        bool blackPresent = true;
        int grayLevel = 3;
        bool grayPresent = true;
        bool thbOn = false;
        bool thgOn = false;
        bool pumpOn = false;
        bool whlOn = false;
        bool whvOn = false;
        bool thbPresent = true;
        bool thgPresent = true;
        bool pumpPresent = true;
        bool whlPresent = true;
        bool whvPresent = true;
        bool slide1Present = true;
        bool slide2Present = true;
        bool emergencyPresent = true;
    };

    // The controller, made on the first call with its connections to the
    // base controller and the "info" module; it lives until the process ends.
    static VEXMainControl *getInstance();

    explicit VEXMainControl(QObject *parent = nullptr);

    // show: the user opens the module views (the blind-spot view, and for
    // id 0 the tyre-pressure view on top); hide: all module views close.
    void showHideView(int id, bool show);
    // Each returns true only when it has just created its view.
    bool showHideBSD(bool show);
    bool showHideTPMS(bool show);
    bool showHideAGS(bool show);
    bool showHideRV(bool show);
    // Replay the stored state into a view just created.
    void initBSDDisplay();
    void initTPMSDisplay();

    // Link side: the heartbeat, and the module buttons and home icons.
    void vexconnectfollow(bool up);
    void ags_rv_icon_show(QString id, bool show);
    void setagshomeiconshow_slot(bool show);
    void setagsrvhomeiconable_slot(bool able);

    // Index of a tyre's no-data timer in the tyre-pressure view (front
    // left, front right, middle left, middle right, rear left, rear right),
    // or -1 for an id that names no tyre.
    static int tyreTimerIndex(unsigned char tyreId);

    // State as the views and the host read it.
    // The vexags button (in the RV view's bar) and the vexrv button (in the
    // generator view's bar) are offered and withdrawn together.
    bool agsFitted() const { return m_moduleButtonsOffered; }
    bool rvButtonShown() const { return m_moduleButtonsOffered; }
    unsigned int bsdLevels() const { return m_bsdLevels; }
    unsigned char bsdFaultByte() const { return m_bsdFaultByte; }
    unsigned char bsdDistance(int sensor) const;
    unsigned char bsdFaultCode(int sensor) const;
    // Record i (0..5) in the order 0x11, 0x12, 0x21, 0x22, 0x23, 0x24.
    const unsigned char *tyreRecord(int index) const;
    bool bsdPopupEnabled() const { return m_bsdPopup; }
    bool openedByUser() const { return m_openedByUser; }
    int popupTimerId() const { return m_popupTimerId; }
    int heartbeatCount() const { return m_heartbeatCount; }
    QTimer *tickTimer() const { return m_tickTimer; }
    VEXFunViewV2 *bsdView() const { return m_bsdView; }
    VEXFunViewTPMS *tpmsView() const { return m_tpmsView; }
    VEXfunviewAGS *agsView() const { return m_agsView; }
    VEXfunviewRV *rvView() const { return m_rvView; }

    // Written and read by the RV view only.
    RvCache rvCache;

signals:
    void vexSWCBatteryStatus(int lstatus, int rstatus);
    void vexEventChange(int event);

private slots:
    void vextimeoutstart();
    void saveheadsenddata(unsigned char *data, long len);
    void exitVEXViewSlot(QString id = QString());
    void onoffStatusChanged(QString id, bool status);

public slots:
    void ReceiveMcuVEXMsgSlot(MCUSRV_TO_MAIN_APP_T data);
    void reverseStartSlot();
    void showViewSlot(QString id);
    void cameraSigSlot(bool state);
    void sendstoptoVex();
    void rvags_baricon_hide();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void dispatch(const VEXFrame &frame);
    void onSwcAndCamera(const VEXFrame &frame);
    void onBsdLevels(const VEXFrame &frame);
    void onBsdFault(unsigned char fault);
    void onBsdPresence(unsigned char presence);
    void onBsdDistances(const VEXFrame &frame);
    void onTyre(const VEXFrame &frame);
    bool runBsdPopup();
    void applyBsdFault(unsigned char fault);
    void sendNow(const unsigned char *data, int length);
    // A one-byte request (data start or stop), sent at once.
    void sendRequest(unsigned char id, unsigned char value);
    void watchLink();
    void sendQueued();
    // Takes an unsent frame out of the queue; the later ones move up.
    void removeUnsent(int index);
    void setModuleButtons(bool on);

    // The tyre-pressure, generator and RV views forward what the dispatcher
    // decoded; each lives with its view's code.
    void tpmsShowRecord(const unsigned char *record);
    void tpmsTyreHeard(unsigned char tyreId, int timerIndex);
    void agsShowDisplay(const VEXFrame &frame);
    void agsShowValues(const VEXFrame &frame);
    void rvShowStatus(const VEXFrame &frame);
    void rvShowOptions(const VEXFrame &frame);

    static VEXMainControl *s_VEXMainInstance;

    QTimer *m_tickTimer;
    bool m_moduleButtonsOffered = true;
    VEXFunViewV2 *m_bsdView = nullptr;
    VEXFunViewTPMS *m_tpmsView = nullptr;
    VEXfunviewAGS *m_agsView = nullptr;
    VEXfunviewRV *m_rvView = nullptr;
    int m_popupTimerId = 0;
    int m_heartbeatCount = 0;
    int m_lastSeenHeartbeat = 0;
    int m_sentSinceEmpty = 0;
    int m_nextSlot = 0;
    int m_slotsInUse = 0;
    int m_queuedSinceEmpty = 0;
    bool m_agsRequestAnswered = false;
    bool m_rvRequestAnswered = false;
    int m_missedTicks = 0;
    QueueSlot m_queue[QueueSize] = {};
    QueueSlot m_compaction[QueueSize] = {};
    bool m_bsdPopup;
    bool m_openedByUser = false;
    unsigned int m_bsdLevels = 0;
    unsigned char m_bsdFaultByte = 0;
    unsigned char m_bsdPresence = 0;
    unsigned char m_distances[VEXFrame::SensorCount];
    unsigned char m_faultCodes[VEXFrame::SensorCount] = {};
    unsigned char m_tyres[TyreCount][TyreRecordLength] = {};
    // The module has sent a record for the tyre.
    bool m_tyreHeard[TyreCount] = {};
};

#endif
