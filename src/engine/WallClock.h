#pragma once
// Calendar time. Lives, gifts and the daily wheel compare stored moments with this clock; tests
// and tools set it, so nothing in the game reads the system time directly.

#include <cstdint>
#include <optional>
#include <string>

namespace Cordelo::Core {

/// A local date and time as 100-nanosecond ticks since midnight of 1 January of the year 1.
struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    std::int64_t ticks = 0;

    /// Seconds since 1970-01-01 00:00 (same zone); saturates at the ends of the tick range.
    static DateTime FromUnixSeconds(std::int64_t seconds);
    std::int64_t ToUnixSeconds() const; // rounds down (towards the past)
    /// Nothing for an impossible date or time (month 13, 31 April, 29 February 2023, hour 24, second 60)
    /// or a year outside 1..9999.
    static std::optional<DateTime> FromCivil(int year, int month, int day, int hour, int minute, int second);
    void ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
    DateTime AddSeconds(double seconds) const; // rounded to the nearest tick
    /// Seconds from other to this (positive when this is later).
    double SecondsSince(DateTime other) const { return double(ticks - other.ticks) / TicksPerSecond; }
    auto operator<=>(const DateTime&) const = default;
};

class WallClock {
public:
    /// Local time now: the system's, or the fixed time a test set. A system clock outside the years
    /// 1 to 9998 (a broken battery, a faked date) is held at the nearer end of that range, so every
    /// moment the game stores from it, a day or a year later included, can be read back.
    static DateTime Now();
    /// Replaces the system's seconds since 1970 (std::time) for tests of broken clocks; null
    /// returns to the system's. The zone offset still comes from the system.
    static void SetSystemSeconds(std::int64_t (*source)());
    /// Offset of local time from universal time, in seconds (local = UTC + offset).
    static std::int64_t UtcOffsetSeconds();
    /// Fix the clock (tests, tools); an empty value returns to the system clock.
    static void SetFixed(std::optional<DateTime> now, std::int64_t utcOffsetSeconds = 0);
    /// Move a fixed clock on; does nothing on the system clock.
    static void Advance(double seconds);
    /// The locale name used for culture texts ("en-US" style): the one set, else from $LC_ALL, else
    /// $LANG ("en_US.UTF-8" -> "en-US"), else "en-US". Setting an empty name returns to the environment.
    static std::string CultureName();
    static void SetCultureName(const std::string& name);
};

} // namespace Cordelo::Core
