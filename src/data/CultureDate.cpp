/*
 * Turns local date-times into text and back in two forms. The readable form follows a culture's
 * pattern: formatting and parsing both look the pattern up by culture name and walk it token by
 * token with NextToken, so text parses only under a culture that yields a matching pattern. The
 * packed form is a decimal 64-bit integer holding UTC ticks plus a flag bit, and does not depend
 * on the culture. Both parsers return nullopt for text they reject.
 */
#include "data/CultureDate.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>

namespace Cordelo::Game::Common {

namespace {

struct CulturePattern {
    std::string_view culture;
    std::string_view pattern;
};

constexpr std::string_view InvariantPattern = "MM/dd/yyyy HH:mm:ss";

// The languages the game ships in, with the usual general pattern of each culture.
constexpr std::array<CulturePattern, 16> CulturePatterns{{
    {"en-US", "M/d/yyyy h:mm:ss tt"},
    {"en-GB", "dd/MM/yyyy HH:mm:ss"},
    {"de-DE", "dd.MM.yyyy HH:mm:ss"},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss"},
    {"es-ES", "dd/MM/yyyy HH:mm:ss"},
    {"it-IT", "dd/MM/yyyy HH:mm:ss"},
    {"pt-BR", "dd/MM/yyyy HH:mm:ss"},
    {"pt-PT", "dd/MM/yyyy HH:mm:ss"},
    {"nl-NL", "d-M-yyyy HH:mm:ss"},
    {"ru-RU", "dd.MM.yyyy H:mm:ss"},
    {"pl-PL", "dd.MM.yyyy HH:mm:ss"},
    {"tr-TR", "dd.MM.yyyy HH:mm:ss"},
    {"ja-JP", "yyyy/MM/dd H:mm:ss"},
    {"zh-CN", "yyyy/MM/dd H:mm:ss"},
    {"ko-KR", "yyyy-MM-dd HH:mm:ss"},
    {"sv-SE", "yyyy-MM-dd HH:mm:ss"},
}};

// Gives the part before the first '-' or '_', so "de-AT" and "de_AT" both give "de". Without a
// separator the whole name comes back, because substr accepts npos as a length.
std::string_view Language(std::string_view culture) {
    return culture.substr(0, culture.find_first_of("-_"));
}

// One token of a pattern: a run of the same letter (e.g. "yyyy", "d", "tt"), or a literal.
struct Token {
    char letter; // 0 for a literal character
    std::size_t length;
};

// Requires `at` to be inside the pattern. The length is at least 1, which is what moves the
// callers' loops forward. In "dd.MM" the tokens are "dd", the literal '.', and "MM".
Token NextToken(std::string_view pattern, std::size_t at) {
    const char c = pattern[at];
    if (c != 'y' && c != 'M' && c != 'd' && c != 'H' && c != 'h' && c != 'm' && c != 's' && c != 't') {
        return {0, 1};
    }
    std::size_t length = 1;
    while (at + length < pattern.size() && pattern[at + length] == c) {
        ++length;
    }
    return {c, length};
}

void AppendNumber(std::string& out, int value, std::size_t minDigits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", static_cast<int>(minDigits), value);
    out += buffer;
}

// Reads digits at `at`: exactly `length` of them when length > 1 (yyyy, MM...), else one or two.
bool ReadNumber(std::string_view text, std::size_t& at, std::size_t length, int& value) {
    // A single-letter token takes a second digit if there is one: for "d", "5/" gives 5 and "12/"
    // gives 12. The cap on digits also stops "yyyy" from reading into digits that follow it. On
    // failure `at` stays where it was, but `value` has already been overwritten.
    const std::size_t minDigits = length > 1 ? length : 1;
    const std::size_t maxDigits = length > 1 ? length : 2;
    std::size_t digits = 0;
    value = 0;
    while (digits < maxDigits && at + digits < text.size() && text[at + digits] >= '0' && text[at + digits] <= '9') {
        value = value * 10 + (text[at + digits] - '0');
        ++digits;
    }
    if (digits < minDigits) {
        return false;
    }
    at += digits;
    return true;
}

} // namespace

// An exact name wins; otherwise the first table entry of the same language does, so the table's
// order matters: "en-AU" gets the en-US pattern and "pt" the pt-BR one. The comparison is
// case-sensitive. An empty or unlisted name ends at the invariant pattern.
std::string_view CultureDatePattern(std::string_view cultureName) {
    for (const auto& entry : CulturePatterns) {
        if (entry.culture == cultureName) {
            return entry.pattern;
        }
    }
    const auto language = Language(cultureName);
    for (const auto& entry : CulturePatterns) {
        if (!language.empty() && Language(entry.culture) == language) {
            return entry.pattern;
        }
    }
    return InvariantPattern;
}

std::string FormatCultureDate(Core::DateTime local, std::string_view cultureName) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    local.ToCivil(year, month, day, hour, minute, second);
    const auto pattern = CultureDatePattern(cultureName);
    std::string out;
    for (std::size_t at = 0; at < pattern.size();) {
        const auto token = NextToken(pattern, at);
        switch (token.letter) {
        case 'y': AppendNumber(out, year, 4); break;
        case 'M': AppendNumber(out, month, token.length); break;
        case 'd': AppendNumber(out, day, token.length); break;
        case 'H': AppendNumber(out, hour, token.length); break;
        // On the 12-hour clock, hours 0 and 12 are both written as 12, and 13 becomes 1; the AM/PM
        // marker tells them apart.
        case 'h': AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, token.length); break;
        case 'm': AppendNumber(out, minute, token.length); break;
        case 's': AppendNumber(out, second, token.length); break;
        case 't': out += hour < 12 ? "AM" : "PM"; break;
        default: out += pattern[at]; break;
        }
        at += token.length;
    }
    return out;
}

