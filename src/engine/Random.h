#pragma once
// The engine's random generators. Game code draws only from these, never from std::rand or a
// time-seeded source, so a seed and the player's inputs replay a game exactly.

#include <cstdint>

namespace Cordelo::Core {

/// A small, fast generator with a fixed algorithm, so the same seed gives the same numbers on
/// every standard library (the standard distributions differ between libraries; these do not).
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint64_t seed = 0x9E3779B97F4A7C15ull);
    void SetSeed(std::uint64_t seed);
    std::uint32_t NextUInt32();
    /// Uniform in [0, 1], both ends included.
    float Value();
    /// Uniform in [0, 1), 1 excluded.
    double NextDouble();
    /// Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);

private:
    std::uint64_t state[2];
};

/// The global generator (one per process), with a settable seed.
class Random {
public:
    static void SetSeed(std::uint64_t seed);
    static std::uint64_t Seed();
    /// How many times the seed was set; generators seeded from this one reseed when it changes.
    static std::uint64_t SeedCount();
    /// Uniform in [0, 1], both ends included.
    static float Value();
    /// Uniform integer in [minInclusive, maxExclusive).
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static RandomGenerator& Generator();
};

} // namespace Cordelo::Core
