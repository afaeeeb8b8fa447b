// Match detection (the four detectors, line tests, possible swaps) and the resolution pass.

#include "support/BoardFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>

namespace Cordelo::Game::Common::Testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// "(x,y) (x,y) ..." of a match's pieces in their order.
std::string Cells(const Match& match)
{
    std::string text;
    for (const Tile* tile : match) {
        if (!text.empty()) {
            text += ' ';
        }
        text += '(';
        text += std::to_string(tile->x);
        text += ',';
        text += std::to_string(tile->y);
        text += ')';
    }
    return text;
}

std::vector<std::string> AllCells(const std::vector<Match>& matches)
{
    std::vector<std::string> cells;
    for (const Match& match : matches) {
        cells.push_back(Cells(match));
    }
    return cells;
}

class MatchDetectionTest : public BoardFixture {};

// ---- Straight lines ----------------------------------------------------------------------------

struct LineCase {
    const char* name;
    const char* board;
    std::vector<std::string> horizontal;
    std::vector<std::string> vertical;
};

class StraightLineTest : public MatchDetectionTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(StraightLineTest, ReportsEachMaximalRunOnceInScanOrder)
{
    BuildBoard(GetParam().board);
    EXPECT_EQ(AllCells(board->horizontalMatchDetector.DetectMatches(*board)), GetParam().horizontal);
    EXPECT_EQ(AllCells(board->verticalMatchDetector.DetectMatches(*board)), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Boards, StraightLineTest, ::testing::Values(
    LineCase{"FiveInARowIsOneMatch", "R R R R R", {"(0,0) (1,0) (2,0) (3,0) (4,0)"}, {}},
    LineCase{"BrokenRunKeepsOnlyTheThree", "R R G R R R", {"(3,0) (4,0) (5,0)"}, {}},
    LineCase{"StripedCandyCountsForItsColour", "R- R R G", {"(0,0) (1,0) (2,0)"}, {}},
    LineCase{"WrappedCandyCountsForItsColour", "G R@ R R", {"(1,0) (2,0) (3,0)"}, {}},
    LineCase{"ColourBombSplitsTheRow", "R R * R R", {}, {}},
    LineCase{"BlockerSplitsTheRow", "R R ub R R", {}, {}},
    LineCase{"HoleSplitsTheRow", "R R # R R", {}, {}},
    LineCase{"RowsTopToBottomColumnsLeftToRight", R"(
        G G G B
        B O P B
        P O O B
        Y O P R)",
        {"(0,0) (1,0) (2,0)"}, {"(1,1) (1,2) (1,3)", "(3,0) (3,1) (3,2)"}},
    LineCase{"IceDoesNotStopAMatch", R"(
        B:i
        B:I
        B:h)",
        {}, {"(0,0) (0,1) (0,2)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Shapes -------------------------------------------------------------------------------------

TEST_F(MatchDetectionTest, LShapeWithLongerArmListsCornerArmsThenExtension)
{
    BuildBoard(R"(
        R R R G
        R G B Y
        R B Y G
        R Y G B)");
    const auto matches = board->lShapedMatchDetector.DetectMatches(*board);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].type, MatchType::LShaped);
    EXPECT_EQ(Cells(matches[0]), "(0,0) (1,0) (2,0) (0,1) (0,2) (0,3)");
}

TEST_F(MatchDetectionTest, TShapeWithStemUpIsFoundAgainstTheRightEdge)
{
    BuildBoard(R"(
        G B Y R G
        B Y G R B
        Y G R R R)");
    const auto matches = board->tShapedMatchDetector.DetectMatches(*board);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(Cells(matches[0]), "(3,2) (2,2) (4,2) (3,1) (3,0)");
}

TEST_F(MatchDetectionTest, FiveAcrossThreeGivesTwoTShapesAndBothLines)
{
    BuildBoard(R"(
        G B R Y G
        R R R R R
        B Y R G B)");
    EXPECT_THAT(AllCells(board->tShapedMatchDetector.DetectMatches(*board)),
                ElementsAre("(0,1) (1,1) (2,1) (2,0) (2,2)", "(2,1) (3,1) (4,1) (2,0) (2,2)"));
    EXPECT_THAT(AllCells(board->horizontalMatchDetector.DetectMatches(*board)), ElementsAre("(0,1) (1,1) (2,1) (3,1) (4,1)"));
    EXPECT_THAT(AllCells(board->verticalMatchDetector.DetectMatches(*board)), ElementsAre("(2,0) (2,1) (2,2)"));
}

TEST_F(MatchDetectionTest, TShapeExtensionsRunOutwardAlongBarAndStem)
{
    // Pattern 4 anchored at (2,0): bar (1..3, 0), stem down to row 3 through its extension.
    BuildBoard(R"(
        R R R R G
        B G R Y B
        Y B R G Y
        G Y R B G)");
    const auto matches = board->tShapedMatchDetector.DetectMatches(*board);
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(Cells(matches[0]), "(2,0) (1,0) (3,0) (2,1) (2,2) (0,0) (2,3)");
}

// ---- Line tests and possible swaps ---------------------------------------------------------------

TEST_F(MatchDetectionTest, HasMatchLooksThroughTheCellBothWays)
{
    BuildBoard(R"(
        R G R R
        B G Y O
        P G O Y)");
    EXPECT_TRUE(board->HasHorizontalMatch(3, 0) == false);
    EXPECT_TRUE(board->HasVerticalMatch(1, 1));
    EXPECT_TRUE(board->HasMatch(1, 2));
    EXPECT_FALSE(board->HasMatch(0, 0));
    EXPECT_FALSE(board->HasMatch(7, 7)); // outside the grid
}

TEST_F(MatchDetectionTest, PossibleSwapsAreListedInScanOrderUpperOrLeftPieceFirst)
{
    BuildBoard(R"(
        R G R Y
        B R O P
        Y O P B)");
    const auto swaps = board->DetectPossibleSwaps();
    std::vector<std::string> listed;
    for (const auto& swap : swaps) {
        listed.push_back(Cells([&] {
            Match pair;
            pair.AddTile(swap.tileA);
            pair.AddTile(swap.tileB);
            return pair;
        }()));
    }
    EXPECT_THAT(listed, ElementsAre("(1,0) (1,1)"));
}

TEST_F(MatchDetectionTest, BoardWithoutAnyMoveHasNoPossibleSwaps)
{
    // No colour appears three times, so no swap can line one up.
    BuildBoard(R"(
        R G B
        Y O P
        G B R)");
    EXPECT_THAT(board->DetectPossibleSwaps(), IsEmpty()) << BoardText();
}

TEST_F(MatchDetectionTest, SwapWithABlockerIsListedWhenTheCandyCompletesALine)
{
    BuildBoard(R"(
        R R ch R
        G B Y  O)");
    const auto swaps = board->DetectPossibleSwaps();
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0].tileA, At(2, 0));
    EXPECT_EQ(swaps[0].tileB, At(3, 0));
}

