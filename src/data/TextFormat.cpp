#include "data/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <array>
#include <cstdlib>
#include <utility>

namespace Cordelo::Game::Common {

std::string FormatShortestDouble(double value) {
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    }
    // Floating-point std::to_chars is missing from the older libc++ we also build with, so the
    // shortest form is found by widening the precision until the text reads back exactly.
    char buffer[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
        if (std::strtod(buffer, nullptr) == value) {
            break;
        }
    }
    return buffer;
}

std::string FormatGroupedNumber(std::int64_t value, std::string_view cultureName)
{
    // Group separators of the game's cultures; a no-break space where the culture uses a space,
    // so a balance never breaks over two lines.
    static constexpr std::string_view NoBreakSpace = "\xC2\xA0";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> Separators{{
        {"es-MX", ","},
        {"en", ","},
        {"ja", ","},
        {"zh", ","},
        {"de", "."},
        {"es", "."},
        {"it", "."},
        {"pt", "."},
        {"fr", NoBreakSpace},
        {"hu", NoBreakSpace},
        {"ru", NoBreakSpace},
    }};
    std::string_view separator = ",";
    const std::string_view language = cultureName.substr(0, cultureName.find('-'));
    for (const auto& [culture, groupSeparator] : Separators) {
        if (culture == cultureName || culture == language) {
            separator = groupSeparator;
            break;
        }
    }
    const bool negative = value < 0;
    // Digits of the magnitude, built without negating (the smallest value has no positive twin).
    std::string digits;
    for (std::int64_t rest = value; rest != 0; rest /= 10) {
        digits.push_back(char('0' + (negative ? -(rest % 10) : rest % 10)));
    }
    if (digits.empty()) {
        digits.push_back('0');
    }
    std::string text;
    text.reserve(digits.size() * (1 + separator.size()) + 1);
    if (negative) {
        text.push_back('-');
    }
    for (std::size_t index = digits.size(); index > 0; --index) {
        text.push_back(digits[index - 1]);
        if (index > 1 && (index - 1) % 3 == 0) {
            text.append(separator.data(), separator.size());
        }
    }
    return text;
}

} // namespace Cordelo::Game::Common
