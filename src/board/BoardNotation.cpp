/*
 * Converts between board text and cells, in both directions, through one set of word tables, so a
 * word added to a table is at once read and printed. Reading goes from lines to tokens: ParseBoard
 * splits the text, ParseToken takes the layer and property off a token, and ParsePiece names what
 * is left. Printing builds the same token from a live board or from a Level, then Layout pads the
 * tokens into columns. The first fault stops the reading and leaves the result without a level.
 */
#include "board/BoardNotation.h"

#include "board/GameBoard.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace Cordelo::Game::Common {

namespace {

// A letter's position is its CandyColor value, so the order must follow that enum: 'B' is 0 and
// 'R' is 4. ParsePiece also uses the position to compute CandyType and SpecialCandyType values.
// The letters are upper case, which keeps them apart from the lower-case block and collectable
// words.
constexpr std::string_view ColorLetters = "BGOPRY";

// ---- Vocabulary -----------------------------------------------------------------------------

struct BlockWord {
    std::string_view word;
    SpecialBlockType type;
};
// The array size is written out, so it must grow with the list. A size larger than the list would
// leave entries with an empty word, which would match the empty piece of a token such as ":i".
constexpr std::array<BlockWord, 14> BlockWords{{
    {"m1", SpecialBlockType::Marshmallow1}, {"m2", SpecialBlockType::Marshmallow2}, {"m3", SpecialBlockType::Marshmallow3},
    {"m4", SpecialBlockType::Marshmallow4}, {"m5", SpecialBlockType::Marshmallow5}, {"ch", SpecialBlockType::Chocolate},
    {"ub", SpecialBlockType::Unbreakable}, {"li", SpecialBlockType::Licorice}, {"c1", SpecialBlockType::Cupcake1},
    {"c2", SpecialBlockType::Cupcake2}, {"c3", SpecialBlockType::Cupcake3}, {"c4", SpecialBlockType::Cupcake4},
    {"c5", SpecialBlockType::Cupcake5}, {"lk", SpecialBlockType::Lock},
}};

struct CollectableWord {
    std::string_view word;
    CollectableType type;
};
constexpr std::array<CollectableWord, 5> CollectableWords{{
    {"fc", CollectableType::Cherry}, {"fw", CollectableType::Watermelon}, {"fa", CollectableType::Apple},
    {"fs", CollectableType::Strawberry}, {"k", CollectableType::Key},
}};

struct LayerWord {
    char letter;
    ElementType type;
};
// Case matters here: 'i' is Ice and 'I' is Ice2, 's' is Syrup1 and 'S' is Syrup2.
constexpr std::array<LayerWord, 5> LayerWords{{
    {'h', ElementType::Honey}, {'i', ElementType::Ice}, {'I', ElementType::Ice2}, {'s', ElementType::Syrup1}, {'S', ElementType::Syrup2},
}};

struct PropertyWord {
    std::string_view word;
    PropertyType type;
};
constexpr std::array<PropertyWord, 4> PropertyWords{{
    {"t", PropertyType::BonusTime}, {"5", PropertyType::Countdown5}, {"10", PropertyType::Countdown10}, {"15", PropertyType::Countdown15},
}};

// A colour outside the six gives '?' instead of reading past the letters. A negative value turns
// into a huge index and takes the same way out.
char ColorLetter(CandyColor color)
{
    const auto index = static_cast<std::size_t>(color);
    return index < ColorLetters.size() ? ColorLetters[index] : '?';
}

std::optional<CandyColor> ColorFromLetter(char letter)
{
    const auto found = ColorLetters.find(letter);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<CandyColor>(found);
}

// ---- Parsing --------------------------------------------------------------------------------

struct Cell {
    // Null for an empty cell. The layer is kept apart from the piece, so an empty cell or a hole
    // can carry one too, as in ".:h".
    std::unique_ptr<LevelTile> tile;
    ElementType element = ElementType::None;
};

template <typename T>
std::unique_ptr<LevelTile> Make(auto type)
{
    auto tile = std::make_unique<T>();
    tile->type = type;
    return tile;
}

/// The piece part of a token; empty result with `error` set when it names nothing.
std::unique_ptr<LevelTile> ParsePiece(std::string_view piece, bool& isEmpty, std::string& error)
{
    // A null result has two meanings, an empty cell or an unknown piece, and this flag tells them
    // apart for ParseToken.
    isEmpty = false;
    if (piece == ".") {
        isEmpty = true;
        return nullptr;
    }
    if (piece == "#") {
        return std::make_unique<HoleTile>();
    }
    if (piece == "?") {
        return Make<CandyTile>(CandyType::RandomCandy);
    }
    if (piece == "*") {
        return Make<SpecialCandyTile>(SpecialCandyType::ColorBomb);
    }
    // Colours are tried before the word tables. A colour letter with an unknown second character,
    // such as "Rx", drops through to the tables, matches nothing there and ends as an unknown
    // piece.
    if (!piece.empty()) {
        if (const auto color = ColorFromLetter(piece[0])) {
            const int value = static_cast<int>(*color);
            if (piece.size() == 1) {
                return Make<CandyTile>(static_cast<CandyType>(value));
            }
            if (piece.size() == 2) {
                // SpecialCandyType holds runs of six in colour order: horizontal stripes from 0,
                // vertical from 6, wrapped from 12. "G|" is 1 + 6 = 7 and "P@" is 3 + 12 = 15.
                // Reordering that enum or adding a colour breaks these offsets.
                switch (piece[1]) {
                case '-': return Make<SpecialCandyTile>(static_cast<SpecialCandyType>(value));
                case '|': return Make<SpecialCandyTile>(static_cast<SpecialCandyType>(value + 6));
                case '@': return Make<SpecialCandyTile>(static_cast<SpecialCandyType>(value + 12));
                default: break;
                }
            }
        }
    }
    for (const auto& word : BlockWords) {
        if (piece == word.word) {
            return Make<SpecialBlockTile>(word.type);
        }
    }
    for (const auto& word : CollectableWords) {
        if (piece == word.word) {
            return Make<CollectableTile>(word.type);
        }
    }
    error = "unknown piece '" + std::string(piece) + "'";
    return nullptr;
}

bool ParseToken(std::string_view token, Cell& cell, std::string& error)
{
    // piece [":" layer] ["+" property]
    std::string_view property;
    // The property is cut off first because it comes last: "R:i+5" gives property "5" and leaves
    // "R:i", which then splits into "R" and "i". Written the other way round, "R+5:i" has the
    // property "5:i" and is refused.
    if (const auto plus = token.find('+'); plus != std::string_view::npos) {
        property = token.substr(plus + 1);
        token = token.substr(0, plus);
    }
    std::string_view layer;
    if (const auto colon = token.find(':'); colon != std::string_view::npos) {
        layer = token.substr(colon + 1);
        token = token.substr(0, colon);
    }
    bool isEmpty = false;
    cell.tile = ParsePiece(token, isEmpty, error);
    // The error text is already set by ParsePiece at this point.
    if (!cell.tile && !isEmpty) {
        return false;
    }
    if (!layer.empty()) {
        // The length test comes first, so a layer of two letters is refused rather than judged by
        // its first one.
        const auto found = std::find_if(LayerWords.begin(), LayerWords.end(), [&](const LayerWord& w) { return layer.size() == 1 && w.letter == layer[0]; });
        if (found == LayerWords.end()) {
            error = "unknown layer '" + std::string(layer) + "'";
            return false;
        }
        cell.element = found->type;
    }
    if (!property.empty()) {
        const auto found = std::find_if(PropertyWords.begin(), PropertyWords.end(), [&](const PropertyWord& w) { return w.word == property; });
        if (found == PropertyWords.end()) {
            error = "unknown property '" + std::string(property) + "'";
            return false;
        }
        // The null test must come before Kind(), since an empty cell has no tile. A random candy
        // "?" is a CandyTile as well, so it may carry a property.
        if (!cell.tile || cell.tile->Kind() != LevelTileKind::Candy) {
            error = "a property needs a plain candy";
            return false;
        }
        cell.tile->property = found->type;
    }
    return true;
}

// ---- Printing -------------------------------------------------------------------------------

std::string PieceToken(const Tile& tile)
{
    // Kind() decides which cast is valid, so a new kind needs its own case here. A piece that
    // finds no word prints as "!", which ParsePiece does not know: such a board can be read by eye
    // but is refused when parsed.
    switch (tile.Kind()) {
    case TileKind::Candy: return std::string(1, ColorLetter(static_cast<const Candy&>(tile).color));
    case TileKind::StripedCandy: {
        const auto& striped = static_cast<const StripedCandy&>(tile);
        return std::string(1, ColorLetter(striped.color)) + (striped.direction == StripeDirection::Horizontal ? "-" : "|");
    }
    case TileKind::WrappedCandy: return std::string(1, ColorLetter(static_cast<const Candy&>(tile).color)) + "@";
    case TileKind::ColorBomb: return "*";
    case TileKind::SpecialBlock: {
        const auto type = static_cast<const SpecialBlock&>(tile).type;
        for (const auto& word : BlockWords) {
            if (word.type == type) {
                return std::string(word.word);
            }
        }
        break;
    }
    case TileKind::Collectable:
    case TileKind::Key: {
        // Key derives from Collectable, so one cast serves both kinds and the type picks the word:
        // "k" for a key, "fc" for a cherry.
        const auto type = static_cast<const Collectable&>(tile).type;
        for (const auto& word : CollectableWords) {
            if (word.type == type) {
                return std::string(word.word);
            }
        }
        break;
    }
    }
    return "!";
}

// Writes the layer before the property, the order ParseToken needs. None is in neither table, so a
// bare cell gets no suffix, while ice with a five-count gives ":i+5".
std::string Decorations(ElementType element, PropertyType property)
{
    std::string text;
    for (const auto& word : LayerWords) {
        if (word.type == element) {
            text += ':';
            text += word.letter;
        }
    }
    for (const auto& word : PropertyWords) {
        if (word.type == property) {
            text += '+';
            text += word.word;
        }
    }
    return text;
}

// The counterpart of PieceToken for level data, where a candy may have no fixed colour yet:
// ColorOf then gives no value and the token is "?".
std::string LevelPieceToken(const LevelTile* tile)
{
    if (!tile) {
        return ".";
    }
    switch (tile->Kind()) {
    case LevelTileKind::Hole: return "#";
    case LevelTileKind::Candy: {
        const auto color = ColorOf(tile->As<CandyTile>()->type);
        return color ? std::string(1, ColorLetter(*color)) : "?";
    }
    case LevelTileKind::SpecialCandy: {
        const auto type = tile->As<SpecialCandyTile>()->type;
        // The letter is worked out before the kind is known; the colour bomb case leaves it
        // unused.
        const char letter = ColorLetter(ColorOf(type));
        switch (KindOf(type)) {
        case SpecialCandyKind::HorizontalStriped: return std::string(1, letter) + "-";
        case SpecialCandyKind::VerticalStriped: return std::string(1, letter) + "|";
        case SpecialCandyKind::Wrapped: return std::string(1, letter) + "@";
        case SpecialCandyKind::ColorBomb: return "*";
        }
        break;
    }
    case LevelTileKind::SpecialBlock:
        for (const auto& word : BlockWords) {
            if (word.type == tile->As<SpecialBlockTile>()->type) {
                return std::string(word.word);
            }
        }
        break;
    case LevelTileKind::Collectable:
        for (const auto& word : CollectableWords) {
            if (word.type == tile->As<CollectableTile>()->type) {
                return std::string(word.word);
            }
        }
        break;
    }
    return "!";
}

// Pads each token to the widest one plus a space, except the last of a row, which gets a line
// break. With width 3 and the tokens "R", "ub" and "P:i" the widest is 3, so "R" is followed by
// three spaces and "ub" by two. The width must not be zero because it divides the index; both
// callers return early for that.
std::string Layout(const std::vector<std::string>& tokens, int width)
{
    std::size_t widest = 1;
    for (const auto& token : tokens) {
        widest = std::max(widest, token.size());
    }
    std::string text;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool rowEnd = (static_cast<int>(i) + 1) % width == 0;
        text += tokens[i];
        if (!rowEnd) {
            text.append(widest + 1 - tokens[i].size(), ' ');
        } else {
            text += '\n';
        }
    }
    return text;
}

} // namespace