TEST_F(MatchDetectionTest, SwapTestLeavesTheGridAsItWas)
{
    BuildBoard(R"(
        R G R Y
        B R O P)");
    const std::string before = BoardText();
    board->DetectPossibleSwaps();
    EXPECT_EQ(BoardText(), before);
}

struct SearchCase {
    const char* name;
    const char* board;
};

class PossibleSwapSearchTest : public MatchDetectionTest, public ::testing::WithParamInterface<SearchCase> {};

// The bit-mask search and the plain swap-and-check search list the same swaps in the same order.
TEST_P(PossibleSwapSearchTest, BitMasksListWhatSwapAndCheckLists)
{
    BuildBoard(GetParam().board);
    std::vector<GameBoard::Swap> masked;
    std::vector<GameBoard::Swap> swapped;
    board->DetectPossibleSwaps(masked);
    board->DetectPossibleSwapsBySwapping(swapped);
    ASSERT_EQ(masked.size(), swapped.size()) << BoardText();
    for (std::size_t i = 0; i < masked.size(); ++i) {
        EXPECT_EQ(masked[i].tileA, swapped[i].tileA) << "swap " << i << "\n" << BoardText();
        EXPECT_EQ(masked[i].tileB, swapped[i].tileB) << "swap " << i << "\n" << BoardText();
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, PossibleSwapSearchTest, ::testing::Values(
    // Both pieces of a pair the same colour: the swap changes nothing, and counts when the line
    // is already there (mid-cascade boards have lines).
    SearchCase{"SameColourPairsInsideALine", "R R R G\nG B R B\nY Y P Y"},
    SearchCase{"LinesAlongTheEdgesAndCorners", "R G R R\nB B Y B\nR Y G G\nR B G R"},
    // Blockers, fruit and colour bombs carry no colour but can be swapped with.
    SearchCase{"PiecesWithoutColour", "R R ch R\nG * G G\nfc B B Y\nB ub m2 B"},
    // Empty cells and holes are never part of a swap, and a line does not run across them.
    SearchCase{"EmptyCellsAndHoles", "R . R R\nG # G B\nR R . R\nB B # B"},
    SearchCase{"OneRow", "R G R R B R R"},
    SearchCase{"OneColumn", "R\nR\nG\nR\nB\nB\nR\nB"},
    SearchCase{"StripedAndWrappedCandiesMatchByColour", "R- R| G R@\nG B G- B\nY G@ P Y"},
    // Ten columns by eleven rows need more than 128 bits: the plain search serves it.
    SearchCase{"BoardTooLargeForTheMasks",
               "R G R R B Y O P G R\nG B G B Y O P G R B\nB Y B Y O P G R B Y\nY O Y O P G R B Y O\n"
               "O P O P G R B Y O P\nP G P G R B Y O P G\nG R G R B Y O P G R\nR B R B Y O P G R B\n"
               "B Y B Y O P G R B Y\nY O Y O P G R B Y O\nO P O P G R B Y O P"}),
    [](const auto& info) { return std::string(info.param.name); });

// The bit-mask search reads the colour grid the board keeps as cells change, not the pieces: after
// each kind of change, and after every step of the falls and cascades that follow, it must still
// list what the plain search finds in the pieces themselves.
struct ChangeCase {
    const char* name;
    const char* board;
    std::function<void(GameBoard&)> change;
};

class SwapSearchAfterChangeTest : public MatchDetectionTest, public ::testing::WithParamInterface<ChangeCase> {
protected:
    void ExpectSameSwaps(const std::string& when)
    {
        std::vector<GameBoard::Swap> masked;
        std::vector<GameBoard::Swap> swapped;
        board->DetectPossibleSwaps(masked);
        board->DetectPossibleSwapsBySwapping(swapped);
        const auto same = [](const GameBoard::Swap& a, const GameBoard::Swap& b) { return a.tileA == b.tileA && a.tileB == b.tileB; };
        EXPECT_TRUE(masked.size() == swapped.size() && std::equal(masked.begin(), masked.end(), swapped.begin(), same))
            << when << ": " << masked.size() << " swaps from the masks, " << swapped.size() << " by swapping\n" << BoardText();
        EXPECT_EQ(board->FindBrokenInvariant(false), "") << when;
    }
};

TEST_P(SwapSearchAfterChangeTest, ColourGridFollowsTheBoard)
{
    BuildBoard(GetParam().board);
    GetParam().change(*board);
    ExpectSameSwaps("right after the change");
    for (int step = 1; step <= 400 && loop.AdvanceToNextEvent(); ++step) {
        ExpectSameSwaps("step " + std::to_string(step));
    }
}

/// Takes the piece of a cell off the board.
void Remove(GameBoard& board, int x, int y) { board.ReturnTile(*board.GetTile(x, y)); }

/// A board of `width` x `height` plain candies with swaps to make and no line made.
std::string Pattern(int width, int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            text += "BGOPRY"[static_cast<std::size_t>((x * 5 + y * 3 + (x ^ y)) / 2 % 6)];
            text += x + 1 < width ? ' ' : '\n';
        }
    }
    return text;
}

