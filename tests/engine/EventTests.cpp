/*
 * Checks a list of callbacks that may be changed from inside its own callbacks. Add gives a
 * nonzero id for Remove to take, and Raise calls the listeners in the order they were added. A
 * Remove or Clear made during a Raise counts at once, while a listener added then waits for the
 * next one.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

TEST(Event, ListenersAreCalledInTheOrderTheyWereAddedWithTheArguments)
{
    Event<int, const std::string&> onMatch;
    std::vector<std::string> calls;
    onMatch.Add([&](int count, const std::string& color) { calls.push_back("a" + std::to_string(count) + color); });
    onMatch.Add([&](int count, const std::string& color) { calls.push_back("b" + std::to_string(count) + color); });
    onMatch.Raise(3, "Red");
    EXPECT_EQ(calls, (std::vector<std::string>{"a3Red", "b3Red"}));
}

TEST(Event, ListenerRemovingItselfDuringRaiseIsCalledOnceAndOthersStillRun)
{
    Event<> onActionEnded;
    int once = 0;
    int always = 0;
    // Declared before Add because the callback captures it by reference and reads the id only when
    // raised.
    ListenerId self = 0;
    self = onActionEnded.Add([&] {
        ++once;
        EXPECT_TRUE(onActionEnded.Remove(self));
    });
    onActionEnded.Add([&] { ++always; });
    onActionEnded.Raise();
    onActionEnded.Raise();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_EQ(onActionEnded.Count(), 1u);
}

TEST(Event, ListenerRemovedByAnEarlierOneIsNotCalledInThatRaise)
{
    Event<> onStart;
    int laterCalls = 0;
    ListenerId later = 0;
    // The id is still 0 when this callback is made and is filled in before Raise.
    onStart.Add([&] { onStart.Remove(later); });
    later = onStart.Add([&] { ++laterCalls; });
    onStart.Raise();
    EXPECT_EQ(laterCalls, 0);
    EXPECT_FALSE(onStart.Remove(later));
}

TEST(Event, ListenerAddedDuringRaiseWaitsForTheNextRaise)
{
    Event<int> onScore;
    std::vector<int> added;
    bool addedOnce = false;
    onScore.Add([&](int points) {
        if (!addedOnce) {
            addedOnce = true;
            onScore.Add([&](int later) { added.push_back(later); });
        }
        (void)points;
    });
    onScore.Raise(1);
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(onScore.Count(), 2u);
    onScore.Raise(2);
    EXPECT_EQ(added, std::vector<int>{2});
}

TEST(Event, ClearDuringRaiseStopsTheRestAndNestedRaisesWork)
{
    Event<int> onCascade;
    std::vector<int> calls;
    // Depths 0 and 1 raise again before the second listener gets its turn, and depth 2 clears the
    // list. As the three raises unwind, none goes on to the second listener, so 100, 101 and 102
    // never appear.
    onCascade.Add([&](int depth) {
        calls.push_back(depth);
        if (depth < 2) {
            onCascade.Raise(depth + 1);
        } else {
            onCascade.Clear();
        }
    });
    onCascade.Add([&](int depth) { calls.push_back(100 + depth); });
    onCascade.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(onCascade.Count(), 0u);
    // The event stays usable after a Clear.
    EXPECT_NE(onCascade.Add([](int) {}), 0u);
    EXPECT_EQ(onCascade.Count(), 1u);
}

TEST(Event, EmptyCallbackIsNotAddedAndUnknownIdsAreNotRemoved)
{
    Event<> onBoosterUsed;
    EXPECT_EQ(onBoosterUsed.Add({}), 0u);
    EXPECT_FALSE(onBoosterUsed.Remove(42));
    EXPECT_EQ(onBoosterUsed.Count(), 0u);
    onBoosterUsed.Raise();
}

} // namespace
