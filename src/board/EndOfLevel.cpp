/*
 * Judges the board against its level's goals and limit, rates scores in stars and marks chocolate
 * goals as completed. The decision only reads the board, so goals must be refreshed before it is
 * asked for. Explosions do that through RefreshGoals.
 */
#include "board/EndOfLevel.h"

#include "board/GameBoard.h"

namespace Cordelo::Game::Common {

EndOfLevelDecision DecideEndOfLevel(const GameBoard& board)
{
    const Level& level = board.level;
    EndOfLevelDecision decision;
    // A moves level may be won at any settled pass; a time level only when its time is up.
    decision.won = level.limitType == LimitType::Moves || (level.limitType == LimitType::Time && board.currentLimit == 0);
    // One unmet goal is enough to refuse the win; a level without goals keeps the value set above.
    for (const auto& goal : level.goals) {
        if (goal && !goal->IsComplete(board.gameState)) {
            decision.won = false;
            break;
        }
    }
    // Independent of the win, so both can be true after the last move.
    decision.limitReached = board.currentLimit == 0 || board.countdownExpired;
    return decision;
}

std::int32_t StarsForScore(std::int32_t score, std::int32_t score1, std::int32_t score2, std::int32_t score3)
{
    // Highest threshold first: with 100, 200 and 300, a score of 250 gives 2.
    return score >= score3 ? 3 : score >= score2 ? 2 : score >= score1 ? 1 : 0;
}

std::int32_t StarsForScore(const Level& level, std::int32_t score)
{
    return StarsForScore(score, level.score1, level.score2, level.score3);
}

bool CompleteChocolateGoals(Level& level, const GameState& state)
{
    if (!state.destroyedAllChocolates) {
        return false;
    }
    bool changed = false;
    for (auto& goal : level.goals) {
        if (auto* chocolate = goal ? goal->As<DestroyAllChocolateGoal>() : nullptr; chocolate && !chocolate->completed) {
            chocolate->completed = true;
            changed = true;
        }
    }
    return changed;
}

void GameBoard::RefreshGoals()
{
    // Marked first, so the display update already sees the completed goal.
    CompleteChocolateGoals(level, gameState);
    gameUi->UpdateGoals(gameState);
}

} // namespace Cordelo::Game::Common
