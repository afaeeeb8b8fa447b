#pragma once
// The level gifts: a chest handed out on the map, once each, when the player first reaches
// certain levels; the three coin chests at most one a calendar day.
//
//   const LevelGift* gift = ChooseLevelGift(store, ReadNextLevel(store), CoinGiftAllowedToday(store, now));

#include "data/RewardPayout.h"
#include "engine/PreferenceStore.h"
#include "engine/WallClock.h"

#include <string_view>
#include <vector>

namespace Cordelo::Game::Common {

/// One row of the gift table.
struct LevelGift {
    /// Set to 1 once the gift was handed out.
    std::string_view key;
    /// The next level from which it is handed out.
    int level = 0;
    /// A coin gift: also waits for a calendar day without a gift.
    bool coinGift = false;
    std::string_view titleKey;
    std::string_view titleFallback;
    std::string_view bodyKey;
    std::string_view bodyFallback;
    RewardPayout payout;
};

/// The eleven gifts in the order they are tested: extra moves, the three coin gifts, lollipop,
/// bomb, combo clear, switch, colour bomb, sweet start, extra time.
const std::vector<LevelGift>& LevelGifts();

/// Whether a coin gift may be handed out on `today`: no gift was opened on today's date
/// ("gift_date"; an unreadable one counts as absent, one after today as today).
bool CoinGiftAllowedToday(const Core::PreferenceStore& store, Core::DateTime today);

/// The gift a visit to the map hands out, or null: the first row not yet given whose level
/// `nextLevel` reaches. Coin rows are passed over (not waited for) when `coinGiftAllowed` is
/// false; the first row whose level is not reached ends the search.
const LevelGift* ChooseLevelGift(const Core::PreferenceStore& store, int nextLevel, bool coinGiftAllowed);

} // namespace Cordelo::Game::Common
