// The end-of-level award.

#include "support/BoardFixture.h"
#include "engine/Log.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

using ::testing::ElementsAre;

class AwardTest : public BoardFixture {
protected:
    int CountOnBoard(TileKind kind) const
    {
        int count = 0;
        for (const Tile* tile : board->GetTiles()) {
            count += IsKind(tile, kind) ? 1 : 0;
        }
        return count;
    }
    double TimeOf(std::string_view name)
    {
        for (const auto& played : Audio().Log()) {
            if (played.name == name) {
                return played.time;
            }
        }
        return -1.0;
    }
};

TEST_F(AwardTest, MovesLeftBecomeStripedCandiesThatGoOffAfterASecond)
{
    BuildBoard(R"(
        G B Y O P
        B Y O P G
        Y O P G B)", 20);
    board->level.awardSpecialCandies = true;
    board->currentLimit = 3;
    board->AwardSpecialCandies();
    EXPECT_TRUE(board->CurrentlyAwarding());
    loop.AdvanceBy(0.75);
    EXPECT_THAT(host.popups, ElementsAre("Popups/SpecialCandiesAwardPopup"));
    loop.AdvanceBy(1.5);
    EXPECT_EQ(CountOnBoard(TileKind::StripedCandy), 3);
    EXPECT_EQ(board->currentLimit, 0);
    EXPECT_EQ(ui.limit, 0);
    EXPECT_DOUBLE_EQ(TimeOf("BoosterAward"), 2.25);
    EXPECT_EQ(CountSound("LineVerticalHorizontal"), 0);
    loop.AdvanceBy(1.0);
    EXPECT_GE(CountSound("LineVerticalHorizontal"), 1);
    Settle(120.0);
    EXPECT_EQ(host.winPopups, 1);
    EXPECT_EQ(CountOnBoard(TileKind::StripedCandy), 0);
}

// Refill of one colour lines up five in a row on every fall, each line makes a special candy, and
// each special candy's blast lines up more: the award once ran for ever and the win popup never
// opened. It stops after the pass limit, says so, and the popup opens.
TEST_F(AwardTest, AnAwardThatNeverComesToRestIsCutShortAndTheWinPopupOpens)
{
    BuildBoard(R"(
        R G R B Y
        B Y O P G
        Y O P G B)", 20, "R");
    board->level.awardSpecialCandies = true;
    board->currentLimit = 3;
    Core::ScopedLogCapture log;
    board->AwardSpecialCandies();
    Settle(3.0 * GameBoard::MaxCascadePasses + 60.0);
    EXPECT_EQ(host.winPopups, 1);
    EXPECT_TRUE(log.Contains("GameBoard: level 1: the award's cascades ran " + std::to_string(GameBoard::MaxCascadePasses) +
                             " passes without coming to rest; the rest of it is skipped"));
}

TEST_F(AwardTest, PlayingTheLevelAgainAfterTheAwardTakesInput)
{
    BuildBoard(R"(
        G B Y O P
        B Y O P G
        Y O P G B)", 20);
    board->level.awardSpecialCandies = true;
    board->currentLimit = 2;
    board->AwardSpecialCandies();
    Settle(120.0);
    ASSERT_EQ(host.winPopups, 1);
    // The replay button builds the level again on the same board.
    BuildBoard(R"(
        G B Y O P
        B Y O P G
        Y O P G B)", 20);
    EXPECT_FALSE(board->inputLocked);
    EXPECT_FALSE(board->currentlySwapping);
}

TEST_F(AwardTest, TimeLevelMakesNoCandiesButSetsOffThoseOnTheBoard)
{
    BuildBoard(R"(
        G B  Y O
        B R- O P
        Y O  P G)", 20);
    board->level.limitType = LimitType::Time;
    board->level.awardSpecialCandies = true;
    board->AwardSpecialCandies();
    loop.AdvanceBy(0.75);
    EXPECT_TRUE(host.popups.empty());
    EXPECT_EQ(CountSound("LineVerticalHorizontal"), 1);
    EXPECT_EQ(CountSound("BoosterAward"), 0);
    Settle(120.0);
    EXPECT_EQ(host.winPopups, 1);
    EXPECT_EQ(board->currentLimit, 20);
}

TEST_F(AwardTest, ColourBombTakesARandomColourWhichMayBeAbsent)
{
    // The level's only colour is red and no red candy is on the board: only the bomb goes.
    BuildBoard(R"(
        ub ub ub
        G  *  B
        B  G  Y)", 0, "R");
    board->AwardSpecialCandies();
    Settle(120.0);
    EXPECT_EQ(CountOnBoard(TileKind::ColorBomb), 0);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Green), 0);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Blue), 0);
    EXPECT_EQ(host.winPopups, 1);
}

TEST_F(AwardTest, MovesWithoutPlainCandiesToTurnAreLeftUnspent)
{
    BuildBoard(R"(
        ub ub ub
        R  ub G)", 20);
    board->level.awardSpecialCandies = true;
    board->currentLimit = 5;
    board->AwardSpecialCandies();
    Settle(120.0);
    EXPECT_EQ(board->currentLimit, 3);
    EXPECT_EQ(host.winPopups, 1);
}

TEST_F(AwardTest, CascadesOfTheAwardLeaveTheDecisionToTheScene)
{
    BuildBoard(R"(
        G B  Y O
        B R- O P
        Y O  P G)", 0);
    const int checksBefore = host.endGameChecks;
    board->AwardSpecialCandies();
    Settle(120.0);
    // Every gravity step of the award asks the scene, which knows the level is already decided.
    EXPECT_GT(host.endGameChecks, checksBefore);
    EXPECT_TRUE(board->InputLocked());
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
