#include "data/ListShuffle.h"

#include <cstdint>

namespace Cordelo::Core {

namespace {

std::uint64_t SeedFromEngine() {
    auto& engine = Random::Generator();
    const auto high = static_cast<std::uint64_t>(engine.NextUInt32());
    return (high << 32) | engine.NextUInt32();
}

} // namespace

RandomGenerator& ListShuffle::SharedGenerator() {
    // Seeded from the engine's generator, not the clock, so a replay from the same engine seed
    // spreads chocolate the same way.
    static RandomGenerator generator(SeedFromEngine());
    return generator;
}

void ListShuffle::ReseedFromEngine() {
    SharedGenerator().SetSeed(SeedFromEngine());
}

} // namespace Cordelo::Core