ParsedBoard ParseBoard(std::string_view text)
{
    ParsedBoard result;
    std::vector<std::vector<Cell>> rows;
    std::istringstream lines{std::string(text)};
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string token;
        std::vector<Cell> row;
        while (words >> token) {
            Cell cell;
            std::string error;
            if (!ParseToken(token, cell, error)) {
                // Rows and columns count from 1. The row number comes from the rows kept so far,
                // so blank lines do not add to it.
                result.error = "row " + std::to_string(rows.size() + 1) + ", column " + std::to_string(row.size() + 1) + ": " + error;
                return result;
            }
            row.push_back(std::move(cell));
        }
        if (row.empty()) {
            continue;
        }
        // The first row that is not blank sets the width for the whole board.
        if (!rows.empty() && row.size() != rows.front().size()) {
            result.error = "row " + std::to_string(rows.size() + 1) + " has " + std::to_string(row.size()) + " cells, the first row " +
                           std::to_string(rows.front().size());
            return result;
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty()) {
        result.error = "the board text holds no cells";
        return result;
    }
    Level level;
    level.height = static_cast<int>(rows.size());
    level.width = static_cast<int>(rows.front().size());
    // Cells are stored row by row, so the cell at (x, y) lands at index y * width + x: with width
    // 4, (2, 1) is entry 6. Tiles and elements get one entry per cell, empty cells included, which
    // keeps the two lists in step.
    for (auto& row : rows) {
        for (auto& cell : row) {
            level.tiles.push_back(std::move(cell.tile));
            level.elements.push_back(cell.element);
        }
    }
    // Moved rather than copied, because the level owns its tiles through unique pointers.
    result.level = std::move(level);
    return result;
}

