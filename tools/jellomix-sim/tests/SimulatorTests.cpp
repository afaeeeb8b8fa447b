// The simulator's library on the headless game: the end-of-level decision, the swaps it offers a
// bot, the quick estimate against the board's real first pass, repeatability from a seed, and
// result matching.
// The scenario file format itself is tested by running jellomix-sim on the fixtures (ctest -R sim).

#include "GameReport.h"
#include "JsonDiff.h"
#include "LevelCopy.h"
#include "Scenario.h"
#include "SwapEstimate.h"
#include "level/HeadlessGame.h"

#include "board/BoardNotation.h"
#include "engine/Platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace Cordelo::Game::Common {
namespace {

using nlohmann::json;

/// A level from a board text with the given limit and goals, all six colours at equal weights.
Level MakeLevel(const std::string& board, LimitType limitType, int limit, std::vector<std::unique_ptr<Goal>> goals)
{
    ParsedBoard parsed = ParseBoard(board);
    EXPECT_TRUE(parsed) << parsed.error;
    Level level = std::move(*parsed.level);
    level.id = 1;
    level.limitType = limitType;
    level.limit = limit;
    level.goals = std::move(goals);
    for (int color = 0; color < 6; ++color) {
        level.availableCandies.push_back({static_cast<CandyColor>(color), 1.0 / 6.0});
    }
    level.score1 = 100;
    level.score2 = 200;
    level.score3 = 400;
    return level;
}

std::unique_ptr<Goal> ScoreGoal(int score)
{
    auto goal = std::make_unique<ReachScoreGoal>();
    goal->score = score;
    return goal;
}

std::unique_ptr<Goal> CandyGoal(CandyColor color, int amount)
{
    auto goal = std::make_unique<CollectCandyGoal>();
    goal->candyType = color;
    goal->amount = amount;
    return goal;
}

class HeadlessGameTest : public ::testing::Test {
protected:
    void SetUp() override { Core::Platform::ResetToHeadless(); }

    /// Builds and starts the level with the shipped configuration.
    void Play(Level level, std::uint64_t seed = 5)
    {
        std::string error;
        auto configuration = ReadConfiguration("game_configuration", nullptr, error);
        ASSERT_TRUE(configuration) << error;
        game.SetConfiguration(std::move(*configuration));
        SeedGame(seed);
        ASSERT_TRUE(game.Load(std::move(level), error)) << error;
        game.Start();
    }

    double DecisionTime(const char* name) const
    {
        for (const TimedRecord& event : game.Events()) {
            if (event.name == name) {
                return event.time;
            }
        }
        return -1.0;
    }

    HeadlessGame game;
};

// A line of three red in the top row after swapping (1, 0) with (1, 1), and nothing else.
constexpr const char* RedLineBoard = R"(
    B G R R Y
    O R G B P
    G O P Y O
    P Y O G B)";

// ---- End-of-level decision ------------------------------------------------------------------------

struct DecisionCase {
    const char* name;
    LimitType limitType;
    int limit;
    int scoreGoal;      // 0: collect 3 red instead
    double waitAfter;   // virtual seconds run after the swap settles
    GameOutcome outcome;
    double decidedAt;   // time of levelWon or levelLost; -1 for none
};

