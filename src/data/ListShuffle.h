#pragma once
// Shuffling lists in place with the game's seeded randomness.

#include "engine/Random.h"

#include <cstddef>
#include <utility>

namespace Cordelo::Core {

class ListShuffle {
public:
    /// Shuffles any indexable list (size() and operator[]) in place, uniformly: from the back,
    /// each element trades places with a uniformly drawn one at or before it. Lists of zero or
    /// one element are left as they are.
    template <typename List>
    static void Shuffle(List& list) {
        auto& generator = SharedGenerator();
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = generator.Range(0, n);
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n - 1)]);
            --n;
        }
    }

    /// The one generator every shuffle draws from.
    static RandomGenerator& SharedGenerator();
    /// Seeds the shared generator again from the engine's generator; a replay that resets the
    /// engine seed calls this too, so shuffles repeat within one process.
    static void ReseedFromEngine();
};

} // namespace Cordelo::Core
