#pragma once
// The rules that end a level, in one place for the game scene, the headless game the simulator
// and the replays play, and the tests: when a level is won or lost, how many stars a score earns,
// and when the chocolate goal is met.

#include "board/GameState.h"
#include "data/Level.h"

#include <cstdint>

namespace Cordelo::Game::Common {

class GameBoard;

/// What a settled pass of the board decides.
struct EndOfLevelDecision {
    /// Every goal is met, and the level may end now: a moves level at any settled pass, a time
    /// level only once its time is up.
    bool won = false;
    /// The limit is spent (no move or second left) or a countdown candy went off: play ends,
    /// won or not.
    bool limitReached = false;
};

/// The decision for the board as it stands.
EndOfLevelDecision DecideEndOfLevel(const GameBoard& board);

/// Stars a score earns against the level's thresholds: 3 at or above score3, 2 at or above
/// score2, 1 at or above score1, else 0.
std::int32_t StarsForScore(std::int32_t score, std::int32_t score1, std::int32_t score2, std::int32_t score3);
/// The same against the level's own thresholds.
std::int32_t StarsForScore(const Level& level, std::int32_t score);

/// Once no chocolate is left, every chocolate goal of the level is met (it stays met). Returns
/// whether a goal became met now. The board applies it each time it refreshes the goals.
bool CompleteChocolateGoals(Level& level, const GameState& state);

} // namespace Cordelo::Game::Common
