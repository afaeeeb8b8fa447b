// Swap input and the move cycle, driven on the loop's virtual time: what is accepted, what is
// counted, and when each step of the cascade happens.

#include "support/BoardFixture.h"
#include "engine/ui/Text.h"

#include <gmock/gmock.h>

namespace Cordelo::Game::Common::Testing {
namespace {

using ::testing::ElementsAre;

// Plays swaps on small boards written as text and moves the loop's virtual time by hand, so that
// every wait is an exact number. A test builds a board, hooks the counters with Listen() where it
// needs them, sends a swap or a pointer state, then advances the loop or lets the board settle.
// The counters must be hooked after the board is built and before the swap, because a match is
// announced inside the input call itself. Cells are column first, then row, with row 0 at the top.
class MoveCycleTest : public BoardFixture {
protected:
    /// Loop time of the first sound of this name, or -1.
    double TimeOf(std::string_view name)
    {
        // The log is read from the front and the first hit returns, so later sounds of the same
        // name are ignored. Loop time starts at 0, which keeps -1 free to mean "not played".
        for (const auto& played : Audio().Log()) {
            if (played.name == name) {
                return played.time;
            }
        }
        return -1.0;
    }

    // Both pieces are looked up at the moment of the call, so after a swap the same coordinates
    // name other pieces.
    void Swap(int x, int y, int ox, int oy) { board->HandleInput(At(x, y), At(ox, oy)); }

    /// Counts raises of the board's events.
    void Listen()
    {
        // matchStarted is already 1 when the swap call returns, so a handler added after the swap
        // would miss that raise.
        board->onMatchStarted.Add([this] { ++matchStarted; });
        board->onComboStarted.Add([this] { ++comboStarted; });
        board->onActionEnded.Add([this] {
            ++actionEnded;
            // Keeping the times as a list lets one ElementsAre check both when the action ended
            // and that it ended just once.
            actionEndedAt.push_back(loop.Time());
        });
    }

