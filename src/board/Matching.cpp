// Match detection and the resolution pass: which lines and shapes are on the board, which swaps
// would make one, and how one pass clears them and makes at most one special candy.

#include "board/GameBoard.h"

#include "engine/Random.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <utility>
#include <cstddef>
#include <cstdint>

namespace Cordelo::Game::Common {

namespace {

inline bool MatchesColor(const GameBoard& board, int x, int y, CandyColor color)
{
    const Tile* tile = board.GetTile(x, y);
    return tile && tile->IsCandy() && static_cast<const Candy*>(tile)->color == color;
}

struct Offset {
    int dx;
    int dy;
};

/// A run that grows outward from `start` one `step` at a time while cells match.
struct Extension {
    Offset start;
    Offset step;
};

/// Four required cells after the anchor (also the order of the match's first pieces), then up to
/// three extensions.
struct ShapePattern {
    std::array<Offset, 4> cells;
    std::array<Extension, 3> extensions;
    int extensionCount;
};

constexpr Offset Right{1, 0};
constexpr Offset Left{-1, 0};
constexpr Offset Up{0, -1};
constexpr Offset Down{0, 1};

constexpr std::array<ShapePattern, 4> TPatterns{{
    // Bar vertical through the anchor, arm to the right.
    {{{{1, 0}, {2, 0}, {0, -1}, {0, 1}}}, {{{{3, 0}, Right}, {{0, -2}, Up}, {{0, 2}, Down}}}, 3},
    // Bar vertical two cells right of the anchor, arm to the left.
    {{{{1, 0}, {2, 0}, {2, -1}, {2, 1}}}, {{{{-1, 0}, Left}, {{2, -2}, Up}, {{2, 2}, Down}}}, 3},
    // Bar horizontal centred on the anchor, stem up.
    {{{{-1, 0}, {1, 0}, {0, -1}, {0, -2}}}, {{{{-2, 0}, Left}, {{2, 0}, Right}, {{0, -3}, Up}}}, 3},
    // Bar horizontal centred on the anchor, stem down.
    {{{{-1, 0}, {1, 0}, {0, 1}, {0, 2}}}, {{{{-2, 0}, Left}, {{2, 0}, Right}, {{0, 3}, Down}}}, 3},
}};

constexpr std::array<ShapePattern, 4> LPatterns{{
    {{{{1, 0}, {2, 0}, {0, 1}, {0, 2}}}, {{{{3, 0}, Right}, {{0, 3}, Down}, {}}}, 2},
    {{{{1, 0}, {2, 0}, {0, -1}, {0, -2}}}, {{{{3, 0}, Right}, {{0, -3}, Up}, {}}}, 2},
    {{{{-1, 0}, {-2, 0}, {0, 1}, {0, 2}}}, {{{{-3, 0}, Left}, {{0, 3}, Down}, {}}}, 2},
    {{{{-1, 0}, {-2, 0}, {0, -1}, {0, -2}}}, {{{{-3, 0}, Left}, {{0, -3}, Up}, {}}}, 2},
}};

/// The candies' colours as bytes, with a border of -1 (no candy) three cells wide around the
/// board, as wide as the farthest cell a shape asks for: the detectors read bytes instead of
/// following every piece's pointer, and a run stops at the border at the latest. One pass fills
/// it once for all four detectors.
struct BorderedColors {
    static constexpr int Border = 3;

    void Fill(const GameBoard& board)
    {
        width = board.Width();
        height = board.Height();
        stride = width + 2 * Border;
        colors.assign(static_cast<std::size_t>(stride * (height + 2 * Border)), -1);
        const std::vector<Tile*>& tiles = board.GetTiles();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Tile* tile = tiles[static_cast<std::size_t>(x + y * width)];
                if (tile && tile->IsCandy()) {
                    colors[static_cast<std::size_t>(At(x, y))] = static_cast<std::int8_t>(static_cast<const Candy*>(tile)->color);
                }
            }
        }
    }
    std::ptrdiff_t At(int x, int y) const { return static_cast<std::ptrdiff_t>((x + Border) + (y + Border) * stride); }

