/*
 * Shows either a transparent hole for the camera picture or a dark notice, with a label for the
 * selected camera. The constructor takes two platform instances, registers the callback and starts
 * two timers: one enables the UI layer once, the other polls the video signal and repaints when
 * the state changes. The label follows vexEventChangeSlot(), which reads the camera number from
 * the data store. The destructor undoes the registration before it releases and deletes anything.
 */
#include "base/reverseview/reverseview.h"

#include "base/basecontrol/basecontrol.h"
#include "base/reverseview/myreversecallback.h"
#include "base/vexfunviewV2/vexmaincontrol.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "videoin/kxreversecontrol.h"
#include "videoin/kxvideoin.h"
#include "widgets/kxrollingtext.h"

#include <QFont>
#include <QPainter>
#include <QTimer>

namespace {

// Positions in this file are given for this size and converted by scaled().
const QSize LayoutSize(1366, 768);
const QRect LabelStart(20, 530, 250, 61);
constexpr int LabelFontSize = 33;
constexpr int NoticeFontPx = 60;
const QColor NoSignalFill(15, 15, 15);

// The text is only marked for translation here and translated when shown, so it follows the
// language in use at that time.
struct CameraLabel
{
    const char *text;
    QRect place;
    int alignment;
};

// By the vehicle module's camera choice: 0 rear, 1 left, 2 right, 3 hitch.
const CameraLabel CameraLabels[] = {
    {QT_TRANSLATE_NOOP("ReverseView", "Rear"), QRect(560, 700, 250, 61), 0x85},
    {QT_TRANSLATE_NOOP("ReverseView", "Left"), QRect(20, 700, 250, 61), 0x81},
    {QT_TRANSLATE_NOOP("ReverseView", "Right"), QRect(1098, 700, 250, 61), 0x83},
    {QT_TRANSLATE_NOOP("ReverseView", "Hitch"), QRect(387, 530, 250, 61), 0x85},
};
const QRect OtherCameraPlace(387, 530, 250, 61);

} // namespace

ReverseView::ReverseView(const QRect &rect, QWidget *parent)
    : QWidget(parent)
{
    // Must come before the label is placed, since scaled() reads the view's size.
    setGeometry(rect);
    connect(this, SIGNAL(CanViewTxDataSig(CAN_TX_DATA_BUFFER)), BaseControl::getInstance(),
            SLOT(CanTxDataSlot(CAN_TX_DATA_BUFFER)));

    m_videoIn = videoin::KXVideoIn::GetInstance();
    m_reverseCtrl = reversectrl::KXReverseControl::GetInstance();
    // Without both services no timer or label exists and m_signalPresent stays false, so
    // paintEvent() shows the notice. An instance that was obtained is still released by the
    // destructor.
    if (!m_videoIn || !m_reverseCtrl)
        return;

    // Borrows the instance, so this view alone releases it.
    m_callback = new MyReverseCallback(m_videoIn);
    m_videoIn->registerCallback(m_callback);

    m_uiLayerTimer = new QTimer(this);
    connect(m_uiLayerTimer, SIGNAL(timeout()), this, SLOT(enableUILayerSlot()));
    m_uiLayerTimer->start(UILayerDelayMs);

    m_signalTimer = new QTimer(this);
    m_signalTimer->setInterval(SignalPollMs);
    connect(m_signalTimer, SIGNAL(timeout()), this, SLOT(checkSignalTimeout()));
    m_signalTimer->start();

    // Starts as if a signal were there, so the hole is painted first; without any signal the third
    // poll, after about 3 s, turns it dark.
    m_signalPresent = true;
    m_missCount = 0;
    m_reverseOff = false;

    m_cameraText = new KxRollingText(this);
    m_cameraText->setObjectName(QStringLiteral("cameraText"));
    m_cameraText->setGeometry(scaled(LabelStart));
    m_cameraText->setMinimumSize(scaled(QRect(0, 0, 100, 61)).size());
    m_cameraText->setDropShodow(true);
    m_cameraText->setFontSize(LabelFontSize);
    m_cameraText->setTextColor(QColor(255, 255, 0));
    m_cameraText->setTextAlignment(0x81);

    const AppData *data = AppData::GetInstance();
    if (data && data->AudioInitOK()) {
        // Called directly to show the present camera, as the signal reports only later changes.
        vexEventChangeSlot(0);
        if (VEXMainControl *vex = VEXMainControl::getInstance())
            connect(vex, SIGNAL(vexEventChange(int)), this, SLOT(vexEventChangeSlot(int)));
    }
}

