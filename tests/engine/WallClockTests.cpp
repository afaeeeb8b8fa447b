/*
 * Checks conversions between ticks, Unix seconds and calendar fields, and a clock that can be
 * frozen, moved and given a culture name. DateTime cases are plain arithmetic on ticks of 100 ns
 * counted from the start of year 1. WallClock cases work on state shared by the whole process, so
 * each puts the clock or name it needs in place before reading. ScopedEnv restores the environment
 * variables when its block ends.
 */
#include "engine/WallClock.h"

#include <gtest/gtest.h>

#include <limits>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

using namespace Cordelo::Core;

namespace {

struct Civil {
    int year, month, day, hour, minute, second;
};

Civil ToCivil(DateTime time)
{
    Civil c{};
    time.ToCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
    return c;
}

/// Restores an environment variable on scope exit.
class ScopedEnv {
public:
    // A null value unsets the variable for the scope. The name is kept as a pointer, so the text
    // must outlive the object, as string literals do.
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once setenv changes the environment.
        if (const char* old = std::getenv(name))
            previous = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (previous)
            setenv(name, previous->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    // Empty means the variable was not set before, and the destructor then unsets it rather than
    // leaving it set to an empty text.
    std::optional<std::string> previous;
};

} // namespace

TEST(DateTime, UnixEpochIsTheKnownTickCount)
{
    // 719,162 days lie between 0001-01-01 and 1970-01-01; times 86,400 seconds and 10,000,000
    // ticks per second gives this number.
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ticks, 621355968000000000);
    const auto epoch = DateTime::FromCivil(1970, 1, 1, 0, 0, 0);
    ASSERT_TRUE(epoch);
    EXPECT_EQ(epoch->ticks, 621355968000000000);
    EXPECT_EQ(epoch->ToUnixSeconds(), 0);
    EXPECT_EQ(DateTime::FromCivil(1, 1, 1, 0, 0, 0)->ticks, 0);
}

TEST(DateTime, KnownUnixTimes)
{
    EXPECT_EQ(DateTime::FromCivil(2000, 3, 1, 0, 0, 0)->ToUnixSeconds(), 951868800);
    // 2^31, the first second that does not fit a signed 32-bit count.
    EXPECT_EQ(DateTime::FromCivil(2038, 1, 19, 3, 14, 8)->ToUnixSeconds(), 2147483648);
    EXPECT_EQ(DateTime::FromCivil(1969, 12, 31, 23, 59, 59)->ToUnixSeconds(), -1);
    // Rounds down, also before the epoch.
    EXPECT_EQ(DateTime::FromUnixSeconds(0).AddSeconds(-0.5).ToUnixSeconds(), -1);
    // Cutting toward zero would give 0 on both sides of the epoch; rounding down gives -1 for -0.5
    // and 0 for 0.5.
    EXPECT_EQ(DateTime::FromUnixSeconds(0).AddSeconds(0.5).ToUnixSeconds(), 0);
}

TEST(DateTime, CivilRoundTrip)
{
    const Civil dates[] = {{1, 1, 1, 0, 0, 0},       {1600, 2, 29, 12, 0, 0},  {1900, 2, 28, 23, 59, 59},
                           {1970, 1, 1, 0, 0, 0},    {2000, 2, 29, 6, 30, 15}, {2023, 12, 31, 23, 59, 59},
                           {2024, 2, 29, 0, 0, 1},   {2024, 3, 1, 0, 0, 0},    {9999, 12, 31, 23, 59, 59}};
    for (const Civil& d : dates) {
        const auto time = DateTime::FromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second);
        ASSERT_TRUE(time) << d.year << "-" << d.month << "-" << d.day;
        const Civil back = ToCivil(*time);
        EXPECT_EQ(back.year, d.year);
        EXPECT_EQ(back.month, d.month);
        EXPECT_EQ(back.day, d.day);
        EXPECT_EQ(back.hour, d.hour);
        EXPECT_EQ(back.minute, d.minute);
        EXPECT_EQ(back.second, d.second);
    }
}

TEST(DateTime, EveryDayRoundTripsAcrossCenturies)
{
    // Walk day by day over 1899..2101 (covers the 1900 and 2100 non-leap years and 2000's leap day).
    DateTime time = *DateTime::FromCivil(1899, 1, 1, 12, 0, 0);
    Civil previous = ToCivil(time);
    // The count leaves out the 49 leap days, so the walk ends in November 2101, well after the
    // missing leap day of 2100.
    for (int i = 0; i < 365 * 203; ++i) {
        time = time.AddSeconds(86400);
        const Civil c = ToCivil(time);
        const auto again = DateTime::FromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->ticks, time.ticks);
        const bool nextDay = c.day == previous.day + 1 && c.month == previous.month;
        const bool nextMonth = c.day == 1 && (c.month == previous.month + 1 || (c.month == 1 && previous.month == 12));
        ASSERT_TRUE(nextDay || nextMonth) << c.year << "-" << c.month << "-" << c.day;
        previous = c;
    }
    EXPECT_FALSE(DateTime::FromCivil(1900, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2100, 2, 29, 0, 0, 0));
    EXPECT_TRUE(DateTime::FromCivil(2000, 2, 29, 0, 0, 0));
}

