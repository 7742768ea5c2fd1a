// The controller object, the frame dispatch, the stored blind-spot and tyre
// state, the view manager and the blind-spot popup. The link side (queue,
// tick, heartbeat) is in vexmaincontrol_link.cpp.

#include "base/vexfunviewV2/vexmaincontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "base/basecontrol/infomodulelookup.h"
#include "base/vexfunviewV2/vexfunviewv2.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/uimanager.h"
#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QTimer>
#include <QTimerEvent>

#include <cstring>

namespace {

// Byte 0 of each tyre record, in the controller's order.
const unsigned char kTyreIds[VEXMainControl::TyreCount] = {0x11, 0x12, 0x21, 0x22, 0x23, 0x24};
// The same tyres in the order of the tyre-pressure view's no-data timers:
// front left, front right, middle left, middle right, rear left, rear right.
const unsigned char kTyreTimerOrder[VEXMainControl::TyreCount] = {0x11, 0x12, 0x22, 0x23, 0x21, 0x24};

} // namespace

VEXMainControl *VEXMainControl::s_VEXMainInstance = nullptr;

VEXMainControl *VEXMainControl::getInstance()
{
    if (s_VEXMainInstance)
        return s_VEXMainInstance;
    s_VEXMainInstance = new VEXMainControl(nullptr);

    // Signal to signal: the status bar and the reverse view listen to the
    // information module.
    const QSharedPointer<InfoModule> info = panekit::infoModuleOf(panekit::infoFrameworkModule());
    // This block runs once, on the first call, so the information module has to be up by then for
    // these signals to reach it.
    if (info) {
        connect(s_VEXMainInstance, SIGNAL(vexSWCBatteryStatus(int,int)), info.data(), SIGNAL(vexSWCBatteryStatus(int,int)));
        connect(s_VEXMainInstance, SIGNAL(vexEventChange(int)), info.data(), SIGNAL(vexEventChange(int)));
    }
    BaseControl *base = BaseControl::getInstance();
    connect(base, SIGNAL(sigReceiveMcuVEXMsg(MCUSRV_TO_MAIN_APP_T)), s_VEXMainInstance,
            SLOT(ReceiveMcuVEXMsgSlot(MCUSRV_TO_MAIN_APP_T)));
    connect(base, SIGNAL(reverseStartSig()), s_VEXMainInstance, SLOT(reverseStartSlot()));
    return s_VEXMainInstance;
}

VEXMainControl::VEXMainControl(QObject *parent)
    : QObject(parent)
    , m_tickTimer(new QTimer(this))
{
    m_tickTimer->setObjectName(QStringLiteral("vexTickTimer"));
    connect(m_tickTimer, SIGNAL(timeout()), this, SLOT(vextimeoutstart()));
    // Every distance starts as "none", so a view opened before the first distance message shows
    // empty labels and not zeros.
    std::memset(m_distances, VEXFrame::NoDistance, sizeof m_distances);
    // Byte 0 identifies the record and stays fixed from here on; onTyre writes only the bytes
    // after it.
    for (int i = 0; i < TyreCount; ++i)
        m_tyres[i][0] = kTyreIds[i];
    m_bsdPopup = DataSaveControl::readSettingData(SetupStrIdConst::setupBSDPopup,
                                                  DataDefault::getDefault(SetupStrIdConst::setupBSDPopup), QString())
                     .toBool();
}

// The timer order differs from the record order: tyre 0x21 is record 2 but timer 4. Use this index
// for the timers, not for tyreRecord.
int VEXMainControl::tyreTimerIndex(unsigned char tyreId)
{
    for (int i = 0; i < TyreCount; ++i) {
        if (kTyreTimerOrder[i] == tyreId)
            return i;
    }
    return -1;
}

unsigned char VEXMainControl::bsdDistance(int sensor) const
{
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? m_distances[sensor] : VEXFrame::NoDistance;
}

unsigned char VEXMainControl::bsdFaultCode(int sensor) const
{
    // These codes can lag behind m_bsdFaultByte: a non-zero fault that arrives without a view is
    // entered only when the next view is filled.
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? m_faultCodes[sensor] : 0;
}

const unsigned char *VEXMainControl::tyreRecord(int index) const
{
    // The pointer leads to the live record, which the next message of that tyre may overwrite.
    return index >= 0 && index < TyreCount ? m_tyres[index] : nullptr;
}

