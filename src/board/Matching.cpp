// Match detection and the resolution pass: which lines and shapes are on the board, which swaps
// would make one, and how one pass clears them and makes at most one special candy.

#include "board/GameBoard.h"

#include "engine/Random.h"

#include <algorithm>
#include <array>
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

/// Copies the candies' colours into `grid`, `border` cells of -1 (no candy) around the board, and
/// returns its row length: the detectors read bytes instead of following every piece's pointer.
int FillColorGrid(const GameBoard& board, int border, std::vector<std::int8_t>& grid)
{
    const int width = board.Width();
    const int height = board.Height();
    const int stride = width + 2 * border;
    grid.assign(static_cast<std::size_t>(stride * (height + 2 * border)), -1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Tile* tile = board.GetTile(x, y);
            if (tile && tile->IsCandy()) {
                grid[static_cast<std::size_t>((x + border) + (y + border) * stride)] =
                    static_cast<std::int8_t>(static_cast<const Candy*>(tile)->color);
            }
        }
    }
    return stride;
}

void DetectShapes(const GameBoard& board, const std::array<ShapePattern, 4>& patterns, MatchType type,
                  std::vector<Match>& matches)
{
    // The border is as wide as the farthest required cell (three). The scratch is reused across
    // calls: the board is scanned on one thread.
    constexpr int Border = 3;
    static std::vector<std::int8_t> grid;
    const int width = board.Width();
    const int height = board.Height();
    const int stride = FillColorGrid(board, Border, grid);
    const auto at = [stride](int x, int y) { return static_cast<std::ptrdiff_t>((x + Border) + (y + Border) * stride); };
    const std::int8_t* colors = grid.data();
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const std::ptrdiff_t anchorCell = at(i, j);
            const std::int8_t color = colors[anchorCell];
            if (color < 0) {
                continue;
            }
            Tile* anchor = board.GetTile(i, j);
            for (const ShapePattern& pattern : patterns) {
                const bool fits = std::all_of(pattern.cells.begin(), pattern.cells.end(),
                                              [&](Offset o) { return colors[anchorCell + o.dx + o.dy * stride] == color; });
                if (!fits) {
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
                    while (colors[at(x, y)] == color) {
                        match.AddTile(board.GetTile(x, y));
                        x += extension.step.dx;
                        y += extension.step.dy;
                    }
                }
            }
        }
    }
}

/// Straight runs along one axis: `lines` lines of `length` cells, `cell(line, along)` maps to (x, y).
template <typename CellOf>
void DetectLines(const GameBoard& board, int lines, int length, MatchType type, CellOf cell, std::vector<Match>& matches)
{
    for (int line = 0; line < lines; ++line) {
        int along = 0;
        while (along < length - 2) {
            const auto [x, y] = cell(line, along);
            Tile* anchor = board.GetTile(x, y);
            if (anchor && anchor->IsCandy()) {
                const CandyColor color = static_cast<Candy*>(anchor)->color;
                const auto [x1, y1] = cell(line, along + 1);
                const auto [x2, y2] = cell(line, along + 2);
                if (MatchesColor(board, x1, y1, color) && MatchesColor(board, x2, y2, color)) {
                    Match& match = matches.emplace_back();
                    match.type = type;
                    int run = along;
                    while (run < length) {
                        const auto [rx, ry] = cell(line, run);
                        if (!MatchesColor(board, rx, ry, color)) {
                            break;
                        }
                        match.AddTile(board.GetTile(rx, ry));
                        ++run;
                    }
                    along = run;
                    continue;
                }
            }
            ++along;
        }
    }
}

} // namespace

// ---- Detectors ----------------------------------------------------------------------------------

void HorizontalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    DetectLines(board, board.Height(), board.Width(), MatchType::Horizontal,
                [](int line, int along) { return std::pair<int, int>{along, line}; }, matches);
}

void VerticalMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    DetectLines(board, board.Width(), board.Height(), MatchType::Vertical,
                [](int line, int along) { return std::pair<int, int>{line, along}; }, matches);
}

void TshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    DetectShapes(board, TPatterns, MatchType::TShaped, matches);
}

void LshapedMatchDetector::DetectMatches(const GameBoard& board, std::vector<Match>& matches) const
{
    DetectShapes(board, LPatterns, MatchType::LShaped, matches);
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

std::vector<GameBoard::Swap> GameBoard::DetectPossibleSwaps()
{
    std::vector<Swap> swaps;
    DetectPossibleSwaps(swaps);
    return swaps;
}

void GameBoard::DetectPossibleSwaps(std::vector<Swap>& swaps)
{
    swaps.clear();
    const int width = level.width;
    const int height = level.height;
    // The test runs on a copy of the colours with a border, so exchanging two cells and looking
    // for a line of three reads a flat array; the grid itself is never touched.
    const int stride = FillColorGrid(*this, 2, colorGrid);
    const auto at = [stride](int x, int y) { return static_cast<std::size_t>((x + 2) + (y + 2) * stride); };
    const auto hasLine = [&](std::size_t cell) {
        const std::int8_t color = colorGrid[cell];
        if (color < 0) {
            return false;
        }
        const auto same = [&](std::size_t other) { return colorGrid[other] == color; };
        int run = 1;
        for (std::size_t i = cell - 1; same(i); --i) {
            ++run;
        }
        for (std::size_t i = cell + 1; same(i); ++i) {
            ++run;
        }
        if (run >= 3) {
            return true;
        }
        const auto step = static_cast<std::size_t>(stride);
        run = 1;
        for (std::size_t i = cell - step; same(i); i -= step) {
            ++run;
        }
        for (std::size_t i = cell + step; same(i); i += step) {
            ++run;
        }
        return run >= 3;
    };
    const auto tryPair = [&](int ax, int ay, int bx, int by) {
        Tile* first = tiles[static_cast<std::size_t>(IndexOf(ax, ay))];
        Tile* second = tiles[static_cast<std::size_t>(IndexOf(bx, by))];
        if (!second) {
            return;
        }
        const std::size_t a = at(ax, ay);
        const std::size_t b = at(bx, by);
        std::swap(colorGrid[a], colorGrid[b]);
        const bool makesLine = hasLine(a) || hasLine(b);
        std::swap(colorGrid[a], colorGrid[b]);
        if (makesLine) {
            swaps.push_back({first, second});
        }
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!tiles[static_cast<std::size_t>(IndexOf(x, y))]) {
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
    horizontalMatchDetector.DetectMatches(*this, hMatches);
    verticalMatchDetector.DetectMatches(*this, vMatches);
    // Every T and L holds a line of three across and one down, so without both kinds of line
    // there is no shape to look for (the detectors only read the board).
    if (!hMatches.empty() && !vMatches.empty()) {
        tShapedMatchDetector.DetectMatches(*this, tMatches);
        lShapedMatchDetector.DetectMatches(*this, lMatches);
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
            if (match.Contains(lastSelectedTile)) {
                hasCell = true;
                x = lastSelectedTileX;
                y = lastSelectedTileY;
                color = lastSelectedCandyColor;
            } else if (match.Contains(lastOtherSelectedTile)) {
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
