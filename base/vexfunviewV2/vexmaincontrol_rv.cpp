// The controller's side of the RV control panel view.

#include "base/vexfunviewV2/vexmaincontrol.h"

#include "base/vexfunviewV2/vexfunviewrv.h"

#include "appframework/uimanager.h"

// Returns true only when this call built the view; raising an open one, or hiding, returns false.
bool VEXMainControl::showHideRV(bool show)
{
    if (!show) {
        if (m_rvView) {
            // A hold must not outlive the view in the module's last frame.
            m_rvView->endHolds();
            // This has to run before the pointer is cleared. The counterpart call with 1 is made
            // below when an open view is raised, not when one is created.
            m_rvView->Unit2VEX(2);
            // Only this one: the view's close signal and its frames must
            // still reach the controller from its destructor.
            disconnect(m_rvView, SIGNAL(exitVexView(QString)), this, SLOT(exitVEXViewSlot(QString)));
            m_rvView->hide();
            // Deletion waits for the event loop, so a view whose own exit signal led here is not
            // destroyed while that signal is still being delivered. The pointer is cleared at
            // once, so later checks of m_rvView find no view.
            m_rvView->deleteLater();
            m_rvView = nullptr;
        }
        return false;
    }
    bool created = false;
    if (!m_rvView) {
        m_rvView = new VEXfunviewRV(kxappframework::UIManager::getUIHerarchy(0));
        connect(m_rvView, SIGNAL(exitVexView(QString)), this, SLOT(exitVEXViewSlot(QString)));
        created = true;
    } else {
        m_rvView->raise();
        m_rvView->Unit2VEX(1);
    }
    if (!m_rvView->isVisible())
        m_rvView->show();
    return created;
}

// Needs an open view, since m_rvView is used without a check.
void VEXMainControl::rvShowStatus(const VEXFrame &frame)
{
    m_rvView->UpdateUI(frame.rvShorePowerFault(), frame.rvGasFault(), frame.rvLpGasLevel(), frame.rvBlackTank(),
                       frame.rvGrayTank(), frame.rvFreshTank());
}

// Needs an open view. One options frame carries both what is fitted and what is switched on; the
// fitted flags are passed on first.
void VEXMainControl::rvShowOptions(const VEXFrame &frame)
{
    m_rvView->SetSPF(frame.rvOption(VEXFrame::RvShorePowerFaultFitted));
    m_rvView->SetFLT(frame.rvOption(VEXFrame::RvGasFaultFitted));
    m_rvView->SetLPG(frame.rvOption(VEXFrame::RvLpGasFitted));
    m_rvView->SetFRESH(frame.rvOption(VEXFrame::RvFreshTankFitted));
    m_rvView->SetLBLACK(frame.rvOption(VEXFrame::RvBlackTankFitted));
    m_rvView->SetGRAY(frame.rvOption(VEXFrame::RvGrayTankFitted));
    m_rvView->setbtn5(frame.rvOption(VEXFrame::RvBlackHeaterFitted), frame.rvOption(VEXFrame::RvGrayHeaterFitted),
                      frame.rvOption(VEXFrame::RvPumpFitted), frame.rvOption(VEXFrame::RvWaterHeaterGasFitted),
                      frame.rvOption(VEXFrame::RvWaterHeater110Fitted));
    // The five states follow the same order as in setbtn5: black heater, gray heater, pump, water
    // heater on gas, water heater on 110.
    m_rvView->showbtn5(frame.rvOption(VEXFrame::RvBlackHeaterOn), frame.rvOption(VEXFrame::RvGrayHeaterOn),
                       frame.rvOption(VEXFrame::RvPumpOn), frame.rvOption(VEXFrame::RvWaterHeaterGasOn),
                       frame.rvOption(VEXFrame::RvWaterHeater110On));
    m_rvView->Setbtn3_shadow(frame.rvOption(VEXFrame::RvSlide1Fitted), frame.rvOption(VEXFrame::RvSlide2Fitted),
                             frame.rvOption(VEXFrame::RvEmergencyFitted));
}
