#ifndef SCREENSAVER_H
#define SCREENSAVER_H

#include "panekit_export.h"

#include <QString>
#include <QWidget>

class QEvent;
class QTimer;
class Ui_ScreenSaver;

// The full-screen clock page: the time in large digits, the date with its
// weekday and month names, Back and "Screen OFF". One at a time, made by
// getInstance(); it deletes itself every time it hides, so each opening
// builds a fresh one. "Screen OFF" hides the saver, then asks the controller
// for display standby.
class PANEKIT_EXPORT ScreenSaver : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClockRefreshMs = 3000;

    // The one saver, made hidden on the UI layer 0 when there is none.
    static ScreenSaver *getInstance();
    static bool instanceIsNull();

    ~ScreenSaver() override;

    // Empty: the form's fonts need no switch per language.
    void switchFont();

signals:
    void screenOffSig();

public slots:
    // Type 1 is blank (no time and date); any other type shows both.
    void showScreenSaver(int type = 0);
    void hideScreenSaver();
    void showTimerSlot();
    void btnClickedSlot(QString id);
    void Sync_time_Slot(QString currentTime);
    void Sync_date_Slot(QString nowdate);

protected:
    void changeEvent(QEvent *event) override;

private:
    explicit ScreenSaver(QWidget *parent = nullptr);
    Q_DISABLE_COPY(ScreenSaver)

    // The form is drawn for 1366x768; on another screen the bottom row keeps
    // its distance to the bottom edge and the clock stays in the middle.
    void fitToScreen(const QRect &screen);

    Ui_ScreenSaver *ui;
    QTimer *mClockTimer = nullptr;

    static ScreenSaver *s_ScreenSaver;
};

#endif
