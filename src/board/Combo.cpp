// Combos: which pair of pieces fires which combined effect, and what each effect takes.

#include "board/Combo.h"

#include "board/GameBoard.h"
#include "engine/Random.h"

namespace Cordelo::Game::Common {

namespace {

// These four tests look only at the piece's kind, so a striped or wrapped candy passes IsAnyCandy
// as well as its own test. GetCombo has to order its rules around that overlap.
bool IsBomb(const Tile* tile) { return IsKind(tile, TileKind::ColorBomb); }
bool IsWrapped(const Tile* tile) { return IsKind(tile, TileKind::WrappedCandy); }
bool IsStriped(const Tile* tile) { return IsKind(tile, TileKind::StripedCandy); }
bool IsAnyCandy(const Tile* tile) { return tile && tile->IsCandy(); }

/// A candy, colour bomb or dynamic blocker with a lock beside it: where a key opens the lock.
bool OpensLockWhenKeyArrives(const Tile* tile)
{
    if (!tile) {
        return false;
    }
    // The const_cast is there only because the lookup takes a mutable piece; nothing is changed
    // through it. A blocker that is not dynamic is turned down below even when a lock is beside
    // it.
    const SpecialBlock* block = AsSpecialBlock(const_cast<Tile*>(tile));
    if (!tile->IsCandy() && !IsBomb(tile) && !(block && block->dynamic)) {
        return false;
    }
    // The neighbours are those of the key's swap partner, because the partner's cell is where the
    // key ends up.
    for (const Tile* neighbour : tile->GetNeighbours()) {
        if (IsBlock(neighbour, SpecialBlockType::Lock)) {
            return true;
        }
    }
    return false;
}

template <typename T>
std::unique_ptr<Combo> Make(Tile* tileA, Tile* tileB)
{
    // The order of the pair is kept as given, because the Resolve methods take tileB's cell as the
    // centre of their effect. The combo holds plain pointers and does not own the pieces.
    auto combo = std::make_unique<T>();
    combo->tileA = tileA;
    combo->tileB = tileB;
    return combo;
}

/// Destroys without chain: specials in the list do not fire their own reach.
void DestroyAll(GameBoard& board, const std::vector<Tile*>& pieces)
{
    // A piece may be listed twice, where a row crosses a column. If the first hit destroyed it,
    // the second finds it off the grid and scores nothing; if ice absorbed the first, the second
    // hit counts. Null, collectable and indestructible pieces are skipped by the callee, so the
    // lists need no filtering.
    for (Tile* tile : pieces) {
        board.ExplodeTileNonRecursive(tile, 1, MatchType::Horizontal, true);
    }
}

/// Replaces every candy of a colour with a generated special candy and sets them off later.
template <typename MakeSpecial>
void GenerateAndExplode(GameBoard& board, const std::vector<Tile*>& tiles, CandyColor color, MakeSpecial makeSpecial)
{
    std::vector<Tile*> generated;
    // The list must be in grid order, x + y * width, as the cell is worked out from the index:
    // with width 9, index 22 is x 4, y 2. The cell cannot be read from the piece later, since the
    // hit may have returned it to the pool.
    for (int index = static_cast<int>(tiles.size()) - 1; index >= 0; --index) {
        const Candy* candy = AsCandy(tiles[static_cast<std::size_t>(index)]);
        if (!candy || candy->color != color) {
            continue;
        }
        const int x = index % board.Width();
        const int y = index / board.Width();
        board.ExplodeTileNonRecursive(tiles[static_cast<std::size_t>(index)], 1, MatchType::Horizontal, true);
        // A candy under ice survives the hit; the generated candy takes its place instead of
        // leaving it on the board outside the grid.
        if (Tile* survivor = board.GetTile(x, y)) {
            board.ReturnTile(*survivor);
        }
        if (Tile* made = makeSpecial(x, y)) {
            generated.push_back(made);
        }
    }
    board.PlaySound("ColorBomb");
    // The delayed routine fires the generated candies still on the grid and then starts the fall
    // itself, so the callers do not call ApplyGravity. An empty list must be passed on too, or the
    // gap left by the bomb would not be filled.
    board.ExplodeGeneratedTiles(std::move(generated));
}

} // namespace

// ---- Detection ------------------------------------------------------------------------------------

std::unique_ptr<Combo> ComboDetector::GetCombo(Tile* tileA, Tile* tileB) const
{
    if (!tileA || !tileB) {
        return nullptr;
    }
    // Striped and wrapped candies are candies too, so their rules come before the candy rules.
    if (IsBomb(tileA) && IsBomb(tileB)) {
        return Make<TwoColorBombCombo>(tileA, tileB);
    }
    if ((IsBomb(tileA) && IsWrapped(tileB)) || (IsWrapped(tileA) && IsBomb(tileB))) {
        return Make<ColorBombWithWrappedCandyCombo>(tileA, tileB);
    }
    if ((IsBomb(tileA) && IsStriped(tileB)) || (IsStriped(tileA) && IsBomb(tileB))) {
        return Make<ColorBombWithStripedCandyCombo>(tileA, tileB);
    }
    if ((IsBomb(tileA) && IsAnyCandy(tileB)) || (IsAnyCandy(tileA) && IsBomb(tileB))) {
        return Make<ColorBombWithCandyCombo>(tileA, tileB);
    }
    // Pairs with a bomb have returned by now, so the rules from here on deal with candies and keys
    // alone.
    if (IsWrapped(tileA) && IsWrapped(tileB)) {
        return Make<TwoWrappedCandyCombo>(tileA, tileB);
    }
    if ((IsWrapped(tileA) && IsStriped(tileB)) || (IsStriped(tileA) && IsWrapped(tileB))) {
        return Make<WrappedWithStripedCandyCombo>(tileA, tileB);
    }
    if (IsStriped(tileA) && IsStriped(tileB)) {
        return Make<TwoStripedCandyCombo>(tileA, tileB);
    }
    // Either piece may be the key. The other one is tested for a lock beside it, so a key swapped
    // away from a lock does not count by itself.
    if ((IsKind(tileA, TileKind::Key) && OpensLockWhenKeyArrives(tileB)) ||
        (OpensLockWhenKeyArrives(tileA) && IsKind(tileB, TileKind::Key))) {
        return Make<KeyWithLockCombo>(tileA, tileB);
    }
    // Pairs such as a striped candy with a plain one end here: they form no combo and need an
    // ordinary match.
    return nullptr;
}

// ---- Colour bomb combos -------------------------------------------------------------------------

void ColorBombCombo::Resolve(GameBoard& board, const std::vector<Tile*>&, FxPool& fxPool)
{
    Tile* bomb = IsBomb(tileA) ? tileA : tileB;
    // Read before the hit, which may return the piece to the pool. The effect plays at the target
    // cell even when the bomb is tileA.
    const Core::Vec2 where = tileB->localPosition;
    board.ExplodeTileNonRecursive(bomb, 1, MatchType::Horizontal, true);
    FxPool::Play(*fxPool.colorBombExplosion, where);
    board.PlaySound("ColorBomb");
}

void ColorBombWithCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool)
{
    Tile* candyTile = IsAnyCandy(tileA) && !IsBomb(tileA) ? tileA : tileB;
    // Copied by value, because the swapped candy is itself of this colour and is destroyed in the
    // loop below.
    const CandyColor color = static_cast<Candy*>(candyTile)->color;
    ColorBombCombo::Resolve(board, tiles, fxPool);
    for (int index = static_cast<int>(tiles.size()) - 1; index >= 0; --index) {
        const Candy* candy = AsCandy(tiles[static_cast<std::size_t>(index)]);
        if (candy && candy->color == color) {
            board.ExplodeTileNonRecursive(tiles[static_cast<std::size_t>(index)], 1, MatchType::Horizontal, true);
        }
    }
    board.PlaySound("ColorBomb");
    // The fall starts only after the last hit, so no piece changes cell while the list is being
    // worked through.
    board.ApplyGravity(false);
}

void ColorBombWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool)
{
    const CandyColor color = static_cast<Candy*>(IsStriped(tileA) ? tileA : tileB)->color;
    ColorBombCombo::Resolve(board, tiles, fxPool);
    // The swapped striped candy is replaced along with the others. The direction is drawn anew for
    // each cell, so one combo can clear both rows and columns. Capturing the board by reference is
    // fine, as the lambda is called only before GenerateAndExplode returns.
    GenerateAndExplode(board, tiles, color, [&board, color](int x, int y) {
        return Core::Random::Range(0, 2) == 0 ? board.CreateHorizontalStripedTile(x, y, color)
                                              : board.CreateVerticalStripedTile(x, y, color);
    });
}

void ColorBombWithWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool& fxPool)
{
    const CandyColor color = static_cast<Candy*>(IsWrapped(tileA) ? tileA : tileB)->color;
    ColorBombCombo::Resolve(board, tiles, fxPool);
    GenerateAndExplode(board, tiles, color, [&board, color](int x, int y) { return board.CreateWrappedTile(x, y, color); });
}

void TwoColorBombCombo::Resolve(GameBoard& board, const std::vector<Tile*>& tiles, FxPool&)
{
    // The base step is skipped because both bombs are in the list and go with the rest. A layered
    // blocker is also hit through each neighbour that explodes, so it can lose several layers in
    // one combo.
    for (int index = static_cast<int>(tiles.size()) - 1; index >= 0; --index) {
        Tile* tile = tiles[static_cast<std::size_t>(index)];
        if (tile && tile->destructable) {
            board.ExplodeTileNonRecursive(tile, 1, MatchType::Horizontal, true);
        }
    }
    board.PlaySound("ColorBomb");
    board.ApplyGravity(false);
}

