#pragma once
// The game-wide timings and unlock levels, in one table that the board, the level scene, the
// popups, the map's gifts and the booster shop all read.

namespace Cordelo::Game::Common {

struct GameplayConstants {
    /// Seconds without a move before the board shows a hint.
    static constexpr double TimeBetweenRandomMatchSuggestions = 7.0;
    /// The end-of-level award: seconds between placing its special candies, and the wait after
    /// they are placed before they go off.
    static constexpr double TimeBetweenRewardedCandiesCreation = 0.5;
    static constexpr double TimeBetweenRewardedCandiesExplosion = 1.0;
    /// Wait between running out of moves or time and the offer to continue.
    static constexpr double EndGamePopupDelay = 0.75;
    /// Wins before the rating request shows first, and the rise after each showing.
    static constexpr int RatingPopupLevel = 11;
    static constexpr int RatingPopupIncrement = 5;

    /// The levels from which a gift is handed out on the map and a booster becomes available.
    static constexpr int BoosterExtraMovesLevel = 6;
    static constexpr int Coins30Level = 7;
    static constexpr int Coins10v1Level = 8;
    static constexpr int Coins10v2Level = 9;
    static constexpr int BoosterLollipopLevel = 12;
    static constexpr int BoosterBombLevel = 17;
    static constexpr int BoosterComboClearLevel = 20;
    static constexpr int BoosterSwitchLevel = 22;
    static constexpr int BoosterColorBombLevel = 29;
    static constexpr int BoosterSweetStartLevel = 31;
    static constexpr int BoosterExtraTimeLevel = 52;
};

} // namespace Cordelo::Game::Common
