// Gravity and refill: straight falls, side filling under fixed pieces, diagonal slides, new pieces
// from above; then collectables at the bottom and keys next to locks.

#include "board/GameBoard.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>

namespace Cordelo::Game::Common {

using Core::Vec2;

namespace {

/// The grid as gravity reads it: the board's lists as plain arrays and its size read once a step,
/// so each cell test of the walks below is a few loads. The lists keep their size while gravity
/// runs, so the pointers stay good; the pieces it moves are written through the same array.
struct GravityGrid {
    explicit GravityGrid(const GameBoard& owner, Tile* const* cells, const std::uint8_t* holeCells)
        : board(owner), width(owner.Width()), height(owner.Height()), tiles(cells), holes(holeCells)
    {
    }

    bool Inside(int x, int y) const
    {
        return static_cast<unsigned>(x) < static_cast<unsigned>(width) && static_cast<unsigned>(y) < static_cast<unsigned>(height);
    }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * width); }
    bool Hole(int x, int y) const { return Inside(x, y) && holes[Index(x, y)] != 0; }
    /// Inside, not a hole, no piece.
    bool Empty(int x, int y) const { return Inside(x, y) && holes[Index(x, y)] == 0 && !tiles[Index(x, y)]; }
    /// Nothing can come from that side: the edge, a hole or a fixed piece.
    bool ClosedSide(int x, int y) const { return !Inside(x, y) || holes[Index(x, y)] != 0 || board.IsStaticTile(tiles[Index(x, y)]); }
    /// A hole a piece falls through: fixed on both sides, with an empty cell under it.
    bool PassableHole(int x, int y) const
    {
        return Hole(x, y) && y < height - 1 && ClosedSide(x - 1, y) && ClosedSide(x + 1, y) && Empty(x, y + 1);
    }
    Tile* Cell(int x, int y) const { return tiles[Index(x, y)]; }
    /// A hole, or a fixed piece: what the cell under it cannot be filled through.
    bool Stop(int x, int y) const { return holes[Index(x, y)] != 0 || board.IsStaticTile(tiles[Index(x, y)]); }

    const GameBoard& board;
    int width;
    int height;
    Tile* const* tiles;
    const std::uint8_t* holes;
};

/// Appends the cells of a fall from (i, j): straight down as far as it goes (through holes that
/// can be fallen through), then one cell down-left or else down-right, and on from there.
void FindFallPath(const GravityGrid& grid, int i, int j, std::vector<std::pair<int, int>>& tileIndices)
{
    for (;;) {
        if (grid.Empty(i, j + 1)) {
            ++j;
            continue;
        }
        if (grid.PassableHole(i, j + 1)) {
            j += 2;
            continue;
        }
        if (tileIndices.empty() || tileIndices.back() != std::pair<int, int>{i, j}) {
            tileIndices.emplace_back(i, j);
        }
        // Down-left is always tried before down-right.
        if (grid.Empty(i - 1, j + 1)) {
            --i;
        } else if (grid.Empty(i + 1, j + 1)) {
            ++i;
        } else {
            return;
        }
        ++j;
        tileIndices.emplace_back(i, j);
    }
}

/// A fall's curve through the centres of its cells, its first and last points doubled so the
/// curve starts and ends on them.
void PathPoints(const GameBoard& board, const std::vector<std::pair<int, int>>& path, std::vector<Vec2>& points)
{
    points.clear();
    points.push_back(board.TilePosition(path.front().first, path.front().second));
    for (const auto& [px, py] : path) {
        points.push_back(board.TilePosition(px, py));
    }
    points.push_back(board.TilePosition(path.back().first, path.back().second));
}

} // namespace

namespace {
/// Ice of either thickness holds the piece of its cell in place.
bool IsIce(ElementType element) { return element == ElementType::Ice || element == ElementType::Ice2; }
} // namespace

