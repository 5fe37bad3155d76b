// The clock and the conversions of time stamps.
#include "foundation/platform/os/Clock.h"
#include "foundation/platform/os/Time.h"
#include "foundation/platform/win32/System.h"

namespace tolv::win32 {

std::int64_t CSystem::getMilliseconds() {
    return m_clockOffset + os::milliseconds();
}

std::int64_t CSystem::getCurrentTime() {
    return os::currentTime();
}

// Times are in microseconds. The offset is added first, so the calendar split itself needs no
// zone: for a zone two hours ahead, 7200000000 is added and also reported as offsetInForce. By
// contrast, zoneOffset is the standard offset, whatever the time; both are 0 for UTC.
DateTime CSystem::dateTime(std::int64_t time, bool local) {
    const std::int64_t offset = local ? getTimeZoneOffsetAt(time) : 0;
    const os::CalendarFields fields = os::calendarFields(time + offset);
    DateTime result;
    result.year = fields.year;
    result.month = fields.month;
    result.day = fields.day;
    result.hour = fields.hour;
    result.minute = fields.minute;
    result.second = fields.second;
    result.millisecond = fields.millisecond;
    result.microsecond = fields.microsecond;
    result.dayOfWeek = fields.dayOfWeek;
    result.zoneOffset = local ? getTimeZoneOffset() : 0;
    result.offsetInForce = offset;
    return result;
}

DateTime CSystem::millisecondsToLocalDateTime(std::int64_t milliseconds) {
    // From milliseconds to microseconds: 1500 becomes 1500000.
    return timeToLocalDateTime(milliseconds * 1000);
}

DateTime CSystem::timeToLocalDateTime(std::int64_t time) {
    return dateTime(time, true);
}

DateTime CSystem::millisecondsToUTCDateTime(std::int64_t milliseconds) {
    return timeToUTCDateTime(milliseconds * 1000);
}

DateTime CSystem::timeToUTCDateTime(std::int64_t time) {
    return dateTime(time, false);
}

std::int64_t CSystem::getTimeZoneOffset() {
    return os::standardOffset();
}

// The difference between local time and UTC at that very instant, unlike getTimeZoneOffset, which
// takes no instant.
std::int64_t CSystem::getTimeZoneOffsetAt(std::int64_t time) {
    return utcToLocal(time) - time;
}

std::int64_t CSystem::utcToLocal(std::int64_t time) {
    return time + os::localOffsetAt(time);
}

// Not done by subtracting localOffsetAt, which takes a UTC time and could pick the wrong offset
// for a local one near a change.
std::int64_t CSystem::localToUTC(std::int64_t time) {
    return os::localToUTC(time);
}

}  // namespace tolv::win32
