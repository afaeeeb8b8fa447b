#pragma once
// Calendar days of the once-a-day rewards (the coin gifts and the daily wheel): the day tests on
// local dates and the stored dates they compare with (read by ReadCultureDate of
// data/PreferenceKeys).

#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

#include <optional>
#include <string_view>

namespace Cordelo::Game::Common {

/// The local calendar day a moment falls on, counted from 1 January of the year 1.
std::int64_t CalendarDay(Core::DateTime moment);
/// Whether both moments fall on the same local date.
bool IsTheCurrentDay(Core::DateTime toBeVerified, Core::DateTime referenceDate);
/// Whether `toBeVerified` falls on the day after `referenceDate`'s date.
bool IsTheNextDay(Core::DateTime toBeVerified, Core::DateTime referenceDate);

/// Whether the reward of `key` was taken on `today`'s date. A stored date after today (the clock
/// was set back) counts as taken today as well, until the calendar passes it: moving the clock
/// back never gives a second reward for the same stored day.
bool WasTakenToday(const Core::PreferenceStore& store, std::string_view key, Core::DateTime today);

} // namespace Cordelo::Game::Common
