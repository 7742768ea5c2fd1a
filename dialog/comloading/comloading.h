#ifndef COMLOADING_H
#define COMLOADING_H

#include "panekit_export.h"

#include <QColor>
#include <QRect>
#include <QWidget>

class QTimer;
class Ui_ComLoadingForm;

// The kit's busy overlay: a dim over rect with a dark panel saying
// "Loading..." above a spinning round. Touches pass on to the parent. Made
// while reversing it stays hidden and inert. It never deletes itself.
class PANEKIT_EXPORT ComLoading : public QWidget
{
    Q_OBJECT

public:
    ComLoading(QRect rect, QWidget *parent = nullptr);
    ~ComLoading() override;

    void setStartLight(bool on);
    // 0 to 100 reaches the indicator; other steps are ignored.
    void setProgress(int step);
    // Hides the overlay 200 ms from now; a second call restarts the wait.
    void setHideLater();
    void setBackgroundColor(QColor color);
    QColor getBackgroundColor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private slots:
    void hideSlot();

private:
    Ui_ComLoadingForm *m_form;
    QTimer *m_hideTimer = nullptr;
};

#endif