    int matchStarted = 0;
    int comboStarted = 0;
    int actionEnded = 0;
    std::vector<double> actionEndedAt;
};

// A row of fixed blocks on top keeps refill out, so no cascade follows the first match.
constexpr const char* OneMatchBoard = R"(
    ub ub ub ub
    R  G  R  B
    Y  R  O  P)";

TEST_F(MoveCycleTest, OneMatchMoveRunsOnTheBookTimes)
{
    BuildBoard(OneMatchBoard, 10);
    Listen();
    // The red from the bottom row changes places with the green above it: row 1 becomes R R R B
    // and row 2 becomes Y G O P.
    Swap(1, 2, 1, 1);
    // Counted at once, before any animation.
    EXPECT_EQ(board->currentLimit, 9);
    // The display is told in the same call, so it does not lag behind the counter while the pieces
    // move.
    EXPECT_EQ(ui.limit, 9);
    EXPECT_EQ(matchStarted, 1);
    EXPECT_TRUE(board->CurrentlySwapping());
    EXPECT_DOUBLE_EQ(TimeOf("Swipe"), 0.0);

    // The swap takes a quarter of a second. At its end the swapping flag drops but input stays
    // locked, because the match is cleared and the fall begins at that moment. Three reds give
    // three CandyMatch sounds.
    loop.AdvanceBy(0.25);
    EXPECT_FALSE(board->CurrentlySwapping());
    EXPECT_TRUE(board->InputLocked());
    EXPECT_DOUBLE_EQ(TimeOf("MatchStreak0"), 0.25);
    EXPECT_EQ(CountSound("CandyMatch"), 3);

    // This reaches 1.24, just short of the end of the one-second step that follows the match. The
    // next 0.01 reaches 1.25, where input opens.
    loop.AdvanceBy(0.99);
    EXPECT_TRUE(board->InputLocked());
    EXPECT_EQ(actionEnded, 0);
    loop.AdvanceBy(0.01);
    EXPECT_FALSE(board->InputLocked());
    // The time is a sum of several steps, so it is compared with a small tolerance instead of
    // exactly.
    EXPECT_THAT(actionEndedAt, ElementsAre(::testing::DoubleNear(1.25, 1e-9)));
    EXPECT_EQ(host.endGameChecks, 1);
    // The suggested-match routine has to be running by the time input is open.
    EXPECT_TRUE(board->suggestedMatchRoutine.IsRunning());
}

TEST_F(MoveCycleTest, SpecialCandyInTheMatchDelaysTheFallByHalfASecond)
{
    // The layout is that of OneMatchBoard, except that the third red is a special candy (R-). The
    // difference in timing therefore comes from that piece alone.
    BuildBoard(R"(
        ub ub ub  ub
        R  G  R-  B
        Y  R  O   P)");
    Listen();
    Swap(1, 2, 1, 1);
    // 0.25 for the swap, 0.5 extra for the special candy and 1.0 for the fall make 1.75. At 1.7
    // the board must still be locked, though a plain match would have opened it at 1.25.
    loop.AdvanceBy(1.7);
    EXPECT_TRUE(board->InputLocked());
    loop.AdvanceBy(0.05);
    EXPECT_FALSE(board->InputLocked());
    EXPECT_THAT(actionEndedAt, ElementsAre(::testing::DoubleNear(1.75, 1e-9)));
}

TEST_F(MoveCycleTest, EachCascadeAddsOneSecond)
{
    // Clearing row 2 drops the green candy onto two greens below: one cascade, then rest.
    BuildBoard(R"(
        ub ub ub ub
        G  Y  B  O
        R  G  R  P
        G  R  O  Y
        G  B  P  O)");
    Listen();
    // Row 2 becomes R R R and is cleared. The green in row 1 of the first column falls to row 2,
    // on top of the greens in rows 3 and 4. The fixed top row keeps new pieces out, so nothing
    // follows that second match.
    Swap(1, 3, 1, 2);
    Settle();
    // The first match comes at 0.25, the cascade one second later and rest one second after that.
    // The number in the sound's name counts the passes from 0.
    EXPECT_DOUBLE_EQ(TimeOf("MatchStreak0"), 0.25);
    EXPECT_DOUBLE_EQ(TimeOf("MatchStreak1"), 1.25);
    EXPECT_THAT(actionEndedAt, ElementsAre(::testing::DoubleNear(2.25, 1e-9)));
    // The match made by the player is not a cascade, so two cleared lines count as one.
    EXPECT_EQ(board->consecutiveCascades, 1);
    EXPECT_EQ(host.endGameChecks, 2); // after every gravity step
}

// Refill of one colour makes a line of every fall, for ever: the board once cascaded without end
// and never gave input back. It stops after its pass limit, says so once, and takes a swap again.
TEST_F(MoveCycleTest, ACascadeThatNeverEndsIsStoppedAndInputComesBack)
{
    // The last argument makes every refill red. The swap lines up three reds in the top row, and
    // the three cells they leave are filled with three reds again.
    BuildBoard(R"(
        R G R B
        Y R O P
        G B Y O)", 10, "R");
    Listen();
    Core::ScopedLogCapture log;
    Swap(1, 1, 1, 0);
    // The waiting time grows with the pass limit. A pass takes about one second in the tests
    // above, so two seconds for each, plus a minute, leave room for the board to reach its own
    // limit first.
    Settle(2.0 * GameBoard::MaxCascadePasses + 60.0);
    EXPECT_FALSE(board->inputLocked);
    EXPECT_FALSE(board->CurrentlySwapping());
    // However many passes ran, the whole cascade ends as one action.
    EXPECT_EQ(actionEnded, 1);
    EXPECT_TRUE(log.Contains("GameBoard: level 1: the cascade ran " + std::to_string(GameBoard::MaxCascadePasses) +
                             " passes without coming to rest"));
    // The red lines it left are the player's next move.
    std::vector<GameBoard::Swap> swaps;
    board->DetectPossibleSwaps(swaps);
    // ASSERT stops the test here, since front() on an empty vector is undefined.
    ASSERT_FALSE(swaps.empty());
    board->HandleInput(swaps.front().tileA, swaps.front().tileB);
    // The limit was 10: one move for the swap that began the cascade and one for this swap leave
    // 8.
    EXPECT_EQ(board->currentLimit, 8);
}

TEST_F(MoveCycleTest, SwapWithoutMatchGoesThereAndBackAndCountsNothing)
{
    // Exchanging the first two pieces gives G R B over Y O P, which holds no line in either
    // direction.
    BuildBoard(R"(
        R G B
        Y O P)", 10);
    Tile* red = At(0, 0);
    Tile* green = At(1, 0);
    // The position is copied before the swap, since the piece's own value changes while it moves.
    const auto redHome = red->localPosition;
    Swap(0, 0, 1, 0);
    EXPECT_EQ(board->currentLimit, 10);
    // The outcome is known before anything moves: the error sound plays at once and takes the
    // place of the swipe.
    EXPECT_EQ(CountSound("Error"), 1);
    EXPECT_EQ(CountSound("Swipe"), 0);
    EXPECT_TRUE(board->CurrentlySwapping());
    EXPECT_EQ(At(0, 0), red); // the grid never changes
    loop.AdvanceBy(0.2);
    EXPECT_EQ(red->localPosition, board->TilePosition(1, 0)); // there ...
    EXPECT_EQ(green->localPosition, redHome);
    // Each way takes 0.2 seconds. At 0.39 the pieces are still on their way back, and at 0.4 the
    // board is free.
    loop.AdvanceBy(0.19);
    EXPECT_TRUE(board->CurrentlySwapping());
    loop.AdvanceBy(0.01);
    EXPECT_FALSE(board->CurrentlySwapping());
    EXPECT_EQ(red->localPosition, redHome); // ... and back
    EXPECT_EQ(green->localPosition, board->TilePosition(1, 0));
    // The draw order has to be 0 at the end of the trip, or the piece would go on being drawn out
    // of turn.
    EXPECT_EQ(red->drawOrder, 0);
}

// One drag from (x, y) to (ox, oy). The name becomes part of the test's name, so it must be unique
// and hold no spaces.
struct RefusedCase {
    const char* name;
    int x, y, ox, oy;
};

class RefusedDragTest : public MoveCycleTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDragTest, DoesNothingAndCountsNoMove)
{
    BuildBoard(R"(
        R G R:i B
        Y R O   P
        G B Y   ub)", 10);
    const std::string before = BoardText();
    const auto& c = GetParam();
    Swap(c.x, c.y, c.ox, c.oy);
    // Time runs on before the comparison, so a change that came late would show as well.
    Settle();
    EXPECT_EQ(BoardText(), before);
    EXPECT_EQ(board->currentLimit, 10);
    // A swap without a match plays the error sound, but a drag refused by these rules stays
    // silent.
    EXPECT_EQ(CountSound("Error"), 0);
    // The piece the drag began on is selected even though the drag itself is refused.
    EXPECT_EQ(board->selectedTile.Get(), At(c.x, c.y));
}

