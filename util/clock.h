#ifndef PANEKIT_CLOCK_H
#define PANEKIT_CLOCK_H

#include "panekit_export.h"

#include <QDateTime>
#include <QtGlobal>

namespace panekit {

// The one clock that behaviour reads (the long-press rule, the key filter,
// the status-bar clock, uptime rules). Tests set it; the library never reads
// the system clock for a decision anywhere else.
class PANEKIT_EXPORT Clock
{
public:
    // Wall-clock milliseconds since the epoch.
    static qint64 currentMSecsSinceEpoch();
    static QDateTime currentDateTime();
    // Milliseconds since the system booted (monotonic).
    static qint64 uptimeMSecs();
    // Blocks for msecs; with a fixed clock (tests) it moves the clock on
    // instead, so that a blocking wait never holds a test up.
    static void sleepMSecs(qint64 msecs);

    // Test control: fix the wall clock (and the uptime) at a value, move
    // them, or go back to the system clocks.
    static void setCurrentMSecsSinceEpoch(qint64 msecs);
    static void setUptimeMSecs(qint64 msecs);
    static void advance(qint64 msecs);
    static void reset();
};

} // namespace panekit

#endif
