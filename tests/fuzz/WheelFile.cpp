// The daily wheel file: its content or a one-line located error, and content that reads has eight
// segments whose chances make a whole.
#include "FuzzSupport.h"

#include "data/WheelContent.h"

#include <cmath>

using namespace Cordelo;

// Reads the input as the text of "DailyWheel" and aborts through Fuzz::Fault when a refusal is not
// a single line starting with that name, or when accepted content breaks the segment count, a
// chance's range, the sum of the chances or a finite expected prize.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    const auto read = Game::Common::ReadWheelContent("DailyWheel", Fuzz::Text(data, size));
    if (!read) {
        if (read.error.rfind("DailyWheel: ", 0) != 0 || read.error.find_first_of("\n\r") != std::string::npos) {
            Fuzz::Fault("not a one-line located error: " + read.error);
        }
        return 0;
    }
    const auto& wheel = *read.value;
    if (wheel.items.size() != Game::Common::WheelContent::SegmentCount) {
        Fuzz::Fault("a wheel of " + std::to_string(wheel.items.size()) + " segments was read");
    }
    double total = 0.0;
    for (std::size_t i = 0; i < wheel.items.size(); ++i) {
        const double chance = wheel.Chance(i);
        // The range is negated as a whole so that NaN, which fails both comparisons, is a fault as
        // well.
        if (!(chance >= 0.0 && chance <= 1.0)) {
            Fuzz::Fault("segment " + std::to_string(i) + " has the chance " + std::to_string(chance));
        }
        total += chance;
    }
    // Chances are doubles, so their sum may miss 1 by rounding.
    if (std::abs(total - 1.0) > 1e-9 || !std::isfinite(wheel.ExpectedPrizeCoins())) {
        Fuzz::Fault("the chances add up to " + std::to_string(total));
    }
    return 0;
}