INSTANTIATE_TEST_SUITE_P(Drags, RefusedDragTest, ::testing::Values(
    RefusedCase{"DiagonalNeighbour", 0, 0, 1, 1},
    RefusedCase{"TwoCellsAway", 0, 0, 2, 0},
    RefusedCase{"OntoAPieceUnderIce", 1, 0, 2, 0},
    RefusedCase{"OntoAFixedBlocker", 2, 2, 3, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Once reported "rejected" and left the board swapping for good, refusing every later swap.
TEST_F(MoveCycleTest, APieceSwappedWithItselfIsNoSwapAndLeavesTheBoardOpen)
{
    BuildBoard(OneMatchBoard, 10);
    const std::string before = BoardText();
    Swap(1, 2, 1, 2);
    // Checked before any time passes: the flag must not be set at all, since no animation would
    // come along to clear it.
    EXPECT_FALSE(board->CurrentlySwapping());
    EXPECT_EQ(CountSound("Error"), 0);
    Settle();
    EXPECT_EQ(BoardText(), before);
    EXPECT_EQ(board->currentLimit, 10);
    Swap(1, 2, 1, 1); // the line of reds still goes through
    EXPECT_EQ(board->currentLimit, 9);
}

TEST_F(MoveCycleTest, LastMoveShowsZeroAndNoMoveGoesBelowZero)
{
    BuildBoard(OneMatchBoard, 1);
    // PerformMove() is called directly, so the counter is tested without a swap. The first call
    // takes 1 to 0 and the second leaves it at 0.
    board->PerformMove();
    EXPECT_EQ(ui.limit, 0);
    board->PerformMove();
    EXPECT_EQ(board->currentLimit, 0);
}

TEST_F(MoveCycleTest, TutorialRestrictionAllowsOneSwapInOneDirection)
{
    BuildBoard(OneMatchBoard, 10);
    Tile* a = At(1, 2);
    Tile* b = At(1, 1);
    // The order matters: the first piece is the one to drag and the second is its target.
    board->AddEnabledTiles({a, b});
    // Dragging b onto a would make the same line of reds, so the direction is the sole reason for
    // the refusal.
    board->HandleInput(b, a);
    EXPECT_EQ(board->currentLimit, 10);
    board->DisableAllTiles();
    // With no piece enabled, even the direction that was allowed before is refused.
    board->HandleInput(a, b);
    EXPECT_EQ(board->currentLimit, 10);
    board->AddEnabledTiles({a, b});
    board->HandleInput(a, b);
    EXPECT_EQ(board->currentLimit, 9);
}

TEST_F(MoveCycleTest, InputIsRefusedWhileTheCascadeRuns)
{
    BuildBoard(R"(
        ub ub ub ub
        R  G  R  B
        Y  R  O  P
        G  B  Y  O)", 10);
    Swap(1, 2, 1, 1);
    // The match was cleared at 0.25 and its fall lasts one second, so 0.5 lies in the middle of
    // it.
    loop.AdvanceBy(0.5);
    ASSERT_TRUE(board->InputLocked());
    // These two pieces lie below the match and would form no line. Were the input let through, the
    // error sound would play, so its absence shows that the swap was not even tried.
    Swap(0, 3, 1, 3);
    EXPECT_EQ(board->currentLimit, 9);
    EXPECT_EQ(CountSound("Error"), 0);
}

TEST_F(MoveCycleTest, SpecialPairIsAcceptedAndCountedWithoutALine)
{
    BuildBoard(R"(
        R- G- B
        Y  O  P)", 10);
    Listen();
    // Two special candies are accepted as a pair. The move raises onComboStarted in place of
    // onMatchStarted, yet costs one move and plays the swipe like any other.
    Swap(0, 0, 1, 0);
    EXPECT_EQ(comboStarted, 1);
    EXPECT_EQ(matchStarted, 0);
    EXPECT_EQ(board->currentLimit, 9);
    EXPECT_EQ(CountSound("Swipe"), 1);
}

TEST_F(MoveCycleTest, PointerPressAndDragSwapsWithTheNeighbourUnderIt)
{
    BuildBoard(OneMatchBoard, 10);
    Tile* dragged = At(1, 2);
    // The first flag marks the press. The position is in the same coordinates as the pieces' own
    // positions, so a piece's position can serve as the pointer.
    board->pointer = {true, false, dragged->localPosition};
    board->HandleInput();
    EXPECT_EQ(board->selectedTile.Get(), dragged);
    EXPECT_EQ(dragged->TriggerCount("Pressed"), 1);
    // The press flag is off and the pointer is now over the piece above, which turns the selection
    // into a swap.
    board->pointer = {false, false, At(1, 1)->localPosition};
    board->HandleInput();
    EXPECT_EQ(board->currentLimit, 9);
    // The grid changes at once, before the pieces have moved on screen.
    EXPECT_EQ(At(1, 1), dragged);
}

TEST_F(MoveCycleTest, PointerIsIgnoredWhileTheCascadeRunsAndTheSelectionStays)
{
    BuildBoard(OneMatchBoard, 10);
    Swap(1, 2, 1, 1);
    loop.AdvanceBy(0.5);
    ASSERT_TRUE(board->InputLocked());
    Tile* selected = board->selectedTile.Get();
    // This piece is neither fixed nor part of the match, so the lock alone keeps it from being
    // selected.
    board->pointer = {true, false, At(3, 2)->localPosition};
    board->HandleInput();
    EXPECT_EQ(board->selectedTile.Get(), selected);
    EXPECT_EQ(At(3, 2)->TriggerCount("Pressed"), 0);
}

TEST_F(MoveCycleTest, PressedPieceThatGoesBackToItsPoolIsNotDraggedAsItsNextCopy)
{
    BuildBoard(OneMatchBoard, 10);
    Tile* pressed = At(1, 2);
    board->pointer = {true, false, pressed->localPosition};
    board->HandleInput();
    ASSERT_EQ(board->selectedTile.Get(), pressed);
    // An explosion takes the piece away and the pool hands the same copy out again at once.
    Core::ObjectPool& pool = *pressed->pool;
    board->ReturnTile(*pressed);
    // The address is the same as before, so comparing pointers could not tell the old use of the
    // copy from the new one.
    ASSERT_EQ(&pool.GetObject(), pressed) << "the pool hands out the copy returned last";
    // The selection must become empty when the piece is returned, even though the object itself
    // still exists.
    EXPECT_EQ(board->selectedTile.Get(), nullptr);
    board->pointer = {false, false, At(1, 1)->localPosition};
    board->HandleInput();
    EXPECT_EQ(board->currentLimit, 10) << "no swap of a piece nobody pressed";
    // The test took this copy out of the pool itself, so it has to give it back.
    pressed->ReturnToPool();
}

TEST_F(MoveCycleTest, PressOnAFixedPieceSelectsNothing)
{
    BuildBoard(OneMatchBoard, 10);
    board->pointer = {true, false, At(0, 0)->localPosition};
    board->HandleInput();
    EXPECT_EQ(board->selectedTile.Get(), nullptr);
}

TEST_F(MoveCycleTest, FruitReachingTheBottomIsCollectedAndAnotherStepSettlesAgain)
{
    BuildBoard(R"(
        ub ub ub ub
        fc R  Y  G
        R  B  R  O)", 10);
    Listen();
    // The bottom row becomes R R R O. Clearing it drops the fruit from row 1 to the bottom row,
    // where it is collected. The gap it leaves needs another step, hence two ended actions.
    Swap(1, 2, 1, 1);
    Settle();
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Cherry), 1);
    EXPECT_EQ(actionEnded, 2);
    EXPECT_FALSE(board->InputLocked());
}

TEST_F(MoveCycleTest, CountdownCandyExpiresAfterItsSettledActions)
{
    BuildBoard("R+5 G B", 30);
    // The event is raised by hand, so the countdown is tested without playing moves: 5 less 4
    // leaves 1.
    for (int action = 0; action < 4; ++action) {
        board->onActionEnded.Raise();
    }
    EXPECT_FALSE(board->countdownExpired);
    // The cast is unchecked. It relies on "+5" in the board text having put a countdown on this
    // piece.
    EXPECT_EQ(static_cast<PropertyCountdown*>(At(0, 0)->property)->text, "1");
    EXPECT_EQ(static_cast<PropertyCountdown*>(At(0, 0)->property)->label->text, "1") << "the number drawn on the mark";
    board->onActionEnded.Raise();
    EXPECT_TRUE(board->countdownExpired);
    // The fifth action brings the count to zero, and the expiry itself asks for the end of the
    // game.
    EXPECT_EQ(host.endGameChecks, 1);
    EXPECT_EQ(board->currentLimit, 30);
}

TEST_F(MoveCycleTest, TimeLimitCountsDownFromTheStartAndAsksForTheEndAtZero)
{
    BuildBoard("R G B", 3);
    // The limit type is set before StartGame(), which starts the clock.
    board->level.limitType = LimitType::Time;
    board->StartGame();
    EXPECT_EQ(board->currentLimit, 2); // the first second goes at once
    loop.AdvanceBy(2.0);
    EXPECT_EQ(board->currentLimit, 0);
    // Reaching zero does not ask for the end yet. The request comes with the next second, so the
    // player sees the zero first.
    EXPECT_EQ(host.endGameChecks, 0);
    loop.AdvanceBy(1.0);
    EXPECT_EQ(host.endGameChecks, 1);
}

// ---- Between moves -----------------------------------------------------------------------------------

TEST_F(MoveCycleTest, ChocolateTakesOverOneNeighbourWithoutCountingIt)
{
    BuildBoard(R"(
        ub ub ub
        ub ch G
        ub ub ub)");
    board->ExpandChocolate();
    EXPECT_EQ(BoardText(), Trimmed(R"(
        ub ub ub
        ub ch ch
        ub ub ub)"));
    // The green candy was taken over, not collected, so it must not help a goal.
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Green), 0);
    EXPECT_EQ(CountSound("ChocolateExpand"), 1);
    board->ExpandChocolate(); // nothing left to take: ice-free candies only, never a fixed block
    EXPECT_EQ(CountSound("ChocolateExpand"), 1);
}

