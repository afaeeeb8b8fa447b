/*
 * Builds the one-line diagnostic texts for colour options and goals, and the path that names a
 * level's file.
 */
#include "data/Level.h"

#include "data/TextFormat.h"

namespace Cordelo::Game::Common {

std::string CandySpawnOption::ToString() const {
    // The Common:: qualifier is needed: inside a member function the plain name ToString finds the
    // member itself, which hides the free functions that name enumeration members. The goals below
    // qualify their calls for the same reason.
    return Common::ToString(color) + ": " + FormatShortestDouble(weight);
}

std::string ReachScoreGoal::ToString() const {
    return "Reach " + std::to_string(score) + " points";
}

std::string CollectCandyGoal::ToString() const {
    return "Collect " + std::to_string(amount) + " " + Common::ToString(candyType);
}

std::string CollectElementGoal::ToString() const {
    return "Collect " + std::to_string(amount) + " " + Common::ToString(elementType);
}

std::string CollectSpecialBlockGoal::ToString() const {
    return "Collect " + std::to_string(amount) + " " + Common::ToString(specialBlockType);
}

std::string CollectCollectableGoal::ToString() const {
    return "Collect " + std::to_string(amount) + " " + Common::ToString(collectableType);
}

std::string DestroyAllChocolateGoal::ToString() const {
    return "Destroy all chocolate";
}

std::string LevelResourcePath(std::int32_t levelNumber) {
    return "Levels/" + std::to_string(levelNumber);
}

} // namespace Cordelo::Game::Common
