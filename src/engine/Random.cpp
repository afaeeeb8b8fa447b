// Algorithm (fixed, documented so results never change between builds or standard libraries):
//  - seeding: the 64-bit seed runs through SplitMix64 twice to fill the 128-bit state, so every seed,
//    including 0, gives a well-mixed, non-zero state;
//  - generator: xoroshiro128+ (Blackman & Vigna, 2016, constants a=24, b=16, c=37);
//  - NextUInt32: the upper 32 bits of one output (the low bits of xoroshiro128+ are weaker);
//  - Value: the upper 24 bits of one output divided by 2^24 - 1, so 0 and 1 are both reachable;
//  - NextDouble: the upper 53 bits of one output times 2^-53, so the result is in [0, 1);
//  - Range(int, int): rejection sampling on NextUInt32, so every value is equally likely;
//  - Range(float, float): min + (max - min) * Value(), clamped to the range against rounding.
// No std:: distributions are used: those differ between libstdc++ and libc++.
#include "engine/Random.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core {

namespace {

std::uint64_t SplitMix64(std::uint64_t& x)
{
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t RotateLeft(std::uint64_t x, int k)
{
    return (x << k) | (x >> (64 - k));
}

std::uint64_t Next(std::uint64_t (&s)[2])
{
    const std::uint64_t s0 = s[0];
    std::uint64_t s1 = s[1];
    const std::uint64_t result = s0 + s1;
    s1 ^= s0;
    s[0] = RotateLeft(s0, 24) ^ s1 ^ (s1 << 16);
    s[1] = RotateLeft(s1, 37);
    return result;
}

} // namespace

RandomGenerator::RandomGenerator(std::uint64_t seed)
{
    SetSeed(seed);
}

void RandomGenerator::SetSeed(std::uint64_t seed)
{
    std::uint64_t x = seed;
    state[0] = SplitMix64(x);
    state[1] = SplitMix64(x);
    if (state[0] == 0 && state[1] == 0) // cannot happen with SplitMix64, kept as a guard
        state[1] = 1;
}

std::uint32_t RandomGenerator::NextUInt32()
{
    return static_cast<std::uint32_t>(Next(state) >> 32);
}

float RandomGenerator::Value()
{
    constexpr float MaxValue = 16777215.0f; // 2^24 - 1, exact in a float
    const std::uint32_t bits = static_cast<std::uint32_t>(Next(state) >> 40);
    return static_cast<float>(bits) / MaxValue; // 0 -> 0.0f, 2^24 - 1 -> 1.0f exactly
}

double RandomGenerator::NextDouble()
{
    return static_cast<double>(Next(state) >> 11) * 0x1.0p-53;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive)
{
    if (maxExclusive <= minInclusive)
        return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(minInclusive));
    // Largest multiple of span that fits in 2^32 draws; draws at or above it are rejected so every
    // residue is equally likely. At most half of the draws are ever rejected.
    constexpr std::uint64_t Draws = 1ull << 32;
    const std::uint64_t limit = Draws - Draws % span;
    std::uint64_t draw;
    do {
        draw = NextUInt32();
    } while (draw >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float RandomGenerator::Range(float minInclusive, float maxInclusive)
{
    if (!(minInclusive < maxInclusive) && !(maxInclusive < minInclusive)) // equal, or a NaN
        return minInclusive;
    const float value = minInclusive + (maxInclusive - minInclusive) * Value();
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(value, low, high);
}

namespace {

struct GlobalRandom {
    std::uint64_t seedings = 0;
    std::uint64_t seed = 0;
    RandomGenerator generator{0};
};

GlobalRandom& Global()
{
    static GlobalRandom global;
    return global;
}

} // namespace

void Random::SetSeed(std::uint64_t seed)
{
    GlobalRandom& global = Global();
    global.seed = seed;
    global.generator.SetSeed(seed);
    ++global.seedings;
}

std::uint64_t Random::Seed()
{
    return Global().seed;
}

std::uint64_t Random::SeedCount()
{
    return Global().seedings;
}

float Random::Value()
{
    return Global().generator.Value();
}

int Random::Range(int minInclusive, int maxExclusive)
{
    return Global().generator.Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive)
{
    return Global().generator.Range(minInclusive, maxInclusive);
}

RandomGenerator& Random::Generator()
{
    return Global().generator;
}

} // namespace Cordelo::Core