TEST(DateTime, ImpossibleDatesGiveNothing)
{
    // Each line breaks one field and keeps the others valid, so a missing check cannot hide behind
    // another. Years run from 1 to 9999, and second 60 is refused, so leap seconds cannot be
    // expressed.
    EXPECT_FALSE(DateTime::FromCivil(2023, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 4, 31, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 13, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 0, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 0, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 60, 0));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, 0, 0, 60));
    EXPECT_FALSE(DateTime::FromCivil(2024, 1, 1, -1, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromCivil(10000, 1, 1, 0, 0, 0));
}

TEST(DateTime, AddSecondsAndSecondsSince)
{
    const DateTime start = *DateTime::FromCivil(2024, 12, 31, 23, 59, 30);
    const DateTime later = start.AddSeconds(45.25);
    // 45.25 s at 10,000,000 ticks each. The sum reaches 00:00:15.25 on New Year's Day; ToCivil
    // drops the quarter second, while the ticks keep it.
    EXPECT_EQ(later.ticks - start.ticks, 452'500'000);
    EXPECT_DOUBLE_EQ(later.SecondsSince(start), 45.25);
    const Civil c = ToCivil(later);
    EXPECT_EQ(c.year, 2025);
    EXPECT_EQ(c.month, 1);
    EXPECT_EQ(c.day, 1);
    EXPECT_EQ(c.second, 15);
    EXPECT_LT(start, later);
}

TEST(DateTime, UnixSecondsBeyondTheTickRangeSaturate)
{
    // 2^60 seconds times 10,000,000 overflows 64 bits, so the result is held at the limit instead
    // of wrapping. The last check shows that the final second of year 9999 still converts exactly.
    EXPECT_EQ(DateTime::FromUnixSeconds(std::int64_t{1} << 60).ticks, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(DateTime::FromUnixSeconds(-(std::int64_t{1} << 60)).ticks, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(DateTime::FromUnixSeconds(253'402'300'799).ticks, DateTime::FromCivil(9999, 12, 31, 23, 59, 59)->ticks);
}

TEST(WallClock, FixedClockAndAdvance)
{
    const DateTime fixed = *DateTime::FromCivil(2024, 5, 6, 7, 8, 9);
    WallClock::SetFixed(fixed, 3600);
    EXPECT_EQ(WallClock::Now(), fixed);
    EXPECT_EQ(WallClock::UtcOffsetSeconds(), 3600);
    WallClock::Advance(90);
    EXPECT_EQ(WallClock::Now(), fixed.AddSeconds(90));
    WallClock::SetFixed(std::nullopt);
    WallClock::Advance(1e9); // no effect on the system clock
    EXPECT_GT(WallClock::Now().ToUnixSeconds(), 1'600'000'000);
}

TEST(WallClock, SystemClockIsLocalTime)
{
    WallClock::SetFixed(std::nullopt);
    const auto utcNow = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::int64_t local = WallClock::Now().ToUnixSeconds();
    // Now gives local time, so its count is shifted by the UTC offset and is only comparable after
    // subtracting it. Five seconds allow for the time between the two readings.
    EXPECT_NEAR(static_cast<double>(local - WallClock::UtcOffsetSeconds()), static_cast<double>(utcNow), 5.0);
}

TEST(WallClock, CultureNameFromTheEnvironment)
{
    WallClock::SetCultureName("");
    {
        // With LC_ALL unset, LANG decides. The encoding after the dot is dropped and the
        // underscore becomes a hyphen.
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(WallClock::CultureName(), "en-US");
    }
    {
        // LC_ALL wins over LANG, and the @euro modifier is dropped like an encoding.
        ScopedEnv all("LC_ALL", "de_DE@euro");
        ScopedEnv lang("LANG", "en_US.UTF-8");
        EXPECT_EQ(WallClock::CultureName(), "de-DE");
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", "pt_br.utf8");
        EXPECT_EQ(WallClock::CultureName(), "pt-BR");
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        // The C locale names no language, so the result falls back to en-US, as it does when
        // neither variable is set.
        ScopedEnv lang("LANG", "C.UTF-8");
        EXPECT_EQ(WallClock::CultureName(), "en-US");
    }
    {
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv lang("LANG", nullptr);
        EXPECT_EQ(WallClock::CultureName(), "en-US");
        WallClock::SetCultureName("fr-FR");
        EXPECT_EQ(WallClock::CultureName(), "fr-FR");
        WallClock::SetCultureName("");
        EXPECT_EQ(WallClock::CultureName(), "en-US");
    }
}
