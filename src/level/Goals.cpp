// When each goal kind of a level is met. The goals' data and text forms live with the level
// model (data/Level.h); their rules live here, beside the counters they read.

#include "data/Level.h"
#include "level/GameState.h"

namespace Cordelo::Game::Common {

namespace {

template <typename E>
bool Reached(const std::map<E, std::int32_t>& counts, E key, std::int32_t amount) {
    const auto found = counts.find(key);
    return (found == counts.end() ? 0 : found->second) >= amount;
}

} // namespace

bool ReachScoreGoal::IsComplete(const GameState& state) const {
    return state.score >= score;
}

bool CollectCandyGoal::IsComplete(const GameState& state) const {
    return Reached(state.collectedCandies, candyType, amount);
}

bool CollectElementGoal::IsComplete(const GameState& state) const {
    return Reached(state.collectedElements, elementType, amount);
}

bool CollectSpecialBlockGoal::IsComplete(const GameState& state) const {
    return Reached(state.collectedSpecialBlocks, specialBlockType, amount);
}

bool CollectCollectableGoal::IsComplete(const GameState& state) const {
    return Reached(state.collectedCollectables, collectableType, amount);
}

// The flag is set by the goal's HUD element once the board reports no chocolate left, so the
// state itself is not read here.
bool DestroyAllChocolateGoal::IsComplete(const GameState&) const {
    return completed;
}

} // namespace Cordelo::Game::Common
