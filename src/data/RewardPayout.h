#pragma once
// One reward as the gifts and the daily wheel hand it out: coins, a booster or lives, with the
// text shown beside its picture. Crediting it is GrantPayouts (progression/RewardGrants.h).

#include "data/Enums.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

struct RewardPayout {
    /// What `type` holds: coins are a currency, boosters items, lives a resource.
    static constexpr std::int32_t Currency = 1;
    static constexpr std::int32_t Item = 2;
    static constexpr std::int32_t Resource = 3;

    std::int32_t type = Currency;
    /// "coins", "lives" or a booster's name ("colorbomb"; case does not matter).
    std::string subtype;
    /// How many; credited truncated to a whole number.
    double quantity = 0.0;
    /// The text shown with the reward's picture ("x3").
    std::string data;

    bool operator==(const RewardPayout&) const = default;
};

/// The booster a payout's subtype names, compared without regard to case ("colorbomb" is
/// ColorBomb); nothing for any other text.
std::optional<BoosterType> BoosterFromName(std::string_view name);

} // namespace Cordelo::Game::Common
