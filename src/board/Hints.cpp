// Hints and regeneration: after a quiet spell the board points out a move; a board without any
// move is announced and every plain candy is drawn again.

#include "board/GameBoard.h"

#include "engine/Random.h"

namespace Cordelo::Game::Common {

namespace {

// The element layer is separate from the pieces, so ice is looked up by cell and not by piece.
bool IsIced(const GameBoard& board, int x, int y)
{
    const ElementType element = board.GetElement(x, y);
    return element == ElementType::Ice || element == ElementType::Ice2;
}

/// The first piece of the scan (columns left to right, rows top to bottom) that is not iced,
/// passes `self`, and has a neighbour (left, right, above, below) that passes `partner`.
template <typename Self, typename Partner>
std::vector<Tile*> FindPair(const GameBoard& board, Self self, Partner partner)
{
    // The first hit wins, with no random choice: with fitting pieces at (1, 5) and (2, 0), the one
    // at (1, 5) is returned because its column is scanned first.
    for (int x = 0; x < board.Width(); ++x) {
        for (int y = 0; y < board.Height(); ++y) {
            Tile* tile = board.GetTile(x, y);
            if (!tile || !self(tile) || IsIced(board, x, y)) {
                continue;
            }
            // At the rim this asks for cells outside the board, so the null test on the neighbour
            // also covers the edges.
            for (Tile* neighbour : {board.GetTile(x - 1, y), board.GetTile(x + 1, y), board.GetTile(x, y - 1), board.GetTile(x, y + 1)}) {
                if (neighbour && partner(neighbour)) {
                    return {tile, neighbour};
                }
            }
        }
    }
    return {};
}

} // namespace

// The due time is stored before the wait, so the time left can be read off the clock while the
// routine sleeps.
Core::Routine GameBoard::HighlightRandomMatchAsync()
{
    hintDueTime = Core::RoutineScheduler::Current().Time() + TimeBetweenRandomMatchSuggestions;
    co_await Core::WaitForSeconds(TimeBetweenRandomMatchSuggestions);
    HighlightRandomMatch();
}

// Waits only the given rest, not a full interval: resumed at 40 with 1.5 left, the hint is due at
// 41.5.
Core::Routine GameBoard::ResumeHintAsync(double remaining)
{
    hintDueTime = Core::RoutineScheduler::Current().Time() + remaining;
    co_await Core::WaitForSeconds(remaining);
    HighlightRandomMatch();
}

// Works through SuggestedTiles, so a hinted piece whose handle no longer resolves is skipped and
// gets no trigger.
void GameBoard::ClearSuggestedMatch()
{
    for (Tile* tile : SuggestedTiles()) {
        if (tile->IsActiveInHierarchy()) {
            tile->SetTrigger("Reset");
        }
    }
    suggestedMatch.clear();
}

std::vector<Tile*> GameBoard::SuggestedTiles() const
{
    std::vector<Tile*> shown;
    for (const Core::PoolHandle<Tile>& handle : suggestedMatch) {
        if (Tile* tile = handle.Get()) {
            shown.push_back(tile);
        }
    }
    return shown;
}

// Collects the line `tile` would complete at (x, y). The grid must already hold the exchanged
// pieces, since the match tests read it. A row wins over a column, so a piece completing both
// shows only the row. With x = 3 and the same colour at 1, 2 and 4, the result is the piece
// itself, then 2, 1, 4.
std::vector<Tile*> GameBoard::GetTilesToHighlight(Tile* tile, int x, int y) const
{
    std::vector<Tile*> line{tile};
    const Candy* candy = AsCandy(tile);
    if (!candy) {
        return line;
    }
    const auto sameColor = [&](int cx, int cy) {
        const Candy* other = AsCandy(GetTile(cx, cy));
        return other && other->color == candy->color;
    };
    // The cell (x, y) itself is not read: `tile` stands for it.
    if (HasHorizontalMatch(x, y)) {
        for (int i = x - 1; sameColor(i, y); --i) {
            line.push_back(GetTile(i, y));
        }
        for (int i = x + 1; sameColor(i, y); ++i) {
            line.push_back(GetTile(i, y));
        }
    } else if (HasVerticalMatch(x, y)) {
        for (int j = y - 1; sameColor(x, j); --j) {
            line.push_back(GetTile(x, j));
        }
        for (int j = y + 1; sameColor(x, j); ++j) {
            line.push_back(GetTile(x, j));
        }
    }
    return line;
}

// Picks a random swap among pieces that can move, then falls back to pairs of special pieces, and
// redraws the board if there are none either.
void GameBoard::HighlightRandomMatch()
{
    if (currentlyAwarding) {
        return;
    }
    ClearSuggestedMatch();
    std::vector<Swap> movable;
    for (const Swap& swap : PossibleSwaps()) {
        if (!IsStaticTile(swap.tileA) && !IsStaticTile(swap.tileB)) {
            movable.push_back(swap);
        }
    }
    std::vector<Tile*> hint;
    if (!movable.empty()) {
        // The result is used directly as an index, so the upper bound has to be exclusive.
        const Swap& swap = movable[static_cast<std::size_t>(Core::Random::Range(0, static_cast<int>(movable.size())))];
        const int a = FindTileIndex(swap.tileA);
        const int b = FindTileIndex(swap.tileB);
        if (a < 0 || b < 0) {
            return;
        }
        // Undoes x + y * width: on a board 9 wide, index 22 is x = 4, y = 2.
        const int xa = a % level.width;
        const int ya = a / level.width;
        const int xb = b % level.width;
        const int yb = b / level.width;
        // Exchanged for the look only, and put back before anything else happens.
        PutTile(static_cast<std::size_t>(a), swap.tileB);
        PutTile(static_cast<std::size_t>(b), swap.tileA);
        // After the exchange tileA stands at b and tileB at a, so each piece is tested at the
        // other's old cell.
        if (HasMatch(xb, yb)) {
            hint = GetTilesToHighlight(swap.tileA, xb, yb);
        } else if (HasMatch(xa, ya)) {
            hint = GetTilesToHighlight(swap.tileB, xa, ya);
        }
        PutTile(static_cast<std::size_t>(a), swap.tileA);
        PutTile(static_cast<std::size_t>(b), swap.tileB);
    } else {
        hint = FindPair(*this, [](const Tile* t) { return IsKind(t, TileKind::ColorBomb); },
                        [](const Tile* t) { return t->IsCandy() || IsKind(t, TileKind::ColorBomb); });
        if (hint.empty()) {
            const auto stripedOrWrapped = [](const Tile* t) {
                return IsKind(t, TileKind::StripedCandy) || IsKind(t, TileKind::WrappedCandy);
            };
            hint = FindPair(*this, stripedOrWrapped, stripedOrWrapped);
        }
        if (hint.empty()) {
            host->OpenPopup("Popups/RegenLevelPopup");
            StartRoutine(RegenerateLevel());
            return;
        }
    }
    for (Tile* tile : hint) {
        if (tile && tile->IsActiveInHierarchy()) {
            tile->SetTrigger("SuggestedMatch");
        }
    }
    suggestedMatch.clear();
    // Kept as handles because the pieces may go back to the pool before the hint is cleared.
    for (Tile* tile : hint) {
        suggestedMatch.push_back(Core::HandleOf(tile));
    }
    PlaySound("Suggestion");
}

// Redraws only the plain candies; every other cell keeps what it holds. The redraw does not check
// that a move now exists: the hint routine started at the end looks again and, finding none, comes
// back here.
Core::Routine GameBoard::RegenerateLevel()
{
    co_await Core::WaitForSeconds(2.0);
    for (int x = 0; x < level.width; ++x) {
        for (int y = 0; y < level.height; ++y) {
            const auto index = static_cast<std::size_t>(IndexOf(x, y));
            Tile* old = tiles[index];
            if (!IsNormalCandy(old)) {
                continue;
            }
            // The cells to the left and above are already redrawn, so the new colour avoids
            // lines with them.
            Tile* fresh = CreateTile(x, y, false);
            // The old piece is released only after its position has been copied.
            fresh->localPosition = old->localPosition;
            old->ReturnToPool(); // its mark acts as it leaves
            PutTile(index, fresh);
        }
    }
    // The swaps found earlier may point at pieces that have just been replaced.
    InvalidatePossibleSwaps();
    suggestedMatchRoutine = StartRoutine(HighlightRandomMatchAsync());
}

} // namespace Cordelo::Game::Common
