#pragma once
// A text form of a board, one token per cell, for fixtures, tools and logs:
//
//   R  R  G  R
//   B- ub P:i ?
//   #  .  m3 k
//
// The grammar is in docs/board-notation.md. Parsing gives the cells and layers of a Level (the
// board builds from that as from a level file); printing reads a live board.

#include "data/Level.h"

#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

class GameBoard;

/// A parsed board, or the reason it was refused ("row 2, column 3: unknown piece 'Q'").
struct ParsedBoard {
    std::optional<Level> level;
    std::string error;
    explicit operator bool() const { return level.has_value(); }
};

/// Reads a board text into a Level's width, height, tiles and elements; every other field keeps
/// its default. Blank lines are skipped; every row must have the same number of tokens.
ParsedBoard ParseBoard(std::string_view text);

/// The board as text: one row per line, tokens padded to one width.
std::string PrintBoard(const GameBoard& board);

/// A level's cells as text (a random candy prints as "?").
std::string PrintLevel(const Level& level);

/// The token of one level cell with its layer (for messages).
std::string CellToken(const LevelTile* tile, ElementType element);

} // namespace Cordelo::Game::Common