void VEXMainControl::ReceiveMcuVEXMsgSlot(MCUSRV_TO_MAIN_APP_T data)
{
    const VEXFrame frame = VEXFrame::read(data.data, int(sizeof data.data));
    // Frames that are not accepted end here, so the handlers do not check validity again.
    if (frame.isAccepted())
        dispatch(frame);
}

// Blind-spot and tyre messages (0x31 to 0x34 and 0x41) are handled with or without a view, because
// their state is replayed into a view opened later. Messages 0x21, 0x24, 0x25 and 0x28 have an
// effect only while their view exists.
void VEXMainControl::dispatch(const VEXFrame &frame)
{
    switch (frame.id()) {
    case 0x07:
        onSwcAndCamera(frame);
        break;
    case 0x20:
        vexconnectfollow(frame.linkUp());
        break;
    case 0x21:
        if (frame.acknowledged() && m_agsView) {
            m_agsRequestAnswered = true;
            qCDebug(lcVex) << "ReceiveMcuVEXMsgSlot" << "AGS Data Request Response is OK!";
        }
        break;
    case 0x23:
        if (frame.acknowledged())
            qCDebug(lcVex) << "ReceiveMcuVEXMsgSlot" << "AGS Control Response is OK!";
        break;
    case 0x24:
        if (m_agsView)
            agsShowDisplay(frame);
        break;
    case 0x25:
        qCDebug(lcVex) << "checkcs ok!";
        if (m_agsView)
            agsShowValues(frame);
        break;
    case 0x28:
        if (m_rvView)
            rvShowStatus(frame);
        break;
    case 0x31:
        onBsdLevels(frame);
        break;
    case 0x32:
        onBsdFault(frame.d(0));
        break;
    case 0x33:
        onBsdPresence(frame.d(0));
        break;
    case 0x34:
        onBsdDistances(frame);
        break;
    case 0x41:
        onTyre(frame);
        break;
    case 0x53:
        if (m_rvView) {
            rvShowOptions(frame);
            m_rvRequestAnswered = true;
        }
        // Outside the view test on purpose of the home icon: it follows this option even when no
        // RV view is open.
        setagshomeiconshow_slot(frame.rvOption(VEXFrame::RvAgsFitted));
        break;
    default:
        break;
    }
}

void VEXMainControl::onSwcAndCamera(const VEXFrame &frame)
{
    AppData *data = AppData::GetInstance();
    const unsigned char battery = frame.swcBatteryByte();
    // The decoded states are compared, not the raw bytes, so a byte that changes without changing
    // the state is neither stored nor signalled.
    if (VEXFrame::swcBatteryState(battery) != VEXFrame::swcBatteryState(data->swcBatteryStatus())) {
        data->setSwcBatteryStatus(battery);
        emit vexSWCBatteryStatus(VEXFrame::swcBatteryState(battery), 1);
    }
    if (!frame.cameraRequested())
        return;
    const unsigned char choice = frame.cameraChoice();
    const unsigned char current = data->getVex2CameraState();
    qCDebug(lcVex) << "change camera view" << int(current) << int(choice);
    // The signal carries 0 in both branches, so the choice is stored before it is emitted. From
    // camera 0 a request for 2 selects 2; a second request for 2 goes back to 0 while reversing
    // and does nothing otherwise.
    if (choice != current) {
        data->setVex2CameraState(choice);
        emit vexEventChange(0);
    } else if (data->getIsReversing() && current != 0) {
        // Asking again for the camera already shown returns to the rear one.
        data->setVex2CameraState(0);
        emit vexEventChange(0);
    }
}

void VEXMainControl::onBsdLevels(const VEXFrame &frame)
{
    const unsigned int levels = frame.bsdLevels();
    // All eight levels sit in one word, so one comparison drops a repeat. A repeat therefore does
    // not extend the popup's time either.
    if (levels == m_bsdLevels)
        return;
    const unsigned int old = m_bsdLevels;
    // Stored before the popup runs, as a new view is filled from this member. With the old word it
    // would come up one message behind, and the return below would skip the correction.
    m_bsdLevels = levels;
    // A view the popup has just made was filled from the stored state.
    if (m_bsdPopup && !m_openedByUser && runBsdPopup())
        return;
    if (!m_bsdView)
        return;
    for (int k = 0; k < VEXFrame::SensorCount; ++k) {
        const unsigned char level = VEXFrame::bsdLevel(levels, k);
        if (level != VEXFrame::bsdLevel(old, k))
            m_bsdView->setWaringLevelMsg(k, level);
    }
}

