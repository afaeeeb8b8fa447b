#pragma once
// Matches found on the board and the four detectors that find them. Detection only reads the grid
// and fills buffers the caller keeps, so a resolution pass allocates nothing once warmed up.

#include "data/Enums.h"

#include <array>
#include <vector>

namespace Cordelo::Game::Common {

class GameBoard;
class Tile;

/// One detected line or shape: its pieces in the order they were found.
class Match {
public:
    /// Longest match kept: a T or L whose arms run the whole of a large board still fits.
    static constexpr int Capacity = 64;

    MatchType type = MatchType::Horizontal;

    /// Appends a piece; detectors never pass duplicates. Beyond Capacity pieces are dropped.
    void AddTile(Tile* tile)
    {
        if (count < Capacity) {
            storage[static_cast<std::size_t>(count++)] = tile;
        }
    }
    bool Contains(const Tile* tile) const
    {
        for (int i = 0; i < count; ++i) {
            if (storage[static_cast<std::size_t>(i)] == tile) {
                return true;
            }
        }
        return false;
    }
    int Size() const { return count; }
    Tile* At(int index) const { return storage[static_cast<std::size_t>(index)]; }
    Tile* const* begin() const { return storage.data(); }
    Tile* const* end() const { return storage.data() + count; }

private:
    std::array<Tile*, Capacity> storage{};
    int count = 0;
};

/// Finds the matches of one shape. Stateless.
class MatchDetector {
public:
    virtual ~MatchDetector() = default;
    /// Appends this detector's matches to `matches`, in its scan order.
    virtual void DetectMatches(const GameBoard& board, std::vector<Match>& matches) const = 0;
    /// The same into a new list.
    std::vector<Match> DetectMatches(const GameBoard& board) const
    {
        std::vector<Match> matches;
        DetectMatches(board, matches);
        return matches;
    }
};

/// Maximal runs of three or more along rows, left to right, rows top to bottom.
class HorizontalMatchDetector final : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& matches) const override;
};

/// Maximal runs of three or more down columns, top to bottom, columns left to right.
class VerticalMatchDetector final : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& matches) const override;
};

/// T shapes: a bar of three crossing a stem of at least two, four orientations per anchor.
class TshapedMatchDetector final : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& matches) const override;
};

/// L shapes: two arms of at least three meeting at the anchor, four orientations per anchor.
class LshapedMatchDetector final : public MatchDetector {
public:
    using MatchDetector::DetectMatches;
    void DetectMatches(const GameBoard& board, std::vector<Match>& matches) const override;
};

} // namespace Cordelo::Game::Common