void GameBoard::RefreshLayerFlags()
{
    iceCells.assign(tiles.size(), 0);
    anyIce = false;
    plainColumns.assign(static_cast<std::size_t>(level.width), 1);
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        RefreshLayerFlags(static_cast<int>(index));
    }
}

void GameBoard::RefreshLayerFlags(int index)
{
    const auto cell = static_cast<std::size_t>(index);
    iceCells[cell] = IsIce(level.elements[cell]) ? 1 : 0;
    anyIce = anyIce || iceCells[cell] != 0;
    const int x = index % level.width;
    bool plain = true;
    for (int y = 0; y < level.height && plain; ++y) {
        const auto other = static_cast<std::size_t>(IndexOf(x, y));
        plain = holes[other] == 0 && iceCells[other] == 0;
    }
    plainColumns[static_cast<std::size_t>(x)] = plain ? 1 : 0;
}

bool GameBoard::IsPassableHole(int x, int y) const
{
    return GravityGrid(*this, tiles.data(), holes.data()).PassableHole(x, y);
}

void GameBoard::FindFallPathRecursively(int i, int j, std::vector<std::pair<int, int>>& tileIndices) const
{
    FindFallPath(GravityGrid(*this, tiles.data(), holes.data()), i, j, tileIndices);
}

void GameBoard::OnTileFallen(Tile* tile, int index, bool playSound)
{
    if (!tile) {
        return;
    }
    tile->x = index % level.width;
    tile->y = index / level.width;
    if (tile->IsActiveInHierarchy()) {
        tile->SetTrigger("Falling");
        if (playSound) {
            PlaySound("CandyFalling");
        }
    }
}

std::function<void()> GameBoard::Landing(Tile* tile, int index, std::uint32_t step)
{
    // The callback holds the piece, its cell and the step's number and nothing else, so it fits
    // a std::function's own storage and a fall allocates nothing (the board is reached through
    // the piece). Only the first movement of a step to end plays the fall sound.
    return [tile, index, step] {
        bool& soundPending = tile->board->fallSoundPending[step % tile->board->fallSoundPending.size()];
        const bool playSound = soundPending;
        soundPending = false;
        tile->board->OnTileFallen(tile, index, playSound);
    };
}

void GameBoard::ApplyGravityInternal()
{
    const std::uint32_t step = ++gravitySteps;
    fallSoundPending[step % fallSoundPending.size()] = true;
    // Each phase is a function of its own: the compiler keeps each one's few hot values in
    // registers, which it did not across the four in one body.
    FallStraight(step);
    FillFromSides(step);
    SlideDiagonally(step);
    RefillFromAbove(step);
}

