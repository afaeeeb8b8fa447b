#pragma once
// The counters of the level being played: score, and what has been destroyed or collected,
// which the goals are checked against.

#include "data/Enums.h"

#include <array>
#include <cstdint>
#include <map>

namespace Cordelo::Game::Common {

/// Score and per-kind counts of one played level. Every member of the four enumerations is a
/// key from Reset on, so lookups and increments never meet a missing key.
class GameState {
public:
    GameState() { Reset(); }

    /// Back to a fresh level: score 0, every key present with count 0, no chocolate flag.
    void Reset();

    /// One candy of this colour was destroyed.
    void AddCandy(CandyColor candy) { ++collectedCandies[candy]; }
    /// One layer of this kind was removed (the kind hit, Ice2 and Syrup2 included).
    void AddElement(ElementType element) { ++collectedElements[element]; }
    /// One blocker was hit away, counted as the kind it was when hit.
    void AddSpecialBlock(SpecialBlockType block) { ++collectedSpecialBlocks[block]; }
    /// One collectable reached the bottom (or a key opened a lock).
    void AddCollectable(CollectableType collectable) { ++collectedCollectables[collectable]; }

    /// Count lookups that tolerate a value outside the enumeration (0).
    std::int32_t CandyCount(CandyColor candy) const { return Lookup(collectedCandies, candy); }
    std::int32_t ElementCount(ElementType element) const { return Lookup(collectedElements, element); }
    std::int32_t SpecialBlockCount(SpecialBlockType block) const { return Lookup(collectedSpecialBlocks, block); }
    std::int32_t CollectableCount(CollectableType collectable) const { return Lookup(collectedCollectables, collectable); }

    std::int32_t score = 0;
    std::map<CandyColor, std::int32_t> collectedCandies;
    std::map<ElementType, std::int32_t> collectedElements;
    std::map<SpecialBlockType, std::int32_t> collectedSpecialBlocks;
    std::map<CollectableType, std::int32_t> collectedCollectables;
    bool destroyedAllChocolates = false;

private:
    template <typename Key>
    static std::int32_t Lookup(const std::map<Key, std::int32_t>& counts, Key key)
    {
        const auto found = counts.find(key);
        return found == counts.end() ? 0 : found->second;
    }
};

} // namespace Cordelo::Game::Common
