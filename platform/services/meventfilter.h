#ifndef MEVENTFILTER_H
#define MEVENTFILTER_H

#include <QObject>

// The platform's input hook: reports an MCU beep request and a touch of the
// screen. Tests (and the demo host) emit the signals on GetInstance(). The
// object lives for the whole process, across resets.
class MEventFilter : public QObject
{
    Q_OBJECT

public:
    static MEventFilter *GetInstance();

signals:
    void mcuPlayBeepSig();
    void screenTouchSig();

private:
    MEventFilter() = default;
};

#endif