// Phase 1: straight falls, each column bottom to top, so the pieces below have moved first.
// A column without holes and ice, the most common, is walked once: each piece falls to the
// lowest empty cell above the next fixed piece below it, and as the pieces below it have
// fallen already, every cell between it and that one is empty. (Ice never comes back once
// broken, so no piece in such a column turns fixed while it falls.)
void GameBoard::FallStraight(std::uint32_t step)
{
    const int width = level.width;
    const int height = level.height;
    Tile** const grid = tiles.data();
    const GravityGrid view(*this, grid, holes.data());
    for (int x = 0; x < width; ++x) {
        if (plainColumns[static_cast<std::size_t>(x)] != 0) {
            int lowestEmpty = -1;
            for (int y = height - 1; y >= 0; --y) {
                Tile* tile = view.Cell(x, y);
                // With no empty cell below, a piece stays and a fixed one has nothing to end,
                // so neither is looked at further: a full column costs a load a cell.
                if (!tile) {
                    lowestEmpty = lowestEmpty < 0 ? y : lowestEmpty;
                } else if (lowestEmpty < 0) {
                    continue;
                } else if (IsStaticTile(tile)) {
                    lowestEmpty = -1;
                } else {
                    const int landing = lowestEmpty--;
                    MoveInGrid(tile, x, y, x, landing);
                    MoveTile(*tile, TilePosition(x, landing), FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(x, landing), step));
                }
            }
            continue;
        }
        // A column with holes or ice is walked once too. The empty cells a piece can reach are
        // queued lowest first as the walk climbs: a piece takes the lowest and leaves its own cell
        // at the back. A fixed piece, or a hole that cannot be fallen through, ends what the
        // pieces above can reach. Whether a hole can be fallen through changes only when a piece
        // lands right under it, and that piece took the last cell reachable below the hole, so
        // the queue then holds only cells above it, as the hole's closing asks. While the queue
        // has no cell left, what ends it changes nothing, so holes and pieces are not looked at.
        std::vector<int>& reachable = vacancyBuffer;
        reachable.clear();
        std::size_t lowest = 0;
        for (int y = height - 1; y >= 0; --y) {
            const bool queued = lowest < reachable.size();
            if (holes[view.Index(x, y)] != 0) {
                if (queued && !view.PassableHole(x, y)) {
                    reachable.clear();
                    lowest = 0;
                }
                continue;
            }
            Tile* tile = view.Cell(x, y);
            if (!tile) {
                reachable.push_back(y);
            } else if (!queued) {
                continue;
            } else if (IsStaticTile(tile)) {
                reachable.clear();
                lowest = 0;
            } else {
                const int landing = reachable[lowest++];
                MoveInGrid(tile, x, y, x, landing);
                MoveTile(*tile, TilePosition(x, landing), FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(x, landing), step));
                reachable.push_back(y);
            }
        }
    }
}