ReverseView::~ReverseView()
{
    // No notification may reach the callback once it is deleted.
    if (m_videoIn) {
        // Unregistering needs the instance, so it precedes the release; the callback itself is
        // deleted last.
        if (m_callback)
            m_videoIn->unregisterCallback(m_callback);
        videoin::KXVideoIn::ReleaseInstance(m_videoIn);
        m_videoIn = nullptr;
    }
    if (m_reverseCtrl) {
        reversectrl::KXReverseControl::ReleaseInstance(m_reverseCtrl);
        m_reverseCtrl = nullptr;
    }
    delete m_callback;
    m_callback = nullptr;
}

void ReverseView::showOPSInitView(int)
{
}

void ReverseView::ReverseOffPrePro()
{
    m_reverseOff = true;
}

void ReverseView::req360CmeraInfo()
{
}

QRect ReverseView::scaled(const QRect &place) const
{
    // On a 683x384 view both factors are 0.5, so (560, 700, 250, 61) becomes (280, 350, 125, 31),
    // with 30.5 rounded up.
    if (size() == LayoutSize)
        return place;
    const qreal sx = qreal(width()) / LayoutSize.width();
    const qreal sy = qreal(height()) / LayoutSize.height();
    return QRect(qRound(place.x() * sx), qRound(place.y() * sy), qRound(place.width() * sx),
                 qRound(place.height() * sy));
}

void ReverseView::mousePressEvent(QMouseEvent *)
{
    // Taken here: a touch on the camera picture reaches nothing below it.
}

void ReverseView::mouseReleaseEvent(QMouseEvent *)
{
}

void ReverseView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_signalPresent) {
        // Clear mode erases the pixels to full transparency; painting a transparent colour in the
        // default mode would leave them unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(rect(), QColor(255, 255, 255, 0));
        return;
    }
    painter.fillRect(rect(), NoSignalFill);
    painter.setPen(QColor(255, 255, 255));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(NoticeFontPx);
    painter.setFont(font);
    painter.drawText(QRect(0, 160, width(), 200), Qt::AlignCenter, tr("Camera No Video Signal"));
}

void ReverseView::checkSignalTimeout()
{
    const bool signal = m_videoIn && m_videoIn->hasVideoSignal();
    // While the state stays the same nothing is repainted, for example on each further poll
    // without a signal once the view is dark.
    if (signal == m_signalPresent)
        return;
    // A single poll with a signal is enough to bring the picture back.
    if (signal) {
        m_missCount = 0;
        m_signalPresent = true;
        update();
        return;
    }
    if (++m_missCount >= MissesToDark) {
        m_missCount = 0;
        m_signalPresent = false;
        update();
    }
}

void ReverseView::noSignalPaintTimeout()
{
    update();
}

void ReverseView::asslineFirstShowTimeout()
{
}

void ReverseView::enableUILayerSlot()
{
    // The timer repeats by default; stopping it here makes this a single step.
    m_uiLayerTimer->stop();
    if (m_reverseCtrl)
        m_reverseCtrl->enableUILayer();
    update();
}

void ReverseView::cameraButtonPressedSlot(QString)
{
    constexpr uint McuGroup = 12;
    constexpr uint SubKey = 175;
    constexpr uint CameraKey = 78;
    BaseControl::getInstance()->SendDataToMcu(McuGroup, SubKey, CameraKey);
}

void ReverseView::parkingAssistButtonPressedSlot(QString)
{
}

void ReverseView::FRCameraSwitchBtnClicked(bool)
{
}

void ReverseView::camera360MenuBackBtnClicked(QString)
{
}

void ReverseView::CanViewNewDataSlot(CAN_DATA_BUFFER)
{
}

void ReverseView::iconButtonClickedSlot(QString)
{
}

void ReverseView::assistLineChangedSlot()
{
}

void ReverseView::camera360BtnClicked(QString)
{
}

void ReverseView::vexEventChangeSlot(int event)
{
    // Only event 0 updates the label, which is why the constructor passes 0. The label is null
    // when the services were unavailable.
    if (event != 0 || !m_cameraText)
        return;
    const AppData *data = AppData::GetInstance();
    // Without a data store the camera counts as 0, the rear one.
    const int camera = data ? data->getVex2CameraState() : 0;
    // Both bounds protect the table access: 0 to 3 select an entry, while -1 or 4 falls through to
    // a blank label.
    if (camera >= 0 && camera < int(std::size(CameraLabels))) {
        const CameraLabel &label = CameraLabels[camera];
        m_cameraText->setGeometry(scaled(label.place));
        m_cameraText->setTextAlignment(label.alignment);
        // tr() looks the text up in the ReverseView context, the one it was marked with in the
        // table.
        m_cameraText->setText(tr(label.text));
    } else {
        m_cameraText->setGeometry(scaled(OtherCameraPlace));
        m_cameraText->setTextAlignment(0x85);
        m_cameraText->setText(QStringLiteral(" "));
    }
    qCDebug(lcReverse) << "reverse view camera" << camera;
}
