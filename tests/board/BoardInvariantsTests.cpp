// The board's invariants: a board that played a move holds together, and each kind of damage a
// faulty board change could do is named.

#include "support/BoardFixture.h"

#include <functional>

namespace Cordelo::Game::Common::Testing {
namespace {

constexpr const char* Board = R"(
    R G R B
    Y R Y G
    B Y B R
    G B G Y)";

TEST_F(BoardFixture, InvariantsHoldBeforeAndAfterACascade)
{
    BuildBoard(Board);
    EXPECT_EQ(board->FindBrokenInvariant(true), "");
    // The red piece at (1, 1) goes up: three reds in the top row, and the board refills.
    board->HandleInput(At(1, 1), At(1, 0));
    Settle();
    EXPECT_EQ(board->FindBrokenInvariant(true), "");
}

struct Damage {
    const char* name;
    std::function<void(GameBoard&)> apply;
    bool still;
    const char* fault;
};

class BoardDamageTest : public BoardFixture, public ::testing::WithParamInterface<Damage> {};

TEST_P(BoardDamageTest, IsNamed)
{
    BuildBoard(Board);
    GetParam().apply(*board);
    EXPECT_EQ(board->FindBrokenInvariant(GetParam().still), GetParam().fault);
}

Tile*& Cell(GameBoard& board, int x, int y) { return board.tiles[static_cast<std::size_t>(board.IndexOf(x, y))]; }

INSTANTIATE_TEST_SUITE_P(
    BoardInvariants, BoardDamageTest,
    ::testing::Values(
        Damage{"PieceInTwoCells", [](GameBoard& board) { Cell(board, 2, 3) = Cell(board, 0, 0); }, false,
               "the piece at (2, 3) is in another cell too"},
        Damage{"PieceWithTheWrongCell", [](GameBoard& board) { Cell(board, 1, 2)->x = 3; }, false,
               "the piece at (1, 2) thinks it is at (3, 2)"},
        Damage{"PieceReturnedButStillInItsCell", [](GameBoard& board) { Cell(board, 3, 3)->ReturnToPool(); }, false,
               "the piece at (3, 3) went back to its pool"},
        Damage{"PieceTakenOutOfItsCellButNotReturned", [](GameBoard& board) { Cell(board, 2, 1) = nullptr; }, false,
               "a piece of the pool Game/YellowCandy is handed out but in no cell (it thinks it is at (2, 1))"},
        Damage{"PieceAwayFromItsCellWhenStill", [](GameBoard& board) { Cell(board, 0, 2)->localPosition.y += 0.5f; }, true,
               "the board is still but the piece at (0, 2) is away from its cell"},
        // A piece's colour is its pool's and never changes on the board; one that did would
        // leave the possible-swap search reading the old colour.
        Damage{"CandyRecolouredInItsCell", [](GameBoard& board) { static_cast<Candy*>(Cell(board, 1, 1))->color = CandyColor::Blue; },
               false, "the colour grid missed a change of the cell (1, 1)"},
        Damage{"PieceAwayFromItsCellMidCascade", [](GameBoard& board) { Cell(board, 0, 2)->localPosition.y += 0.5f; }, false,
               ""}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Cordelo::Game::Common::Testing
