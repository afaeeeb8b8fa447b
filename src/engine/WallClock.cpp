// The engine's only reader of the system calendar clock (time / localtime_r live here and nowhere else).
#include "engine/WallClock.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace Cordelo::Core {

namespace {

// Calendar moments are counted in ticks from 0001-01-01. The assertion below holds only at
// 10,000,000 ticks a second, so a change to the tick length stops the build instead of shifting
// stored moments.
constexpr std::int64_t SecondsPerDay = 86'400;
constexpr std::int64_t TicksPerDay = SecondsPerDay * DateTime::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01 in the proleptic Gregorian calendar.
constexpr std::int64_t UnixEpochDays = 719'162;
constexpr std::int64_t UnixEpochTicks = UnixEpochDays * TicksPerDay; // 621'355'968'000'000'000
static_assert(UnixEpochTicks == 621'355'968'000'000'000);

// Rounds down where C++ division rounds towards zero, so moments before an epoch fall in the right
// unit: -1 / 86400 is 0, but here it gives -1, the day before. `b` must not be zero.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Howard Hinnant's days_from_civil / civil_from_days (days relative to 1970-01-01).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080,
    // and 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil. It takes any day number relative to 1970-01-01, negative ones
// included, and writes all three outputs.
void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing by 365; otherwise the last days of a
    // long cycle would spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months run from March as 0, so doy 306 gives mp 10, which becomes month 1, day 1. The line
    // that raises y then hands January and February back to their own calendar year.
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `month` must be 1 to 12, since it indexes the table directly.
int DaysInMonth(int year, int month)
{
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : Days[month - 1];
}

struct ClockState {
    std::int64_t (*systemSeconds)() = nullptr; // null: std::time
    std::optional<DateTime> fixedNow;
    std::int64_t fixedOffset = 0;
    std::string culture; // empty: from the environment
};

// One state shared by all the WallClock functions, built on first use so that it is ready even
// when called during static initialisation.
ClockState& State()
{
    static ClockState state;
    return state;
}

bool SystemLocal(std::time_t& now, std::tm& local)
{
    // localtime_r, unlike localtime, need not load the time zone itself, so it is loaded once
    // before the first conversion.
    static const bool zoneRead = [] {
        tzset();
        return true;
    }();
    (void)zoneRead;
    const auto source = State().systemSeconds;
    // Set before the conversion, so callers can still use `now` when this returns false.
    now = source ? static_cast<std::time_t>(source()) : std::time(nullptr);
    return localtime_r(&now, &local) != nullptr;
}

// The years the system clock is believed within, in Unix seconds: 0001-01-02 to 9998-12-31. The
// day and the year kept free are for what is added to now before it is stored (a life's wait, a
// zone offset), which must still fall inside the years 1 to 9999 that stored moments can hold.
constexpr std::int64_t EarliestSystemSeconds = (1 - UnixEpochDays) * SecondsPerDay;
constexpr std::int64_t LatestSystemSeconds = 253'370'764'799; // 9998-12-31 23:59:59

// Clamps instead of failing, so a badly set system clock still yields a usable moment.
std::int64_t BelievableSeconds(std::int64_t seconds)
{
    return seconds < EarliestSystemSeconds ? EarliestSystemSeconds : seconds > LatestSystemSeconds ? LatestSystemSeconds : seconds;
}

// "en_US.UTF-8" -> "en-US", "de_DE@euro" -> "de-DE", "fr" -> "fr"; "C", "POSIX" and anything that
// is not a language tag give nothing.
std::string CultureFromLocale(const char* locale)
{
    if (locale == nullptr)
        return {};
    std::string name(locale);
    const std::size_t cut = name.find_first_of(".@");
    if (cut != std::string::npos)
        name.resize(cut);
    if (name.empty() || name == "C" || name == "POSIX")
        return {};
    std::string language;
    std::string region;
    const std::size_t separator = name.find_first_of("_-");
    // With no separator, the npos length takes the whole name, so "fr" is all language and the
    // region stays empty.
    language = name.substr(0, separator);
    if (separator != std::string::npos)
        region = name.substr(separator + 1);
    auto all = [](const std::string& text, bool (*test)(unsigned char)) {
        for (char c : text)
            if (!test(static_cast<unsigned char>(c)))
                return false;
        return true;
    };
    if (language.size() < 2 || language.size() > 3 || !all(language, [](unsigned char c) { return std::isalpha(c) != 0; }))
        return {};
    // Regions are two letters ("US") or three digits ("419").
    if (separator != std::string::npos && (region.size() < 2 || region.size() > 3 || !all(region, [](unsigned char c) { return std::isalnum(c) != 0; })))
        return {};
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : region)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return region.empty() ? language : language + "-" + region;
}

} // namespace