// Phase 2: cells under a fixed piece or hole are filled from the columns beside it.
void GameBoard::FillFromSides(std::uint32_t step)
{
    const int width = level.width;
    const int height = level.height;
    Tile** const grid = tiles.data();
    const GravityGrid view(*this, grid, holes.data());
    // The curve's points go into one buffer kept by the board.
    std::vector<Vec2>& points = pointBuffer;
    std::vector<int>& vacancies = vacancyBuffer;
    std::array<std::vector<std::pair<int, int>>, 2>& candidates = donorBuffers;
    // Empty cells of each column below the top row, and of each row, counted in one pass and
    // kept up to date by the moves below: a column without one has nothing to fill, whichever
    // row the scan starts from, and the diagonal slides after this phase read the rows'.
    std::vector<int>& emptyInColumn = columnBuffer;
    std::vector<int>& emptyInRow = rowBuffer;
    emptyInColumn.assign(static_cast<std::size_t>(width), 0);
    emptyInRow.assign(static_cast<std::size_t>(height), 0);
    for (int y = 0, index = 0; y < height; ++y) {
        int inRow = 0;
        for (int x = 0; x < width; ++x, ++index) {
            const int empty = holes[static_cast<std::size_t>(index)] == 0 && !grid[index] ? 1 : 0;
            inRow += empty;
            emptyInColumn[static_cast<std::size_t>(x)] += y >= 1 ? empty : 0;
        }
        emptyInRow[static_cast<std::size_t>(y)] = inRow;
    }
    // For each column, the obstacle its last scan stopped at when neither side had a piece to
    // give (-1 otherwise): a scan from any lower row that still lies under the obstacle finds
    // the same cells and the same empty sides, so it is passed over until a move changes the
    // column or one beside it.
    std::vector<int>& idleObstacle = idleBuffer;
    const auto columnChanged = [&](int x) {
        for (int near = std::max(x - 1, 0); near <= std::min(x + 1, width - 1); ++near) {
            idleObstacle[static_cast<std::size_t>(near)] = -1;
        }
    };
    const auto moveInPhase2 = [&](Tile* tile, int fromX, int fromY, int toX, int toY) {
        MoveInGrid(tile, fromX, fromY, toX, toY);
        emptyInColumn[static_cast<std::size_t>(fromX)] += fromY >= 1 ? 1 : 0;
        emptyInColumn[static_cast<std::size_t>(toX)] -= toY >= 1 ? 1 : 0;
        ++emptyInRow[static_cast<std::size_t>(fromY)];
        --emptyInRow[static_cast<std::size_t>(toY)];
        columnChanged(fromX);
        columnChanged(toX);
    };
    // The topmost empty cell of each column that lies right under a hole or a fixed piece
    // (height when there is none): a scan from a row above it finds nothing to fill. Found again
    // for the three columns a filling changes.
    std::vector<int>& firstStop = stopBuffer;
    const auto findFirstStop = [&](int x) {
        if (x < 0 || x >= width) {
            return;
        }
        int found = height;
        const auto step = static_cast<std::size_t>(width);
        for (std::size_t r = 1, index = view.Index(x, 1); r < static_cast<std::size_t>(height); ++r, index += step) {
            if (holes[index] == 0 && !grid[index] && (holes[index - step] != 0 || IsStaticTile(grid[index - step]))) {
                found = static_cast<int>(r);
                break;
            }
        }
        firstStop[static_cast<std::size_t>(x)] = found;
    };
    firstStop.assign(static_cast<std::size_t>(width), height);
    for (int x = 0; x < width; ++x) {
        if (emptyInColumn[static_cast<std::size_t>(x)] > 0) {
            findFirstStop(x);
        }
    }
    // The highest row a scan can start from and still find something to fill; rows above it
    // (most of them: after the straight falls most columns have no cell to fill) are passed
    // over, and nothing changes until a filling does.
    int fillableFrom = height;
    for (int x = 0; x < width; ++x) {
        if (emptyInColumn[static_cast<std::size_t>(x)] > 0) {
            fillableFrom = std::min(fillableFrom, firstStop[static_cast<std::size_t>(x)]);
        }
    }
    if (fillableFrom < height) {
        idleObstacle.assign(static_cast<std::size_t>(width), -1);
    }
    for (int startRow = height - 1; startRow >= fillableFrom; --startRow) {
        for (int x = 0; x < width; ++x) {
            const int idle = idleObstacle[static_cast<std::size_t>(x)];
            if (emptyInColumn[static_cast<std::size_t>(x)] == 0 || firstStop[static_cast<std::size_t>(x)] > startRow ||
                (idle >= 0 && startRow > idle)) {
                continue;
            }
            vacancies.clear();
            int obstacle = -1;
            for (int r = startRow; r >= 1; --r) {
                const std::size_t index = view.Index(x, r);
                if (holes[index] != 0 || grid[index]) {
                    continue;
                }
                vacancies.push_back(r);
                if (view.Stop(x, r - 1)) {
                    obstacle = r - 1;
                    break;
                }
            }
            if (obstacle < 0) {
                continue;
            }
            for (int side = 0; side < 2; ++side) {
                candidates[side].clear();
                const int sx = side == 0 ? x - 1 : x + 1;
                for (int r = obstacle; r >= 0 && view.Inside(sx, r) && IsDynamicTile(view.Cell(sx, r)); --r) {
                    candidates[side].emplace_back(sx, r);
                }
            }
            if (candidates[0].empty() && candidates[1].empty()) {
                idleObstacle[static_cast<std::size_t>(x)] = obstacle;
                continue;
            }
            std::size_t taken[2] = {0, 0};
            const int highest = vacancies.back();
            for (const int vacancy : vacancies) {
                const int side = taken[0] < candidates[0].size() ? 0 : (taken[1] < candidates[1].size() ? 1 : -1);
                if (side < 0) {
                    break;
                }
                const auto [cx, cy] = candidates[static_cast<std::size_t>(side)][taken[side]];
                Tile* tile = view.Cell(cx, cy);
                points.clear();
                if (tile->IsMoving()) {
                    points.insert(points.end(), {tile->localPosition, tile->localPosition, TilePosition(cx, cy)});
                } else {
                    points.insert(points.end(), {TilePosition(cx, cy), TilePosition(cx, cy)});
                }
                if (taken[side] > 0) {
                    const auto [fx, fy] = candidates[static_cast<std::size_t>(side)].front();
                    points.push_back(TilePosition(fx, fy));
                }
                if (vacancy != highest) {
                    points.push_back(TilePosition(x, highest));
                }
                points.push_back(TilePosition(x, vacancy));
                points.push_back(TilePosition(x, vacancy));
                ++taken[side];
                moveInPhase2(tile, cx, cy, x, vacancy);
                MoveTileAlong(*tile, points, FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(x, vacancy), step));
            }
            // The donor columns close up by as many cells as they gave.
            for (int side = 0; side < 2; ++side) {
                const auto& list = candidates[side];
                const std::size_t k = taken[side];
                if (k == 0) {
                    continue;
                }
                for (std::size_t n = 0; n + k < list.size(); ++n) {
                    const auto [fromX, fromY] = list[n + k];
                    const auto [toX, toY] = list[n];
                    Tile* tile = view.Cell(fromX, fromY);
                    if (!tile) {
                        continue;
                    }
                    moveInPhase2(tile, fromX, fromY, toX, toY);
                    MoveTile(*tile, TilePosition(toX, toY), FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(toX, toY), step));
                }
            }
            // The three columns' new stops can only lower the bound (a bound too low costs a
            // few idle rows, never a filling).
            for (int changed = std::max(x - 1, 0); changed <= std::min(x + 1, width - 1); ++changed) {
                findFirstStop(changed);
                if (emptyInColumn[static_cast<std::size_t>(changed)] > 0) {
                    fillableFrom = std::min(fillableFrom, firstStop[static_cast<std::size_t>(changed)]);
                }
            }
        }
    }
}

