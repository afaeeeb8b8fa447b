#include "board/GameState.h"

#include "data/Level.h"

namespace Cordelo::Game::Common {

namespace {

template <typename E>
void FillWithZeros(std::map<E, std::int32_t>& counts)
{
    counts.clear();
    for (const auto& member : EnumInfo<E>::members) {
        counts.emplace(member.value, 0);
    }
}

} // namespace

void GameState::Reset()
{
    score = 0;
    FillWithZeros(collectedCandies);
    FillWithZeros(collectedElements);
    FillWithZeros(collectedSpecialBlocks);
    FillWithZeros(collectedCollectables);
    destroyedAllChocolates = false;
}

// ---- Goals ----------------------------------------------------------------------------------
// Every count goal is met at or above its target, so an overshoot still counts.

bool ReachScoreGoal::IsComplete(const GameState& state) const
{
    return state.score >= score;
}

bool CollectCandyGoal::IsComplete(const GameState& state) const
{
    return state.CandyCount(candyType) >= amount;
}

bool CollectElementGoal::IsComplete(const GameState& state) const
{
    return state.ElementCount(elementType) >= amount;
}

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const
{
    return state.SpecialBlockCount(specialBlockType) >= amount;
}

bool CollectCollectableGoal::IsComplete(const GameState& state) const
{
    return state.CollectableCount(collectableType) >= amount;
}

bool DestroyAllChocolateGoal::IsComplete(const GameState&) const
{
    // The HUD's goal element sets `completed` once it sees no chocolate left, so the win check
    // only sees this goal met after the goals have been refreshed.
    return completed;
}

} // namespace Cordelo::Game::Common