// ---- Striped and wrapped combos -----------------------------------------------------------------

void TwoStripedCandyCombo::ExplodeRow(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int y)
{
    // Despite the name, this only collects the pieces and plays their effects; the caller destroys
    // them with DestroyAll. Callers pass y - 1 even when y is 0, so it relies on GetTile giving
    // null outside the board.
    for (int x = 0; x < board.Width(); ++x) {
        if (Tile* tile = board.GetTile(x, y)) {
            tilesToExplode.push_back(tile);
            FxPool::Play(fxPool.GetStripedCandyExplosionPool(StripeDirection::Horizontal), tile->localPosition);
        }
    }
}

void TwoStripedCandyCombo::ExplodeColumn(GameBoard& board, FxPool& fxPool, std::vector<Tile*>& tilesToExplode, int x)
{
    for (int y = 0; y < board.Height(); ++y) {
        if (Tile* tile = board.GetTile(x, y)) {
            tilesToExplode.push_back(tile);
            FxPool::Play(fxPool.GetStripedCandyExplosionPool(StripeDirection::Vertical), tile->localPosition);
        }
    }
}

void TwoStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>&, FxPool& fxPool)
{
    // The cell and both directions are copied before anything is destroyed. The casts hold because
    // GetCombo makes this combo only for two striped candies.
    const int x = tileB->x;
    const int y = tileB->y;
    const StripeDirection a = static_cast<StripedCandy*>(tileA)->direction;
    const StripeDirection b = static_cast<StripedCandy*>(tileB)->direction;
    std::vector<Tile*> collected;
    if (a == StripeDirection::Horizontal && b == StripeDirection::Horizontal) {
        for (int row = y - 1; row <= y + 1; ++row) {
            ExplodeRow(board, fxPool, collected, row);
        }
    } else if (a == StripeDirection::Vertical && b == StripeDirection::Vertical) {
        for (int column = x - 1; column <= x + 1; ++column) {
            ExplodeColumn(board, fxPool, collected, column);
        }
    } else {
        // One of each direction gives a single row and a single column. The target cell is listed
        // by both, so on a 9 x 9 board 17 cells make 18 entries.
        ExplodeRow(board, fxPool, collected, y);
        ExplodeColumn(board, fxPool, collected, x);
    }
    DestroyAll(board, collected);
    board.PlaySound("LineVerticalHorizontal");
    board.ApplyGravity(false);
}

void TwoWrappedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>&, FxPool& fxPool)
{
    const int x = tileB->x;
    const int y = tileB->y;
    const Core::Vec2 where = tileB->localPosition;
    std::vector<Tile*> collected;
    // Near an edge the square is cut short: centred on (0, 0) it covers only the 3 x 3 cells that
    // exist.
    for (int row = y - 2; row <= y + 2; ++row) {
        for (int column = x - 2; column <= x + 2; ++column) {
            if (Tile* tile = board.GetTile(column, row)) {
                collected.push_back(tile);
            }
        }
    }
    DestroyAll(board, collected);
    FxPool::Play(*fxPool.wrappedCandyExplosion, where);
    board.PlaySound("CandyWrap");
    board.ApplyGravity(false);
}

void WrappedWithStripedCandyCombo::Resolve(GameBoard& board, const std::vector<Tile*>&, FxPool& fxPool)
{
    const int x = tileB->x;
    const int y = tileB->y;
    std::vector<Tile*> collected;
    // The middle 3 x 3 cells are collected by both loops: away from the edges of a full 9 x 9
    // board, 54 entries cover 45 cells. A piece there under one layer of ice loses the ice to the
    // first hit and is destroyed by the second.
    for (int row = y - 1; row <= y + 1; ++row) {
        ExplodeRow(board, fxPool, collected, row);
    }
    for (int column = x - 1; column <= x + 1; ++column) {
        ExplodeColumn(board, fxPool, collected, column);
    }
    DestroyAll(board, collected);
    board.PlaySound("LineVerticalHorizontal");
    board.ApplyGravity(false);
}

void KeyWithLockCombo::Resolve(GameBoard& board, const std::vector<Tile*>&, FxPool&)
{
    bool special = false;
    // Both results are stored first, so the locks are checked even when a match was found; calling
    // them inside the || would skip that check. If neither did anything, no fall is started.
    const bool matched = board.HandleMatches(true, special);
    const bool opened = board.CheckKeysAndLocks();
    if (matched || opened) {
        board.ApplyGravity(special);
    }
}

} // namespace Cordelo::Game::Common
