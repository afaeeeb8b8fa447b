#pragma once
// What a bot sees of a still board: the swaps a player could make and a quick estimate of what
// each one scores, without playing it.

#include "level/HeadlessGame.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Cordelo::Game::Common {

/// One swap a player could make: the dragged piece's cell and its neighbour's.
struct CandidateSwap {
    BoardCell from;
    BoardCell to;
    /// True when the pair forms a combo (two special candies, or a colour bomb and a candy).
    bool combo = false;
};

/// What a bot reads of one still board after another, for a bot that weighs every swap of every
/// move. Look reads the board once a move: each cell's colour into a grid with a border of
/// colourless cells, so a line is followed to its end without a test of the board's edges, and
/// the cells of the special candies, the only pieces that can form a combo. The points of a
/// line's pieces and of the layers under them are asked of the configuration once each and kept,
/// so one estimator serves one game (one configuration).
class SwapEstimator {
public:
    /// Reads `board` as it stands; what follows is of this board until the next look. The board
    /// must outlive it and not change before the next look.
    void Look(const GameBoard& board);

    /// The swaps a player could make: those the board lists as making a line, then the combos,
    /// with fixed pieces left out.
    void FindCandidates(std::vector<CandidateSwap>& swaps);

    /// A quick estimate of the points the swap's first resolution pass scores, from the lines it
    /// completes, the kinds of their pieces and the layers under them. The board is not touched.
    /// A combo is valued as a large clear.
    int Estimate(const CandidateSwap& swap);

private:
    /// The grid position of cell (x, y): a border row above the board, and one border column
    /// between the end of a row and the start of the next.
    int PositionOf(BoardCell cell) const { return (cell.y + 1) * stride + cell.x + 1; }
    int ElementScore(ElementType element);

    /// Kept points are told from unknown ones by this value, which no score reaches.
    static constexpr int Unknown = -2147483647 - 1;
    /// Lines up to this length have their pieces' points kept (a 9 x 9 board's longest is 17).
    static constexpr int KeptCounts = 32;
    static constexpr std::size_t ElementTypes = 6;

    const GameBoard* board = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    /// The cells holding a striped or wrapped candy or a colour bomb, in scan order.
    std::vector<int> specialCells;
    /// The pairs beside them (cell * 2, plus 1 for the one below), sorted into scan order.
    std::vector<int> comboPairs;
    /// Each position's matching colour, -1 for none (the border, blockers, fruit, colour bombs).
    std::vector<int> colors;
    /// The board's cell of each grid position.
    std::vector<int> cellOfPosition;
    /// The points of a candy kind (plain, striped, wrapped) in a line with a special candy in it
    /// or not, of a type and a length: the three kinds side by side.
    std::array<int, 2 * 4 * KeptCounts * 3> tileScores{};
    std::array<int, ElementTypes> elementScores{};
    bool scoresKept = false;
};

/// The swaps a player could make on the still board (SwapEstimator::FindCandidates).
void FindCandidateSwaps(HeadlessGame& game, std::vector<CandidateSwap>& swaps);

/// The estimate of one swap on the board as it stands (SwapEstimator for many swaps).
int EstimateSwapScore(HeadlessGame& game, const CandidateSwap& swap);

} // namespace Cordelo::Game::Common
