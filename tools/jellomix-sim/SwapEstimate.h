#pragma once
// What a bot sees of a still board: the swaps a player could make and a quick estimate of what
// each one scores, without playing it.

#include "level/HeadlessGame.h"

#include <vector>

namespace Cordelo::Game::Common {

/// One swap a player could make: the dragged piece's cell and its neighbour's.
struct CandidateSwap {
    BoardCell from;
    BoardCell to;
    /// True when the pair forms a combo (two special candies, or a colour bomb and a candy).
    bool combo = false;
};

/// The swaps a player could make on a still board: those the board lists as making a line, then
/// the combos, with fixed pieces left out.
void FindCandidateSwaps(HeadlessGame& game, std::vector<CandidateSwap>& swaps);

/// A quick estimate of the points the swap's first resolution pass scores, from the lines it
/// completes, the kinds of their pieces and the layers under them; the board is left as it was.
/// A combo is valued as a large clear.
int EstimateSwapScore(HeadlessGame& game, const CandidateSwap& swap);

} // namespace Cordelo::Game::Common
