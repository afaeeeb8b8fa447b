#include "SwapEstimate.h"

#include <algorithm>
#include <array>

namespace Cordelo::Game::Common {

void FindCandidateSwaps(HeadlessGame& game, std::vector<CandidateSwap>& swaps)
{
    GameBoard* board = &game.Board();
    swaps.clear();
    // The board's own list: the swaps it will accept.
    for (const GameBoard::Swap& swap : board->PossibleSwaps()) {
        if (!swap.tileA || !swap.tileB || board->IsStaticTile(swap.tileA) || board->IsStaticTile(swap.tileB)) {
            continue;
        }
        // Cells from the grid, not from the pieces' own x and y, which a fall sets when it lands.
        const int a = board->FindTileIndex(swap.tileA);
        const int b = board->FindTileIndex(swap.tileB);
        if (a < 0 || b < 0) {
            continue;
        }
        swaps.push_back({{a % board->Width(), a / board->Width()}, {b % board->Width(), b / board->Width()}, false});
    }
    // Combos are accepted without a line, so they are looked for apart; only a pair holding a
    // special candy can form one, and most boards hold none.
    const std::vector<Tile*>& tiles = board->GetTiles();
    if (std::none_of(tiles.begin(), tiles.end(), [](const Tile* tile) { return GameBoard::IsSpecialCandy(tile); })) {
        return;
    }
    const int width = board->Width();
    const int height = board->Height();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Tile* a = board->GetTile(x, y);
            if (!a) {
                continue;
            }
            // The kinds first: a pair without a special candy, most of them, needs no more.
            const bool aSpecial = GameBoard::IsSpecialCandy(a);
            for (const BoardCell to : {BoardCell{x + 1, y}, BoardCell{x, y + 1}}) {
                Tile* b = board->GetTile(to.x, to.y);
                if (!b || (!aSpecial && !GameBoard::IsSpecialCandy(b)) || board->IsStaticTile(a) || board->IsStaticTile(b)) {
                    continue;
                }
                if (!board->comboDetector.GetCombo(b, a)) {
                    continue;
                }
                const BoardCell from{x, y};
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
    }
}

namespace {

/// The colour a piece matches with, or -1 for none (blockers, fruit and colour bombs).
int MatchColor(const Tile* tile)
{
    return tile && tile->IsCandy() ? static_cast<int>(static_cast<const Candy*>(tile)->color) : -1;
}

/// Points of the pieces a special candy takes with it when its line goes off.
int SpecialReach(const GameBoard& board, const Tile* tile)
{
    const int special = board.gameConfig.specialTileScore;
    switch (tile->Kind()) {
    case TileKind::StripedCandy:
        return special * (static_cast<const StripedCandy*>(tile)->direction == StripeDirection::Horizontal ? board.Width()
                                                                                                              : board.Height());
    case TileKind::WrappedCandy: return special * 9;
    default: return 0;
    }
}

} // namespace

int EstimateSwapScore(HeadlessGame& game, const CandidateSwap& swap)
{
    GameBoard& b = game.Board();
    // One buffer for every call: the bots estimate thousands of swaps a game.
    static std::vector<BoardCell> lineBuffer;
    if (swap.combo) {
        return b.gameConfig.specialTileScore * b.Width() * b.Height() / 2;
    }
    const int width = b.Width();
    const auto indexA = static_cast<std::size_t>(b.IndexOf(swap.from.x, swap.from.y));
    const auto indexB = static_cast<std::size_t>(b.IndexOf(swap.to.x, swap.to.y));
    // Trial exchange in the grid only; the pieces' own coordinates are not read here.
    std::swap(b.tiles[indexA], b.tiles[indexB]);
    const int height = b.Height();
    auto colorAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height ? MatchColor(b.tiles[static_cast<std::size_t>(x + y * width)]) : -1;
    };
    int total = 0;
    for (const BoardCell cell : {swap.to, swap.from}) {
        const int color = colorAt(cell.x, cell.y);
        if (color < 0) {
            continue;
        }
        int left = 0, right = 0, up = 0, down = 0;
        while (colorAt(cell.x - left - 1, cell.y) == color) ++left;
        while (colorAt(cell.x + right + 1, cell.y) == color) ++right;
        while (colorAt(cell.x, cell.y - up - 1) == color) ++up;
        while (colorAt(cell.x, cell.y + down + 1) == color) ++down;
        const bool horizontal = left + right + 1 >= 3;
        const bool vertical = up + down + 1 >= 3;
        if (!horizontal && !vertical) {
            continue;
        }
        std::vector<BoardCell>& line = lineBuffer;
        line.clear();
        line.push_back(cell);
        if (horizontal) {
            for (int dx = -left; dx <= right; ++dx) {
                if (dx != 0) line.push_back({cell.x + dx, cell.y});
            }
        }
        if (vertical) {
            for (int dy = -up; dy <= down; ++dy) {
                if (dy != 0) line.push_back({cell.x, cell.y + dy});
            }
        }
        const int count = static_cast<int>(line.size());
        const MatchType type = horizontal && vertical ? MatchType::LShaped : horizontal ? MatchType::Horizontal : MatchType::Vertical;
        bool special = false;
        for (const BoardCell piece : line) {
            special = special || GameBoard::IsSpecialCandy(b.GetTile(piece.x, piece.y));
        }
        // Every piece of the line is a candy, so its points depend on its kind alone: asked once
        // a kind.
        std::array<int, 3> scoreOfKind{};
        std::array<bool, 3> known{};
        for (const BoardCell piece : line) {
            const Tile* tile = b.GetTile(piece.x, piece.y);
            const auto kind = static_cast<std::size_t>(tile->Kind());
            if (!known[kind]) {
                known[kind] = true;
                scoreOfKind[kind] = b.GetTileScore(*tile, count, type, special);
            }
            total += scoreOfKind[kind] + SpecialReach(b, tile);
            if (const ElementType element = b.GetElement(piece.x, piece.y); element != ElementType::None) {
                total += b.gameConfig.GetElementScore(element);
            }
        }
    }
    std::swap(b.tiles[indexA], b.tiles[indexB]);
    return total;
}

} // namespace Cordelo::Game::Common
