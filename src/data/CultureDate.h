#pragma once
// Date texts in the player's culture, and the packed 64-bit moment: the two ways the progress
// store keeps points in time.

#include "engine/WallClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

/// The general date-and-time pattern (short date, long time) of a culture such as "en-US":
/// exact name first, then any culture of the same language, else the invariant
/// "MM/dd/yyyy HH:mm:ss". Tokens: yyyy, MM, M, dd, d, HH, H, hh, h, mm, ss, tt (AM/PM).
std::string_view CultureDatePattern(std::string_view cultureName);

/// A local date and time in the culture's general pattern, e.g. "3/7/2026 4:05:09 PM" for en-US.
std::string FormatCultureDate(Core::DateTime local, std::string_view cultureName);

/// Reads back a text written by FormatCultureDate with the same culture; empty when the text
/// does not follow the pattern or names no real date.
std::optional<Core::DateTime> ParseCultureDate(std::string_view text, std::string_view cultureName);

/// The packed moment: the local moment converted to universal time (with the clock's UTC
/// offset), its ticks in bits 0-61, bit 63 set to mark it local, as signed decimal text (so it
/// begins with '-').
std::string EncodePackedMoment(Core::DateTime local);

/// Reads a packed moment back to local time; empty when the text is no 64-bit integer or its
/// ticks lie beyond the last representable moment.
std::optional<Core::DateTime> DecodePackedMoment(std::string_view text);

} // namespace Cordelo::Game::Common
