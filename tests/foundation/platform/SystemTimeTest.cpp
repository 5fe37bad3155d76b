// The clock, calendar fields and the conversions between UTC and local time.
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "SystemFixture.h"
#include "foundation/platform/os/Clock.h"
#include "foundation/platform/os/Time.h"

namespace tolv {
namespace {

constexpr std::int64_t Second = 1000000;
constexpr std::int64_t Hour = 3600 * Second;

class SystemTimeTest : public SystemFixture {
protected:
    // Switches the zone for the rest of the test.
    void useZone(const char* zone) {
        m_zone.emplace("TZ", zone);
        tzset();
    }

    void TearDown() override {
        m_zone.reset();
        tzset();
        SystemFixture::TearDown();
    }

    // The time stamp of a UTC date, by the C library's own calendar.
    static std::int64_t utc(int year, int month, int day, int hour, int minute, int second) {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        fields.tm_hour = hour;
        fields.tm_min = minute;
        fields.tm_sec = second;
        return os::timeFromUnix(timegm(&fields), 0);
    }

private:
    std::optional<ScopedEnvironment> m_zone;
};

struct Fields {
    int year, month, day, hour, minute, second;
};

void expectFields(const DateTime& date, const Fields& f) {
    EXPECT_EQ(date.year, f.year);
    EXPECT_EQ(date.month, f.month);
    EXPECT_EQ(date.day, f.day);
    EXPECT_EQ(date.hour, f.hour);
    EXPECT_EQ(date.minute, f.minute);
    EXPECT_EQ(date.second, f.second);
}

TEST_F(SystemTimeTest, TimeStampsCountFromTheStartOf1900) {
    const DateTime epoch = system->timeToUTCDateTime(0);
    expectFields(epoch, {1900, 1, 1, 0, 0, 0});
    EXPECT_EQ(epoch.dayOfWeek, 1);  // a Monday
    EXPECT_EQ(epoch.millisecond, 0);
    EXPECT_EQ(epoch.microsecond, 0);
    EXPECT_EQ(epoch.zoneOffset, 0);
    EXPECT_EQ(epoch.offsetInForce, 0);

    const DateTime split = system->timeToUTCDateTime(61 * Second + 1234);
    EXPECT_EQ(split.second, 1);
    EXPECT_EQ(split.millisecond, 1);
    EXPECT_EQ(split.microsecond, 234);

    const DateTime before = system->timeToUTCDateTime(-1);
    expectFields(before, {1899, 12, 31, 23, 59, 59});
    EXPECT_EQ(before.millisecond, 999);
    EXPECT_EQ(before.microsecond, 999);
    EXPECT_EQ(before.dayOfWeek, 0);

    EXPECT_EQ(system->millisecondsToUTCDateTime(utc(2000, 2, 29, 12, 0, 0) / 1000).day, 29);
    EXPECT_EQ(os::timeFromUnix(0, 0), utc(1970, 1, 1, 0, 0, 0));
}

TEST_F(SystemTimeTest, CalendarFieldsAgreeWithTheCLibrary) {
    std::mt19937_64 random(20240331);
    // From 1900 to 2200, microseconds included.
    std::uniform_int_distribution<std::int64_t> instants(0, utc(2200, 1, 1, 0, 0, 0));
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t time = instants(random);
        const time_t seconds = static_cast<time_t>((time - os::UnixEpochTime) / Second -
                                                   ((time - os::UnixEpochTime) % Second < 0));
        std::tm expected{};
        ASSERT_NE(gmtime_r(&seconds, &expected), nullptr);
        const DateTime date = system->timeToUTCDateTime(time);
        SCOPED_TRACE(time);
        expectFields(date, {expected.tm_year + 1900, expected.tm_mon + 1, expected.tm_mday,
                            expected.tm_hour, expected.tm_min, expected.tm_sec});
        ASSERT_EQ(date.dayOfWeek, expected.tm_wday);
        ASSERT_EQ(date.millisecond * 1000 + date.microsecond, time % Second);
    }
}

TEST_F(SystemTimeTest, TheClockStartsAtTheWallClockAndMovesWithTheMonotonicOne) {
    static std::int64_t now = 5000;
    const os::ClockFunction previous = os::setClock([] { return now; });
    const P<ISystem> clocked = newObject<win32::CSystem>();
    const std::int64_t start = clocked->getMilliseconds();
    EXPECT_LT(std::abs(start - clocked->getCurrentTime() / 1000), 2000);
    now += 250;
    EXPECT_EQ(clocked->getMilliseconds(), start + 250);
    now += 4000000000LL;  // beyond any 32-bit tick count
    EXPECT_EQ(clocked->getMilliseconds(), start + 250 + 4000000000LL);
    os::setClock(previous);
}

struct ZoneCase {
    Fields utcTime;
    Fields local;
    std::int64_t offset;
};

void expectZone(ISystem& system, const ZoneCase& c, std::int64_t time, std::int64_t standard) {
    const DateTime local = system.timeToLocalDateTime(time);
    expectFields(local, c.local);
    EXPECT_EQ(local.offsetInForce, c.offset);
    EXPECT_EQ(local.zoneOffset, standard);
    EXPECT_EQ(system.getTimeZoneOffsetAt(time), c.offset);
    EXPECT_EQ(system.utcToLocal(time), time + c.offset);
}

// A zone, its standard offset, UTC instants with their local times, and local times with the
// UTC instants they are read as.
struct ZoneCheck {
    const char* zone;
    std::int64_t standard;
    std::vector<ZoneCase> instants;
    std::vector<std::pair<Fields, Fields>> localToUTC;
};

TEST_F(SystemTimeTest, LocalTimesAroundTheChangesOfTheClocks) {
    const ZoneCheck zones[] = {
        {"Europe/Berlin",
         1 * Hour,
         {{{2024, 3, 31, 0, 59, 59}, {2024, 3, 31, 1, 59, 59}, 1 * Hour},
          {{2024, 3, 31, 1, 0, 0}, {2024, 3, 31, 3, 0, 0}, 2 * Hour},
          {{2024, 10, 27, 0, 59, 59}, {2024, 10, 27, 2, 59, 59}, 2 * Hour},
          {{2024, 10, 27, 1, 0, 0}, {2024, 10, 27, 2, 0, 0}, 1 * Hour},
          {{2024, 7, 1, 10, 0, 0}, {2024, 7, 1, 12, 0, 0}, 2 * Hour}},
         // A local time the spring change skips is read with the winter offset (it shows as
         // 03:30); one the autumn change repeats is read as the later, standard-time instant.
         {{{2024, 3, 31, 2, 30, 0}, {2024, 3, 31, 1, 30, 0}},
          {{2024, 10, 27, 2, 30, 0}, {2024, 10, 27, 1, 30, 0}},
          {{2024, 10, 27, 1, 30, 0}, {2024, 10, 26, 23, 30, 0}},
          {{2024, 7, 1, 12, 0, 0}, {2024, 7, 1, 10, 0, 0}},
          {{2024, 1, 15, 12, 0, 0}, {2024, 1, 15, 11, 0, 0}}}},
        // The standard offset of the southern hemisphere is that of July.
        {"Australia/Sydney",
         10 * Hour,
         {{{2024, 4, 6, 15, 59, 59}, {2024, 4, 7, 2, 59, 59}, 11 * Hour},
          {{2024, 4, 6, 16, 0, 0}, {2024, 4, 7, 2, 0, 0}, 10 * Hour},
          {{2024, 10, 5, 15, 59, 59}, {2024, 10, 6, 1, 59, 59}, 10 * Hour},
          {{2024, 10, 5, 16, 0, 0}, {2024, 10, 6, 3, 0, 0}, 11 * Hour},
          {{2024, 12, 31, 13, 0, 0}, {2025, 1, 1, 0, 0, 0}, 11 * Hour}},
         {{{2024, 4, 7, 2, 30, 0}, {2024, 4, 6, 16, 30, 0}},
          {{2024, 10, 6, 2, 30, 0}, {2024, 10, 5, 16, 30, 0}},
          {{2025, 1, 1, 0, 0, 0}, {2024, 12, 31, 13, 0, 0}}}},
        // A zone given as a rule: daylight saving from the last Sunday of March, 02:00, to the
        // last of October, 03:00.
        {"CET-1CEST,M3.5.0,M10.5.0/3",
         1 * Hour,
         {{{2023, 3, 26, 1, 0, 0}, {2023, 3, 26, 3, 0, 0}, 2 * Hour},
          {{2023, 3, 26, 0, 59, 0}, {2023, 3, 26, 1, 59, 0}, 1 * Hour}},
         {{{2023, 3, 26, 2, 30, 0}, {2023, 3, 26, 1, 30, 0}}}},
    };
    auto stamp = [](const Fields& f) {
        return utc(f.year, f.month, f.day, f.hour, f.minute, f.second);
    };
    for (const ZoneCheck& zone : zones) {
        SCOPED_TRACE(zone.zone);
        useZone(zone.zone);
        EXPECT_EQ(system->getTimeZoneOffset(), zone.standard);
        for (const ZoneCase& c : zone.instants) {
            SCOPED_TRACE(stamp(c.utcTime));
            expectZone(*system, c, stamp(c.utcTime), zone.standard);
        }
        for (const auto& [local, instant] : zone.localToUTC) {
            EXPECT_EQ(system->localToUTC(stamp(local)), stamp(instant));
        }
    }
    EXPECT_EQ(system->timeToLocalDateTime(utc(2023, 3, 26, 1, 0, 0)).dayOfWeek, 0);
}

TEST_F(SystemTimeTest, LocalDatesOfTheMillisecondClockAreThoseOfItsTimeStamps) {
    useZone("Europe/Berlin");
    const std::int64_t time = utc(2024, 3, 31, 1, 0, 0) + 123000;
    const DateTime fromMilliseconds = system->millisecondsToLocalDateTime(time / 1000);
    expectFields(fromMilliseconds, {2024, 3, 31, 3, 0, 0});
    EXPECT_EQ(fromMilliseconds.millisecond, 123);
    EXPECT_EQ(fromMilliseconds.offsetInForce, 2 * Hour);
}

}  // namespace
}  // namespace tolv