std::string PrintBoard(const GameBoard& board)
{
    std::vector<std::string> tokens;
    const int width = board.Width();
    const int height = board.Height();
    if (width <= 0 || height <= 0) {
        return {};
    }
    tokens.reserve(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Tile* tile = board.GetTile(x, y);
            // The hole test comes first, since a cell without a piece would otherwise print as
            // ".".
            std::string token = board.IsHole(x, y) ? "#" : (tile ? PieceToken(*tile) : ".");
            // The mark is an object of its own hung on the piece, and most pieces may have none,
            // so both pointers are tested.
            const PropertyType property = tile && tile->property ? tile->property->type : PropertyType::None;
            tokens.push_back(token + Decorations(board.GetElement(x, y), property));
        }
    }
    return Layout(tokens, width);
}

std::string PrintLevel(const Level& level)
{
    std::vector<std::string> tokens;
    if (level.width <= 0 || level.height <= 0) {
        return {};
    }
    for (int y = 0; y < level.height; ++y) {
        for (int x = 0; x < level.width; ++x) {
            const LevelTile* tile = level.TileAt(x, y);
            tokens.push_back(CellToken(tile, level.ElementAt(x, y)));
        }
    }
    return Layout(tokens, level.width);
}

std::string CellToken(const LevelTile* tile, ElementType element)
{
    // Mirrors the rule in ParseToken that only a plain candy takes a property. A property set on
    // another kind of tile is left out, so the token stays one the parser accepts.
    const bool plain = tile && tile->Kind() == LevelTileKind::Candy;
    return LevelPieceToken(tile) + Decorations(element, plain ? tile->property : PropertyType::None);
}

} // namespace Cordelo::Game::Common
