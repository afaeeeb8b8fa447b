// What must hold of the board between the steps of a cascade. A broken invariant is a bug in the
// board's code, never bad data, so it stops a debug build where it happened.

#include "board/GameBoard.h"

#include "board/BoardNotation.h"
#include "engine/Log.h"

#include <cassert>
#include <cmath>
#include <unordered_set>

namespace Cordelo::Game::Common {

std::string GameBoard::FindBrokenInvariant(bool still) const
{
    const auto cellName = [](int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; };
    std::unordered_set<const Tile*> onBoard;
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const Tile* tile = tiles[static_cast<std::size_t>(IndexOf(x, y))];
            if (!tile) {
                continue;
            }
            if (!onBoard.insert(tile).second) {
                return "the piece at " + cellName(x, y) + " is in another cell too";
            }
            // A falling piece is in its new cell at once and learns its cell when it lands.
            if (!tile->IsMoving() && (tile->x != x || tile->y != y)) {
                return "the piece at " + cellName(x, y) + " thinks it is at " + cellName(tile->x, tile->y);
            }
            if (!tile->pool || !tile->IsTaken()) {
                return "the piece at " + cellName(x, y) + " went back to its pool";
            }
            if (still) {
                const Core::Vec2 point = TilePosition(x, y);
                // A finished fall ends exactly on its point; the slack only absorbs float rounding.
                if (tile->IsMoving() || std::abs(tile->localPosition.x - point.x) > 1e-3f ||
                    std::abs(tile->localPosition.y - point.y) > 1e-3f) {
                    return "the board is still but the piece at " + cellName(x, y) + " is " +
                           (tile->IsMoving() ? "moving" : "away from its cell");
                }
            }
        }
    }
    // Pool counts are conserved: a piece handed out and in no cell is lost to the pool for ever.
    if (tilePool) {
        for (const Core::ObjectPool* pool : tilePool->Pools()) {
            for (const Core::PooledObject* copy : pool->Copies()) {
                const auto* tile = dynamic_cast<const Tile*>(copy);
                if (tile && tile->IsTaken() && !onBoard.contains(tile)) {
                    return "a piece of the pool " + pool->name + " is handed out but in no cell (it thinks it is at " +
                           cellName(tile->x, tile->y) + ")";
                }
            }
        }
    }
    // The possible-swap search reads the colour grid, not the pieces: a change of a cell it
    // missed would list wrong swaps without a word.
    if (std::string mismatch = colorGrid.FindMismatch(tiles, level.width); !mismatch.empty()) {
        return mismatch;
    }
    return {};
}

void GameBoard::CheckInvariants([[maybe_unused]] bool still) const
{
#ifndef NDEBUG
    if (const std::string fault = FindBrokenInvariant(still); !fault.empty()) {
        Core::Log::Error("GameBoard: level " + std::to_string(level.id) + ": " + fault + "\n" + PrintBoard(*this));
        assert(false && "a board invariant is broken (the log names it)");
    }
#endif
}

} // namespace Cordelo::Game::Common
