// System clock: the minute-aligned time text and the build stamp.

#include "base/basecontrol/basecontrol.h"

#include "base/basecontrol/controlsupport.h"
#include "util/logging.h"

#include "appdata/appdata.h"
#include "appframework/mainappprotocolcomm.h"

#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Short, so that the first valid time shows soon after it arrives.
constexpr int UnsetClockRetryMs = 100;
constexpr int SecondBeforeMinute = 59;

bool clockUnset(QDateTime now)
{
    // A link without a time counts from 0: 1970 in UTC, which west of UTC
    // is still 1969 in local time.
    now = now.toUTC();
    return now.date().year() == 1970;
}

// Without AppData the 12-hour form is used, so 18:05 reads as 06:05 with its PM mark.
QString timeText(const QDateTime &now)
{
    const AppData *data = AppData::GetInstance();
    const bool twentyFourHours = data && data->timeMode();
    return now.toString(twentyFourHours ? QStringLiteral("hh:mm") : QStringLiteral("hh:mm AP"));
}

} // namespace

uint BaseControl::getCurrentTime()
{
    kxappframework::MainAppProtocolComm *mcu = panekit::control::mcuLink();
    return mcu ? mcu->getCurrentTime() : 0;
}

void BaseControl::setTime(long long *seconds)
{
    if (auto *mcu = panekit::control::mcuLink())
        mcu->setTime(seconds);
}

QString BaseControl::getDateVersion()
{
    return mDateVersion;
}

// At 23:59:30 the next minute starts 30000 ms later. Clock values from getCurrentTime are whole
// seconds, so the wait is too.
int BaseControl::msecsToNextMinute(const QDateTime &now)
{
    if (clockUnset(now))
        return UnsetClockRetryMs;
    const QTime t = now.time();
    // The whole minute is counted on the local calendar, so the last minute
    // of a day (and of a month or a year) ends at the next day's midnight.
    const QDateTime next = QDateTime(now.date(), QTime(t.hour(), t.minute())).addSecs(60);
    return static_cast<int>(now.msecsTo(next));
}

// The wait is worked out afresh from the clock on each call, so lateness in one tick does not add
// up over the following ones.
void BaseControl::setTimer()
{
    mClockTimer->start(msecsToNextMinute(QDateTime::fromTime_t(getCurrentTime())));
}

// The timer is armed again even while the clock is unset; that is what keeps the 100 ms retry
// going.
void BaseControl::updateTime()
{
    const QDateTime now = QDateTime::fromTime_t(getCurrentTime());
    if (!clockUnset(now))
        emit Sync_time_Sig(timeText(now));
    setTimer();
    // The slot reads the clock again, so its text may already be that of the next minute.
    if (now.time().second() == SecondBeforeMinute)
        updateSysTimeSlot();
}

void BaseControl::updateSysTimeSlot()
{
    emit Sync_time_Sig(timeText(QDateTime::fromTime_t(getCurrentTime())));
}

// The MCU gets the same seconds as the link, narrowed to an unsigned int.
void BaseControl::SendCPTimeCLKToMcuSlot(int msg, long param1)
{
    qCDebug(lcClock) << "SendCPTimeCLKToMcuSlot" << msg << param1;
    long long seconds = param1;
    // The pointer is to a local and is good only until this slot returns.
    setTime(&seconds);
    SendTimeClockToMcu(static_cast<uint>(msg), static_cast<uint>(param1));
}

QString BaseControl::dateVersionOf(const char *date, const char *time)
{
    // Three letters and the closing zero; the %3s below keeps the read within that.
    char month[4] = {};
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    std::sscanf(date, "%3s %d %d", month, &day, &year);
    std::sscanf(time, "%d:%d:%d", &hour, &minute, &second);

    static const char Months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char *at = month[0] ? std::strstr(Months, month) : nullptr;
    // Each name takes three letters: "Mar" is found at offset 6, and 6 / 3 + 1 gives 3. A month
    // that was not read or not found counts as January.
    const int monthNumber = at ? static_cast<int>(at - Months) / 3 + 1 : 1;
    // Day, hour and minute are padded to two digits, so 5 becomes 05 and the stamp keeps its
    // width. The seconds are left out.
    return QString::asprintf("%d%02d%02d_%02d%02d", year, monthNumber, day, hour, minute);
}

void BaseControl::setDateVersion()
{
    // Both macros are filled in when this source file is compiled, so a build that reuses its
    // object keeps the older stamp.
    mDateVersion = dateVersionOf(__DATE__, __TIME__);
}