    int width = 0;
    int height = 0;
    int stride = 0;
    std::vector<std::int8_t> colors;
};

/// The grid of the pass being resolved; the board is scanned on one thread.
BorderedColors& ScratchGrid()
{
    static BorderedColors grid;
    return grid;
}

void DetectShapes(const GameBoard& board, const BorderedColors& grid, const std::array<ShapePattern, 4>& patterns, MatchType type,
                  std::vector<Match>& matches)
{
    const int width = grid.width;
    const int stride = grid.stride;
    const std::int8_t* colors = grid.colors.data();
    const std::vector<Tile*>& tiles = board.GetTiles();
    // Each pattern's required cells as steps through the grid's bytes.
    std::array<std::array<std::ptrdiff_t, 4>, 4> steps{};
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        for (std::size_t c = 0; c < 4; ++c) {
            steps[p][c] = patterns[p].cells[c].dx + patterns[p].cells[c].dy * static_cast<std::ptrdiff_t>(stride);
        }
    }
    for (int j = 0; j < grid.height; ++j) {
        for (int i = 0; i < width; ++i) {
            const std::ptrdiff_t anchorCell = grid.At(i, j);
            const std::int8_t color = colors[anchorCell];
            if (color < 0) {
                continue;
            }
            // Every shape holds a line of three across through its anchor: without one, none fits.
            const bool left = colors[anchorCell - 1] == color;
            const bool right = colors[anchorCell + 1] == color;
            if (!(left && right) && !(right && colors[anchorCell + 2] == color) && !(left && colors[anchorCell - 2] == color)) {
                continue;
            }
            Tile* anchor = tiles[static_cast<std::size_t>(i + j * width)];
            for (std::size_t p = 0; p < patterns.size(); ++p) {
                const ShapePattern& pattern = patterns[p];
                const std::array<std::ptrdiff_t, 4>& step = steps[p];
                if (colors[anchorCell + step[0]] != color || colors[anchorCell + step[1]] != color ||
                    colors[anchorCell + step[2]] != color || colors[anchorCell + step[3]] != color) {
                    continue;
                }
                Match& match = matches.emplace_back();
                match.type = type;
                match.AddTile(anchor);
                for (Offset o : pattern.cells) {
                    match.AddTile(board.GetTile(i + o.dx, j + o.dy));
                }
                for (int e = 0; e < pattern.extensionCount; ++e) {
                    const Extension& extension = pattern.extensions[static_cast<std::size_t>(e)];
                    int x = i + extension.start.dx;
                    int y = j + extension.start.dy;
                    // The border is never a colour, so a run stops there at the latest.
                    while (colors[grid.At(x, y)] == color) {
                        match.AddTile(board.GetTile(x, y));
                        x += extension.step.dx;
                        y += extension.step.dy;
                    }
                }
            }
        }
    }
}

/// Maximal straight runs of three or more along one axis: `lines` lines of `length` cells,
/// `cell(line, along)` maps to (x, y).
template <typename CellOf>
void DetectLines(const GameBoard& board, const BorderedColors& grid, int lines, int length, MatchType type, CellOf cell,
                 std::vector<Match>& matches)
{
    const std::int8_t* colors = grid.colors.data();
    const std::vector<Tile*>& tiles = board.GetTiles();
    const auto colorAt = [&](int line, int along) {
        const auto [x, y] = cell(line, along);
        return colors[grid.At(x, y)];
    };
    for (int line = 0; line < lines; ++line) {
        int along = 0;
        while (along < length - 2) {
            const std::int8_t color = colorAt(line, along);
            if (color >= 0 && colorAt(line, along + 1) == color && colorAt(line, along + 2) == color) {
                Match& match = matches.emplace_back();
                match.type = type;
                int run = along;
                // The border stops the run at the latest.
                while (colorAt(line, run) == color) {
                    const auto [rx, ry] = cell(line, run);
                    match.AddTile(tiles[static_cast<std::size_t>(rx + ry * grid.width)]);
                    ++run;
                }
                along = run;
                continue;
            }
            ++along;
        }
    }
}

