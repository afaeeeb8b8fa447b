#pragma once
// Crediting rewards: the gifts and the daily wheel hand their payouts to GrantPayouts, which puts
// coins, boosters and lives where the bars, the shop and the store read them.

#include "data/RewardPayout.h"

#include <vector>

namespace Cordelo::Game::Common {

/// Credits the payouts in order, each with its quantity truncated to a whole number: a currency
/// of "coins" through CoinsSystem.BuyCoins; an item whose subtype names a booster (any case) onto
/// "num_boosters_" + its number; a resource of "lives" through LivesSystem.AddLife. Anything else
/// is logged and skipped. Saves the store afterwards, so a prize outlives a killed game.
void GrantPayouts(const std::vector<RewardPayout>& payouts);

} // namespace Cordelo::Game::Common
