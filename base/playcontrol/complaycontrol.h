#ifndef COMPLAYCONTROL_H
#define COMPLAYCONTROL_H

#include "base/playcontrol/playcontrol.h"
#include "panekit_export.h"

// A ready-made PlayControl that passes the machine-state word on.
class PANEKIT_EXPORT ComPlayControl : public PlayControl
{
    Q_OBJECT

public:
    int getVolumeType() const override;
    bool customKeyPress(QKeyEvent *event) override;
    bool customKeyRelease(QKeyEvent *event) override;

    // The machine-state word (key 0xFF0000) leaves as mcuKeySignal and counts
    // as handled; every other key is not this class's.
    bool handleMcuKey(int key, int val);

signals:
    void mcuKeySignal(int key, int val);
};

#endif
