#include "data/RandomizationProvider.h"

#include <cstdint>

namespace Cordelo::Randomization {

// The generator is seeded from the engine's global generator rather than from the clock, so a
// game replayed from the same engine seed draws the same numbers here too.
SystemRandomizationProvider::SystemRandomizationProvider() {
    auto& engine = Core::Random::Generator();
    const auto high = static_cast<std::uint64_t>(engine.NextUInt32());
    const auto low = static_cast<std::uint64_t>(engine.NextUInt32());
    rand.SetSeed((high << 32) | low);
}

double SystemRandomizationProvider::NextRandomValue() {
    return rand.NextDouble();
}

std::shared_ptr<IRandomizationProvider> SystemRandomizationProvider::Default() {
    return std::make_shared<SystemRandomizationProvider>();
}

double EngineRandomizationProvider::NextRandomValue() {
    return static_cast<double>(Core::Random::Value());
}

std::shared_ptr<IRandomizationProvider> EngineRandomizationProvider::Default() {
    return std::make_shared<EngineRandomizationProvider>();
}

} // namespace Cordelo::Randomization