// Phase 3: pieces resting on something slide diagonally into empty cells, left first.
// Every path leads first into the row below, or through a hole into the one below that, so
// a row with no empty cell in either is passed over: after the straight falls most are.
void GameBoard::SlideDiagonally(std::uint32_t step)
{
    const int width = level.width;
    const int height = level.height;
    Tile** const grid = tiles.data();
    const GravityGrid view(*this, grid, holes.data());
    // The curve's points go into one buffer kept by the board.
    std::vector<Vec2>& points = pointBuffer;
    // The empty cells of each row as the side filling left them (it counted and kept them).
    std::vector<int>& emptyInRow = rowBuffer;
#ifndef NDEBUG
    for (int y = 0; y < height; ++y) {
        int empty = 0;
        for (int x = 0; x < width; ++x) {
            empty += view.Empty(x, y) ? 1 : 0;
        }
        assert(emptyInRow[static_cast<std::size_t>(y)] == empty);
    }
#endif
    const auto emptyBelow = [&](int y) {
        return emptyInRow[static_cast<std::size_t>(y + 1)] > 0 || (y + 2 < height && emptyInRow[static_cast<std::size_t>(y + 2)] > 0);
    };
    for (int y = height - 2; y >= 0; --y) {
        if (!emptyBelow(y)) {
            continue;
        }
        for (int x = 0; x < width; ++x) {
            Tile* tile = view.Cell(x, y);
            if (!IsDynamicTile(tile)) {
                continue;
            }
            pathBuffer.clear();
            pathBuffer.emplace_back(x, y);
            FindFallPath(view, x, y, pathBuffer);
            if (pathBuffer.size() > 1) {
                const auto [lx, ly] = pathBuffer.back();
                MoveInGrid(tile, x, y, lx, ly);
                ++emptyInRow[static_cast<std::size_t>(y)];
                --emptyInRow[static_cast<std::size_t>(ly)];
                PathPoints(*this, pathBuffer, points);
                MoveTileAlong(*tile, points, FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(lx, ly), step));
            }
        }
    }
}

