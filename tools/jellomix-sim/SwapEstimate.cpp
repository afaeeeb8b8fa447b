#include "SwapEstimate.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace Cordelo::Game::Common {

void SwapEstimator::Look(const GameBoard& looked)
{
    if (board != &looked || !scoresKept) {
        // Another board may have another configuration.
        tileScores.fill(Unknown);
        elementScores.fill(Unknown);
        scoresKept = true;
    }
    board = &looked;
    if (width != looked.Width() || height != looked.Height()) {
        width = looked.Width();
        height = looked.Height();
        stride = width + 1;
        const auto positions = static_cast<std::size_t>((height + 2) * stride + 1);
        colors.assign(positions, -1);
        cellOfPosition.assign(positions, -1);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                cellOfPosition[static_cast<std::size_t>(PositionOf({x, y}))] = x + y * width;
            }
        }
    }
    specialCells.clear();
    const std::vector<Tile*>& tiles = looked.GetTiles();
    for (int y = 0; y < height; ++y) {
        int* row = colors.data() + PositionOf({0, y});
        const Tile* const* cells = tiles.data() + y * width;
        for (int x = 0; x < width; ++x) {
            // The colour a piece matches with: blockers, fruit and colour bombs match none.
            const Tile* tile = cells[x];
            row[x] = tile && tile->IsCandy() ? static_cast<int>(static_cast<const Candy*>(tile)->color) : -1;
            if (GameBoard::IsSpecialCandy(tile)) {
                specialCells.push_back(x + y * width);
            }
        }
    }
}

void SwapEstimator::FindCandidates(std::vector<CandidateSwap>& swaps)
{
    const GameBoard& b = *board;
    swaps.clear();
    const std::vector<Tile*>& tiles = b.GetTiles();
    // The board's own list: the swaps it will accept.
    for (const GameBoard::Swap& swap : b.PossibleSwaps()) {
        if (!swap.tileA || !swap.tileB || b.IsStaticTile(swap.tileA) || b.IsStaticTile(swap.tileB)) {
            continue;
        }
        // Cells from the grid, not from the pieces' own x and y, which a fall sets when it lands.
        const int a = b.FindTileIndex(swap.tileA);
        if (a < 0) {
            continue;
        }
        const BoardCell from{a % width, a / width};
        // The second piece is the first one's right or lower neighbour: the grid says which at once.
        const auto right = static_cast<std::size_t>(a) + 1;
        const auto below = static_cast<std::size_t>(a + width);
        if (right < tiles.size() && tiles[right] == swap.tileB) {
            swaps.push_back({from, {from.x + 1, from.y}, false});
        } else if (below < tiles.size() && tiles[below] == swap.tileB) {
            swaps.push_back({from, {from.x, from.y + 1}, false});
        } else if (const int other = b.FindTileIndex(swap.tileB); other >= 0) {
            swaps.push_back({from, {other % width, other / width}, false});
        }
    }
    // Combos are accepted without a line, so they are looked for apart: only a pair holding a
    // special candy can form one, and a board holds none or a few.
    if (specialCells.empty()) {
        return;
    }
    comboPairs.clear();
    for (const int cell : specialCells) {
        const int x = cell % width;
        const int y = cell / width;
        if (x + 1 < width) comboPairs.push_back(cell * 2);
        if (y + 1 < height) comboPairs.push_back(cell * 2 + 1);
        if (x > 0) comboPairs.push_back((cell - 1) * 2);
        if (y > 0) comboPairs.push_back((cell - width) * 2 + 1);
    }
    // Tried in scan order, each pair once: rows from the top, cells from the left, the pair
    // across before the one down.
    std::sort(comboPairs.begin(), comboPairs.end());
    comboPairs.erase(std::unique(comboPairs.begin(), comboPairs.end()), comboPairs.end());
    for (const int pair : comboPairs) {
        const int cell = pair / 2;
        const bool down = (pair & 1) != 0;
        const BoardCell from{cell % width, cell / width};
        const BoardCell to = down ? BoardCell{from.x, from.y + 1} : BoardCell{from.x + 1, from.y};
        Tile* first = tiles[static_cast<std::size_t>(cell)];
        Tile* second = tiles[static_cast<std::size_t>(down ? cell + width : cell + 1)];
        if (!first || !second || b.IsStaticTile(first) || b.IsStaticTile(second) || !b.comboDetector.GetCombo(second, first)) {
            continue;
        }
        auto listed = std::find_if(swaps.begin(), swaps.end(), [&](const CandidateSwap& swap) {
            return (swap.from == from && swap.to == to) || (swap.from == to && swap.to == from);
        });
        if (listed != swaps.end()) {
            *listed = {from, to, true};
        } else {
            swaps.push_back({from, to, true});
        }
    }
}

int SwapEstimator::ElementScore(ElementType element)
{
    const auto index = static_cast<std::size_t>(element);
    if (index >= ElementTypes) {
        return board->gameConfig.GetElementScore(element);
    }
    if (elementScores[index] == Unknown) {
        elementScores[index] = board->gameConfig.GetElementScore(element);
    }
    return elementScores[index];
}

