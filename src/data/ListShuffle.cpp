#include "data/ListShuffle.h"

#include <cstdint>

namespace Cordelo::Core {

namespace {

std::uint64_t SeedFromEngine() {
    auto& engine = Random::Generator();
    const auto high = static_cast<std::uint64_t>(engine.NextUInt32());
    return (high << 32) | engine.NextUInt32();
}

struct SharedState {
    RandomGenerator generator;
    bool seeded = false;
    std::uint64_t engineSeedCount = 0;
};

SharedState& Shared() {
    static SharedState state;
    return state;
}

} // namespace

RandomGenerator& ListShuffle::SharedGenerator() {
    // Seeded from the engine's generator on first use, not from the clock, so a replay from the
    // same engine seed spreads chocolate the same way; a new engine seed starts it afresh.
    auto& state = Shared();
    if (!state.seeded || state.engineSeedCount != Random::SeedCount()) {
        ReseedFromEngine();
    }
    return state.generator;
}

void ListShuffle::ReseedFromEngine() {
    // Seeding takes the same two engine draws whether or not the generator was used before,
    // so the engine's sequence after a reseed does not depend on earlier shuffles.
    auto& state = Shared();
    state.generator.SetSeed(SeedFromEngine());
    state.seeded = true;
    state.engineSeedCount = Random::SeedCount();
}

} // namespace Cordelo::Core
