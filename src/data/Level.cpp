#include "data/Level.h"

#include "data/TextFormat.h"

namespace Cordelo::Game::Common {

std::string CandySpawnOption::ToString() const {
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

const LevelTile* Level::TileAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    return index < tiles.size() ? tiles[index].get() : nullptr;
}

ElementType Level::ElementAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return ElementType::None;
    }
    const auto index = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    return index < elements.size() ? elements[index] : ElementType::None;
}

std::string LevelResourcePath(std::int32_t levelNumber) {
    return "Levels/" + std::to_string(levelNumber);
}

} // namespace Cordelo::Game::Common