DateTime DateTime::FromUnixSeconds(std::int64_t seconds)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    // Checked by division before the multiplication, because signed overflow would be undefined.
    // The epoch is subtracted first so that the later addition fits too.
    if (seconds > (Max - UnixEpochTicks) / TicksPerSecond)
        return DateTime{Max};
    if (seconds < Min / TicksPerSecond) // the epoch added after it only moves towards zero
        return DateTime{Min};
    return DateTime{UnixEpochTicks + seconds * TicksPerSecond};
}

std::int64_t DateTime::ToUnixSeconds() const
{
    // One tick before 1970 gives -1, not 0.
    return FloorDiv(ticks - UnixEpochTicks, TicksPerSecond);
}

std::optional<DateTime> DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second)
{
    // The month is tested before DaysInMonth is reached, which keeps its table index in range.
    // 2023-02-29 and a leap second of 60 both give nothing.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t seconds = days * SecondsPerDay + hour * 3600 + minute * 60 + second;
    return DateTime::FromUnixSeconds(seconds);
}

void DateTime::ToCivil(int& year, int& month, int& day, int& hour, int& minute, int& second) const
{
    // Rounding down keeps secondOfDay from 0 to 86399 even for negative ticks. Ticks of 0 give day
    // 0, which reads as 0001-01-01 00:00:00.
    const std::int64_t days = FloorDiv(ticks, TicksPerDay);
    const std::int64_t secondOfDay = (ticks - days * TicksPerDay) / TicksPerSecond;
    std::int64_t y;
    unsigned m;
    unsigned d;
    CivilFromDays(days - UnixEpochDays, y, m, d);
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
    hour = static_cast<int>(secondOfDay / 3600);
    minute = static_cast<int>(secondOfDay / 60 % 60);
    second = static_cast<int>(secondOfDay % 60);
}

DateTime DateTime::AddSeconds(double seconds) const
{
    const double delta = seconds * static_cast<double>(TicksPerSecond);
    // An infinite step passes this test and saturates below; only NaN leaves the moment unchanged.
    if (std::isnan(delta))
        return *this;
    // Saturate instead of overflowing: far beyond any calendar the game uses.
    constexpr double Max = 9.2e18;
    const double wanted = static_cast<double>(ticks) + delta;
    if (wanted >= Max)
        return DateTime{std::numeric_limits<std::int64_t>::max()};
    if (wanted <= -Max)
        return DateTime{std::numeric_limits<std::int64_t>::min()};
    // The sum is made in integers because a double near today's tick count can only step by 128
    // ticks.
    return DateTime{ticks + static_cast<std::int64_t>(std::llround(delta))};
}

// Gives local time: 12:00 UTC in a zone with offset 7200 reads 14:00. A fixed moment is returned
// as it was set, with no offset added.
DateTime WallClock::Now()
{
    const ClockState& state = State();
    if (state.fixedNow)
        return *state.fixedNow;
    std::time_t now;
    std::tm local{};
    if (!SystemLocal(now, local))
        return DateTime::FromUnixSeconds(BelievableSeconds(static_cast<std::int64_t>(now)));
    // Clamped before the offset is added, so the spare day and year absorb it.
    return DateTime::FromUnixSeconds(BelievableSeconds(static_cast<std::int64_t>(now)) + static_cast<std::int64_t>(local.tm_gmtoff));
}

void WallClock::SetSystemSeconds(std::int64_t (*source)())
{
    State().systemSeconds = source;
}

// Worked out anew on each call, so it follows daylight saving changes. UTC is assumed when the
// conversion fails.
std::int64_t WallClock::UtcOffsetSeconds()
{
    const ClockState& state = State();
    if (state.fixedNow)
        return state.fixedOffset;
    std::time_t now;
    std::tm local{};
    if (!SystemLocal(now, local))
        return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

void WallClock::SetFixed(std::optional<DateTime> now, std::int64_t utcOffsetSeconds)
{
    ClockState& state = State();
    state.fixedNow = now;
    // Releasing the fixed clock also drops its offset.
    state.fixedOffset = now ? utcOffsetSeconds : 0;
}

// Does nothing while the system clock is in use.
void WallClock::Advance(double seconds)
{
    ClockState& state = State();
    if (state.fixedNow)
        state.fixedNow = state.fixedNow->AddSeconds(seconds);
}

std::string WallClock::CultureName()
{
    const ClockState& state = State();
    if (!state.culture.empty())
        return state.culture;
    for (const char* variable : {"LC_ALL", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0')
            continue;
        std::string culture = CultureFromLocale(value);
        // The first variable that is set decides, even when unusable: LC_ALL=C gives "en-US"
        // without looking at LANG.
        return culture.empty() ? "en-US" : culture;
    }
    return "en-US";
}

// Stored unchecked and returned exactly as given; an empty name goes back to the environment.
void WallClock::SetCultureName(const std::string& name)
{
    State().culture = name;
}

} // namespace Cordelo::Core