TEST_F(MoveCycleTest, ChocolateDoesNotGrowAfterAnActionThatDestroyedOne)
{
    BuildBoard("ch G B");
    // Set by hand in place of a real explosion. A candy stands right beside the chocolate, so this
    // flag is the one thing that prevents growth.
    board->explodedChocolate = true;
    board->ExpandChocolate();
    EXPECT_EQ(BoardText(), Trimmed("ch G B"));
}

TEST_F(MoveCycleTest, ChocolateWalledInByIceAndFixedBlocksLeavesTheGrowingToAnother)
{
    BuildBoard(R"(
        G:i ch  ub
        ub  G:I ub
        ch  fc  ub)");
    board->ExpandChocolate();
    // The enclosed one cannot grow; the other swallows the fruit beside it.
    EXPECT_EQ(BoardText(), Trimmed(R"(
        G:i ch  ub
        ub  G:I ub
        ch  ch  ub)"));
    EXPECT_EQ(board->gameState.CollectableCount(CollectableType::Cherry), 0);
}

TEST_F(MoveCycleTest, CupcakesBurstTogetherOnceAllAreOnTheirLastLayer)
{
    BuildBoard(R"(
        ub ub ub ub ub
        R  G  R  B  Y
        c2 R  c1 c1 O)");
    // The line of reds clears above c2 and the c1 in the third column. c2 loses a layer at 0.25,
    // and from then on every cupcake is on its last one.
    Swap(1, 2, 1, 1);
    loop.AdvanceBy(0.25);
    EXPECT_TRUE(IsBlock(At(0, 2), SpecialBlockType::Cupcake1));
    loop.AdvanceBy(0.49);
    EXPECT_TRUE(IsBlock(At(3, 2), SpecialBlockType::Cupcake1));
    // Half a second after the match all three go at once, including the one at (3, 2), which had
    // no match beside it.
    loop.AdvanceBy(0.01);
    EXPECT_EQ(At(0, 2), nullptr);
    EXPECT_EQ(At(2, 2), nullptr);
    EXPECT_EQ(At(3, 2), nullptr);
    // Each of the three last layers counts as Cupcake1, while the layer taken off c2 earlier
    // counts as Cupcake2.
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Cupcake1), 3);
    EXPECT_EQ(board->gameState.SpecialBlockCount(SpecialBlockType::Cupcake2), 1);
    Settle();
    EXPECT_FALSE(board->explodedCupcake);
}

TEST_F(MoveCycleTest, ContinuingAfterAnExpiredCountdownGivesTurnsAndKeepsTheMoves)
{
    BuildBoard("R+5 G B", 30);
    // The value differs from the limit of 30, so a reset to the level's limit would be noticed as
    // well as added moves.
    board->currentLimit = 12;
    board->countdownExpired = true;
    board->Continue();
    EXPECT_EQ(static_cast<PropertyCountdown*>(At(0, 0)->property)->turns, 10);
    EXPECT_FALSE(board->countdownExpired);
    EXPECT_EQ(board->currentLimit, 12);
}

TEST_F(MoveCycleTest, ContinuingAMovesLevelGivesTheExtraMoves)
{
    BuildBoard("R G B", 30);
    board->currentLimit = 0;
    board->Continue();
    // Continuing from 0 gives five moves, and the display has to show them too.
    EXPECT_EQ(board->currentLimit, 5);
    EXPECT_EQ(ui.limit, 5);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