// Phase 4: refill, each column through its top cell (or through a closed hole on top).
void GameBoard::RefillFromAbove(std::uint32_t step)
{
    const int width = level.width;
    Tile** const grid = tiles.data();
    const GravityGrid view(*this, grid, holes.data());
    // The curve's points go into one buffer kept by the board.
    std::vector<Vec2>& points = pointBuffer;
    for (int x = 0; x < width; ++x) {
        int entryY = -1;
        if (view.Empty(x, 0)) {
            entryY = 0;
        } else if (view.Hole(x, 0) && view.ClosedSide(x - 1, 0) && view.ClosedSide(x + 1, 0) && view.Empty(x, 1)) {
            entryY = 1;
        }
        if (entryY < 0) {
            continue;
        }
        const Vec2 entry = TilePosition(x, entryY);
        for (int n = 1; !view.Cell(x, entryY); ++n) {
            pathBuffer.clear();
            pathBuffer.emplace_back(x, entryY);
            FindFallPath(view, x, entryY, pathBuffer);
            if (pathBuffer.size() == 1) {
                points.assign(4, entry);
            } else {
                PathPoints(*this, pathBuffer, points);
            }
            // New pieces start stacked one, two, three ... cell heights above the entry.
            const Vec2 spawn{entry.x, entry.y + static_cast<float>(n) * tileH};
            points[0] = spawn;
            points[1] = spawn;
            const auto [lx, ly] = pathBuffer.back();
            Tile* tile = CreateTile(lx, ly, true);
            tile->localPosition = spawn;
            PutTile(static_cast<std::size_t>(IndexOf(lx, ly)), tile);
            MoveTileAlong(*tile, points, FallDuration, Core::Ease::QuadIn, Landing(tile, IndexOf(lx, ly), step));
        }
    }
}

// ---- Collectables and keys ------------------------------------------------------------------------

bool GameBoard::CheckCollectables()
{
    std::vector<Tile*> collected;
    for (int x = 0; x < level.width; ++x) {
        for (int y = level.height - 1; y >= 0; --y) {
            if (Tile* tile = GetTile(x, y)) {
                if (tile->IsCollectable()) {
                    collected.push_back(tile);
                }
                break;
            }
        }
    }
    if (collected.empty()) {
        return false;
    }
    for (Tile* tile : collected) {
        DestroyCollectableInternal(tile);
    }
    RefreshGoals();
    return true;
}

void GameBoard::DestroyCollectableInternal(Tile* tile)
{
    Collectable* collectable = AsCollectable(tile);
    if (!collectable || FindTileIndex(collectable) < 0) {
        return;
    }
    gameState.AddCollectable(collectable->type);
    UpdateScore(GetTileScore(*collectable, 1, MatchType::Horizontal, false));
    FxPool::Play(*fxPool->collectableExplosion, collectable->localPosition);
    PlaySound(collectable->Kind() == TileKind::Key ? "Key" : "Collectable");
    std::vector<Tile*> nothing;
    collectable->Explode(nothing);
    ReturnTile(*collectable);
}

bool GameBoard::CheckKeysAndLocks()
{
    bool opened = false;
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Tile* key = tiles[i];
        if (!IsKind(key, TileKind::Key)) {
            continue;
        }
        for (Tile* neighbour : key->GetNeighbours()) {
            if (IsBlock(neighbour, SpecialBlockType::Lock)) {
                neighbour->destructable = true;
                DestroyCollectableInternal(key);
                DestroySpecialBlockInternal(neighbour);
                opened = true;
                break;
            }
        }
    }
    if (!opened) {
        return false;
    }
    const bool locksLeft = std::any_of(tiles.begin(), tiles.end(), [](const Tile* t) { return IsBlock(t, SpecialBlockType::Lock); });
    if (!locksLeft) {
        // With the last lock open the remaining keys have nothing to do, and no more are made.
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (IsKind(tiles[i], TileKind::Key)) {
                DestroyCollectableInternal(tiles[i]);
            }
        }
        level.keyChance = 0;
    }
    RefreshGoals();
    return true;
}

} // namespace Cordelo::Game::Common
