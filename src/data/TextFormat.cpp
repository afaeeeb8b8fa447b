#include "data/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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

} // namespace Cordelo::Game::Common
