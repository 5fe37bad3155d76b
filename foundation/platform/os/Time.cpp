/*
 * Converts between Unix time, time stamps counted from 1900, calendar fields and local time.
 * Calendar fields come from pure arithmetic on whole days, while the offsets come from localtime_r
 * by way of toLocalCalendar. localToUTC and standardOffset both build on localOffsetAt, which
 * answers 0 when the C library cannot convert the instant.
 */
#include "foundation/platform/os/Time.h"

#include <algorithm>
#include <ctime>

namespace tolv::os {

namespace {

constexpr std::int64_t MicrosecondsPerDay = 86400 * MicrosecondsPerSecond;
// Days from 1900-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochDays = 25567;

// Rounds toward negative infinity, where plain division rounds toward zero: -1 divided by 1000
// gives -1, not 0. Times before an epoch need this to land in the right day or second.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a Gregorian date, and back (H. Hinnant's algorithms, exact for every
// date a 64-bit time stamp can hold).
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    // Years are counted from March, so the leap day comes last and does not shift the months
    // before it. January and February belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDivide(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 1970-01-01 has year 1969, era 4, year of era 369 and day of year 306, so day of era 135080;
    // 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, CalendarFields& fields) {
    days += 719468;
    const std::int64_t era = floorDivide(days, 146097);
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out the leap days before dividing. The last day of an era, 146096,
    // becomes 146096 - 100 + 4 - 1 = 145999 and gives year 399; uncorrected it would give 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    fields.year = static_cast<std::int32_t>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    fields.month = static_cast<std::int32_t>(month);
    fields.day = static_cast<std::int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
}

bool toLocalCalendar(std::int64_t time, std::tm& local) {
    const time_t seconds =
        static_cast<time_t>(floorDivide(time - UnixEpochTime, MicrosecondsPerSecond));
    return localtime_r(&seconds, &local) != nullptr;
}

}  // namespace

std::int64_t currentTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return timeFromUnix(now.tv_sec, now.tv_nsec);
}

std::int64_t timeFromUnix(std::int64_t seconds, std::int64_t nanoseconds) {
    return UnixEpochTime + seconds * MicrosecondsPerSecond + floorDivide(nanoseconds, 1000);
}

CalendarFields calendarFields(std::int64_t time) {
    const std::int64_t days = floorDivide(time, MicrosecondsPerDay);
    // Because the days are floored, this rest is never negative, even before 1900, and the
    // remainders below stay in range.
    std::int64_t ofDay = time - days * MicrosecondsPerDay;
    CalendarFields fields;
    civilFromDays(days - UnixEpochDays, fields);
    // 1900-01-01 was a Monday.
    fields.dayOfWeek = static_cast<std::int32_t>((days % 7 + 7 + 1) % 7);
    fields.microsecond = static_cast<std::int32_t>(ofDay % 1000);
    ofDay /= 1000;
    fields.millisecond = static_cast<std::int32_t>(ofDay % 1000);
    ofDay /= 1000;
    fields.second = static_cast<std::int32_t>(ofDay % 60);
    ofDay /= 60;
    fields.minute = static_cast<std::int32_t>(ofDay % 60);
    fields.hour = static_cast<std::int32_t>(ofDay / 60);
    return fields;
}

std::int64_t localOffsetAt(std::int64_t time) {
    std::tm local{};
    if (!toLocalCalendar(time, local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * MicrosecondsPerSecond;
}

std::int64_t standardOffset() {
    std::tm now{};
    if (!toLocalCalendar(currentTime(), now)) return 0;
    const std::int64_t year = now.tm_year + 1900;
    auto offsetOn = [year](std::int64_t month) {
        const std::int64_t noon =
            (daysFromCivil(year, month, 1) + UnixEpochDays) * MicrosecondsPerDay +
            12 * 3600 * MicrosecondsPerSecond;
        return localOffsetAt(noon);
    };
    return std::min(offsetOn(1), offsetOn(7));
}

std::int64_t localToUTC(std::int64_t localTime) {
    // No zone's offset reaches a day, so the offsets in force a day either side of the local time
    // read as UTC are those before and after any change of the clocks near it.
    const std::int64_t offsetBefore = localOffsetAt(localTime - MicrosecondsPerDay);
    const std::int64_t offsetAfter = localOffsetAt(localTime + MicrosecondsPerDay);
    const std::int64_t before = localTime - offsetBefore;
    if (offsetBefore == offsetAfter) return before;
    const std::int64_t after = localTime - offsetAfter;
    // A candidate fits when converting it back shows the same local time. Take offsets of +1 and
    // +2 hours around a spring change at 01:00 UTC: 02:30 gives 01:30 and 00:30 UTC, shown as
    // 03:30 and 01:30, so neither fits and the first is returned. In autumn, from +2 to +1, 02:30
    // gives 00:30 and 01:30 UTC; both fit and the later one wins.
    const bool beforeFits = before + localOffsetAt(before) == localTime;
    const bool afterFits = after + localOffsetAt(after) == localTime;
    if (beforeFits && afterFits) return std::max(before, after);
    if (afterFits) return after;
    return before;
}

}  // namespace tolv::os
