// The controller's side of the tyre-pressure view.

#include "base/vexfunviewV2/vexmaincontrol.h"

#include "base/vexfunviewV2/vexfunviewtpms.h"
#include "util/logging.h"

#include "appframework/uimanager.h"

#include <QTimer>

bool VEXMainControl::showHideTPMS(bool show)
{
    if (!show) {
        if (m_tpmsView) {
            // Both connections go before the deferred deletion, so nothing the view emits through
            // these two signals while it waits to be destroyed reaches the controller.
            disconnect(m_tpmsView, SIGNAL(exitVexView()), this, SLOT(exitVEXViewSlot()));
            disconnect(m_tpmsView, SIGNAL(showViewSig(QString)), this, SLOT(showViewSlot(QString)));
            m_tpmsView->hide();
            m_tpmsView->deleteLater();
            m_tpmsView = nullptr;
        }
        return false;
    }
    bool created = false;
    if (!m_tpmsView) {
        m_tpmsView = new VEXFunViewTPMS(kxappframework::UIManager::getUIHerarchy(0));
        connect(m_tpmsView, SIGNAL(exitVexView()), this, SLOT(exitVEXViewSlot()));
        connect(m_tpmsView, SIGNAL(showViewSig(QString)), this, SLOT(showViewSlot(QString)));
        // Only a new view is filled from the stored records; one that is already open keeps what
        // it shows.
        initTPMSDisplay();
        created = true;
    }
    if (!m_tpmsView->isVisible())
        m_tpmsView->show();
    return created;
}

void VEXMainControl::initTPMSDisplay()
{
    for (int i = 0; i < TyreCount; ++i) {
        // A tyre the module has not reported yet keeps the form's "888":
        // its zero record would read as a flat tyre.
        if (m_tyreHeard[i])
            m_tpmsView->setTPMSData(m_tyres[i], TyreRecordLength);
    }
}

// The record must hold TyreRecordLength bytes. The cast is there because setTPMSData takes a
// non-const pointer.
void VEXMainControl::tpmsShowRecord(const unsigned char *record)
{
    m_tpmsView->setTPMSData(const_cast<unsigned char *>(record), TyreRecordLength);
    qCDebug(lcVex) << "settpmsdata" << static_cast<const void *>(record);
}

// timerIndex must be 0 to 5 in the order of the table below, so 3 picks m_MRtimer. Starting a
// running QTimer begins its interval again, so it times out only after NoDataInterval passes
// without another call for that tyre.
void VEXMainControl::tpmsTyreHeard(unsigned char tyreId, int timerIndex)
{
    QTimer *const timers[TyreCount] = {m_tpmsView->m_FLtimer, m_tpmsView->m_FRtimer, m_tpmsView->m_MLtimer,
                                       m_tpmsView->m_MRtimer, m_tpmsView->m_RLtimer, m_tpmsView->m_RRtimer};
    timers[timerIndex]->start(VEXFunViewTPMS::NoDataInterval);
    m_tpmsView->retrancelationdata(tyreId);
}

void VEXMainControl::sendstoptoVex()
{
    // An open view sends its own stop request when it goes.
    if (m_tpmsView)
        return;
    VEXFunViewTPMS::VEXV2TPMSState(2);
}