/// One column of runs "A A B A", each run a colour further on: swaps to make and no line made.
std::string Column(int height)
{
    std::string text;
    for (int y = 0; y < height; ++y) {
        text += "BGOPRY"[static_cast<std::size_t>((y / 4 + (y % 4 == 2 ? 1 : 0)) % 6)];
        text += '\n';
    }
    return text;
}

const std::string NineByNine = Pattern(9, 9);
// 13 x 8 and 1 x 32 fill all 128 bits of a mask with their cells and spare columns.
const std::string ThirteenByEight = Pattern(13, 8);
const std::string OneByThirtyTwo = Column(32);

INSTANTIATE_TEST_SUITE_P(Changes, SwapSearchAfterChangeTest, ::testing::Values(
    ChangeCase{"PiecesTakenOff", "R G R R\nG R B B\nY O R P", [](GameBoard& b) { Remove(b, 1, 1); Remove(b, 3, 0); }},
    // A candy that becomes a special one is another piece in the same cell.
    ChangeCase{"CandiesMadeSpecialAndColourBombs", "R G R R\nG R B B\nY O R P", [](GameBoard& b) {
        Remove(b, 1, 0);
        b.CreateHorizontalStripedTile(1, 0, CandyColor::Red);
        Remove(b, 2, 1);
        b.CreateWrappedTile(2, 1, CandyColor::Green);
        Remove(b, 0, 2);
        b.CreateColorBomb(0, 2);
    }},
    ChangeCase{"CandyReplacedByABlocker", "R G R R\nG R B B\nY O R P", [](GameBoard& b) {
        Remove(b, 2, 0);
        b.CreateChocolate(2, 0);
    }},
    ChangeCase{"PieceMovedToAnotherCell", "R G R R\nG R B B\nY O R P", [](GameBoard& b) {
        Remove(b, 1, 2);
        Tile* moved = b.GetTile(1, 1);
        b.SetTile(nullptr, 1, 1);
        b.SetTile(moved, 1, 2);
        moved->x = 1;
        moved->y = 2;
    }},
    // Falls into the gaps and new pieces from the top, around holes and a blocker.
    ChangeCase{"FallAndRefill", "R G R B Y\nG # B ub B\nY O R P G\nR G B Y O", [](GameBoard& b) {
        Remove(b, 0, 3);
        Remove(b, 2, 2);
        Remove(b, 2, 3);
        Remove(b, 4, 2);
        b.ApplyGravity(false);
    }},
    // Nothing can fall into the cell under the middle blocker once its piece has fallen.
    ChangeCase{"FallLeavesACellEmptyUnderABlocker", "ub ub ub\nR G B\nY O P\nG R Y", [](GameBoard& b) {
        Remove(b, 1, 3);
        b.ApplyGravity(false);
    }},
    // The player's swap exchanges two cells, then the line it makes clears and the board refills.
    ChangeCase{"SwapAndCascade", "R G R B\nG R B Y\nY O P G", [](GameBoard& b) { b.HandleInput(b.GetTile(1, 1), b.GetTile(1, 0)); }},
    // The hint exchanges two pieces to find the line to show, and puts them back.
    ChangeCase{"HintLooksAtASwap", "R G R B\nG R B Y\nY O P G", [](GameBoard& b) { b.HighlightRandomMatch(); }},
    ChangeCase{"PlainCandiesDrawnAgain", "R G B\nY O P\nG B R", [](GameBoard& b) { b.StartRoutine(b.RegenerateLevel()); }},
    ChangeCase{"MovesLeftAwardedAsSpecialCandies", "G B Y O P\nB Y O P G\nY O P G B", [](GameBoard& b) {
        b.level.awardSpecialCandies = true;
        b.currentLimit = 3;
        b.AwardSpecialCandies();
    }},
    // A new level starts from empty masks of its own size, larger or smaller.
    ChangeCase{"RebuiltSmaller", NineByNine.c_str(), [](GameBoard& b) { b.BuildLevel(*ParseBoard("R R G R\nB Y R B").level); }},
    ChangeCase{"RebuiltTooLargeForTheMasks", "R G R R\nG R B B", [](GameBoard& b) { b.BuildLevel(*ParseBoard(Pattern(10, 11)).level); }},
    ChangeCase{"CascadeOnABoardFillingTheMasks", ThirteenByEight.c_str(), [](GameBoard& b) {
        for (int x = 0; x < 13; x += 3) {
            Remove(b, x, 7);
            Remove(b, x + (x < 12 ? 1 : 0), 0);
        }
        b.ApplyGravity(false);
    }},
    ChangeCase{"FallInOneTallColumn", OneByThirtyTwo.c_str(), [](GameBoard& b) {
        Remove(b, 0, 31);
        Remove(b, 0, 15);
        Remove(b, 0, 0);
        b.ApplyGravity(false);
    }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Resolution pass ------------------------------------------------------------------------------

class HandleMatchesTest : public BoardFixture {
protected:
    /// Records a player swap that left `dragged` at (x, y) and the other piece at (ox, oy).
    void MarkSwap(int x, int y, int ox, int oy)
    {
        board->lastSelectedTile = Core::HandleOf(At(x, y));
        board->lastSelectedTileX = x;
        board->lastSelectedTileY = y;
        if (const Candy* candy = AsCandy(At(x, y))) {
            board->lastSelectedCandyColor = candy->color;
        }
        board->lastOtherSelectedTile = Core::HandleOf(At(ox, oy));
        board->lastOtherSelectedTileX = ox;
        board->lastOtherSelectedTileY = oy;
        if (const Candy* candy = AsCandy(At(ox, oy))) {
            board->lastOtherSelectedCandyColor = candy->color;
        }
        board->swapDirection = x == ox ? GameBoard::SwapDirection::Vertical : GameBoard::SwapDirection::Horizontal;
    }

    bool Resolve(bool isPlayerMatch = true)
    {
        bool special = false;
        const bool matched = board->HandleMatches(isPlayerMatch, special);
        lastSpecial = special;
        return matched;
    }

    bool lastSpecial = false;
};

struct CreationCase {
    const char* name;
    const char* board;
    int draggedX, draggedY, otherX, otherY;
    const char* expected;
};

class SpecialCandyCreationTest : public HandleMatchesTest, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(SpecialCandyCreationTest, PlayerMatchMakesItsCandyInTheSwappedCell)
{
    const auto& param = GetParam();
    BuildBoard(param.board);
    MarkSwap(param.draggedX, param.draggedY, param.otherX, param.otherY);
    ASSERT_TRUE(Resolve());
    EXPECT_EQ(BoardText(), Trimmed(param.expected));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpecialCandyCreationTest, ::testing::Values(
    // The dragged red candy came down into (2,0) from (2,1).
    CreationCase{"StraightFiveMakesAColourBombWhereTheDraggedCandyIs", R"(
        R R R R R
        G B G Y B)", 2, 0, 2, 1, R"(
        . . * . .
        G B G Y B)"},
    // The line runs through the other piece only: the candy goes to its cell.
    CreationCase{"LineThroughTheOtherPieceUsesItsCell", R"(
        R R R R R
        G B G Y B)", 0, 1, 1, 0, R"(
        . * . . .
        G B G Y B)"},
    CreationCase{"LShapeOfFiveMakesAWrappedCandy", R"(
        G G G B
        G Y R O
        G B Y R)", 0, 0, 1, 1, R"(
        G@ . . B
        .  Y R O
        .  B Y R)"},
    // A vertical swap completing a horizontal four makes vertical stripes.
    CreationCase{"VerticalSwapMakesVerticalStripes", R"(
        B B B B
        G Y R O)", 1, 0, 1, 1, R"(
        . B| . .
        G Y  R O)"},
    CreationCase{"HorizontalSwapMakesHorizontalStripes", R"(
        G B
        G Y
        G R
        G O)", 0, 2, 1, 2, R"(
        .  B
        .  Y
        G- R
        .  O)"},
    // Two lines of four: only the first in merged order (the horizontal) makes a candy.
    CreationCase{"TwoLinesOfFourMakeOneStripedCandy", R"(
        R R R R Y
        B O P Y B
        Y O P B Y
        B G O G B
        O B Y G P
        P Y B G B
        Y O P G Y)", 1, 0, 3, 6, R"(
        . R- . . Y
        B O  P Y B
        Y O  P B Y
        B G  O . B
        O B  Y . P
        P Y  B . B
        Y O  P . Y)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleMatchesTest, TShapeWinsOverAnLShapeWhoseLinesResolveAsPlainLines)
{
    BuildBoard(R"(
        G G G Y B B B
        O G P O B Y P
        P G Y P B R Y)");
    MarkSwap(1, 2, 0, 2);
    ASSERT_TRUE(Resolve(true));
    // The green T went and left a wrapped candy where the dragged candy stands. The blue L on
    // the right is not used as a shape in this pass: only its two lines go, making nothing.
    EXPECT_EQ(BoardText(), Trimmed(R"(
        . . .  Y . . .
        O . P  O . Y P
        P G@ Y P . R Y)"));
}

TEST_F(HandleMatchesTest, PlayerPassWithALineOfFourAwayFromTheSwapMakesNothing)
{
    // The swap made the line of three on top; the line of four below touches neither swapped
    // piece, so a player pass has no cell for its striped candy.
    BuildBoard(R"(
        G G G Y O
        B B B B P
        Y O P G B)");
    MarkSwap(0, 0, 0, 2);
    ASSERT_TRUE(Resolve(true));
    for (const Tile* tile : board->GetTiles()) {
        EXPECT_FALSE(GameBoard::IsSpecialCandy(tile));
    }
}

TEST_F(HandleMatchesTest, CascadeLineOfFourMakesStripesInOneOfItsCellsByTheLastSwapDirection)
{
    BuildBoard(R"(
        Y Y Y Y
        G B R O)");
    board->swapDirection = GameBoard::SwapDirection::Vertical;
    ASSERT_TRUE(Resolve(false));
    int made = 0;
    for (int x = 0; x < 4; ++x) {
        if (const StripedCandy* striped = AsStriped(At(x, 0))) {
            ++made;
            EXPECT_EQ(striped->color, CandyColor::Yellow);
            EXPECT_EQ(striped->direction, StripeDirection::Vertical);
        } else {
            EXPECT_EQ(At(x, 0), nullptr);
        }
    }
    EXPECT_EQ(made, 1);
}

TEST_F(HandleMatchesTest, OnlyTheFirstMatchOfFourOrMoreMakesACandy)
{
    // Row 0: a line of three, then row 2 a line of five, then row 4 a line of four.
    BuildBoard(R"(
        R R R G B
        G B Y O P
        B B B B B
        Y O P G Y
        O O O O G)");
    ASSERT_TRUE(Resolve(false));
    int bombs = 0;
    int striped = 0;
    for (const Tile* tile : board->GetTiles()) {
        bombs += IsKind(tile, TileKind::ColorBomb) ? 1 : 0;
        striped += IsKind(tile, TileKind::StripedCandy) ? 1 : 0;
    }
    EXPECT_EQ(bombs, 1);
    EXPECT_EQ(striped, 0);
}

TEST_F(HandleMatchesTest, SpecialCandyInAMatchScoresEveryLaterMatchAsSpecial)
{
    BuildBoard(R"(
        G G G- Y
        B O P  Y
        O O O  B)");
    const int before = board->gameState.score;
    ASSERT_TRUE(Resolve(false));
    EXPECT_TRUE(lastSpecial);
    // Row 0: three pieces with the striped candy (its row reach takes the Y too), all scored
    // as special (60 each); row 2's match of three is then scored as special as well.
    EXPECT_EQ(board->gameState.score - before, 4 * 60 + 3 * 60);
}

TEST_F(HandleMatchesTest, PassWithoutMatchesReturnsFalseAndPlaysNothing)
{
    BuildBoard("R G B Y");
    board->consecutiveCascades = 3;
    EXPECT_FALSE(Resolve(false));
    EXPECT_THAT(Sounds(), IsEmpty());
    EXPECT_EQ(board->consecutiveCascades, 3);
}

TEST_F(HandleMatchesTest, StreakSoundsCountCascadesAndComplimentsPraiseEverySecondOne)
{
    std::vector<std::string> streaks;
    for (int pass = 0; pass < 9; ++pass) {
        BuildBoard("R R R G");
        if (pass > 0) {
            board->consecutiveCascades = pass - 1;
        }
        ASSERT_TRUE(Resolve(pass == 0));
        for (const auto& name : Sounds()) {
            if (name.rfind("MatchStreak", 0) == 0) {
                streaks.push_back(name);
            }
        }
    }
    EXPECT_THAT(streaks, ElementsAre("MatchStreak0", "MatchStreak1", "MatchStreak2", "MatchStreak3", "MatchStreak4", "MatchStreak5",
                                     "MatchStreak6", "MatchStreak7", "MatchStreak7"));
    EXPECT_THAT(host.compliments, ElementsAre(UI::ComplimentType::Good, UI::ComplimentType::Super, UI::ComplimentType::Yummy));
}

TEST_F(HandleMatchesTest, EveryDestroyedPiecePlaysCandyMatchAndIsCounted)
{
    BuildBoard("R R R G");
    ASSERT_TRUE(Resolve(true));
    EXPECT_EQ(CountSound("CandyMatch"), 3);
    EXPECT_EQ(board->gameState.CandyCount(CandyColor::Red), 3);
    EXPECT_EQ(board->gameState.score, 3 * 30);
}

} // namespace
} // namespace Cordelo::Game::Common::Testing
