#pragma once
// Sources of uniform random numbers for the weighted randomizer.

#include "engine/Random.h"

#include <memory>

namespace Cordelo::Randomization {

/// A source of uniform numbers between 0 and 1 (each implementation says whether 1 is included).
class IRandomizationProvider {
public:
    virtual ~IRandomizationProvider() = default;
    virtual double NextRandomValue() = 0;
};

/// Draws from its own generator, uniform in [0, 1) with 1 excluded.
class SystemRandomizationProvider final : public IRandomizationProvider {
public:
    SystemRandomizationProvider();
    double NextRandomValue() override;
    /// A new provider on every call.
    static std::shared_ptr<IRandomizationProvider> Default();

private:
    Core::RandomGenerator rand;
};

/// Draws from the engine's global generator: a float in [0, 1], both ends included, widened.
class EngineRandomizationProvider final : public IRandomizationProvider {
public:
    double NextRandomValue() override;
    /// A new provider on every call.
    static std::shared_ptr<IRandomizationProvider> Default();
};

} // namespace Cordelo::Randomization
