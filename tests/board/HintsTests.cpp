// Hints and regeneration.

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

using ::testing::ElementsAre;

// Checks which pieces a board suggests to the player, and what happens when it has no move to
// suggest. Each test lays out a board from text, then either calls HighlightRandomMatch directly
// or starts its timed routine and advances the loop. The results are read from SuggestedTiles, the
// trigger and sound counts, and the host's popups.
class HintTest : public BoardFixture {};

TEST_F(HintTest, HintForALineOfFourShowsTheMovedPieceThenTheLine)
{
    BuildBoard(R"(
        R R G R
        Y B R O)");
    // Keep the swap that lines up four (the green one with its right neighbour makes three).
    Tile* moved = At(2, 1);
    // Leaves the random choice a single candidate, so the exact order below can be checked: the
    // moved piece, then leftwards from the gap, then right.
    board->SetPossibleSwaps({{At(2, 0), moved}});
    board->HighlightRandomMatch();
    EXPECT_THAT(board->SuggestedTiles(), ElementsAre(moved, At(1, 0), At(0, 0), At(3, 0)));
    EXPECT_EQ(moved->TriggerCount("SuggestedMatch"), 1);
    EXPECT_EQ(At(2, 0)->TriggerCount("SuggestedMatch"), 0); // the piece it swaps with
    EXPECT_EQ(CountSound("Suggestion"), 1);
    EXPECT_EQ(BoardText(), Trimmed("R R G R\nY B R O")); // the look-ahead leaves the grid alone
}

TEST_F(HintTest, HintShowsAfterSevenQuietSecondsAndAMoveClearsIt)
{
    BuildBoard(R"(
        R R G R
        Y B R O)");
    board->suggestedMatchRoutine = board->StartRoutine(board->HighlightRandomMatchAsync());
    // 6.9 + 0.1 reaches the seven-second mark, so the two steps check both sides of it.
    loop.AdvanceBy(6.9);
    EXPECT_TRUE(board->SuggestedTiles().empty());
    loop.AdvanceBy(0.1);
    ASSERT_FALSE(board->SuggestedTiles().empty());
    // Taken before the move, which empties the list.
    Tile* hinted = board->SuggestedTiles().front();
    board->PerformMove();
    EXPECT_TRUE(board->SuggestedTiles().empty());
    EXPECT_EQ(hinted->TriggerCount("Reset"), 1);
}

TEST_F(HintTest, SwapsOfIcedPiecesAreNotHintedAndAColourBombPairIsShownInstead)
{
    BuildBoard(R"(
        R R G:i R
        * B Y   O)");
    // Swapping the iced G with the R on its right would line up three, so the list is not empty
    // and the ice alone rules the hint out.
    ASSERT_FALSE(board->PossibleSwaps().empty());
    board->HighlightRandomMatch();
    EXPECT_THAT(board->SuggestedTiles(), ElementsAre(At(0, 1), At(1, 1)));
    EXPECT_TRUE(host.popups.empty());
}

TEST_F(HintTest, TwoSpecialCandiesSideBySideAreTheMoveOfABoardWithoutLines)
{
    BuildBoard(R"(
        R- G@ B
        Y  O  P
        G  B  R)");
    board->HighlightRandomMatch();
    EXPECT_THAT(board->SuggestedTiles(), ElementsAre(At(0, 0), At(1, 0)));
    EXPECT_TRUE(host.popups.empty());
}

TEST_F(HintTest, BoardWithoutAnyMoveIsAnnouncedAndItsPlainCandiesDrawnAgain)
{
    BuildBoard(R"(
        R+t G B m1
        Y   O P ub
        G   B R li)", 20);
    // A copy of the row-by-row list, four cells wide: (1, 2) is index 1 + 2 * 4 = 9.
    const std::vector<Tile*> before = board->GetTiles();
    board->HighlightRandomMatch();
    EXPECT_THAT(host.popups, ElementsAre("Popups/RegenLevelPopup"));
    loop.AdvanceBy(1.99);
    EXPECT_EQ(board->GetTiles(), before);
    loop.AdvanceBy(0.01);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_NE(At(x, y), before[static_cast<std::size_t>(x + y * 4)]) << x << "," << y;
            EXPECT_TRUE(GameBoard::IsNormalCandy(At(x, y)));
        }
        // Column 3 holds no plain candies, so its pieces must be the same objects as before.
        EXPECT_EQ(At(3, y), before[static_cast<std::size_t>(3 + y * 4)]);
    }
    EXPECT_EQ(board->currentLimit, 25); // the bonus mark acted as its candy left
    EXPECT_TRUE(board->suggestedMatchRoutine.IsRunning());
}

TEST_F(HintTest, NoHintWhileTheAwardRuns)
{
    BuildBoard(R"(
        R R G R
        Y B R O)");
    // The same layout gives a hint in the first test, so this flag is what suppresses it.
    board->currentlyAwarding = true;
    board->HighlightRandomMatch();
    EXPECT_TRUE(board->SuggestedTiles().empty());
    EXPECT_EQ(CountSound("Suggestion"), 0);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
