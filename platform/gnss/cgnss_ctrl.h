#ifndef CGNSS_CTRL_H
#define CGNSS_CTRL_H

#include <QObject>

// The positioning receiver: speed from the NMEA stream and the notice that
// it set the system time. Tests (and the demo host) emit the signals on
// getInstance(). The object lives for the whole process and holds no state,
// so a reset leaves it alone.
class CGNSS_CTRL : public QObject
{
    Q_OBJECT

public:
    static CGNSS_CTRL *getInstance();

signals:
    void nmeaSpeedChanged(float speed);
    void updateSysTime();

private:
    CGNSS_CTRL() = default;
};

#endif
