#pragma once
// Number texts shared by the data records' text forms and the counters the screens show.

#include <cstdint>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

/// The shortest decimal text that reads back as the same double ("0.5", "0.1", "1", "-2.25").
std::string FormatShortestDouble(double value);

/// A whole number with the group separators of a culture ("en-US": "1,234,567"; "de-DE":
/// "1.234.567"), as the "n0" format writes it; the invariant comma for unknown cultures.
std::string FormatGroupedNumber(std::int64_t value, std::string_view cultureName);

} // namespace Cordelo::Game::Common
