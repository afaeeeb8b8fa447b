#include "progression/RewardDays.h"

#include "data/CultureDate.h"
#include "engine/Log.h"

#include <map>
#include <string>

namespace Cordelo::Game::Common {

namespace {
constexpr std::int64_t TicksPerDay = 86400 * Core::DateTime::TicksPerSecond;
} // namespace

std::int64_t CalendarDay(Core::DateTime moment)
{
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

std::optional<Core::DateTime> ReadRewardDate(const Core::PreferenceStore& store, std::string_view key)
{
    const std::string text = store.GetString(key);
    if (text.empty()) {
        return std::nullopt;
    }
    const std::string culture = Core::WallClock::CultureName();
    std::optional<Core::DateTime> moment = ParseCultureDate(text, culture);
    if (!moment) {
        // The map asks on every visit; one line per bad value is enough.
        static std::map<std::string, std::string, std::less<>> reported;
        auto [entry, added] = reported.try_emplace(std::string(key), text);
        if (added || entry->second != text) {
            entry->second = text;
            Core::Log::Warning("Preferences: \"" + std::string(key) + "\" holds \"" + text + "\", which is no date in the culture " +
                               culture + "; treated as absent");
        }
    }
    return moment;
}

bool WasTakenToday(const Core::PreferenceStore& store, std::string_view key, Core::DateTime today)
{
    const std::optional<Core::DateTime> taken = ReadRewardDate(store, key);
    return taken && CalendarDay(*taken) >= CalendarDay(today);
}

} // namespace Cordelo::Game::Common
