/*
 * Shows a warning zone, a distance, a fault button and a no-sensor button for each sensor,
 * addressed by an index from 0. Setters called from outside update these widgets, and
 * showHideWarningBtn also stores the fault code that a later tap turns into text. Both kinds of
 * tap recover the index from the button's id and meet in showSensorMessage, which places one
 * shared message strip. A timer then hides the strip but keeps it for the next message.
 */
#include "base/vexfunviewV2/vexfunviewv2.h"

#include "ui_vexfunview.h"
#include "dialog/commessage/commessage.h"
#include "util/logging.h"

#include "appframework/uimanager.h"

#include "settings/datadefault.h"
#include "settings/datasavecontrol.h"
#include "settings/setupstridconst.h"

#include <QColor>
#include <QTimerEvent>

namespace {
const QLatin1String kWarnIdPrefix("ID_warn");
} // namespace

// m_scale is kept as a member because showSensorMessage later needs it in both directions.
VEXFunViewV2::VEXFunViewV2(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui_VEXFunView)
    , m_scale(QSize(FormWidth, FormHeight), kxappframework::UIManager::getDeskTopRect().size())
{
    ui->setupUi(this);
    setGeometry(m_scale.map(QRect(0, 0, FormWidth, FormHeight)));
    m_scale.apply(this);

    connect(ui->tpmsButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    connect(ui->backButton, SIGNAL(btnClicked(QString)), this, SLOT(btnClickedSlot(QString)));
    // The index stays within SensorCount, so the lookup here cannot return null through its range
    // check.
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        connect(getWarnBtn(k), SIGNAL(btnClicked(QString)), this, SLOT(warnBtnClickedSlot(QString)));
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        connect(getNoSensorBtn(k), SIGNAL(btnClicked(QString)), this, SLOT(noSensorBtnClicked(QString)));
    // A tap on a zone must not step its level.
    for (int k = 0; k < VEXFrame::SensorCount; ++k)
        zone(k)->setAutoChange(false);

    ui->bsdPopup->setOnoffStatus(DataSaveControl::readSettingData(SetupStrIdConst::setupBSDPopup,
                                                                  DataDefault::getDefault(SetupStrIdConst::setupBSDPopup),
                                                                  QString())
                                     .toBool());
    // Connected after the switch is set, so that setting it reports nothing.
    connect(ui->bsdPopup, SIGNAL(onoffStatusChanged(QString,bool)), this, SIGNAL(onoffStatusChanged(QString,bool)));
}

VEXFunViewV2::~VEXFunViewV2()
{
    delete ui;
}

// Out-of-range indexes give null instead of reading past the table, as in the three lookups below.
// Callers that take an index from outside test for it.
KxMultipleButton *VEXFunViewV2::zone(int sensor) const
{
    KxMultipleButton *const zones[VEXFrame::SensorCount] = {ui->bsd0, ui->bsd1, ui->bsd2, ui->bsd3,
                                                   ui->bsd4, ui->bsd5, ui->bsd6, ui->bsd7};
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? zones[sensor] : nullptr;
}

QLabel *VEXFunViewV2::distanceLabel(int sensor) const
{
    QLabel *const labels[VEXFrame::SensorCount] = {ui->bsddist0, ui->bsddist1, ui->bsddist2, ui->bsddist3,
                                          ui->bsddist4, ui->bsddist5, ui->bsddist6, ui->bsddist7};
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? labels[sensor] : nullptr;
}

KxIconButton *VEXFunViewV2::getWarnBtn(int sensor)
{
    KxIconButton *const buttons[VEXFrame::SensorCount] = {ui->warn0, ui->warn1, ui->warn2, ui->warn3,
                                                 ui->warn4, ui->warn5, ui->warn6, ui->warn7};
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? buttons[sensor] : nullptr;
}

KxIconButton *VEXFunViewV2::getNoSensorBtn(int sensor)
{
    KxIconButton *const buttons[VEXFrame::SensorCount] = {ui->nosensor0, ui->nosensor1, ui->nosensor2, ui->nosensor3,
                                                 ui->nosensor4, ui->nosensor5, ui->nosensor6, ui->nosensor7};
    return sensor >= 0 && sensor < VEXFrame::SensorCount ? buttons[sensor] : nullptr;
}

void VEXFunViewV2::setWaringLevelMsg(int sensor, unsigned char level)
{
    if (sensor >= 0 && sensor < VEXFrame::SensorCount)
        setWarningLevel(sensor, level);
}

// Levels 5 and 6 leave the zone showing its previous picture. Level 7 is mapped to picture 4, and
// every other level is used as the picture number itself.
void VEXFunViewV2::setWarningLevel(int sensor, unsigned char level)
{
    KxMultipleButton *z = zone(sensor);
    if (!z || level == 5 || level == 6)
        return;
    z->setCurrentValue(level == 7 ? 4 : level);
}

// The code is stored whether or not the button is shown, since warnBtnClickedSlot reads it only at
// the tap. An index out of range changes nothing.
void VEXFunViewV2::showHideWarningBtn(int sensor, bool show, unsigned char code)
{
    if (sensor >= 0 && sensor < VEXFrame::SensorCount)
        m_faultCodes[sensor] = code;
    if (KxIconButton *button = getWarnBtn(sensor))
        button->setVisible(show);
}

void VEXFunViewV2::showHideNoSensorBtn(int sensor, bool show)
{
    if (KxIconButton *button = getNoSensorBtn(sensor))
        button->setVisible(show);
}

// NoDistance blanks the label, so that no stale or invented figure stands there; any other value
// is written in decimal.
void VEXFunViewV2::setDistanceValue(int sensor, unsigned char distance)
{
    if (QLabel *label = distanceLabel(sensor))
        label->setText(distance == VEXFrame::NoDistance ? QString() : QString::number(distance, 10));
}

void VEXFunViewV2::btnClickedSlot(QString id)
{
    if (id == QLatin1String("ID_tpms"))
        emit showViewSig(id);
    else if (id == QLatin1String("ID_back"))
        emit exitVexView();
}

// Takes the index from the digits after the prefix: ID_warn3 gives 3. A different prefix, no
// digits, other characters after it or an index out of range all give -1.
int VEXFunViewV2::sensorOf(const QString &id)
{
    if (!id.startsWith(kWarnIdPrefix))
        return -1;
    bool ok = false;
    const int sensor = id.mid(kWarnIdPrefix.size()).toInt(&ok, 10);
    return ok && sensor >= 0 && sensor < VEXFrame::SensorCount ? sensor : -1;
}

// Translates the code last stored for this sensor. Code 0, or anything above 4, has no text, so
// the tap shows nothing.
void VEXFunViewV2::warnBtnClickedSlot(QString id)
{
    const int sensor = sensorOf(id);
    if (sensor < 0)
        return;
    QString text;
    switch (m_faultCodes[sensor]) {
    case 1:
        text = tr("Ringing Fault (Blockage)");
        break;
    case 2:
        text = tr("Hardware Failure");
        break;
    case 3:
        text = tr("Communication Error");
        break;
    case 4:
        text = tr("Sensor Not Available");
        break;
    default:
        return;
    }
    showSensorMessage("warnBtnClickedSlot", sensor, id, getWarnBtn(sensor), text);
}

// The ids are parsed by the same sensorOf, so the no-sensor buttons must carry the same prefix as
// the warning buttons for a tap to have effect.
void VEXFunViewV2::noSensorBtnClicked(QString id)
{
    const int sensor = sensorOf(id);
    if (sensor >= 0)
        showSensorMessage("noSensorBtnClicked", sensor, id, getNoSensorBtn(sensor), tr("Sensor Not Available"));
}

// Works out a strip of 420 by 100 in the form's coordinates and maps it to the real screen at the
// end, so that the fixed limits and offsets hold on either screen size.
void VEXFunViewV2::showSensorMessage(const char *from, int sensor, const QString &id, KxIconButton *anchor,
                                     const QString &text)
{
    // Below a button in the upper half, above one in the lower half; to the
    // left of a button on the right: placed as on the form's screen.
    const QRect button = m_scale.unmap(anchor->geometry());
    // A button at (600, 100) on the form gets its strip at (180, 170), below and to the left; one
    // at (100, 400) gets it at (100, 330), above and in line.
    const int y = button.y() <= 300 ? button.y() + 70 : button.y() - 70;
    const int x = button.x() > 500 ? button.x() - 420 : button.x();
    const QRect strip = m_scale.map(QRect(x, y, 420, 100));
    qCDebug(lcVex).noquote() << QStringLiteral("=====VEXFunViewV2::%1>>").arg(QLatin1String(from)) << sensor << button << id << text;
    qCDebug(lcVex).noquote() << QStringLiteral("======VEXFunViewV2::%1>>Msg>").arg(QLatin1String(from)) << strip;
    showWarnMsg(strip, text, MessageTime);
}

// One strip serves all messages: a new one moves it and replaces its text, so two never overlap.
// It is a child of the view and goes with it.
void VEXFunViewV2::showWarnMsg(QRect rect, QString const &text, int msec)
{
    if (m_message) {
        m_message->setGeometry(rect);
        m_message->setTip(text);
    } else {
        m_message = new ComMessage(rect, text, this);
        m_message->setBackgroundColor(QColor(5, 5, 5, 255));
    }
    m_message->show();
    // Without this the previous message's timer would keep running, and its id would be lost when
    // the new one is stored.
    if (m_messageTimerId)
        killTimer(m_messageTimerId);
    // Qt refuses a negative time: the strip would stay up for good.
    if (msec < 0) {
        qCWarning(lcVex) << "strip time" << msec << "ms is negative, using" << MessageTime << "ms";
        msec = MessageTime;
    }
    m_messageTimerId = startTimer(msec, Qt::CoarseTimer);
}

// Handles only the strip's timer; others go on to QWidget. An id of 0 means that no strip timer is
// running.
void VEXFunViewV2::timerEvent(QTimerEvent *event)
{
    if (m_messageTimerId == 0 || event->timerId() != m_messageTimerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (m_message)
        m_message->hide();
    // startTimer repeats until it is killed, so this makes it fire once. The zero then keeps
    // showWarnMsg from killing the same id again, which Qt may have given to another timer by
    // then.
    killTimer(m_messageTimerId);
    m_messageTimerId = 0;
}
