/*
 * Turns moments into whole day numbers, so that the once-a-day tests are plain integer comparisons
 * whatever the hour.
 */
#include "progression/RewardDays.h"

#include "data/PreferenceKeys.h"

namespace Cordelo::Game::Common {

namespace {
constexpr std::int64_t TicksPerDay = 86400 * Core::DateTime::TicksPerSecond;
} // namespace

std::int64_t CalendarDay(Core::DateTime moment)
{
    // Rounds down for negative ticks too: -1 gives -TicksPerDay / TicksPerDay = -1, where plain
    // division would give 0 and merge two days.
    return moment.ticks >= 0 ? moment.ticks / TicksPerDay : (moment.ticks - TicksPerDay + 1) / TicksPerDay;
}

bool IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate)
{
    return CalendarDay(toBeVerified) == CalendarDay(referenceDate);
}

bool IsTheNextDay(Core::DateTime toBeVerified, Core::DateTime referenceDate)
{
    return CalendarDay(toBeVerified) == CalendarDay(referenceDate) + 1;
}

bool WasTakenToday(const Core::PreferenceStore& store, std::string_view key, Core::DateTime today)
{
    const std::optional<Core::DateTime> taken = ReadCultureDate(store, key);
    // A missing or unreadable date counts as not taken.
    return taken && CalendarDay(*taken) >= CalendarDay(today);
}

} // namespace Cordelo::Game::Common
