#pragma once
// The JSON object reader that fills the game's data records (Level, GameConfiguration) from
// their files. Keys are the records' field names, matched exactly; unknown keys are ignored and
// missing keys keep the record's defaults. A file with any fault is refused whole.

#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "data/TutorialChain.h"

#include <optional>
#include <string>
#include <string_view>

namespace Cordelo::Game::Common {

/// A record read from a file, or the one-line reason it was refused (the record is then empty,
/// never partly filled).
template <typename T>
struct JsonResult {
    std::optional<T> value;
    /// "<resource path>: <location>: <fault>", e.g.
    /// `Levels/4: availableCandies[2].color: unknown member "Purpel" of CandyColor`.
    std::string error;

    explicit operator bool() const { return value.has_value(); }
};

/// How many colours a level's table must hold. A level file must hold enough for its board to
/// come to rest; a test scenario may hold fewer, to set up a cascade on purpose (the board stops a
/// cascade that runs on too long either way).
enum class ColourRule { EnoughToSettle, AnyNumber };

/// Reads data records from JSON text. Stateless; the resource path only labels the errors.
///
/// Format rules: enumeration members by exact name; "A,B" (no spaces) is the union of two
/// members, allowed only for enumerations whose members are bits (PropertyType); a JSON integer
/// is read as a member's value (or a union of bits). Polymorphic list entries name their class
/// under "$type" ("Cordelo.Game.Common.CandyTile"). The reserved keys "$id", "$ref", "$version"
/// and "$content" are ignored like any other unknown key.
class JsonSerializer {
public:
    /// A level: also refuses lists of the wrong length, negative sizes and limits, chances
    /// outside 0 to 100, colour weights of 0 or below, an empty colour table, a colour listed
    /// twice and (by the rule) fewer colours than the board needs to come to rest. Weights that
    /// do not add up to 1 are scaled so that they do, with a logged warning.
    JsonResult<Level> ReadLevel(std::string_view resourcePath, std::string_view text,
                                ColourRule colours = ColourRule::EnoughToSettle) const;
    /// The game configuration.
    JsonResult<GameConfiguration> ReadGameConfiguration(std::string_view resourcePath, std::string_view text) const;

    /// A tutorial chain: also refuses an empty chain, negative cells, a match or combo step
    /// without exactly two enabled cells (the cell to drag, then its neighbour), a booster-use
    /// step without one or two, and a booster-select step that points at no booster button.
    /// Whether the cells lie on the level's board is checked when the chain is played.
    JsonResult<TutorialChain> ReadTutorialChain(std::string_view resourcePath, std::string_view text) const;

    /// ReadLevel or ReadGameConfiguration by record type, for generic loaders.
    template <typename T>
    JsonResult<T> Read(std::string_view resourcePath, std::string_view text) const;
};

template <>
inline JsonResult<Level> JsonSerializer::Read<Level>(std::string_view resourcePath, std::string_view text) const {
    return ReadLevel(resourcePath, text);
}

template <>
inline JsonResult<GameConfiguration> JsonSerializer::Read<GameConfiguration>(std::string_view resourcePath,
                                                                             std::string_view text) const {
    return ReadGameConfiguration(resourcePath, text);
}

template <>
inline JsonResult<TutorialChain> JsonSerializer::Read<TutorialChain>(std::string_view resourcePath,
                                                                     std::string_view text) const {
    return ReadTutorialChain(resourcePath, text);
}

} // namespace Cordelo::Game::Common