class EndOfLevelDecisionTest : public HeadlessGameTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(EndOfLevelDecisionTest, FollowsTheSceneRules)
{
    const DecisionCase& c = GetParam();
    std::vector<std::unique_ptr<Goal>> goals;
    goals.push_back(c.scoreGoal > 0 ? ScoreGoal(c.scoreGoal) : CandyGoal(CandyColor::Red, 3));
    Play(MakeLevel(RedLineBoard, c.limitType, c.limit, std::move(goals)));
    ASSERT_EQ(game.Swap({1, 0}, {1, 1}), SwapOutcome::Accepted);
    ASSERT_TRUE(game.Settle());
    game.Wait(c.waitAfter);
    EXPECT_EQ(game.Outcome(), c.outcome);
    const char* decision = c.outcome == GameOutcome::Won ? "levelWon" : "levelLost";
    EXPECT_DOUBLE_EQ(DecisionTime(decision), c.decidedAt);
    if (c.outcome != GameOutcome::Playing) {
        EXPECT_EQ(game.Swap({0, 1}, {0, 2}), SwapOutcome::Refused) << "no input once the level has ended";
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EndOfLevelDecisionTest, ::testing::Values(
    // The first fall ends 1.25 s after the swap; a moves level is decided there.
    DecisionCase{"MovesLevelWonWithMovesLeft", LimitType::Moves, 10, 0, 0.0, GameOutcome::Won, 1.25},
    DecisionCase{"MovesLevelGoalUnmetPlaysOn", LimitType::Moves, 10, 5000, 0.0, GameOutcome::Playing, -1.0},
    DecisionCase{"LastMoveWithGoalUnmetLoses", LimitType::Moves, 1, 5000, 0.0, GameOutcome::Lost, 1.25},
    DecisionCase{"GoalsMetOnTheLastMoveWin", LimitType::Moves, 1, 0, 0.0, GameOutcome::Won, 1.25},
    // A time level waits for its clock: 3 s shows 2 at once, reaches 0 at 2 s, is decided at 3 s.
    DecisionCase{"TimeLevelIsNotWonBeforeItsTimeIsUp", LimitType::Time, 30, 0, 0.0, GameOutcome::Playing, -1.0},
    DecisionCase{"TimeLevelWonWhenTimeIsUpWithGoalsMet", LimitType::Time, 3, 0, 5.0, GameOutcome::Won, 3.0},
    DecisionCase{"TimeLevelLostWhenTimeIsUpWithGoalUnmet", LimitType::Time, 3, 5000, 5.0, GameOutcome::Lost, 3.0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Swaps offered to a bot ------------------------------------------------------------------------

TEST_F(HeadlessGameTest, CandidateSwapsLeaveOutIcedPiecesAndAddCombos)
{
    // (1, 1) on ice would complete the red line but cannot move; the two striped candies at the
    // bottom form a combo without making a line.
    Play(MakeLevel(R"(
        B  G    R  R  Y
        O  R:i  G  B  P
        G  O    P  Y  O
        P  B-   O- G  B)",
                   LimitType::Moves, 10, {}));
    std::vector<CandidateSwap> swaps;
    FindCandidateSwaps(game, swaps);
    for (const CandidateSwap& swap : swaps) {
        EXPECT_FALSE(swap.from == (BoardCell{1, 1}) || swap.to == (BoardCell{1, 1})) << "an iced piece was offered";
    }
    const bool comboOffered = std::any_of(swaps.begin(), swaps.end(), [](const CandidateSwap& swap) {
        return swap.combo && swap.from == (BoardCell{1, 3}) && swap.to == (BoardCell{2, 3});
    });
    EXPECT_TRUE(comboOffered);
}

// ---- The greedy estimate against the board's own first pass ----------------------------------------

struct EstimateCase {
    const char* name;
    const char* board;
    BoardCell from;
    BoardCell to;
};

class SwapEstimateTest : public HeadlessGameTest, public ::testing::WithParamInterface<EstimateCase> {};

TEST_P(SwapEstimateTest, EqualsTheScoreOfTheFirstResolutionPass)
{
    Play(MakeLevel(GetParam().board, LimitType::Moves, 10, {}));
    std::vector<CandidateSwap> swaps;
    FindCandidateSwaps(game, swaps);
    const auto listed = std::find_if(swaps.begin(), swaps.end(), [&](const CandidateSwap& swap) {
        return (swap.from == GetParam().from && swap.to == GetParam().to) || (swap.from == GetParam().to && swap.to == GetParam().from);
    });
    ASSERT_NE(listed, swaps.end()) << "the swap is not offered";
    const std::string before = StateText(game);
    const int estimate = EstimateSwapScore(game, *listed);
    EXPECT_EQ(StateText(game), before) << "the trial exchange must leave the board as it was";

    ASSERT_EQ(game.Swap(GetParam().from, GetParam().to), SwapOutcome::Accepted);
    // The first pass runs when the swap animation ends, before the first fall.
    game.Wait(GameBoard::SwapDuration);
    EXPECT_EQ(game.Board().gameState.score, estimate);
}

INSTANTIATE_TEST_SUITE_P(Lines, SwapEstimateTest, ::testing::Values(
    EstimateCase{"ThreeInARow", R"(
        B G R R Y
        O R G B P
        G O P Y O)", {1, 0}, {1, 1}},
    EstimateCase{"FourInAColumn", R"(
        B G Y O
        O R G B
        Y R P O
        R B O P
        P R Y B)", {1, 3}, {0, 3}},
    EstimateCase{"LineOverHoneyScoresTheLayers", R"(
        B   G   R:h R:h Y
        O   R   G   B   P
        G   O   P   Y   O)", {1, 0}, {1, 1}},
    EstimateCase{"LShape", R"(
        R  G  B  Y
        R  B  Y  G
        O  R  R  P
        R  P  G  B)", {0, 2}, {0, 3}},
    // A line at the end of a row stops there, though the next row starts with its colour.
    EstimateCase{"LineAtTheEndOfARow", R"(
        B G Y R R
        R O R B P
        G B P Y O)", {2, 0}, {2, 1}},
    // A line at the start of a row stops there, though the row above ends with its colour.
    EstimateCase{"LineAtTheStartOfARow", R"(
        B G Y O R
        R R O B P
        G B R Y O)", {2, 1}, {2, 2}},
    EstimateCase{"ColumnAtTheTopEdge", R"(
        R B Y O
        R O P B
        G R B P
        O Y G Y)", {0, 2}, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeadlessGameTest, EstimatesOfOneLookDoNotDependOnTheirOrder)
{
    // One look serves every swap of the move: each estimate's trial exchange must leave the
    // estimator's copy of the board as it found it, lines through a striped candy and honey too.
    Play(MakeLevel(R"(
        R  G  R-  B  Y  P
        G  R  B   Y:h B  O
        B  O  Y   P  Y  G
        Y  B  P   O  R  R
        O  Y  G   B  P  R)",
                   LimitType::Moves, 10, {}));
    std::vector<CandidateSwap> swaps;
    FindCandidateSwaps(game, swaps);
    ASSERT_GE(swaps.size(), 4u);
    std::vector<int> alone;
    for (const CandidateSwap& swap : swaps) {
        alone.push_back(EstimateSwapScore(game, swap));
    }
    SwapEstimator estimator;
    estimator.Look(game.Board());
    for (std::size_t i = swaps.size(); i-- > 0;) {
        EXPECT_EQ(estimator.Estimate(swaps[i]), alone[i]) << "swap " << i << " after the later ones";
    }
}

// ---- Repeatability ---------------------------------------------------------------------------------

TEST(HeadlessGameRepeatability, SameSeedAndSwapsGiveTheSameStateInOneProcess)
{
    // Chocolate spreads by a shuffle with its own generator; seeding must reach it too, or the
    // second game of a process differs from the first.
    Core::Platform::ResetToHeadless();
    // Three chocolates, so each spread shuffles a list and draws from the shuffle's generator.
    const std::string board = R"(
        ch ?  ?  ?  ?  ?  ?  ?  ch
        ?  ?  ?  ?  ?  ?  ?  ?  ?
        ?  ?  ?  ?  ?  ?  ?  ?  ?
        ?  ?  ?  ?  ?  ?  ?  ?  ?
        ?  ?  ?  ?  ?  ?  ?  ?  ?
        ?  ?  ?  ?  ?  ?  ?  ?  ?
        ch ?  ?  ?  ?  ?  ?  ?  ?)";
    std::string firstHash;
    for (int run = 0; run < 2; ++run) {
        HeadlessGame game;
        std::string error;
        auto configuration = ReadConfiguration("game_configuration", nullptr, error);
        ASSERT_TRUE(configuration) << error;
        game.SetConfiguration(std::move(*configuration));
        SeedGame(77);
        std::vector<std::unique_ptr<Goal>> goals;
        goals.push_back(ScoreGoal(1000000));
        ASSERT_TRUE(game.Load(MakeLevel(board, LimitType::Moves, 10, std::move(goals)), error)) << error;
        game.Start();
        // Each settled move spreads a chocolate; the first run's draws must not leak into the second.
        std::vector<CandidateSwap> swaps;
        for (int move = 0; move < 5; ++move) {
            FindCandidateSwaps(game, swaps);
            ASSERT_FALSE(swaps.empty());
            ASSERT_EQ(game.Swap(swaps.back().from, swaps.back().to), SwapOutcome::Accepted);
            ASSERT_TRUE(game.Settle());
        }
        const std::string hash = StateHash(game);
        if (run == 0) {
            firstHash = hash;
        } else {
            EXPECT_EQ(hash, firstHash);
        }
    }
}

TEST_F(HeadlessGameTest, CopiedLevelBuildsTheSameBoard)
{
    std::string error;
    auto level = ReadLevelValue("test", json("Levels/3"), error);
    ASSERT_TRUE(level) << error;
    Level copy = CopyLevel(*level);
    Play(std::move(*level), 9);
    const std::string original = StateText(game);
    Play(std::move(copy), 9);
    EXPECT_EQ(StateText(game), original);
}

// ---- Matching a result against expected keys -------------------------------------------------------

TEST(CompareWithExpected, ChecksOnlyTheExpectedKeys)
{
    const json actual = {{"score", 180}, {"time", 1.25}, {"goals", {{{"goal", "Reach 5 points"}, {"complete", true}}}}, {"extra", 1}};
    EXPECT_TRUE(CompareWithExpected(json{{"score", 180.0}, {"time", 1.25}}, actual).empty());
    EXPECT_TRUE(CompareWithExpected(json::object(), actual).empty());

    const auto differences = CompareWithExpected(json{{"score", 120}, {"missing", true}, {"goals", json::array()}}, actual);
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0], "goals: expected [], got [{\"complete\":true,\"goal\":\"Reach 5 points\"}]");
    EXPECT_EQ(differences[1], "missing: missing from the result");
    EXPECT_EQ(differences[2], "score: expected 120, got 180");
}

} // namespace
} // namespace Cordelo::Game::Common
