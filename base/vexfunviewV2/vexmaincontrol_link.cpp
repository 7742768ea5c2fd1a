// The link side of the controller: the outgoing queue, the 200 ms tick, the
// heartbeat and its watchdog, and the module buttons of the status bars.

#include "base/vexfunviewV2/vexmaincontrol.h"

#include "base/basecontrol/basecontrol.h"
#include "util/logging.h"

#include <QTimer>

#include <cstring>

namespace {
// Long command of the MCU link that carries module frames.
const unsigned int kModuleFrameCommand = 0xEB;
// The RV control frame, and the bits of its first payload byte that run a
// slide or the emergency output while a button is held.
const unsigned char kRvControlId = 0x51;
const unsigned char kRvMotionBits = 0x8F;

bool isRvControl(const unsigned char *data, long len)
{
    return len > 3 && data[1] == VEXFrame::Start && data[2] == kRvControlId;
}
} // namespace

void VEXMainControl::removeUnsent(int index)
{
    for (int i = index; i + 1 < m_slotsInUse; ++i)
        m_queue[i] = m_queue[i + 1];
    m_queue[m_slotsInUse - 1] = QueueSlot();
    --m_slotsInUse;
    --m_queuedSinceEmpty;
}

void VEXMainControl::sendNow(const unsigned char *data, int length)
{
    BaseControl::getInstance()->SendLongDataToMcu(kModuleFrameCommand, const_cast<unsigned char *>(data), length);
}

void VEXMainControl::sendRequest(unsigned char id, unsigned char value)
{
    unsigned char frame[VEXFrame::MaxLength];
    const int length = VEXFrame::build(id, &value, 1, frame, sizeof frame);
    sendNow(frame, length);
}

void VEXMainControl::saveheadsenddata(unsigned char *data, long len)
{
    qCDebug(lcVex) << "VEXMainControl::saveheadsenddata";
    // A slot holds one frame of at most its size; anything else would be
    // cut or read past the caller's buffer.
    if (!data || len < 1 || len > VEXFrame::MaxLength) {
        qCWarning(lcVex) << "VEXMainControl::saveheadsenddata: frame of" << len << "bytes refused, a slot holds"
                   << VEXFrame::MaxLength;
        return;
    }
    // An RV control frame carries the whole panel state: the newest one
    // stands for those still waiting.
    const bool rvControl = isRvControl(data, len);
    if (rvControl) {
        for (int i = m_slotsInUse - 1; i >= m_nextSlot; --i) {
            if (!m_queue[i].sent && isRvControl(m_queue[i].data, m_queue[i].length))
                removeUnsent(i);
        }
    }
    if (m_slotsInUse == QueueSize) {
        // Keep the frames not yet sent, in their order, at the front. The
        // queued and sent counts keep their difference, the frames kept.
        int kept = 0;
        std::memset(m_compaction, 0, sizeof m_compaction);
        for (const QueueSlot &slot : m_queue) {
            if (slot.length != 0 && !slot.sent)
                m_compaction[kept++] = slot;
        }
        std::memcpy(m_queue, m_compaction, sizeof m_queue);
        m_slotsInUse = kept;
        m_nextSlot = 0;
    }
    if (m_slotsInUse == QueueSize && rvControl && !(data[3] & kRvMotionBits)) {
        // Refusing it would leave the module's last control frame running a
        // slide or the emergency output: the oldest frame waiting gives way.
        qCWarning(lcVex) << "VEXMainControl::saveheadsenddata: queue full with" << QueueSize
                         << "unsent frames, frame" << Qt::hex << uint(m_queue[m_nextSlot].data[2])
                         << "dropped for the end of a hold";
        removeUnsent(m_nextSlot);
    }
    if (m_slotsInUse == QueueSize) {
        qCWarning(lcVex) << "VEXMainControl::saveheadsenddata: queue full with" << QueueSize
                   << "unsent frames, frame refused";
        return;
    }
    QueueSlot &slot = m_queue[m_slotsInUse];
    std::memcpy(slot.data, data, size_t(len));
    slot.length = static_cast<unsigned char>(len);
    slot.sent = false;
    for (long i = 0; i < len; ++i)
        qCDebug(lcVex) << "slot" << m_slotsInUse << "len" << len << "data" << i << Qt::hex << uint(data[i]);
    ++m_slotsInUse;
    ++m_queuedSinceEmpty;
}

