// Shuffling keeps every element and reaches every arrangement.

#include "data/ListShuffle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace Cordelo::Core {
namespace {

// Shuffles vectors and a std::array in place and checks that no element is lost, that each order
// of three turns up, and that the same seed gives the same order again. The shuffles draw on state
// that outlives a single call, so the tests that depend on a particular order set the engine's
// seed first. Two of them also call ReseedFromEngine; the last one leaves it out, since the new
// seed alone must restart the sequence.
TEST(ListShuffle, LeavesEmptyAndSingleElementListsAlone) {
    std::vector<int> empty;
    ListShuffle::Shuffle(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<int> one{42};
    ListShuffle::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{42});
}

TEST(ListShuffle, KeepsEveryElement) {
    std::vector<int> list(50);
    for (int i = 0; i < 50; ++i) {
        list[static_cast<std::size_t>(i)] = i;
    }
    ListShuffle::Shuffle(list);
    // Once sorted, position i must hold i, so a value lost or doubled by a swap shows up.
    std::vector<int> sorted = list;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    }
}

TEST(ListShuffle, ReachesEveryArrangementOfThreeRoughlyEvenly) {
    Random::SetSeed(7);
    ListShuffle::ReseedFromEngine();
    std::map<std::array<int, 3>, int> seen;
    // Six arrangements share 6000 rounds, about 1000 each; the bounds below leave 200 either way.
    for (int round = 0; round < 6000; ++round) {
        std::array<int, 3> list{0, 1, 2};
        ListShuffle::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [arrangement, count] : seen) {
        EXPECT_GT(count, 800) << "an off-by-one in the draw range skews the arrangements";
        EXPECT_LT(count, 1200);
    }
}

TEST(ListShuffle, RepeatsAfterReseedingFromTheSameEngineSeed) {
    auto shuffled = [] {
        Random::SetSeed(99);
        ListShuffle::ReseedFromEngine();
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
        ListShuffle::Shuffle(list);
        return list;
    };
    EXPECT_EQ(shuffled(), shuffled());
}

TEST(ListShuffle, SettingTheEngineSeedAloneMakesShufflesRepeat) {
    // A replay sets only the engine's seed; the shuffles of the game before must not leak in.
    auto shuffled = [](int warmUps) {
        Random::SetSeed(5);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
        // Runs warmUps + 1 shuffles: 0 gives one, 3 gives four.
        for (int i = 0; i <= warmUps; ++i) {
            ListShuffle::Shuffle(list);
        }
        return list;
    };
    const std::vector<int> first = shuffled(0);
    shuffled(3); // another game in between
    EXPECT_EQ(shuffled(0), first);
}

} // namespace
} // namespace Cordelo::Core