std::optional<Core::DateTime> ParseCultureDate(std::string_view text, std::string_view cultureName) {
    const auto pattern = CultureDatePattern(cultureName);
    // -1 means "not read yet". The time fields still at -1 after the loop fail the range check
    // below.
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    int hour12 = -1;
    int afternoon = -1;
    std::size_t at = 0;
    for (std::size_t p = 0; p < pattern.size();) {
        const auto token = NextToken(pattern, p);
        bool ok = true;
        switch (token.letter) {
        case 'y': ok = ReadNumber(text, at, 4, year); break;
        case 'M': ok = ReadNumber(text, at, token.length, month); break;
        case 'd': ok = ReadNumber(text, at, token.length, day); break;
        case 'H': ok = ReadNumber(text, at, token.length, hour); break;
        case 'h': ok = ReadNumber(text, at, token.length, hour12) && hour12 >= 1 && hour12 <= 12; break;
        case 'm': ok = ReadNumber(text, at, token.length, minute); break;
        case 's': ok = ReadNumber(text, at, token.length, second); break;
        case 't': {
            // substr throws if `at` is past the end, but that cannot happen here: a failed literal
            // returns before the next token, and ReadNumber stops at the end of the text. At the
            // very end the marker is empty and is rejected.
            const auto marker = text.substr(at, 2);
            ok = marker == "AM" || marker == "PM";
            afternoon = marker == "PM" ? 1 : 0;
            at += 2;
            break;
        }
        default:
            ok = at < text.size() && text[at] == pattern[p];
            ++at;
            break;
        }
        if (!ok) {
            return std::nullopt;
        }
        p += token.length;
    }
    // The pattern has to use up the whole text; anything left over, even a space, rejects it.
    if (at != text.size()) {
        return std::nullopt;
    }
    // Set only by patterns with 'h'. The remainder turns 12 into 0 before the afternoon's 12 hours
    // are added: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    if (hour12 >= 0) {
        hour = hour12 % 12 + (afternoon == 1 ? 12 : 0);
    }
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return Core::DateTime::FromCivil(year, month, day, hour, minute, second);
}

namespace {

// The low 62 bits carry the ticks and bit 63 the flag; bit 62 stays clear when encoding.
constexpr std::uint64_t TicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t LocalFlag = std::uint64_t{1} << 63;
// Ticks of 31 December 9999 23:59:59.9999999, the last moment the calendar holds.
constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;

} // namespace

// Subtracting the offset stores the moment in UTC, so decoding under another offset gives the same
// moment in the new local time. With bit 63 set the signed value is negative, so the text starts
// with a minus sign.
std::string EncodePackedMoment(Core::DateTime local) {
    const std::int64_t utcTicks = local.ticks - Core::WallClock::UtcOffsetSeconds() * Core::DateTime::TicksPerSecond;
    const std::uint64_t packed = (static_cast<std::uint64_t>(utcTicks) & TicksMask) | LocalFlag;
    return std::to_string(static_cast<std::int64_t>(packed));
}

std::optional<Core::DateTime> DecodePackedMoment(std::string_view text) {
    std::int64_t packed = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, packed);
    // from_chars reports numbers too large for 64 bits as an error but stops quietly at the first
    // non-digit, so `stop` is compared with the end to refuse trailing characters.
    if (error != std::errc{} || stop != end || text.empty()) {
        return std::nullopt;
    }
    // Masking drops the top two bits, flag included, and leaves a value that cannot be negative.
    // Only the upper bound needs a test, since 62 bits can hold more than MaxTicks.
    const auto utcTicks = static_cast<std::int64_t>(static_cast<std::uint64_t>(packed) & TicksMask);
    if (utcTicks > MaxTicks) {
        return std::nullopt;
    }
    return Core::DateTime{utcTicks + Core::WallClock::UtcOffsetSeconds() * Core::DateTime::TicksPerSecond};
}

} // namespace Cordelo::Game::Common
