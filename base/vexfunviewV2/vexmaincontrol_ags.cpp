// The controller's side of the generator auto-start view.

#include "base/vexfunviewV2/vexmaincontrol.h"

#include "base/vexfunviewV2/vexfunviewags.h"

#include "appframework/uimanager.h"

bool VEXMainControl::showHideAGS(bool show)
{
    if (!show) {
        if (m_agsView) {
            // Only this one: the view's own connections (its close signal
            // and its frames) must still reach the controller from its
            // destructor.
            disconnect(m_agsView, SIGNAL(exitVexView(QString)), this, SLOT(exitVEXViewSlot(QString)));
            m_agsView->hide();
            m_agsView->deleteLater();
            m_agsView = nullptr;
        }
        return false;
    }
    bool created = false;
    if (!m_agsView) {
        m_agsView = new VEXfunviewAGS(kxappframework::UIManager::getUIHerarchy(0));
        connect(m_agsView, SIGNAL(exitVexView(QString)), this, SLOT(exitVEXViewSlot(QString)));
        created = true;
    } else {
        m_agsView->raise();
    }
    if (!m_agsView->isVisible())
        m_agsView->show();
    return created;
}

void VEXMainControl::agsShowDisplay(const VEXFrame &frame)
{
    m_agsView->ShowBattery_Temp(static_cast<unsigned short>(frame.agsBatteryMillivolts()),
                                static_cast<short>(frame.agsTemperatureF()));
    m_agsView->AGS_Status(frame.agsStatusBits(), frame.agsRetryCount(), frame.agsFaultCode());
}

void VEXMainControl::agsShowValues(const VEXFrame &frame)
{
    unsigned char values[10];
    for (int k = 0; k < 10; ++k)
        values[k] = frame.d(k);
    m_agsView->AGSDateRequestResponse(values, 10);
    m_agsView->sendtimetovex();
}
