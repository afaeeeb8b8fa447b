// The rules that end a level, as the game scene and the headless game both take them: the
// decision of a settled pass, the stars of a score, and the chocolate goal met by the board.

#include "board/EndOfLevel.h"

#include "support/BoardFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace Cordelo::Game::Common {
namespace {

// Checks the star count of a score, the end decision drawn from a board's limit, goals and
// countdown flag, and the marking of the chocolate goal. The plain tests work on a bare Level and
// GameState. The fixture tests build a board from text, and the table test writes limit, score and
// flag straight into it before asking DecideEndOfLevel for its two answers, won and limitReached.
// The chocolate test resolves a real match first, since removing the last chocolate is what gets
// the goal marked.
TEST(EndOfLevel, StarsAreEarnedAtEachThresholdAndNotBelowIt)
{
    Level level;
    level.score1 = 1000;
    level.score2 = 2000;
    level.score3 = 3000;
    const struct {
        int score;
        int stars;
    } cases[] = {{0, 0}, {999, 0}, {1000, 1}, {1999, 1}, {2000, 2}, {2999, 2}, {3000, 3}, {9000, 3}};
    // The second overload gets the thresholds as literals, so a change to the level above must be
    // repeated there.
    for (const auto& c : cases) {
        EXPECT_EQ(StarsForScore(level, c.score), c.stars) << "score " << c.score;
        EXPECT_EQ(StarsForScore(c.score, 1000, 2000, 3000), c.stars) << "score " << c.score;
    }
}

class EndOfLevelTest : public Testing::BoardFixture {
protected:
    // Appends to the level the board holds now, so call it after BuildBoard.
    void AddScoreGoal(int score)
    {
        auto goal = std::make_unique<ReachScoreGoal>();
        goal->score = score;
        board->level.goals.push_back(std::move(goal));
    }
};

TEST_F(EndOfLevelTest, DecidesFromTheLimitTheGoalsAndTheCountdowns)
{
    // A moves level is won as soon as the goal is met, even with 5 moves left, while a time level
    // with 900 points and 12 left is not won until the limit is 0.
    const struct {
        const char* name;
        LimitType limitType;
        int limitLeft;
        int score;
        bool countdownExpired;
        bool won;
        bool limitReached;
    } cases[] = {
        {"moves level, goal met with moves left", LimitType::Moves, 5, 500, false, true, false},
        {"moves level, goal met on the last move", LimitType::Moves, 0, 500, false, true, true},
        {"moves level, goal short with moves left", LimitType::Moves, 5, 499, false, false, false},
        {"moves level, goal short, no move left", LimitType::Moves, 0, 499, false, false, true},
        {"time level, goal met with time left", LimitType::Time, 12, 900, false, false, false},
        {"time level, goal met when the time is up", LimitType::Time, 0, 900, false, true, true},
        {"time level, goal short when the time is up", LimitType::Time, 0, 10, false, false, true},
        {"a countdown candy went off", LimitType::Moves, 5, 10, true, false, true},
    };
    for (const auto& c : cases) {
        BuildBoard("R G B\nG B R");
        AddScoreGoal(500);
        board->level.limitType = c.limitType;
        board->currentLimit = c.limitLeft;
        board->gameState.score = c.score;
        // Stands in for a countdown candy running out: with 5 moves left, this flag alone makes
        // limitReached true in the last case.
        board->countdownExpired = c.countdownExpired;
        const EndOfLevelDecision decision = DecideEndOfLevel(*board);
        EXPECT_EQ(decision.won, c.won) << c.name;
        EXPECT_EQ(decision.limitReached, c.limitReached) << c.name;
    }
}

TEST_F(EndOfLevelTest, TheBoardMeetsTheChocolateGoalWhenTheLastChocolateGoes)
{
    BuildBoard(R"(
        R  R R
        ch G B)");
    board->level.goals.push_back(std::make_unique<DestroyAllChocolateGoal>());
    // Shows that the goal is still open beforehand, so the win below must come from the match.
    ASSERT_FALSE(DecideEndOfLevel(*board).won);
    bool special = false;
    ASSERT_TRUE(board->HandleMatches(false, special));
    ASSERT_TRUE(board->gameState.destroyedAllChocolates);
    // No HUD here (a recording one): the rule is the board's, so the goal is met all the same.
    EXPECT_TRUE(board->level.goals.back()->IsComplete(board->gameState));
    EXPECT_TRUE(DecideEndOfLevel(*board).won);
    // The result reports a goal newly marked by this call, and HandleMatches has already marked
    // this one.
    EXPECT_FALSE(CompleteChocolateGoals(board->level, board->gameState)) << "met once, it stays met";
}

TEST(EndOfLevel, ChocolateGoalsWaitUntilNoChocolateIsLeft)
{
    Level level;
    level.goals.push_back(std::make_unique<DestroyAllChocolateGoal>());
    GameState state;
    EXPECT_FALSE(CompleteChocolateGoals(level, state));
    EXPECT_FALSE(level.goals[0]->IsComplete(state));
    // IsComplete reads the goal's own mark and not this flag, so CompleteChocolateGoals has to run
    // after the flag goes up and before the goal is asked.
    state.destroyedAllChocolates = true;
    EXPECT_TRUE(CompleteChocolateGoals(level, state));
    EXPECT_TRUE(level.goals[0]->IsComplete(state));
}

} // namespace
} // namespace Cordelo::Game::Common
