// The level's counters and the six goal kinds.

#include "data/Level.h"
#include "board/GameState.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Cordelo::Game::Common {
namespace {

// Checks GameState as a set of counters and the goals as questions put to it. The counter tests
// cover what a reset leaves behind and that kinds are never lumped together. The goal tests run
// from one table: each case makes a goal, plays some events into a fresh state, then compares the
// goal's answer and its text. A goal holds its target while the progress lives in the state,
// except for the chocolate goal, which carries its own completed mark.
TEST(GameState, ResetHoldsEveryMemberOfEachEnumerationAtZero)
{
    GameState state;
    state.score = 500;
    state.AddCandy(CandyColor::Red);
    state.AddSpecialBlock(SpecialBlockType::Lock);
    state.destroyedAllChocolates = true;
    state.Reset();
    EXPECT_EQ(state.score, 0);
    // Reset keeps an entry at zero for each kind and does not just empty the maps. A new member in
    // one of these enumerations has to be added to the size expected here.
    EXPECT_EQ(state.collectedCandies.size(), 6u);
    EXPECT_EQ(state.collectedElements.size(), 6u);
    EXPECT_EQ(state.collectedSpecialBlocks.size(), 14u);
    EXPECT_EQ(state.collectedCollectables.size(), 5u);
    for (const auto& [block, count] : state.collectedSpecialBlocks) {
        EXPECT_EQ(count, 0) << ToString(block);
    }
    EXPECT_FALSE(state.destroyedAllChocolates);
}

TEST(GameState, ResetTwiceIsResetOnce)
{
    // This one is never reset by hand, so the comparison also shows that a new GameState equals a
    // reset one, zero entries included.
    GameState once;
    GameState twice;
    twice.AddElement(ElementType::Honey);
    twice.Reset();
    twice.Reset();
    EXPECT_EQ(once.collectedElements, twice.collectedElements);
    EXPECT_EQ(once.collectedCandies, twice.collectedCandies);
    EXPECT_EQ(once.score, twice.score);
}

TEST(GameState, CountsAreKeptPerExactKind)
{
    GameState state;
    state.AddSpecialBlock(SpecialBlockType::Marshmallow3);
    state.AddSpecialBlock(SpecialBlockType::Marshmallow2);
    state.AddElement(ElementType::Ice2);
    state.AddCollectable(CollectableType::Key);
    EXPECT_EQ(state.SpecialBlockCount(SpecialBlockType::Marshmallow3), 1);
    EXPECT_EQ(state.SpecialBlockCount(SpecialBlockType::Marshmallow2), 1);
    // Hits on thicker marshmallows do not add to the thinner kind. A goal for one kind therefore
    // counts just the hits made while the block was of that kind.
    EXPECT_EQ(state.SpecialBlockCount(SpecialBlockType::Marshmallow1), 0);
    EXPECT_EQ(state.ElementCount(ElementType::Ice2), 1);
    EXPECT_EQ(state.ElementCount(ElementType::Ice), 0);
    EXPECT_EQ(state.CollectableCount(CollectableType::Key), 1);
}

// ---- Goals ---------------------------------------------------------------------------------------

struct GoalCase {
    const char* name;
    // A factory and not a finished goal, because test parameters must be copyable and a unique_ptr
    // is not.
    std::function<std::unique_ptr<Goal>()> make;
    // Runs on a fresh state before the goal is asked; an empty body tests the goal against
    // untouched counters.
    std::function<void(GameState&)> play;
    bool complete;
    const char* text;
};

class GoalTest : public ::testing::TestWithParam<GoalCase> {};

TEST_P(GoalTest, IsCompleteAtOrAboveItsTargetAndReadsAsItsText)
{
    GameState state;
    const auto goal = GetParam().make();
    GetParam().play(state);
    EXPECT_EQ(goal->IsComplete(state), GetParam().complete);
    EXPECT_EQ(goal->ToString(), GetParam().text);
}

// Turns a function that fills in a T into a factory of Goal pointers. T has to be named by the
// caller, since the generic lambdas in the table do not tell it; it also fixes what their auto&
// stands for.
template <typename T>
std::function<std::unique_ptr<Goal>()> Make(std::function<void(T&)> fill)
{
    // The filler is captured by value because the factory outlives this call and runs when the
    // test does. Each run makes a new goal, so no two tests share one.
    return [fill] {
        auto goal = std::make_unique<T>();
        fill(*goal);
        return goal;
    };
}

// The cases sit at the edges of "at or above": 1000 of 1000 is met and 999 is not, 0 of 0 is met
// with nothing played, and 3 of 2 still counts. The two chocolate cases show that
// destroyedAllChocolates alone does not complete the goal, whereas its completed mark does so
// without any help from the state.
INSTANTIATE_TEST_SUITE_P(Kinds, GoalTest, ::testing::Values(
    GoalCase{"ScoreReachedExactly", Make<ReachScoreGoal>([](auto& g) { g.score = 1000; }),
             [](GameState& s) { s.score = 1000; }, true, "Reach 1000 points"},
    GoalCase{"ScoreShortByOne", Make<ReachScoreGoal>([](auto& g) { g.score = 1000; }),
             [](GameState& s) { s.score = 999; }, false, "Reach 1000 points"},
    GoalCase{"ZeroCandiesIsMetAtOnce", Make<CollectCandyGoal>([](auto& g) { g.candyType = CandyColor::Red; g.amount = 0; }),
             [](GameState&) {}, true, "Collect 0 Red"},
    GoalCase{"CandiesOvershoot", Make<CollectCandyGoal>([](auto& g) { g.candyType = CandyColor::Blue; g.amount = 2; }),
             [](GameState& s) { for (int i = 0; i < 3; ++i) s.AddCandy(CandyColor::Blue); }, true, "Collect 2 Blue"},
    GoalCase{"OtherColourDoesNotCount", Make<CollectCandyGoal>([](auto& g) { g.candyType = CandyColor::Blue; g.amount = 1; }),
             [](GameState& s) { s.AddCandy(CandyColor::Green); }, false, "Collect 1 Blue"},
    GoalCase{"Layers", Make<CollectElementGoal>([](auto& g) { g.elementType = ElementType::Honey; g.amount = 2; }),
             [](GameState& s) { s.AddElement(ElementType::Honey); }, false, "Collect 2 Honey"},
    GoalCase{"Blockers", Make<CollectSpecialBlockGoal>([](auto& g) { g.specialBlockType = SpecialBlockType::Chocolate; g.amount = 1; }),
             [](GameState& s) { s.AddSpecialBlock(SpecialBlockType::Chocolate); }, true, "Collect 1 Chocolate"},
    GoalCase{"Fruit", Make<CollectCollectableGoal>([](auto& g) { g.collectableType = CollectableType::Cherry; g.amount = 3; }),
             [](GameState& s) { s.AddCollectable(CollectableType::Cherry); }, false, "Collect 3 Cherry"},
    GoalCase{"ChocolateGoalWaitsForItsFlag", Make<DestroyAllChocolateGoal>([](auto&) {}),
             [](GameState& s) { s.destroyedAllChocolates = true; }, false, "Destroy all chocolate"},
    GoalCase{"ChocolateGoalOnceFlagged", Make<DestroyAllChocolateGoal>([](auto& g) { g.completed = true; }),
             [](GameState&) {}, true, "Destroy all chocolate"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace Cordelo::Game::Common
