#ifndef SYSTEMUPDATECHECK_H
#define SYSTEMUPDATECHECK_H

#include "panekit_export.h"

#include "services/filedeviceparser.h"

#include <QString>
#include <QWidget>

class QTimerEvent;
class Ui_SystemUpdateCheck;

// The dialog that asks whether to start an update found on a USB medium or
// downloaded over the air, shows the state of the checks before it, and on
// confirmation runs the start sequence of the update kinds in its mask
// (1 application image, 2 MCU firmware, 4 CTL firmware, 8 tuner firmware,
// 16 update pack). At most one exists; it deletes itself when it is done.
class PANEKIT_EXPORT SystemUpdateCheck : public QWidget
{
    Q_OBJECT

public:
    explicit SystemUpdateCheck(QWidget *parent = nullptr);
    ~SystemUpdateCheck() override;

    // True from construction until destruction of a dialog.
    static bool bIsHaveInstance;

    void hideOKButton(bool hide);
    void hideCancelButton(bool hide);
    void setPromptMsg(QString text);
    void showCheckBox();
    void setUpdateType(int mask);
    // The medium's (or the update) directory as the framework names it;
    // set it before the mask.
    void setDevName(const QString &dir);
    void startUpdate();
    // Ends the automatic confirmation for good: the user has to answer.
    void stopAutoUpdate();

    int updateType() const { return m_updateType; }
    QString devName() const { return m_devName; }

    // Start steps of the update kinds.
    void dabUpdateStart();
    void blackScreenPrompt();
    void appUpdateStart();
    void velmarUpdateStart();

signals:
    void exitView();

public slots:
    void deviceUnMountedSlot(AppMediaType type, QString name);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void btnClickedSlot(QString id);
    void okBtnClick();
    void cancelBtnClick();
    void appCheckToggled(bool check);
    void mcuCheckToggled(bool check);
    void tunerCheckToggled(bool check);
    void ctlCheckToggled(bool check);

private:
    // Unanswered for this long, or this long after the confirmation, the
    // dialog goes.
    static constexpr int CloseMs = 60000;

    void confirmSequence();
    void dabTimerFired();
    void blackScreenTimerFired();
    void writeNoMcuFlag();
    void writeAutoResetFlag();
    // The update did not start: sound back, dialog gone, the user told.
    void failStart();
    void hideAllButtons();
    void close();
    void changeBit(int bit, bool on);
    void killTimerId(int &id);
    void restartAutoUpdateTimer();

    Ui_SystemUpdateCheck *m_form;
    int m_closeTimerId = 0;
    int m_autoUpdateTimerId = 0;
    int m_dabTimerId = 0;
    int m_blackScreenTimerId = 0;
    QString m_devName;
    int m_updateType = 1;
    // The medium asks for an automatic confirmation, and nothing ended it.
    bool m_autoUpdate = false;
    bool m_confirmed = false;
    // The application or pack start has gone out to the MCU or the platform.
    bool m_startSent = false;

    Q_DISABLE_COPY(SystemUpdateCheck)
};

#endif