int SwapEstimator::Estimate(const CandidateSwap& swap)
{
    const GameBoard& b = *board;
    if (swap.combo) {
        return b.gameConfig.specialTileScore * b.Width() * b.Height() / 2;
    }
    const int from = PositionOf(swap.from);
    const int to = PositionOf(swap.to);
    const auto cellFrom = static_cast<std::size_t>(b.IndexOf(swap.from.x, swap.from.y));
    const auto cellTo = static_cast<std::size_t>(b.IndexOf(swap.to.x, swap.to.y));
    // Trial exchange in the estimator's own colours; the board is only read.
    int* grid = colors.data();
    std::swap(grid[from], grid[to]);
    const int special = b.gameConfig.specialTileScore;
    const std::size_t elementCells = b.level.elements.size();
    int total = 0;
    for (const int cell : {to, from}) {
        const int color = grid[cell];
        if (color < 0) {
            continue;
        }
        // The border's colour is -1, so each run stops at the board's edge.
        int left = 0, right = 0, up = 0, down = 0;
        while (grid[cell - left - 1] == color) ++left;
        while (grid[cell + right + 1] == color) ++right;
        while (grid[cell - (up + 1) * stride] == color) ++up;
        while (grid[cell + (down + 1) * stride] == color) ++down;
        const bool horizontal = left + right + 1 >= 3;
        const bool vertical = up + down + 1 >= 3;
        if (!horizontal && !vertical) {
            continue;
        }
        // A line's pieces all match a colour, so each is a plain, striped or wrapped candy: its
        // points depend on its kind alone, and the line's are counted by kind.
        std::array<int, 3> ofKind{};
        std::array<const Tile*, 3> sample{};
        int reach = 0;
        int layers = 0;
        const auto add = [&](int position) {
            const auto boardCell = static_cast<std::size_t>(cellOfPosition[static_cast<std::size_t>(position)]);
            // The exchange: each of the two cells shows the other's piece.
            const Tile* tile = b.tiles[boardCell == cellFrom ? cellTo : boardCell == cellTo ? cellFrom : boardCell];
            const auto kind = static_cast<std::size_t>(tile->Kind());
            assert(kind < 3 && "a piece with a colour is a candy");
            ++ofKind[kind];
            sample[kind] = tile;
            // Points of the pieces a special candy takes with it when its line goes off.
            if (tile->Kind() == TileKind::StripedCandy) {
                reach += special * (static_cast<const StripedCandy*>(tile)->direction == StripeDirection::Horizontal ? width : height);
            } else if (tile->Kind() == TileKind::WrappedCandy) {
                reach += special * 9;
            }
            if (const ElementType element = boardCell < elementCells ? b.level.elements[boardCell] : ElementType::None;
                element != ElementType::None) {
                layers += ElementScore(element);
            }
        };
        add(cell);
        if (horizontal) {
            for (int dx = -left; dx <= right; ++dx) {
                if (dx != 0) add(cell + dx);
            }
        }
        if (vertical) {
            for (int dy = -up; dy <= down; ++dy) {
                if (dy != 0) add(cell + dy * stride);
            }
        }
        const int count = 1 + (horizontal ? left + right : 0) + (vertical ? up + down : 0);
        const MatchType type = horizontal && vertical ? MatchType::LShaped : horizontal ? MatchType::Horizontal : MatchType::Vertical;
        const bool specialInLine = ofKind[1] + ofKind[2] > 0;
        // The kept points of the three kinds in a line like this one (none kept for a longer line).
        int* kept = count < KeptCounts ? &tileScores[(((specialInLine ? 4u : 0u) + static_cast<std::size_t>(type)) * KeptCounts +
                                                      static_cast<std::size_t>(count)) * 3]
                                       : nullptr;
        for (std::size_t kind = 0; kind < 3; ++kind) {
            if (ofKind[kind] == 0) {
                continue;
            }
            if (!kept) {
                total += ofKind[kind] * b.GetTileScore(*sample[kind], count, type, specialInLine);
                continue;
            }
            if (kept[kind] == Unknown) {
                kept[kind] = b.GetTileScore(*sample[kind], count, type, specialInLine);
            }
            total += ofKind[kind] * kept[kind];
        }
        total += reach + layers;
    }
    std::swap(grid[from], grid[to]);
    return total;
}

void FindCandidateSwaps(HeadlessGame& game, std::vector<CandidateSwap>& swaps)
{
    SwapEstimator estimator;
    estimator.Look(game.Board());
    estimator.FindCandidates(swaps);
}

int EstimateSwapScore(HeadlessGame& game, const CandidateSwap& swap)
{
    SwapEstimator estimator;
    estimator.Look(game.Board());
    return estimator.Estimate(swap);
}

} // namespace Cordelo::Game::Common