void VEXMainControl::onBsdFault(unsigned char fault)
{
    m_bsdFaultByte = fault;
    // Zero clears all sensors at once. Any other byte concerns one sensor, so faults add up: one
    // for sensor 2 and then one for sensor 5 leave both buttons showing.
    if (fault == 0) {
        std::memset(m_faultCodes, 0, sizeof m_faultCodes);
        if (m_bsdView) {
            for (int k = 0; k < VEXFrame::SensorCount; ++k)
                m_bsdView->showHideWarningBtn(k, false, 0);
        }
        return;
    }
    // Without a view the byte alone is kept; the view's replay applies it.
    if (!m_bsdView)
        return;
    const int sensor = VEXFrame::bsdFaultSensor(fault);
    if (sensor < 0)
        return;
    const unsigned char code = VEXFrame::bsdFaultCode(fault);
    m_faultCodes[sensor] = code;
    m_bsdView->showHideWarningBtn(sensor, code != 0, code);
}

void VEXMainControl::onBsdPresence(unsigned char presence)
{
    m_bsdPresence = presence;
    if (!m_bsdView)
        return;
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        m_bsdView->showHideNoSensorBtn(k, !VEXFrame::bsdFitted(presence, k));
}

void VEXMainControl::onBsdDistances(const VEXFrame &frame)
{
    for (int k = 0; k < VEXFrame::SensorCount; ++k) {
        const unsigned char distance = frame.d(k);
        if (distance == m_distances[k])
            continue;
        // Stored without a view too, so that initBSDDisplay can fill the labels later.
        m_distances[k] = distance;
        if (m_bsdView)
            m_bsdView->setDistanceValue(k, distance);
    }
}

void VEXMainControl::onTyre(const VEXFrame &frame)
{
    qCDebug(lcVex) << "checkcs ok!";
    qCDebug(lcVex) << (m_tpmsView ? "tpms start is ok!" : "tpms stop is ok!");
    const unsigned char id = frame.tyreId();
    for (int i = 0; i < TyreCount; ++i) {
        unsigned char *record = m_tyres[i];
        if (record[0] != id)
            continue;
        // A tyre's first record is news even when it matches the zeros it
        // started from: the view still shows the form's look for it.
        const bool first = !m_tyreHeard[i];
        m_tyreHeard[i] = true;
        if (first || std::memcmp(record + 1, frame.tyreData(), VEXFrame::TyreDataLength) != 0) {
            std::memcpy(record + 1, frame.tyreData(), VEXFrame::TyreDataLength);
            qCDebug(lcVex) << "bdiff ok!";
            if (m_tpmsView)
                tpmsShowRecord(record);
        }
        break;
    }

    unsigned char warning = 0;
    for (const unsigned char *record : m_tyres) {
        if (record[4] != 0)
            warning = 1;
    }
    DataSaveControl::saveSettingData(SetupStrIdConst::showhidetpms, int(warning), QString(), true);
    AppData::GetInstance()->setVEXTmpsShowHide(warning);

    const int timer = tyreTimerIndex(id);
    if (m_tpmsView && timer >= 0)
        tpmsTyreHeard(id, timer);
}

bool VEXMainControl::runBsdPopup()
{
    showHideTPMS(false);
    const bool created = showHideBSD(true);
    if (m_popupTimerId)
        killTimer(m_popupTimerId);
    // Each change of the levels starts the time afresh: with changes at 0 s and 3 s the popup
    // closes at 6.5 s.
    m_popupTimerId = startTimer(PopupInterval, Qt::CoarseTimer);
    return created;
}

void VEXMainControl::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_popupTimerId || m_popupTimerId == 0) {
        QObject::timerEvent(event);
        return;
    }
    // The timer would repeat, so it is killed on its first shot.
    killTimer(m_popupTimerId);
    m_popupTimerId = 0;
    // The user may have opened the views since the popup started; the flag then keeps them open.
    // Otherwise this closes all module views, not just the blind-spot one.
    if (m_bsdView && m_bsdView->isVisible() && !m_openedByUser)
        showHideView(0, false);
}

void VEXMainControl::applyBsdFault(unsigned char fault)
{
    // Zero needs no work here: onBsdFault already cleared the codes when it arrived.
    if (fault == 0)
        return;
    const int sensor = VEXFrame::bsdFaultSensor(fault);
    if (sensor >= 0)
        m_faultCodes[sensor] = VEXFrame::bsdFaultCode(fault);
}