void DetectHorizontal(const GameBoard& board, const BorderedColors& grid, std::vector<Match>& matches)
{
    DetectLines(board, grid, grid.height, grid.width, MatchType::Horizontal,
                [](int line, int along) { return std::pair<int, int>{along, line}; }, matches);
}

void DetectVertical(const GameBoard& board, const BorderedColors& grid, std::vector<Match>& matches)
{
    DetectLines(board, grid, grid.width, grid.height, MatchType::Vertical,
                [](int line, int along) { return std::pair<int, int>{line, along}; }, matches);
}

} // namespace

// ---- Detectors ----------------------------------------------------------------------------------

void HorizontalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    BorderedColors& grid = ScratchGrid();
    grid.Fill(board);
    DetectHorizontal(board, grid, matches);
}

void VerticalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    BorderedColors& grid = ScratchGrid();
    grid.Fill(board);
    DetectVertical(board, grid, matches);
}

void TshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    BorderedColors& grid = ScratchGrid();
    grid.Fill(board);
    DetectShapes(board, grid, TPatterns, MatchType::TShaped, matches);
}

void LshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    BorderedColors& grid = ScratchGrid();
    grid.Fill(board);
    DetectShapes(board, grid, LPatterns, MatchType::LShaped, matches);
}

// ---- Line tests and possible swaps ---------------------------------------------------------------

bool GameBoard::HasHorizontalMatch(int x, int y) const
{
    const Tile* tile = GetTile(x, y);
    if (!tile || !tile->IsCandy()) {
        return false;
    }
    const CandyColor color = static_cast<const Candy*>(tile)->color;
    int run = 1;
    for (int i = x - 1; MatchesColor(*this, i, y, color); --i) {
        ++run;
    }
    for (int i = x + 1; MatchesColor(*this, i, y, color); ++i) {
        ++run;
    }
    return run >= 3;
}

bool GameBoard::HasVerticalMatch(int x, int y) const
{
    const Tile* tile = GetTile(x, y);
    if (!tile || !tile->IsCandy()) {
        return false;
    }
    const CandyColor color = static_cast<const Candy*>(tile)->color;
    int run = 1;
    for (int j = y - 1; MatchesColor(*this, x, j, color); --j) {
        ++run;
    }
    for (int j = y + 1; MatchesColor(*this, x, j, color); ++j) {
        ++run;
    }
    return run >= 3;
}

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps() const
{
    std::vector<Swap> swaps;
    DetectPossibleSwaps(swaps);
    return swaps;
}

void GameBoard::DetectPossibleSwapsBySwapping(std::vector<Swap>& swaps) const
{
    swaps.clear();
    const int width = level.width;
    const int height = level.height;
    // The pair is exchanged in what the line test reads, not in the grid: (ax, ay) shows the
    // second piece and (bx, by) the first.
    int ax = 0;
    int ay = 0;
    int bx = 0;
    int by = 0;
    const auto colorAt = [&](int x, int y) -> int {
        if (!IsInside(x, y)) {
            return -1;
        }
        const Tile* tile = x == ax && y == ay ? GetTile(bx, by) : x == bx && y == by ? GetTile(ax, ay) : GetTile(x, y);
        return tile && tile->IsCandy() ? static_cast<int>(static_cast<const Candy*>(tile)->color) : -1;
    };
    const auto hasLine = [&](int x, int y) {
        const int color = colorAt(x, y);
        if (color < 0) {
            return false;
        }
        int run = 1;
        for (int i = x - 1; colorAt(i, y) == color; --i) {
            ++run;
        }
        for (int i = x + 1; colorAt(i, y) == color; ++i) {
            ++run;
        }
        if (run >= 3) {
            return true;
        }
        run = 1;
        for (int j = y - 1; colorAt(x, j) == color; --j) {
            ++run;
        }
        for (int j = y + 1; colorAt(x, j) == color; ++j) {
            ++run;
        }
        return run >= 3;
    };
    const auto tryPair = [&](int x1, int y1, int x2, int y2) {
        Tile* second = GetTile(x2, y2);
        if (!second) {
            return;
        }
        ax = x1;
        ay = y1;
        bx = x2;
        by = y2;
        if (hasLine(x1, y1) || hasLine(x2, y2)) {
            swaps.push_back({GetTile(x1, y1), second});
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!GetTile(x, y)) {
                continue;
            }
            if (x < width - 1) {
                tryPair(x, y, x + 1, y);
            }
            if (y < height - 1) {
                tryPair(x, y, x, y + 1);
            }
        }
    }
}

