/*
 * Decides which gift, if any, a player is due from a fixed table and the stored progress.
 * CoinGiftAllowedToday answers the once-a-day question, and its result is passed to
 * ChooseLevelGift, which walks the table in order and picks at most one row. Nothing here writes
 * to the store: until a gift's key is recorded as given, the same row is chosen again.
 */
#include "progression/LevelGifts.h"

#include "data/GameplayConstants.h"
#include "data/PreferenceKeys.h"
#include "progression/RewardDays.h"

namespace Cordelo::Game::Common {

namespace Keys = PreferenceKeys;
using Constants = GameplayConstants;

// The table is built on the first call and lives until the program ends, so pointers to its rows
// stay valid. Keep the rows in rising level order, since the search stops at the first level not
// reached: with a level 20 row placed before a level 12 row, a player at 15 would miss the second.
const std::vector<LevelGift>& LevelGifts()
{
    static constexpr std::string_view CoinsTitle = "Gift.CoinsTitle";
    static constexpr std::string_view CoinsTitleText = "Free Coins!";
    static constexpr std::string_view CoinsBody = "Gift.CoinsDesc";
    static constexpr std::string_view CoinsBodyText = "Coins can buy extra Lives, Moves and Boosters.";
    // The amount and its label are written separately, as in 3 and "x3", so change both together.
    // The coin rows share their texts but have their own keys, which is why each can be given
    // once.
    static const std::vector<LevelGift> gifts = {
        {Keys::GiftBoosterExtraMoves, Constants::BoosterExtraMovesLevel, false, "Booster.ExtraMovesTitle", "Extra Moves",
         "Booster.ExtraMovesDesc", "Start the level with 5 extra moves.", {RewardPayout::Item, "extramoves", 1, "x1"}},
        {Keys::GiftCoins30, Constants::Coins30Level, true, CoinsTitle, CoinsTitleText, CoinsBody, CoinsBodyText,
         {RewardPayout::Currency, "coins", 30, "x30"}},
        {Keys::GiftCoins10V1, Constants::Coins10v1Level, true, CoinsTitle, CoinsTitleText, CoinsBody, CoinsBodyText,
         {RewardPayout::Currency, "coins", 10, "x10"}},
        {Keys::GiftCoins10V2, Constants::Coins10v2Level, true, CoinsTitle, CoinsTitleText, CoinsBody, CoinsBodyText,
         {RewardPayout::Currency, "coins", 10, "x10"}},
        {Keys::GiftBoosterLollipop, Constants::BoosterLollipopLevel, false, "Booster.LollipopTitle", "Lollipop",
         "Booster.LollipopDesc", "Remove or damage any single item on the board.", {RewardPayout::Item, "lollipop", 3, "x3"}},
        {Keys::GiftBoosterBomb, Constants::BoosterBombLevel, false, "Booster.BombTitle", "Bomb", "Booster.BombDesc",
         "Remove an item and all neighbours from the board.", {RewardPayout::Item, "bomb", 3, "x3"}},
        {Keys::GiftBoosterComboClear, Constants::BoosterComboClearLevel, false, "Booster.ComboClearTitle", "Combo Clear",
         "Booster.ComboClearDesc", "Start the level with adjecent striped and wrapped candies.",
         {RewardPayout::Item, "comboclear", 1, "x1"}},
        {Keys::GiftBoosterSwitch, Constants::BoosterSwitchLevel, false, "Booster.SwitchTitle", "Switch", "Booster.SwitchDesc",
         "Switch two adjacent candies.", {RewardPayout::Item, "switch", 3, "x3"}},
        {Keys::GiftBoosterColorBomb, Constants::BoosterColorBombLevel, false, "Booster.ColorBombTitle", "Color Bomb",
         "Booster.ColorBombDesc", "Remove all items of one color from the board.", {RewardPayout::Item, "colorbomb", 3, "x3"}},
        {Keys::GiftBoosterSweetStart, Constants::BoosterSweetStartLevel, false, "Booster.SweetStartTitle", "Sweet Start",
         "Booster.SweetStartDesc", "Start the level with 3 striped candies.", {RewardPayout::Item, "sweetstart", 1, "x1"}},
        {Keys::GiftBoosterExtraTime, Constants::BoosterExtraTimeLevel, false, "Booster.ExtraTimeTitle", "Extra Time",
         "Booster.ExtraTimeDesc", "Start the level with 20 extra seconds.", {RewardPayout::Item, "extratime", 1, "x1"}},
    };
    return gifts;
}

bool CoinGiftAllowedToday(const Core::PreferenceStore& store, Core::DateTime today)
{
    // One date key serves all the coin rows, so the answer holds for whichever of them comes next.
    return !WasTakenToday(store, Keys::GiftDate, today);
}

const LevelGift* ChooseLevelGift(const Core::PreferenceStore& store, int nextLevel, bool coinGiftAllowed)
{
    for (const LevelGift& gift : LevelGifts()) {
        if (ReadGiftGiven(store, gift.key)) {
            continue;
        }
        // A coin row passed over here stays ungiven and is tested again on a later call, while a
        // booster further down can still be chosen today.
        if (gift.coinGift && !coinGiftAllowed) {
            continue;
        }
        if (nextLevel < gift.level) {
            // The levels rise down the table: no later row is reached either.
            return nullptr;
        }
        return &gift;
    }
    // Reached when each row was either given already or passed over, for example when only coin
    // gifts remain on a day that allows none.
    return nullptr;
}

} // namespace Cordelo::Game::Common