void VEXMainControl::vextimeoutstart()
{
    watchLink();
    sendQueued();
    if (m_rvView) {
        if (!m_rvRequestAnswered)
            sendRequest(0x53, 1);
    } else if (m_agsView && !m_agsRequestAnswered) {
        sendRequest(0x21, 1);
    }
}

void VEXMainControl::watchLink()
{
    // The count wraps from 99 to 0, and 0 is never taken as a new heartbeat:
    // right after a wrap the tick must still count the silence, or a module
    // falling silent then would never be noticed.
    const bool newHeartbeat = m_heartbeatCount != m_lastSeenHeartbeat && m_heartbeatCount > 0;
    if (newHeartbeat) {
        qCDebug(lcVex) << "prevexsendcount != curvexsendcount";
        m_lastSeenHeartbeat = m_heartbeatCount;
        m_missedTicks = 0;
        return;
    }
    if (m_heartbeatCount == m_lastSeenHeartbeat)
        qCDebug(lcVex) << "prevexsendcount == curvexsendcount";
    if (++m_missedTicks < MissedTicksLimit)
        return;
    m_missedTicks = 0;
    m_heartbeatCount = 0;
    m_lastSeenHeartbeat = 0;
    m_tickTimer->stop();
    setagsrvhomeiconable_slot(false);
    exitVEXViewSlot(QString());
}

void VEXMainControl::sendQueued()
{
    if (m_queuedSinceEmpty <= 0)
        return;
    if (m_queuedSinceEmpty == m_sentSinceEmpty) {
        m_sentSinceEmpty = 0;
        m_slotsInUse = 0;
        m_queuedSinceEmpty = 0;
        m_nextSlot = 0;
        return;
    }
    QueueSlot &slot = m_queue[m_nextSlot];
    if (lcVex().isDebugEnabled()) {
        QDebug line = QMessageLogger(QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC).debug(lcVex());
        line << "VEXMainControl::vextimeoutstart send slot" << m_nextSlot << ":";
        for (unsigned char byte : slot.data)
            line << Qt::hex << uint(byte);
        line << Qt::dec << slot.length << slot.sent;
    }
    sendNow(slot.data, slot.length);
    slot.sent = true;
    ++m_nextSlot;
    ++m_sentSinceEmpty;
}

void VEXMainControl::vexconnectfollow(bool up)
{
    setagsrvhomeiconable_slot(up);
    if (up) {
        m_heartbeatCount = m_heartbeatCount == HeartbeatWrap ? 0 : m_heartbeatCount + 1;
        if (!m_tickTimer->isActive()) {
            qCDebug(lcVex) << "vexsendcounttimerisNoActive";
            m_tickTimer->start(TickInterval);
        }
        return;
    }
    exitVEXViewSlot(QString());
    if (m_tickTimer->isActive()) {
        qCDebug(lcVex) << "vexsendcounttimerisActive";
        m_tickTimer->stop();
        m_heartbeatCount = 0;
        m_lastSeenHeartbeat = 0;
    }
}

void VEXMainControl::ags_rv_icon_show(QString id, bool show)
{
    qCDebug(lcVex) << "ags_rv_icon_show" << id << (show ? "true" : "false");
    emit BaseControl::getInstance()->agsrvicon_able_sign(id, show);
}

void VEXMainControl::setModuleButtons(bool on)
{
    m_moduleButtonsOffered = on;
    // Each open view's bar offers the button of the other view.
    if (m_agsView)
        ags_rv_icon_show(QStringLiteral("vexrv"), on);
    if (m_rvView)
        ags_rv_icon_show(QStringLiteral("vexags"), on);
}

void VEXMainControl::setagsrvhomeiconable_slot(bool able)
{
    setModuleButtons(able);
    emit BaseControl::getInstance()->agsrvhomeiconenable_sign(able);
}

void VEXMainControl::setagshomeiconshow_slot(bool show)
{
    setModuleButtons(show);
    emit BaseControl::getInstance()->agshomeiconshow_sign(show);
}

void VEXMainControl::rvags_baricon_hide()
{
    if (!m_rvView) {
        m_rvRequestAnswered = false;
        emit BaseControl::getInstance()->agsrvicon_able_sign(QStringLiteral("vexags"), false);
    }
    if (!m_agsView) {
        m_agsRequestAnswered = false;
        emit BaseControl::getInstance()->agsrvicon_able_sign(QStringLiteral("vexrv"), false);
    }
}
