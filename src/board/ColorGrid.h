#pragma once
// The colour of every cell of the board, one byte each, kept up to date by the board wherever a
// cell changes, and laid out as the possible-swap search's bit masks are: the search makes its
// mask per colour from these bytes, eight cells at a time, instead of visiting every piece and
// its colour.

#include "board/Tile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Game::Common {

/// A whole board as one 128-bit number: cell (x, y) is bit x + y * (width + SpareColumns).
__extension__ using BoardBits = unsigned __int128;

class ColorGrid {
public:
    /// Candy colours with a mask each; a candy of any other colour counts as occupied only.
    static constexpr std::size_t ColorCount = 6;
    /// Empty cells after each row: a shift by up to three columns to either side reads a spare
    /// bit rather than the next row's first cells.
    static constexpr int SpareColumns = 3;

    /// The board as the search reads it: the cells of each colour, and every occupied cell.
    struct Masks {
        std::array<BoardBits, ColorCount> colors{};
        BoardBits occupied = 0;
    };

    /// True when a board of this size fits the masks (9 x 9 needs 108 bits).
    static bool Fits(int width, int height) { return width > 0 && height > 0 && height * (width + SpareColumns) <= 128; }

    /// An empty grid for an empty board of this size. A board that does not fit keeps none:
    /// Kept() is false and Set does nothing.
    void Reset(int width, int height);
    bool Kept() const { return stride != 0; }

    /// Cell `index` (x + y * width) now holds `piece`, or nothing when it is null. One byte
    /// written: the board calls it for every piece that moves.
    void Set(std::size_t index, const Tile* piece) { bytes[positions[index]] = KindOf(piece); }

    /// The piece of cell `from` moved to cell `to`, leaving `from` empty: its byte moves with it.
    void Move(std::size_t from, std::size_t to)
    {
        bytes[positions[to]] = bytes[positions[from]];
        bytes[positions[from]] = Empty;
    }

    /// The masks of the grid as it stands.
    Masks MakeMasks() const;
    /// Bits from one row to the next.
    int Stride() const { return stride; }
    /// The grid index (x + y * width) of a bit of a cell.
    int CellOfBit(int bit) const { return cellOfBit[static_cast<std::size_t>(bit)]; }

    /// What is wrong with the grid for `tiles` (the board's cells, `width` a row), one line, or ""
    /// when it says what the pieces say.
    std::string FindMismatch(const std::vector<Tile*>& tiles, int width) const;

private:
    /// A cell's byte: its candy's colour, or one of these. Empty has all three low bits set, so
    /// the spare cells, which are empty, never match a colour.
    static constexpr std::uint8_t Colorless = ColorCount;
    static constexpr std::uint8_t Empty = 7;

    static std::uint8_t KindOf(const Tile* piece)
    {
        if (!piece) {
            return Empty;
        }
        if (!piece->IsCandy()) {
            return Colorless;
        }
        const auto color = static_cast<std::size_t>(static_cast<const Candy*>(piece)->color);
        return color < ColorCount ? static_cast<std::uint8_t>(color) : Colorless;
    }

    /// One byte per bit of the masks; the spare columns and the bits after the last row stay Empty.
    alignas(8) std::array<std::uint8_t, 128> bytes{};
    /// The byte of each cell (x + y * width); all 0 for a board the grid does not keep, whose
    /// writes all land on that one byte, never read.
    std::vector<std::uint8_t> positions;
    std::array<std::uint8_t, 128> cellOfBit{};
    int stride = 0;
};

} // namespace Cordelo::Game::Common
