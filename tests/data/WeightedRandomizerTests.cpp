// Cumulative weights and boundary draws of the weighted randomizer.

#include "data/WeightedRandomizer.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Cordelo::Randomization {
namespace {

// Returns the given numbers in turn, so a draw lands exactly where a test wants it.
class FixedProvider final : public IRandomizationProvider {
public:
    // Within the initialiser the outer name is the member and the inner one the parameter. The
    // list must not be empty, because each draw takes the position modulo its size.
    explicit FixedProvider(std::vector<double> values) : values(std::move(values)) {}
    // Wraps round at the end, so a list with one value gives that value on each draw.
    double NextRandomValue() override { return values[next++ % values.size()]; }

private:
    std::vector<double> values;
    std::size_t next = 0;
};

// Builds weights that add up to 1.0, added heaviest first so that sorting has to reverse them. The
// draw d is fixed, so each GetNext() on the result can be worked out by hand.
WeightedRandomizer<std::string> ThreeWay(double d) {
    WeightedRandomizer<std::string> randomizer;
    randomizer.AddOrUpdateWeight("A", 0.5);
    randomizer.AddOrUpdateWeight("B", 0.3);
    randomizer.AddOrUpdateWeight("C", 0.2);
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{d}));
    return randomizer;
}

TEST(WeightedRandomizer, OrdersEntriesByCumulativeWeight) {
    auto randomizer = ThreeWay(0.0);
    // Sorting and adding up happen on a draw, not when weights are added, so one draw is needed
    // before the items can be checked.
    randomizer.GetNext();
    const auto& items = randomizer.GetItems();
    ASSERT_EQ(items.size(), 3u);
    const char* order[] = {"C", "B", "A"};
    // Running totals from the lightest up: 0.2, then 0.2 + 0.3 = 0.5, then 0.5 + 0.5 = 1.0.
    const double cumulative[] = {0.2, 0.5, 1.0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].Value(), order[i]);
        EXPECT_DOUBLE_EQ(items[i].AdjustedWeight(), cumulative[i]);
    }
    EXPECT_TRUE(randomizer.IsAdjusted());
}

// The first entry whose running total is at least the draw wins. With totals 0.2, 0.5 and 1.0, a
// draw of exactly 0.2 still gives C, and anything just above it gives B.
TEST(WeightedRandomizer, BoundaryDrawsGoToTheLowerEntry) {
    const struct {
        double d;
        const char* expected;
    } cases[] = {{0.0, "C"}, {0.2, "C"}, {0.2000001, "B"}, {0.5, "B"}, {0.5000001, "A"}, {1.0, "A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        auto randomizer = ThreeWay(c.d);
        EXPECT_EQ(randomizer.GetNext(), c.expected);
    }
}

TEST(WeightedRandomizer, EqualWeightsKeepTheirInsertionOrder) {
    WeightedRandomizer<int> randomizer;
    randomizer.AddOrUpdateWeight(7, 0.25);
    randomizer.AddOrUpdateWeight(3, 0.25);
    randomizer.AddOrUpdateWeight(9, 0.25);
    randomizer.AddOrUpdateWeight(1, 0.25);
    // Each draw equals one entry's running total, so the results spell out the sorted order. A
    // sort that did not keep ties in place could return them in another order.
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_EQ(randomizer.GetNext(), 7);
    EXPECT_EQ(randomizer.GetNext(), 3);
    EXPECT_EQ(randomizer.GetNext(), 9);
    EXPECT_EQ(randomizer.GetNext(), 1);
}

TEST(WeightedRandomizer, UpdatingAWeightKeepsOneEntryAndRecomputes) {
    auto randomizer = ThreeWay(0.45);
    EXPECT_EQ(randomizer.GetNext(), "B");
    // Until A is lowered too, the weights add up to 0.5 + 0.3 + 0.5 = 1.3. That goes unnoticed
    // because no draw falls between the two updates.
    randomizer.AddOrUpdateWeight("C", 0.5);
    randomizer.AddOrUpdateWeight("A", 0.2);
    EXPECT_FALSE(randomizer.IsAdjusted());
    EXPECT_EQ(randomizer.GetItems().size(), 3u);
    EXPECT_DOUBLE_EQ(randomizer.GetWeight("C"), 0.5);
    // Now A 0.2, B 0.3 (to 0.5), C 0.5 (to 1.0).
    EXPECT_EQ(randomizer.GetNext(), "B");
    EXPECT_EQ(randomizer.GetItems().front().Value(), "A");
}

TEST(WeightedRandomizer, RemovesWeightsAndReportsWhatWasRemoved) {
    auto randomizer = ThreeWay(0.1);
    randomizer.GetNext();
    EXPECT_DOUBLE_EQ(randomizer.RemoveWeight("Z"), 0.0);
    EXPECT_TRUE(randomizer.IsAdjusted()) << "removing an absent value changes nothing";
    // Returns the weight that was removed. The running totals no longer hold, so the adjusted mark
    // is cleared until the next draw.
    EXPECT_DOUBLE_EQ(randomizer.RemoveWeight("B"), 0.3);
    EXPECT_FALSE(randomizer.IsAdjusted());
    EXPECT_DOUBLE_EQ(randomizer.GetTotalWeight(), 0.7);
    EXPECT_DOUBLE_EQ(randomizer.GetWeight("B"), 0.0);
    randomizer.ClearWeights();
    EXPECT_TRUE(randomizer.GetItems().empty());
}

TEST(WeightedRandomizer, RefusesAZeroWeightAndAcceptsANegativeOne) {
    WeightedRandomizer<int> randomizer;
    randomizer.AddOrUpdateWeight(1, 1.0);
    try {
        randomizer.AddOrUpdateWeight(2, 0.0);
        FAIL() << "a zero weight was accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "weighted value cannot have a 0% chance.");
    }
    // The refused value must not have been added before the exception was thrown.
    EXPECT_EQ(randomizer.GetItems().size(), 1u);
    randomizer.AddOrUpdateWeight(3, -0.5);
    EXPECT_DOUBLE_EQ(randomizer.GetWeight(3), -0.5);
}

TEST(WeightedRandomizer, LogsWeightsThatDoNotAddUpButStillDraws) {
    Core::ScopedLogCapture log;
    WeightedRandomizer<int> randomizer;
    randomizer.AddOrUpdateWeight(1, 0.3);
    randomizer.AddOrUpdateWeight(2, 0.3);
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{0.4}));
    // The totals are 0.3 and 0.6, so 0.4 falls to entry 2. Were the weights scaled up to 1.0, the
    // totals would be 0.5 and 1.0 and entry 1 would win.
    EXPECT_EQ(randomizer.GetNext(), 2);
    EXPECT_TRUE(log.Contains("The weights of all items must add up to 1.0"));
}