void VEXMainControl::initBSDDisplay()
{
    if (!m_bsdView)
        return;
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        m_bsdView->setWaringLevelMsg(k, VEXFrame::bsdLevel(m_bsdLevels, k));
    // Brings in a fault that arrived while no view existed. It has to come before the loop below,
    // which sets the warning buttons from m_faultCodes.
    applyBsdFault(m_bsdFaultByte);
    for (int k = 0; k < VEXFrame::SensorCount; ++k) {
        m_bsdView->showHideNoSensorBtn(k, !VEXFrame::bsdFitted(m_bsdPresence, k));
        m_bsdView->showHideWarningBtn(k, m_faultCodes[k] != 0, m_faultCodes[k]);
    }
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        m_bsdView->setDistanceValue(k, m_distances[k]);
}

void VEXMainControl::showHideView(int id, bool show)
{
    if (!show) {
        exitVEXViewSlot(QString());
        return;
    }
    // While this is set, onBsdLevels starts no popup and timerEvent closes nothing.
    // exitVEXViewSlot clears it.
    m_openedByUser = true;
    showHideBSD(true);
    if (id == 0)
        showHideTPMS(true);
}

bool VEXMainControl::showHideBSD(bool show)
{
    if (!show) {
        if (m_bsdView) {
            // The signatures must match those of the connects below. The slot appears without an
            // argument because moc also registers the form that its default argument allows.
            disconnect(m_bsdView, SIGNAL(exitVexView()), this, SLOT(exitVEXViewSlot()));
            disconnect(m_bsdView, SIGNAL(showViewSig(QString)), this, SLOT(showViewSlot(QString)));
            disconnect(m_bsdView, SIGNAL(onoffStatusChanged(QString,bool)), this, SLOT(onoffStatusChanged(QString,bool)));
            m_bsdView->hide();
            // This can run inside a signal of the view itself, as on a tap on its back button, so
            // the view must outlive the call. The pointer is cleared at once, and the handlers
            // then treat the view as gone.
            m_bsdView->deleteLater();
            m_bsdView = nullptr;
        }
        return false;
    }
    bool created = false;
    if (!m_bsdView) {
        m_bsdView = new VEXFunViewV2(kxappframework::UIManager::getUIHerarchy(0));
        connect(m_bsdView, SIGNAL(exitVexView()), this, SLOT(exitVEXViewSlot()));
        connect(m_bsdView, SIGNAL(showViewSig(QString)), this, SLOT(showViewSlot(QString)));
        connect(m_bsdView, SIGNAL(onoffStatusChanged(QString,bool)), this, SLOT(onoffStatusChanged(QString,bool)));
        // Filled before it is first shown. The true returned for a new view tells onBsdLevels that
        // the levels are already in it.
        initBSDDisplay();
        created = true;
    }
    if (!m_bsdView->isVisible())
        m_bsdView->show();
    return created;
}

void VEXMainControl::exitVEXViewSlot(QString)
{
    // A popup timer still running is not stopped here; timerEvent checks the view and this flag
    // itself.
    m_openedByUser = false;
    showHideBSD(false);
    showHideRV(false);
    showHideAGS(false);
    showHideTPMS(false);
}

void VEXMainControl::showViewSlot(QString id)
{
    if (id == QLatin1String("ID_bsd")) {
        showHideBSD(true);
        showHideTPMS(false);
    } else if (id == QLatin1String("ID_tpms")) {
        // The flag is not set here, so a tyre view reached from a popup gives way to the next
        // popup, which closes it in runBsdPopup.
        showHideTPMS(true);
        showHideBSD(false);
        // Without a tyre-pressure view no view of the user's is left open:
        // the popup must work again, as after closing the views.
        if (!m_tpmsView)
            m_openedByUser = false;
    }
}

void VEXMainControl::onoffStatusChanged(QString, bool status)
{
    m_bsdPopup = status;
    DataSaveControl::saveSettingData(SetupStrIdConst::setupBSDPopup, status, QString(), true);
    // Only the timer stops, not the view: a popup on screen when the switch goes off stays until
    // it is closed another way. Switching on shows nothing until the levels next change.
    if (!status && m_popupTimerId) {
        killTimer(m_popupTimerId);
        m_popupTimerId = 0;
    }
}

void VEXMainControl::cameraSigSlot(bool state)
{
    qCDebug(lcVex) << "cameraSigSlot";
    qCDebug(lcVex) << "           [========] cameraSigSlot state = " << (state ? "true" : "false");
    // The camera coming on closes all module views; its going off does not bring them back.
    if (state)
        exitVEXViewSlot(QString());
}

void VEXMainControl::reverseStartSlot()
{
}
