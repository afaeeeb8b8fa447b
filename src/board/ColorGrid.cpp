// The colour grid of the board's cells: its layout, the masks made from it, and the check that it
// still says what the pieces say.

#include "board/ColorGrid.h"

#include <algorithm>
#include <cstring>

namespace Cordelo::Game::Common {

void ColorGrid::Reset(int width, int height)
{
    bytes.fill(Empty);
    cellOfBit = {};
    stride = 0;
    positions.assign(static_cast<std::size_t>(std::max(width, 0) * std::max(height, 0)), 0);
    if (!Fits(width, height)) {
        return;
    }
    stride = width + SpareColumns;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int bit = x + y * stride;
            positions[static_cast<std::size_t>(x + y * width)] = static_cast<std::uint8_t>(bit);
            cellOfBit[static_cast<std::size_t>(bit)] = static_cast<std::uint8_t>(x + y * width);
        }
    }
}

ColorGrid::Masks ColorGrid::MakeMasks() const
{
    // The three low bits of the bytes become three bit planes, eight cells at a time: a multiply
    // gathers the low bit of each of eight bytes into one byte (byte j to bit j; the partial
    // products below the top byte never carry into it).
    constexpr std::uint64_t LowBits = 0x0101010101010101u;
    constexpr std::uint64_t Gather = 0x0102040810204080u;
    std::array<std::array<std::uint64_t, 2>, 3> planes{};
    for (std::size_t chunk = 0; chunk < bytes.size() / 8; ++chunk) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, bytes.data() + chunk * 8, sizeof eight);
        const std::size_t word = chunk / 8;
        const unsigned shift = static_cast<unsigned>(chunk % 8) * 8;
        for (std::size_t plane = 0; plane < 3; ++plane) {
            planes[plane][word] |= (((eight >> plane) & LowBits) * Gather >> 56) << shift;
        }
    }
    const auto join = [](const std::array<std::uint64_t, 2>& words) { return static_cast<BoardBits>(words[1]) << 64 | words[0]; };
    const BoardBits bit0 = join(planes[0]);
    const BoardBits bit1 = join(planes[1]);
    const BoardBits bit2 = join(planes[2]);
    Masks masks;
    for (std::size_t color = 0; color < ColorCount; ++color) {
        masks.colors[color] = ((color & 1) != 0 ? bit0 : ~bit0) & ((color & 2) != 0 ? bit1 : ~bit1) & ((color & 4) != 0 ? bit2 : ~bit2);
    }
    masks.occupied = ~(bit0 & bit1 & bit2);
    return masks;
}

std::string ColorGrid::FindMismatch(const std::vector<Tile*>& tiles, int width) const
{
    if (!Kept()) {
        return {};
    }
    if (tiles.size() != positions.size()) {
        return "the colour grid is for " + std::to_string(positions.size()) + " cells, the board has " +
               std::to_string(tiles.size());
    }
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        if (bytes[positions[index]] != KindOf(tiles[index])) {
            return "the colour grid missed a change of the cell (" + std::to_string(static_cast<int>(index) % width) + ", " +
                   std::to_string(static_cast<int>(index) / width) + ")";
        }
    }
    return {};
}

} // namespace Cordelo::Game::Common
