#pragma once
// The counters of the level being played, which the goals are checked against.

#include "data/Enums.h"

#include <cstdint>
#include <map>

namespace Cordelo::Game::Common {

/// Score and destroyed/collected counts since the level started. After Reset every member of
/// the four counted enumerations is present with 0, so lookups never meet a missing key.
class GameState {
public:
    GameState() { Reset(); }

    /// Clears the score and sets every count of every member to 0.
    void Reset() {
        score = 0;
        collectedCandies.clear();
        collectedElements.clear();
        collectedSpecialBlocks.clear();
        collectedCollectables.clear();
        ZeroAll(collectedCandies);
        ZeroAll(collectedElements);
        ZeroAll(collectedSpecialBlocks);
        ZeroAll(collectedCollectables);
        destroyedAllChocolates = false;
    }
    void AddCandy(CandyColor candy) { ++collectedCandies[candy]; }
    void AddElement(ElementType element) { ++collectedElements[element]; }
    void AddSpecialBlock(SpecialBlockType block) { ++collectedSpecialBlocks[block]; }
    void AddCollectable(CollectableType collectable) { ++collectedCollectables[collectable]; }

    std::int32_t score = 0;
    std::map<CandyColor, std::int32_t> collectedCandies;
    std::map<ElementType, std::int32_t> collectedElements;
    std::map<SpecialBlockType, std::int32_t> collectedSpecialBlocks;
    std::map<CollectableType, std::int32_t> collectedCollectables;
    bool destroyedAllChocolates = false;

private:
    template <typename E>
    static void ZeroAll(std::map<E, std::int32_t>& counts) {
        for (const auto& member : EnumInfo<E>::members) {
            counts[member.value] = 0;
        }
    }
};

} // namespace Cordelo::Game::Common
