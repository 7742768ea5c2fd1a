#ifndef KXLOADINGROUND_H
#define KXLOADINGROUND_H

#include "record/standinonly.h"

#include <QWidget>

class QTimer;

// Round busy indicator: a ring whose lit arc shows the step (0 to 100).
// setTimer(ms) spins it, one step per tick of the "spinTimer" child;
// stopTimer() stops it where it is. The dynamic int property "radius",
// read when painting, sizes the ring (default: as large as fits).
class KxLoadingRound : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int index READ index WRITE setIndex)
    Q_PROPERTY(bool spinning READ isSpinning)

public:
    PK_STANDIN_ONLY static const int StepCount = 100;
    PK_STANDIN_ONLY static const int SpinStep = 5;

    explicit KxLoadingRound(QWidget *parent = nullptr);

    void setTimer(int ms);
    void stopTimer();
    PK_STANDIN_ONLY bool isSpinning() const;
    // Shows the step; values outside 0 to 100 are clamped.
    void setIndex(int step);
    PK_STANDIN_ONLY int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void spin();

private:
    int m_index = 0;
    QTimer *m_timer;
};

#endif
