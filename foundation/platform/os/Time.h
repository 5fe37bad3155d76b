// Dates and the wall clock. Time stamps count microseconds since 1900-01-01 00:00 UTC in signed
// 64 bits; local time follows the zone database of the C library (TZ, /etc/localtime), so a
// program that changes TZ calls tzset before the next conversion.
#pragma once

#include <cstdint>

#include "foundation/platform/os/Layer.h"

namespace tolv::os {

inline constexpr std::int64_t MicrosecondsPerSecond = 1000000;
// From 1900-01-01 to 1970-01-01 00:00 UTC: 25567 days.
inline constexpr std::int64_t UnixEpochTime = 2208988800LL * MicrosecondsPerSecond;

// The wall clock now, as a time stamp.
std::int64_t currentTime();

// The time stamp of a Unix time given in seconds and nanoseconds.
std::int64_t timeFromUnix(std::int64_t seconds, std::int64_t nanoseconds);

// A time stamp taken apart in the proleptic Gregorian calendar, without any zone.
struct CalendarFields {
    std::int32_t year = 0;
    std::int32_t month = 0;  // 1 to 12
    std::int32_t day = 0;    // 1 to 31
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t microsecond = 0;  // below the millisecond, 0 to 999
    std::int32_t dayOfWeek = 0;    // 0 for Sunday
};
CalendarFields calendarFields(std::int64_t time);

// The offset of local time from UTC (local minus UTC, in microseconds) in force at the UTC
// instant, daylight saving included.
std::int64_t localOffsetAt(std::int64_t time);

// The zone's standard offset, without daylight saving: the smaller of the offsets in force in
// January and in July of the current year, which holds in both hemispheres.
std::int64_t standardOffset();

// The UTC instant of a local time. A local time that a change of the clocks skips is read with
// the offset in force before the change (so 02:30 on the night the clocks go from 02:00 to 03:00
// is the instant shown as 03:30); one that occurs twice is read as the later instant, in standard
// time.
std::int64_t localToUTC(std::int64_t localTime);

}  // namespace tolv::os