namespace {

/// The number of bits set. std::popcount is a library call on the baseline x86-64 the desktop
/// build targets; these few shifts and adds are not.
int CountBits(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

/// Bit of cell (x, y) in `across`: exchanging it with (x + 1, y) makes a line; in `down`:
/// exchanging it with (x, y + 1) does.
struct SwapBits {
    BoardBits across = 0;
    BoardBits down = 0;
};

/// Tests each colour for all cells at once: a shift left by one column or row makes each cell
/// read its neighbour to the left or above. `FixedStride` 0 takes `gridStride` at run time;
/// any other value is the stride, which makes every shift a constant one (a 128-bit shift by a
/// variable costs three times as many instructions).
template <int FixedStride>
SwapBits FindSwapBits(const ColorGrid::Masks& masks, int gridStride)
{
    const int stride = FixedStride != 0 ? FixedStride : gridStride;
    SwapBits bits;
    for (std::size_t color = 0; color < ColorGrid::ColorCount; ++color) {
        const BoardBits r = masks.colors[color];
        if (r == 0) {
            continue;
        }
        const BoardBits left1 = r << 1;
        const BoardBits left2 = r << 2;
        const BoardBits right1 = r >> 1;
        const BoardBits right2 = r >> 2;
        const BoardBits up1 = r << stride;
        const BoardBits up2 = r << (2 * stride);
        const BoardBits down1 = r >> stride;
        const BoardBits down2 = r >> (2 * stride);
        const BoardBits down3 = r >> (3 * stride);
        // Cells where this colour would finish a line with two of its column, or of its row
        // (the cell itself not read).
        const BoardBits column = (up1 & up2) | (up1 & down1) | (down1 & down2);
        const BoardBits row = (left1 & left2) | (left1 & right1) | (right1 & right2);
        // Across: the colour arrives in x from x + 1 and lines up with x - 1 and x - 2 or in its
        // column; or arrives in x + 1 from x and lines up with x + 2 and x + 3 or in its column;
        // or both pieces have it and their row already holds the line.
        bits.across |= (right1 & (column | (left1 & left2))) | (r & ((column >> 1) | (right2 & (r >> 3)))) |
                       (r & right1 & (left1 | right2));
        // Down: the same along the column, the row beside each cell taking the place of the
        // column beside it. The row of the cell below is `row` a row up: the bits a row shift
        // drops or brings in lie in the spare columns, which hold no colour.
        bits.down |= (down1 & (row | (up1 & up2))) | (r & ((row >> stride) | (down2 & down3))) | (r & down1 & (up1 | down2));
    }
    return bits;
}

} // namespace

void GameBoard::DetectPossibleSwaps(std::vector<Swap>& swaps) const
{
    if (!colorGrid.Kept()) {
        DetectPossibleSwapsBySwapping(swaps);
        return;
    }
    // A cell changed behind the grid's back would give wrong swaps without a word.
    assert(colorGrid.FindMismatch(tiles, level.width).empty() && "a cell changed without its colour grid (FindBrokenInvariant names it)");
    const int stride = colorGrid.Stride();
    const ColorGrid::Masks masks = colorGrid.MakeMasks();
    const BoardBits occupied = masks.occupied;
    // Every shipped level is nine cells wide.
    constexpr int NineWide = 9 + ColorGrid::SpareColumns;
    auto [across, down] = stride == NineWide ? FindSwapBits<NineWide>(masks, stride) : FindSwapBits<0>(masks, stride);
    across &= occupied & (occupied >> 1);
    down &= occupied & (occupied >> stride);
    // Lowest bit first is the scan order: rows from the top, cells from the left. Each half of the
    // masks is walked as a 64-bit word (a 128-bit shift by a bit's number costs several
    // instructions). Each cell writes both of its swaps and keeps those it has, without a branch:
    // which cells have which swap changes with every board, so in play a branch on it would often
    // be mispredicted. The last write may land one past the list, on a spare entry dropped at the
    // end.
    const auto width = static_cast<std::size_t>(level.width);
    const auto count = static_cast<std::size_t>(CountBits(static_cast<std::uint64_t>(across)) +
                                                CountBits(static_cast<std::uint64_t>(across >> 64)) +
                                                CountBits(static_cast<std::uint64_t>(down)) +
                                                CountBits(static_cast<std::uint64_t>(down >> 64)));
    swaps.resize(count + 1);
    Swap* out = swaps.data();
    Tile* const* cells = tiles.data();
    for (int half = 0; half < 2; ++half) {
        const auto acrossWord = static_cast<std::uint64_t>(across >> (64 * half));
        const auto downWord = static_cast<std::uint64_t>(down >> (64 * half));
        for (std::uint64_t pending = acrossWord | downWord; pending != 0; pending &= pending - 1) {
            const int bit = std::countr_zero(pending);
            const auto index = static_cast<std::size_t>(colorGrid.CellOfBit(64 * half + bit));
            const auto isAcross = static_cast<std::size_t>((acrossWord >> bit) & 1);
            const auto isDown = static_cast<std::size_t>((downWord >> bit) & 1);
            // Without the swap the second piece read is the cell's own: always inside the grid.
            Tile* first = cells[index];
            *out = {first, cells[index + isAcross]};
            out += isAcross;
            *out = {first, cells[index + isDown * width]};
            out += isDown;
        }
    }
    swaps.pop_back();
}

// ---- Resolution pass -----------------------------------------------------------------------------

namespace {

bool OverlapsGroup(const Match& match, const std::vector<Match>& group)
{
    for (Tile* tile : match) {
        for (const Match& other : group) {
            if (other.Contains(tile)) {
                return true;
            }
        }
    }
    return false;
}

void AppendNotOverlapping(std::vector<Match>& merged, const std::vector<Match>& candidates, const std::vector<Match>& group)
{
    for (const Match& match : candidates) {
        if (!OverlapsGroup(match, group)) {
            merged.push_back(match);
        }
    }
}

constexpr std::array<const char*, 8> StreakSounds{"MatchStreak0", "MatchStreak1", "MatchStreak2", "MatchStreak3",
                                                   "MatchStreak4", "MatchStreak5", "MatchStreak6", "MatchStreak7"};

} // namespace

bool GameBoard::HandleMatches(bool isPlayerMatch, bool& didAnySpecialCandyExplode)
{
    didAnySpecialCandyExplode = false;
    tMatches.clear();
    lMatches.clear();
    hMatches.clear();
    vMatches.clear();
    merged.clear();
    // The four detectors' scans, on one copy of the colours (the detectors only read the board).
    BorderedColors& grid = ScratchGrid();
    grid.Fill(*this);
    DetectHorizontal(*this, grid, hMatches);
    DetectVertical(*this, grid, vMatches);
    // Every T and L holds a line of three across and one down, so without both kinds of line
    // there is no shape to look for.
    if (!hMatches.empty() && !vMatches.empty()) {
        DetectShapes(*this, grid, TPatterns, MatchType::TShaped, tMatches);
        DetectShapes(*this, grid, LPatterns, MatchType::LShaped, lMatches);
    }

    // Shapes win over the lines they share pieces with; an L next to a T waits for a later pass.
    if (!tMatches.empty()) {
        merged.insert(merged.end(), tMatches.begin(), tMatches.end());
        AppendNotOverlapping(merged, hMatches, tMatches);
        AppendNotOverlapping(merged, vMatches, tMatches);
    } else if (!lMatches.empty()) {
        merged.insert(merged.end(), lMatches.begin(), lMatches.end());
        AppendNotOverlapping(merged, hMatches, lMatches);
        AppendNotOverlapping(merged, vMatches, lMatches);
    } else if (!hMatches.empty()) {
        merged.insert(merged.end(), hMatches.begin(), hMatches.end());
        AppendNotOverlapping(merged, vMatches, hMatches);
    } else {
        merged.insert(merged.end(), vMatches.begin(), vMatches.end());
    }
    if (merged.empty()) {
        return false;
    }

    // The swapped pieces, read before anything explodes: an exploded piece's handle is empty.
    Tile* const dragged = lastSelectedTile.Get();
    Tile* const otherDragged = lastOtherSelectedTile.Get();
    bool creationPending = true;
    for (const Match& match : merged) {
        const int count = match.Size();
        // Read before anything explodes: the picked piece's cell and colour.
        Tile* picked = match.At(Core::Random::Range(0, count));
        const int pickedIndex = FindTileIndex(picked);
        const Candy* pickedCandy = AsCandy(picked);
        const CandyColor pickedColor = pickedCandy ? pickedCandy->color : CandyColor::Blue;

        if (std::any_of(match.begin(), match.end(), [](const Tile* t) { return IsSpecialCandy(t); })) {
            didAnySpecialCandyExplode = true;
        }
        for (Tile* tile : match) {
            ExplodeTile(tile, count, match.type, didAnySpecialCandyExplode);
        }
        if (!creationPending) {
            continue;
        }

        enum class Made { None, ColorBomb, Wrapped, Striped } made = Made::None;
        if (count >= 5) {
            made = (match.type == MatchType::Horizontal || match.type == MatchType::Vertical) ? Made::ColorBomb : Made::Wrapped;
        } else if (count == 4) {
            made = Made::Striped;
        } else {
            continue; // a line of three makes nothing and leaves the chance to a later match
        }

        bool hasCell = false;
        int x = 0;
        int y = 0;
        CandyColor color = CandyColor::Blue;
        if (isPlayerMatch) {
            if (dragged && match.Contains(dragged)) {
                hasCell = true;
                x = lastSelectedTileX;
                y = lastSelectedTileY;
                color = lastSelectedCandyColor;
            } else if (otherDragged && match.Contains(otherDragged)) {
                hasCell = true;
                x = lastOtherSelectedTileX;
                y = lastOtherSelectedTileY;
                color = lastOtherSelectedCandyColor;
            }
        } else if (pickedIndex >= 0) {
            hasCell = true;
            x = pickedIndex % level.width;
            y = pickedIndex / level.width;
            color = pickedColor;
        }
        creationPending = false;
        if (!hasCell || !IsInside(x, y)) {
            continue;
        }
        // A candy under ice survives its match; the new special candy takes its place rather
        // than leaving it on the board outside the grid.
        if (Tile* survivor = GetTile(x, y)) {
            ReturnTile(*survivor);
        }
        switch (made) {
        case Made::ColorBomb: CreateColorBomb(x, y); break;
        case Made::Wrapped: CreateWrappedTile(x, y, color); break;
        case Made::Striped:
            if (swapDirection == SwapDirection::Vertical) {
                CreateVerticalStripedTile(x, y, color);
            } else {
                CreateHorizontalStripedTile(x, y, color);
            }
            break;
        case Made::None: break;
        }
    }

    if (isPlayerMatch) {
        consecutiveCascades = 0;
    } else {
        const int before = consecutiveCascades++;
        if (before == 1) {
            host->ShowComplimentText(UI::ComplimentType::Good);
        } else if (before == 3) {
            host->ShowComplimentText(UI::ComplimentType::Super);
        } else if (before == 5) {
            host->ShowComplimentText(UI::ComplimentType::Yummy);
        }
    }
    PlaySound(StreakSounds[static_cast<std::size_t>(std::clamp(consecutiveCascades, 0, 7))]);
    return true;
}

} // namespace Cordelo::Game::Common
