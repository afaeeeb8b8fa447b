/*
 * Checks a seeded generator against a known first output, then against its contracts: equal seeds
 * repeat a sequence, draws stay within their bounds, and empty or extreme ranges have defined
 * results. The tests build local generators from fixed seeds, so even the statistical checks give
 * the same answer on every run. The last test steps the process-wide functions beside a local
 * generator with the same seed. Draws advance a generator's state, so paired generators must make
 * the same calls in the same order.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

using namespace Cordelo::Core;

TEST(RandomGenerator, MatchesTheDocumentedAlgorithm)
{
    // SplitMix64 from seed 0 gives 0xE220A8397B1DCDAF, 0x6E789E6AA1B965F4 (published reference values);
    // the first xoroshiro128+ output is their sum, and NextUInt32 is its upper half.
    RandomGenerator generator(0);
    // The lower halves carry into the upper: 0xE220A839 + 0x6E789E6A + 1 = 0x1509946A4, of which
    // the low 32 bits remain.
    EXPECT_EQ(generator.NextUInt32(), 0x509946A4u);
}

TEST(RandomGenerator, SameSeedSameSequence)
{
    RandomGenerator a(12345);
    RandomGenerator b(12345);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(a.NextUInt32(), b.NextUInt32());
        ASSERT_EQ(a.Value(), b.Value());
        ASSERT_EQ(a.NextDouble(), b.NextDouble());
        ASSERT_EQ(a.Range(-7, 99), b.Range(-7, 99));
        ASSERT_EQ(a.Range(-2.5f, 3.5f), b.Range(-2.5f, 3.5f));
    }
}

TEST(RandomGenerator, SetSeedRestartsTheSequence)
{
    RandomGenerator generator(7);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 16; ++i)
        first.push_back(generator.NextUInt32());
    generator.SetSeed(7);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(generator.NextUInt32(), first[i]);
}

TEST(RandomGenerator, DifferentSeedsDiffer)
{
    RandomGenerator a(1);
    RandomGenerator b(2);
    int same = 0;
    for (int i = 0; i < 64; ++i)
        same += a.NextUInt32() == b.NextUInt32();
    // One chance match in 64 pairs is tolerated; more would suggest that neighbouring seeds give
    // related sequences.
    EXPECT_LT(same, 2);
}

TEST(RandomGenerator, IntRangeStaysInBoundsAndHitsEveryValue)
{
    RandomGenerator generator(99);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int value = generator.Range(-3, 4);
        ASSERT_GE(value, -3);
        ASSERT_LT(value, 4);
        seen.insert(value);
    }
    // The upper bound is exclusive, so the values are -3 to 3, seven in all.
    EXPECT_EQ(seen.size(), 7u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(generator.Range(10, 11), 10);
}

TEST(RandomGenerator, EmptyRangeReturnsMin)
{
    RandomGenerator generator(3);
    EXPECT_EQ(generator.Range(5, 5), 5);
    EXPECT_EQ(generator.Range(5, 2), 5);
    EXPECT_EQ(generator.Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomGenerator, ExtremeIntRangeDoesNotOverflow)
{
    RandomGenerator generator(5);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The span is 2^32 - 1, too large for an int, so computing max - min in int would
        // overflow.
        const int value = generator.Range(INT_MIN, INT_MAX);
        ASSERT_LT(value, INT_MAX);
        negative = negative || value < 0;
        positive = positive || value > 0;
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(RandomGenerator, RangeIsRoughlyUniform)
{
    // A span that does not divide 2^32 evenly; with rejection each bucket is near 1/3.
    RandomGenerator generator(2024);
    int counts[3] = {};
    constexpr int Draws = 30000;
    for (int i = 0; i < Draws; ++i)
        ++counts[generator.Range(0, 3)];
    // With 30000 draws, a count passes from 9000 to 11000.
    for (int count : counts)
        EXPECT_NEAR(count, Draws / 3, Draws / 30);
}

TEST(RandomGenerator, FloatsStayInTheirRanges)
{
    RandomGenerator generator(11);
    for (int i = 0; i < 100000; ++i) {
        const float value = generator.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        const double unit = generator.NextDouble();
        ASSERT_GE(unit, 0.0);
        ASSERT_LT(unit, 1.0);
        const float ranged = generator.Range(-1.5f, 2.0f);
        ASSERT_GE(ranged, -1.5f);
        ASSERT_LE(ranged, 2.0f);
    }
}

TEST(RandomGenerator, ValueReachesBothEnds)
{
    // Value maps 24 random bits onto [0, 1] with both ends exact; each end comes up about once in
    // 2^24 draws. The sequence is fixed, so this is deterministic.
    RandomGenerator generator(1);
    bool zero = false;
    bool one = false;
    // The limit is about 24 times 2^24, which leaves ample room for both ends to turn up; the loop
    // stops as soon as they have.
    for (std::int64_t i = 0; i < 400'000'000 && !(zero && one); ++i) {
        const float value = generator.Value();
        zero = zero || value == 0.0f;
        one = one || value == 1.0f;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST(Random, GlobalFollowsItsSeed)
{
    Random::SetSeed(42);
    EXPECT_EQ(Random::Seed(), 42u);
    RandomGenerator reference(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Random::Value(), reference.Value());
        ASSERT_EQ(Random::Range(0, 1000), reference.Range(0, 1000));
        ASSERT_EQ(Random::Range(0.0f, 10.0f), reference.Range(0.0f, 10.0f));
    }
    Random::SetSeed(42);
    EXPECT_EQ(Random::Generator().NextUInt32(), RandomGenerator(42).NextUInt32());
    // The global generator outlives this test, so it is left on a fixed seed rather than partway
    // through the sequence of 42.
    Random::SetSeed(0);
}