TEST(WeightedRandomizer, SumWithinTheToleranceIsNotLogged) {
    Core::ScopedLogCapture log;
    WeightedRandomizer<int> randomizer;
    // The sum is 0.99995, short of 1.0 by 0.00005, which still passes as rounding.
    randomizer.AddOrUpdateWeight(1, 0.49995);
    randomizer.AddOrUpdateWeight(2, 0.5);
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{0.1}));
    randomizer.GetNext();
    EXPECT_FALSE(log.Contains("must add up"));
}

TEST(WeightedRandomizer, ADrawAboveTheTotalReturnsTheHeaviestEntryAndLogsOnce) {
    Core::ScopedLogCapture log;
    WeightedRandomizer<int> randomizer;
    randomizer.AddOrUpdateWeight(1, 0.2);
    randomizer.AddOrUpdateWeight(2, 0.3);
    // The totals end at 0.5, so 0.9 lies beyond them all. The last entry in sorted order, which is
    // the heaviest, is returned instead.
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{0.9}));
    EXPECT_EQ(randomizer.GetNext(), 2);
    EXPECT_EQ(randomizer.GetNext(), 2);
    // Only the miss message is counted, as weights that add up to 0.5 can be logged for their sum
    // as well.
    int misses = 0;
    for (const auto& line : log.Lines()) {
        misses += line.text.find("no entry reaches") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(misses, 1);
}

TEST(WeightedRandomizer, AnEmptyListReturnsTheDefaultValueAndLogs) {
    Core::ScopedLogCapture log;
    WeightedRandomizer<int> randomizer;
    randomizer.SetProvider(std::make_shared<FixedProvider>(std::vector<double>{0.5}));
    // With nothing to choose from, the result is a value-initialised int, which a caller cannot
    // tell from a real entry 0.
    EXPECT_EQ(randomizer.GetNext(), 0);
    EXPECT_TRUE(log.Contains("empty list"));
}

TEST(WeightedRandomizer, FillsInTheEngineProviderOnTheFirstDraw) {
    Core::Random::SetSeed(42);
    WeightedRandomizer<int> randomizer;
    randomizer.AddOrUpdateWeight(5, 1.0);
    // No provider is set up before it is needed, so one passed to SetProvider ahead of the first
    // draw is the one used.
    EXPECT_EQ(randomizer.Provider(), nullptr);
    EXPECT_EQ(randomizer.GetNext(), 5);
    EXPECT_NE(randomizer.Provider(), nullptr);
}

// Each run sets the seed and then makes a new provider, so nothing carries over from the 1000
// draws before.
TEST(RandomizationProvider, SystemProviderRepeatsForTheSameEngineSeedAndStaysBelowOne) {
    auto draw = [] {
        Core::Random::SetSeed(1234);
        SystemRandomizationProvider provider;
        std::vector<double> values;
        for (int i = 0; i < 1000; ++i) {
            values.push_back(provider.NextRandomValue());
        }
        return values;
    };
    const auto first = draw();
    EXPECT_EQ(first, draw());
    for (double value : first) {
        ASSERT_GE(value, 0.0);
        // The upper end is excluded, so 1.0 itself must not turn up.
        ASSERT_LT(value, 1.0);
    }
}

// Compares the returned pointers, not the numbers drawn: two callers must not end up sharing one
// provider.
TEST(RandomizationProvider, DefaultGivesANewInstanceOnEveryCall) {
    EXPECT_NE(SystemRandomizationProvider::Default(), SystemRandomizationProvider::Default());
    EXPECT_NE(EngineRandomizationProvider::Default(), EngineRandomizationProvider::Default());
}

} // namespace
} // namespace Cordelo::Randomization
