/*
 * Turns the JSON text of a level, a game configuration or a tutorial chain into the game's own
 * structs, or into a single error string. Each public reader goes through ReadText, which parses
 * the text, hands the root to one object reader and catches what that reader throws. The object
 * readers fill a fresh struct key by key through Field and pass a location down with every nested
 * value, so that a fault names its place. Checks that need several keys at once run only after the
 * keys are read, and the first fault ends the read. Nothing is kept between calls.
 */
#include "data/JsonSerializer.h"

#include "data/TextFormat.h"
#include "engine/JsonFields.h"
#include "engine/JsonText.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

// Sections: enumeration readers; level; configuration; tutorial chain.

namespace Cordelo::Game::Common {

namespace {

using Json = nlohmann::json;

// The faults, places and scalar readers are the engine's (engine/JsonFields.h), shared with
// every other reader of our files.
using namespace Core::JsonFields;

// ---------------------------------------------------------------------------------------------
// Enumeration readers
// ---------------------------------------------------------------------------------------------

template <ReflectedEnum E>
E ReadEnum(const Json& value, const std::string& location) {
    // Accepts a member's number or its name, and for flag enumerations several names joined by
    // commas. Anything else, a floating-point number included, ends at FailType.
    const std::string typeName(EnumInfo<E>::name);
    if (value.is_number_integer() || value.is_number_unsigned()) {
        const auto raw = ReadInt(value, location);
        // The cast below checks nothing itself, so the number has to pass IsValidValue first.
        if (!IsValidValue<E>(raw)) {
            Fail(location, std::to_string(raw) + " is no value of " + typeName);
        }
        return static_cast<E>(raw);
    }
    if (!value.is_string()) {
        FailType(location, "a member name of " + typeName, value);
    }
    // A reference, not a copy: the name views cut from it below point into the JSON value, which
    // outlives this call.
    const auto& text = value.get_ref<const std::string&>();
    std::int32_t combined = 0;
    std::size_t parts = 0;
    std::size_t start = 0;
    // Each round looks up the piece up to the next comma. For "A,B" the first round takes "A" from
    // 0 and finds the comma at 1; the second takes "B" from 2, finds no comma and leaves the loop
    // with parts at 2. The pieces are not trimmed here, so a space after a comma is part of the
    // name looked up.
    while (true) {
        const auto comma = text.find(',', start);
        const auto name = std::string_view(text).substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto member = FindMember<E>(name);
        if (!member) {
            Fail(location, "unknown member " + Quoted(name) + " of " + typeName);
        }
        // With a single name this is just that member's value; with several it is the union of
        // their bits.
        combined |= static_cast<std::int32_t>(*member);
        ++parts;
        if (comma == std::string::npos) {
            break;
        }
        // After a trailing comma start equals the length of the text. That is still a valid
        // position for substr, and the next round looks up an empty name.
        start = comma + 1;
    }
    // Without this test, members 1 and 2 of a plain enumeration would merge into 3, which might be
    // a different member altogether. It runs after the loop, so an unknown name is reported before
    // a forbidden combination.
    if (parts > 1 && !EnumInfo<E>::isFlags) {
        Fail(location, Quoted(text) + " combines members, but members of " + typeName + " cannot be combined");
    }
    return static_cast<E>(combined);
}

// The "$type" of a polymorphic entry, with the namespace prefix checked and removed.
constexpr std::string_view ClassPrefix = "Cordelo.Game.Common.";

// Returns the full name with its prefix still on; ShortClassName takes that off. When the key is
// optional and absent the result is empty, which ReadScoreOverride takes as its sign of a bare
// entry.
std::string ReadTypeName(const Json& entry, const std::string& location, bool required) {
    const auto found = entry.find("$type");
    if (found == entry.end()) {
        if (required) {
            Fail(location, "missing \"$type\"");
        }
        return {};
    }
    return ReadString(*found, Child(location, "$type"));
}

// Being noreturn lets the callers end an if chain with this call: ReadGoal needs no return after
// it, and ReadTile can use its tile pointer afterwards knowing that one was made. The message
// quotes the full name, prefix included.
[[noreturn]] void FailUnknownType(const std::string& location, const std::string& typeName, std::string_view family) {
    Fail(location, "unknown \"$type\" " + Quoted(typeName) + " (expected a " + std::string(family) + " class)");
}

// "Cordelo.Game.Common.CandyTile" gives "CandyTile". A name without the prefix, or the prefix with
// nothing after it, gives an empty view, which matches no class and so ends as an unknown type.
// The view points into fullName, so callers must keep that string alive while they use the result.
std::string_view ShortClassName(const std::string& fullName) {
    if (fullName.size() > ClassPrefix.size() && fullName.compare(0, ClassPrefix.size(), ClassPrefix) == 0) {
        return std::string_view(fullName).substr(ClassPrefix.size());
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Level
// ---------------------------------------------------------------------------------------------

template <typename T>
std::unique_ptr<LevelTile> ReadTypedTile(const Json& entry, const std::string& location) {
    // Works for any tile class with an enumeration field called type. HoleTile is made directly in
    // ReadTile instead, since no type is read for it.
    auto tile = std::make_unique<T>();
    Field(entry, "type", location, [&](const Json& v, const std::string& at) {
        // decltype of the plain member access gives the declared enumeration, so each tile class
        // accepts only its own member names under the same JSON key.
        tile->type = ReadEnum<decltype(tile->type)>(v, at);
    });
    return tile;
}

std::unique_ptr<LevelTile> ReadTile(const Json& entry, const std::string& location) {
    // Has to come before RequireObject, since null is not an object. A null pointer is therefore a
    // valid entry in the tile list, and code that walks the list must test for it, as
    // RequireColourTable does.
    if (entry.is_null()) {
        return nullptr; // an empty cell: no piece, but a background
    }
    RequireObject(entry, location);
    const auto typeName = ReadTypeName(entry, location, true);
    const auto shortName = ShortClassName(typeName);
    std::unique_ptr<LevelTile> tile;
    // A new tile class needs its own branch here; until it has one, levels that use it are refused
    // as an unknown type.
    if (shortName == "CandyTile") {
        tile = ReadTypedTile<CandyTile>(entry, location);
    } else if (shortName == "SpecialCandyTile") {
        tile = ReadTypedTile<SpecialCandyTile>(entry, location);
    } else if (shortName == "SpecialBlockTile") {
        tile = ReadTypedTile<SpecialBlockTile>(entry, location);
    } else if (shortName == "CollectableTile") {
        tile = ReadTypedTile<CollectableTile>(entry, location);
    } else if (shortName == "HoleTile") {
        tile = std::make_unique<HoleTile>();
    } else {
        FailUnknownType(location, typeName, "cell");
    }
    // Read once for whichever class was made, holes included, because the field sits on the base
    // tile.
    Field(entry, "property", location, [&](const Json& v, const std::string& at) {
        tile->property = ReadEnum<PropertyType>(v, at);
    });
    return tile;
}

// For goal amounts and scores. Zero is accepted.
std::int32_t ReadAmount(const Json& value, const std::string& location) {
    const auto amount = ReadInt(value, location);
    if (amount < 0) {
        Fail(location, std::to_string(amount) + " must not be negative");
    }
    return amount;
}

// Shared by the goals that pair a kind of thing with an amount. The member pointer says which
// field of G takes the kind, and E is deduced from that field, so the names accepted always belong
// to the enumeration the goal stores.
template <typename G, typename E>
std::unique_ptr<Goal> ReadCollectGoal(const Json& entry, const std::string& location, std::string_view typeKey,
                                      E G::*typeField) {
    auto goal = std::make_unique<G>();
    Field(entry, typeKey, location, [&](const Json& v, const std::string& at) {
        (*goal).*typeField = ReadEnum<E>(v, at);
    });
    Field(entry, "amount", location, [&](const Json& v, const std::string& at) { goal->amount = ReadAmount(v, at); });
    return goal;
}

// Picks the goal class from "$type" and reads only that class's keys. A goal cannot be null,
// unlike a tile: RequireObject refuses it.
std::unique_ptr<Goal> ReadGoal(const Json& entry, const std::string& location) {
    RequireObject(entry, location);
    const auto typeName = ReadTypeName(entry, location, true);
    const auto shortName = ShortClassName(typeName);
    if (shortName == "ReachScoreGoal") {
        auto goal = std::make_unique<ReachScoreGoal>();
        Field(entry, "score", location, [&](const Json& v, const std::string& at) { goal->score = ReadAmount(v, at); });
        return goal;
    }
    // The key and the member pointer in each of these calls must name the same thing; the compiler
    // checks the pointer but not the string.
    if (shortName == "CollectCandyGoal") {
        return ReadCollectGoal(entry, location, "candyType", &CollectCandyGoal::candyType);
    }
    if (shortName == "CollectElementGoal") {
        return ReadCollectGoal(entry, location, "elementType", &CollectElementGoal::elementType);
    }
    if (shortName == "CollectSpecialBlockGoal") {
        return ReadCollectGoal(entry, location, "specialBlockType", &CollectSpecialBlockGoal::specialBlockType);
    }
    if (shortName == "CollectCollectableGoal") {
        return ReadCollectGoal(entry, location, "collectableType", &CollectCollectableGoal::collectableType);
    }
    if (shortName == "DestroyAllChocolateGoal") {
        auto goal = std::make_unique<DestroyAllChocolateGoal>();
        Field(entry, "completed", location, [&](const Json& v, const std::string& at) { goal->completed = ReadBool(v, at); });
        return goal;
    }
    FailUnknownType(location, typeName, "goal");
}

// Reads one row of the colour table. The weight test is written as "not above 0" so that a value
// that is not a number would fail it too. ScaleWeights relies on it, as it divides by the largest
// weight.
CandySpawnOption ReadSpawnOption(const Json& entry, const std::string& location) {
    RequireObject(entry, location);
    CandySpawnOption option;
    Field(entry, "color", location, [&](const Json& v, const std::string& at) { option.color = ReadEnum<CandyColor>(v, at); });
    Field(entry, "weight", location, [&](const Json& v, const std::string& at) { option.weight = ReadDouble(v, at); });
    // A weight of 0 would be refused by the randomizer only once play has begun; a negative one
    // breaks the cumulative draw. Either is a broken file, so say so at load.
    if (!(option.weight > 0.0)) {
        Fail(Child(location, "weight"), FormatShortestDouble(option.weight) + " must be above 0");
    }
    return option;
}

// Refill draws from the colour table; with too few colours for the board, every fall lines up
// again and the cascade runs on for minutes or for ever. The numbers come from bot games on
// boards of plain random candies (docs/level-format.md, Colours).
std::size_t ColoursToSettle(std::int64_t candyCells) {
    // Both limits belong to the smaller group: 15 cells need 2 colours, 16 need 3, 36 (a full 6 by
    // 6 board) still need 3, and 37 need 4.
    if (candyCells <= 15) {
        return 2;
    }
    return candyCells <= 36 ? 3 : 4;
}

// Checks that there are enough distinct colours for the board. It reads the tiles, so it must run
// after they are loaded.
void RequireColourTable(const Level& level, ColourRule rule) {
    if (level.availableCandies.empty()) {
        Fail("availableCandies", "empty; refill needs colours to draw from");
    }
    // The size of the table is compared with the number of colours needed further down, so a
    // repeated colour would count twice without adding variety. Comparing only with earlier
    // entries visits each pair once, and the fault lands on the later of the two.
    for (std::size_t i = 1; i < level.availableCandies.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (level.availableCandies[i].color == level.availableCandies[j].color) {
                Fail(Element("availableCandies", i) + ".color",
                     Quoted(std::string(MemberName(level.availableCandies[i].color))) + " is listed twice (also at [" +
                         std::to_string(j) + "])");
            }
        }
    }
    std::int64_t candyCells = 0;
    // Every cell but a hole counts, null entries and cells that start with a block included. A 9
    // by 9 board with 4 holes gives 77.
    for (const auto& tile : level.tiles) {
        candyCells += tile && tile->Kind() == LevelTileKind::Hole ? 0 : 1;
    }
    // Under any other rule one colour is enough, which the test for an empty table has already
    // settled. Under EnoughToSettle a full 6 by 6 board with 2 colours is refused, since 36 cells
    // need 3.
    const std::size_t needed = rule == ColourRule::EnoughToSettle ? ColoursToSettle(candyCells) : 1;
    if (level.availableCandies.size() < needed) {
        Fail("availableCandies", std::to_string(level.availableCandies.size()) + " colour" +
                                     (level.availableCandies.size() == 1 ? "" : "s") + " for " + std::to_string(candyCells) +
                                     (candyCells == 1 ? " cell" : " cells") + "; a board of that size needs at least " + std::to_string(needed) +
                                     " to come to rest");
    }
}

// Weights that do not add up to 1 leave the draw on the first entry (above 1) or on the heaviest
// (below): they are scaled to add up to 1, and the note says so.
void ScaleWeights(Level& level, std::string& note) {
    // Expects a table with at least one entry and only weights above 0, as RequireColourTable and
    // ReadSpawnOption ensure; otherwise heaviest could be 0 and the division below would fail.
    double total = 0.0;
    double heaviest = 0.0;
    for (const auto& option : level.availableCandies) {
        total += option.weight;
        heaviest = std::max(heaviest, option.weight);
    }
    // The tolerance lets rounded decimals through untouched: three weights of 0.33333 add up to
    // 0.99999 and stay as written, while three of 0.33 add up to 0.99 and are scaled.
    if (std::abs(total - 1.0) <= 0.0001) {
        return;
    }
    // Through the heaviest first, so that weights near the largest double cannot add up to infinity.
    double scaled = 0.0;
    // Weights 2, 1 and 1 become 1, 0.5 and 0.5 here, with scaled at 2; the next loop makes them
    // 0.5, 0.25 and 0.25. After this pass no weight is above 1, so their sum cannot exceed the
    // number of entries.
    for (auto& option : level.availableCandies) {
        option.weight /= heaviest;
        scaled += option.weight;
    }
    for (auto& option : level.availableCandies) {
        option.weight /= scaled;
    }
    // Reports the total as the file had it, taken before the weights were changed.
    note = "availableCandies: the weights add up to " + FormatShortestDouble(total) + ", not 1; scaled to add up to 1";
}

// Both ends are allowed. The key serves as the location of the fault, since the chances sit at the
// top of the level.
void RequireChance(std::int32_t value, const char* key) {
    if (value < 0 || value > 100) {
        Fail(key, std::to_string(value) + " is outside 0 to 100");
    }
}

// The count is cast to the signed type so that both sides compare as signed 64-bit numbers. The
// location is left empty because the message itself names the key.
void RequireCellCount(std::size_t count, std::int64_t cells, const char* key) {
    if (static_cast<std::int64_t>(count) != cells) {
        Fail({}, Quoted(key) + " has " + std::to_string(count) + " entries, expected " + std::to_string(cells));
    }
}

// Reads all the keys first, then checks them, then scales the weights. The checks look at the
// finished struct and not at the JSON, so they also cover a field still at its default.
Level ReadLevelObject(const Json& root, ColourRule rule, std::string& note) {
    RequireObject(root, {});
    Level level;
    // Top-level keys have no parent, so their location starts out empty.
    const std::string top;
    // Builds the callback for a plain integer field. The inner lambda refers to the field itself
    // and not to readInt's parameter, so it stays valid after readInt has returned.
    auto readInt = [](std::int32_t& target) {
        return [&target](const Json& v, const std::string& at) { target = ReadInt(v, at); };
    };
    Field(root, "id", top, readInt(level.id));
    Field(root, "width", top, readInt(level.width));
    Field(root, "height", top, readInt(level.height));
    Field(root, "tiles", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        level.tiles.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Null cells are pushed as null pointers and not skipped, so positions in tiles still
            // match the file and the count can be compared with width times height.
            level.tiles.push_back(ReadTile(entries[i], Element(at, i)));
        }
    });
    Field(root, "elements", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        level.elements.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            level.elements.push_back(ReadEnum<ElementType>(entries[i], Element(at, i)));
        }
    });
    Field(root, "limitType", top, [&](const Json& v, const std::string& at) { level.limitType = ReadEnum<LimitType>(v, at); });
    Field(root, "limit", top, readInt(level.limit));
    Field(root, "goals", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            level.goals.push_back(ReadGoal(entries[i], Element(at, i)));
        }
    });
    Field(root, "availableCandies", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            level.availableCandies.push_back(ReadSpawnOption(entries[i], Element(at, i)));
        }
    });
    Field(root, "score1", top, readInt(level.score1));
    Field(root, "score2", top, readInt(level.score2));
    Field(root, "score3", top, readInt(level.score3));
    Field(root, "awardSpecialCandies", top, [&](const Json& v, const std::string& at) { level.awardSpecialCandies = ReadBool(v, at); });
    Field(root, "awardedSpecialCandyType", top, [&](const Json& v, const std::string& at) {
        level.awardedSpecialCandyType = ReadEnum<AwardedSpecialCandyType>(v, at);
    });
    Field(root, "collectableChance", top, readInt(level.collectableChance));
    Field(root, "licoriceChance", top, readInt(level.licoriceChance));
    Field(root, "keyChance", top, readInt(level.keyChance));
    Field(root, "bonusTimeChance", top, readInt(level.bonusTimeChance));
    Field(root, "countdown5Chance", top, readInt(level.countdown5Chance));
    Field(root, "countdown10Chance", top, readInt(level.countdown10Chance));
    Field(root, "countdown15Chance", top, readInt(level.countdown15Chance));

    // Width and height are tested one by one before they are multiplied; two negative sizes would
    // otherwise give a positive cell count.
    if (level.width < 1) {
        Fail("width", std::to_string(level.width) + " must be at least 1");
    }
    if (level.height < 1) {
        Fail("height", std::to_string(level.height) + " must be at least 1");
    }
    // A limit of 0 passes.
    if (level.limit < 0) {
        Fail("limit", std::to_string(level.limit) + " must not be negative");
    }
    // Widened before the multiplication: 100000 by 100000 is 10000000000, which does not fit in 32
    // bits but does in 64.
    const auto cells = static_cast<std::int64_t>(level.width) * level.height;
    // Both lists need exactly one entry per cell, so an index valid for one is valid for the
    // other.
    RequireCellCount(level.tiles.size(), cells, "tiles");
    RequireCellCount(level.elements.size(), cells, "elements");
    RequireColourTable(level, rule);
    RequireChance(level.collectableChance, "collectableChance");
    RequireChance(level.licoriceChance, "licoriceChance");
    RequireChance(level.keyChance, "keyChance");
    RequireChance(level.bonusTimeChance, "bonusTimeChance");
    RequireChance(level.countdown5Chance, "countdown5Chance");
    RequireChance(level.countdown10Chance, "countdown10Chance");
    RequireChance(level.countdown15Chance, "countdown15Chance");
    // Comes last so that it works on a table already checked and so that a refused level leaves no
    // note behind.
    ScaleWeights(level, note);
    return level;
}

// ---------------------------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------------------------

std::unique_ptr<ScoreOverride> ReadScoreOverride(const Json& entry, const std::string& location) {
    // The same "type" key means a TileScoreType or an ElementType depending on the class, so the
    // class has to be settled first. Each branch fills the concrete object before moving it into
    // the base pointer, through which only the shared score is set.
    RequireObject(entry, location);
    const auto typeName = ReadTypeName(entry, location, false);
    std::unique_ptr<ScoreOverride> result;
    if (typeName.empty()) {
        result = std::make_unique<ScoreOverride>(); // no "$type": a bare entry that no lookup uses
    } else if (ShortClassName(typeName) == "TileScore") {
        auto tileScore = std::make_unique<TileScore>();
        Field(entry, "type", location, [&](const Json& v, const std::string& at) { tileScore->type = ReadEnum<TileScoreType>(v, at); });
        result = std::move(tileScore);
    } else if (ShortClassName(typeName) == "ElementScore") {
        auto elementScore = std::make_unique<ElementScore>();
        Field(entry, "type", location, [&](const Json& v, const std::string& at) { elementScore->type = ReadEnum<ElementType>(v, at); });
        result = std::move(elementScore);
    } else {
        // Reached only when a "$type" was given but not recognised; a misspelt class is refused
        // and not taken for a bare entry.
        FailUnknownType(location, typeName, "score");
    }
    // Read with ReadInt and not ReadAmount, so an override may be negative.
    Field(entry, "score", location, [&](const Json& v, const std::string& at) { result->score = ReadInt(v, at); });
    return result;
}

// Updates the map it is given and does not clear it. Each key is looked up whole as one
// BoosterType name, so the numbers and comma lists that ReadEnum takes are not accepted as keys.
void ReadBoosterMap(const Json& value, const std::string& location, std::map<BoosterType, std::int32_t>& target) {
    RequireObject(value, location);
    for (const auto& [key, amount] : value.items()) {
        const auto booster = FindMember<BoosterType>(key);
        if (!booster) {
            Fail(location, "unknown member " + Quoted(key) + " of BoosterType");
        }
        // Only the named boosters change; the others keep their defaults.
        target[*booster] = ReadInt(amount, Child(location, key));
    }
}

// Checks the JSON types through the scalar readers; ranges are not tested here.
ResolutionOverride ReadResolution(const Json& entry, const std::string& location) {
    RequireObject(entry, location);
    ResolutionOverride resolution;
    Field(entry, "name", location, [&](const Json& v, const std::string& at) { resolution.name = ReadString(v, at); });
    Field(entry, "width", location, [&](const Json& v, const std::string& at) { resolution.width = ReadInt(v, at); });
    Field(entry, "height", location, [&](const Json& v, const std::string& at) { resolution.height = ReadInt(v, at); });
    Field(entry, "zoomLevel", location, [&](const Json& v, const std::string& at) { resolution.zoomLevel = ReadFloat(v, at); });
    Field(entry, "canvasScalingMatch", location, [&](const Json& v, const std::string& at) {
        resolution.canvasScalingMatch = ReadFloat(v, at);
    });
    return resolution;
}

// Fills the configuration from its flat list of keys. Unlike ReadLevelObject it makes no checks
// across keys afterwards, so a fault here comes from a single value or entry.
GameConfiguration ReadConfigurationObject(const Json& root) {
    RequireObject(root, {});
    GameConfiguration config;
    const std::string top;
    auto readInt = [](std::int32_t& target) {
        return [&target](const Json& v, const std::string& at) { target = ReadInt(v, at); };
    };
    auto readString = [](std::string& target) {
        return [&target](const Json& v, const std::string& at) { target = ReadString(v, at); };
    };
    Field(root, "maxLives", top, readInt(config.maxLives));
    Field(root, "timeToNextLife", top, readInt(config.timeToNextLife));
    Field(root, "livesRefillCost", top, readInt(config.livesRefillCost));
    Field(root, "initialCoins", top, readInt(config.initialCoins));
    Field(root, "numExtraMoves", top, readInt(config.numExtraMoves));
    Field(root, "numExtraTime", top, readInt(config.numExtraTime));
    Field(root, "continueCost", top, readInt(config.continueCost));
    Field(root, "releaseDate", top, readInt(config.releaseDate));
    Field(root, "shortName", top, readString(config.shortName));
    Field(root, "version", top, readString(config.version));
    Field(root, "studio", top, readString(config.studio));
    Field(root, "urlWebsite", top, readString(config.urlWebsite));
    Field(root, "urlPrivacy", top, readString(config.urlPrivacy));
    Field(root, "urlDownloadWSA10", top, readString(config.urlDownloadWSA10));
    Field(root, "urlDownloadGooglePlay", top, readString(config.urlDownloadGooglePlay));
    Field(root, "appIdWSA10", top, readString(config.appIdWSA10));
    Field(root, "packageId", top, readString(config.packageId));
    Field(root, "defaultTileScore", top, readInt(config.defaultTileScore));
    Field(root, "specialTileScore", top, readInt(config.specialTileScore));
    Field(root, "match3TileScore", top, readInt(config.match3TileScore));
    Field(root, "match4TileScore", top, readInt(config.match4TileScore));
    Field(root, "matchLTileScore", top, readInt(config.matchLTileScore));
    Field(root, "matchTTileScore", top, readInt(config.matchTTileScore));
    Field(root, "match5TileScore", top, readInt(config.match5TileScore));
    // Entries are appended in file order, each with the class its "$type" names.
    Field(root, "scoreOverrides", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            config.scoreOverrides.push_back(ReadScoreOverride(entries[i], Element(at, i)));
        }
    });
    // The map is passed by reference so that ReadBoosterMap writes over the entries already in the
    // configuration.
    Field(root, "ingameBoosterAmount", top, [&](const Json& v, const std::string& at) {
        ReadBoosterMap(v, at, config.ingameBoosterAmount);
    });
    Field(root, "ingameBoosterCost", top, [&](const Json& v, const std::string& at) {
        ReadBoosterMap(v, at, config.ingameBoosterCost);
    });
    Field(root, "defaultZoomLevel", top, [&](const Json& v, const std::string& at) { config.defaultZoomLevel = ReadFloat(v, at); });
    Field(root, "defaultCanvasScalingMatch", top, [&](const Json& v, const std::string& at) {
        config.defaultCanvasScalingMatch = ReadFloat(v, at);
    });
    Field(root, "resolutionOverrides", top, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            config.resolutionOverrides.push_back(ReadResolution(entries[i], Element(at, i)));
        }
    });
    Field(root, "rewardedAdCoins", top, readInt(config.rewardedAdCoins));
    return config;
}

// ---------------------------------------------------------------------------------------------
// Tutorial chain
// ---------------------------------------------------------------------------------------------

// A cell is written [x, y], as the scenarios write them.
std::vector<TutorialCell> ReadCells(const Json& value, const std::string& location) {
    // Reads masked and enabled tiles alike and keeps their order, which matters for a swap step:
    // the cell to drag comes first. The size of the board is not known here, so only negative
    // coordinates can be refused, not those past the far edge.
    std::vector<TutorialCell> cells;
    const auto& entries = ReadArray(value, location);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string at = Element(location, i);
        const auto& pair = ReadArray(entries[i], at);
        // The length is tested before pair[0] and pair[1] are read, so neither index can run past
        // the end.
        if (pair.size() != 2) {
            Fail(at, "a cell is [x, y], got " + std::to_string(pair.size()) + " numbers");
        }
        // Braces evaluate left to right, so when both numbers are bad the fault names x.
        TutorialCell cell{ReadInt(pair[0], Element(at, 0)), ReadInt(pair[1], Element(at, 1))};
        if (cell.x < 0 || cell.y < 0) {
            Fail(at, "cell (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ") has a negative coordinate");
        }
        cells.push_back(cell);
    }
    return cells;
}

// Reads all the keys of a step, then checks that its trigger has the cells or the button it needs.
// The checks must stay below the reads, because they combine stepTrigger, enabledTiles and
// maskBooster.
TutorialStep ReadTutorialStep(const Json& entry, const std::string& location) {
    RequireObject(entry, location);
    TutorialStep step;
    auto readString = [](std::string& target) {
        return [&target](const Json& v, const std::string& at) { target = ReadString(v, at); };
    };
    Field(entry, "bodyKey", location, readString(step.bodyKey));
    Field(entry, "bodyValue", location, readString(step.bodyValue));
    Field(entry, "maskHeader", location, [&](const Json& v, const std::string& at) { step.maskHeader = ReadBool(v, at); });
    Field(entry, "maskBooster", location, [&](const Json& v, const std::string& at) { step.maskBooster = ReadInt(v, at); });
    Field(entry, "maskType", location, [&](const Json& v, const std::string& at) {
        step.maskType = ReadEnum<TutorialMaskType>(v, at);
    });
    Field(entry, "stepTrigger", location, [&](const Json& v, const std::string& at) {
        step.stepTrigger = ReadEnum<TutorialStepTrigger>(v, at);
    });
    Field(entry, "maskedTiles", location, [&](const Json& v, const std::string& at) { step.maskedTiles = ReadCells(v, at); });
    Field(entry, "enabledTiles", location, [&](const Json& v, const std::string& at) { step.enabledTiles = ReadCells(v, at); });

    // A step the player could never end would hold the level behind the overlay until a skip.
    const auto enabled = step.enabledTiles.size();
    const std::string enabledAt = Child(location, "enabledTiles");
    // There is no default branch: a trigger added to the enumeration passes without any check
    // until it gets a case here.
    switch (step.stepTrigger) {
    case TutorialStepTrigger::Match:
    case TutorialStepTrigger::Combo:
        // Must come before the neighbour test, which reads entries 0 and 1.
        if (enabled != 2) {
            Fail(enabledAt, "a swap step names 2 cells (the one to drag, then its neighbour), got " + std::to_string(enabled));
        }
        // The steps across and the steps down must add up to exactly 1. (2,3) and (2,4) give 0 + 1
        // and pass; the diagonal (2,3) and (3,4) gives 2, and the same cell twice gives 0, and
        // both are refused.
        if (std::abs(step.enabledTiles[0].x - step.enabledTiles[1].x) + std::abs(step.enabledTiles[0].y - step.enabledTiles[1].y) != 1) {
            Fail(enabledAt, "the two cells of a swap step are not neighbours");
        }
        break;
    case TutorialStepTrigger::BoosterUse:
        // The two cells of a booster-use step need not be neighbours.
        if (enabled != 1 && enabled != 2) {
            Fail(enabledAt, "a booster-use step names 1 or 2 cells, got " + std::to_string(enabled));
        }
        break;
    case TutorialStepTrigger::BoosterSelect:
        // Only the lower end can be checked, as the number of booster buttons is not known here.
        if (step.maskBooster < 0) {
            Fail(Child(location, "maskBooster"), "a booster-select step points at a booster button (0 or more)");
        }
        break;
    // Ends on a tap anywhere in this check's terms: it needs no cell and no button, so any
    // enabledTiles are accepted.
    case TutorialStepTrigger::Tap: break;
    }
    // Applies whatever the trigger is. Only a Custom mask is held to listing its cells.
    if (step.maskType == TutorialMaskType::Custom && step.maskedTiles.empty()) {
        Fail(Child(location, "maskedTiles"), "a Custom mask lists no cell");
    }
    return step;
}

// Steps keep the order of the file. One test after the read covers both an empty array and a chain
// whose steps were never filled.
TutorialChain ReadTutorialChainObject(const Json& root) {
    RequireObject(root, {});
    TutorialChain chain;
    Field(root, "steps", {}, [&](const Json& v, const std::string& at) {
        const auto& entries = ReadArray(v, at);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            chain.steps.push_back(ReadTutorialStep(entries[i], Element(at, i)));
        }
    });
    if (chain.steps.empty()) {
        Fail("steps", "a chain has at least one step");
    }
    return chain;
}

// ---------------------------------------------------------------------------------------------
// Shared driver
// ---------------------------------------------------------------------------------------------

template <typename T, typename ReadObject>
JsonResult<T> ReadText(std::string_view resourcePath, std::string_view text, ReadObject&& readObject) {
    // Runs one object reader over one text. The result holds either a value or an error that
    // starts with the resource path, and faults thrown by the reader do not reach the caller.
    JsonResult<T> result;
    const std::string prefix = std::string(resourcePath) + ": ";
    std::string fault;
    const auto root = Core::ParseJson(text, fault);
    if (!root) {
        result.error = prefix + "invalid JSON " + fault;
        return result;
    }
    try {
        // The reader returns a complete object before emplace stores it, so a throw half way
        // leaves the result without a value and never with a partly filled one.
        result.value.emplace(readObject(*root));
    } catch (const Core::JsonFields::Fault& fault) {
        // This fault is the thrown one and hides the string of the same name above. An empty
        // location is left out so that the message does not show a stray colon.
        result.error = prefix + (fault.location.empty() ? "" : fault.location + ": ") + fault.message;
    } catch (const Json::exception& error) {
        // Json::exception derives from std::exception, so this handler has to stand before the
        // general one to be reached.
        result.error = prefix + error.what(); // a value the library itself could not convert
    } catch (const std::exception& error) {
        result.error = prefix + error.what();
    }
    return result;
}

} // namespace

JsonResult<TutorialChain> JsonSerializer::ReadTutorialChain(std::string_view resourcePath, std::string_view text) const {
    return ReadText<TutorialChain>(resourcePath, text, ReadTutorialChainObject);
}

// The note is declared out here because ReadText passes only the root to its reader; the lambda
// brings in the colour rule and carries the note back out.
JsonResult<Level> JsonSerializer::ReadLevel(std::string_view resourcePath, std::string_view text, ColourRule colours) const {
    std::string note;
    auto read = ReadText<Level>(resourcePath, text, [&](const Json& root) { return ReadLevelObject(root, colours, note); });
    // Scaled weights are a warning and not an error: the level is still returned, with the
    // adjusted table. Nothing is logged for a level that failed, whose error the caller already
    // has.
    if (read && !note.empty()) {
        Core::Log::Warning(std::string(resourcePath) + ": " + note);
    }
    return read;
}

JsonResult<GameConfiguration> JsonSerializer::ReadGameConfiguration(std::string_view resourcePath,
                                                                    std::string_view text) const {
    return ReadText<GameConfiguration>(resourcePath, text, ReadConfigurationObject);
}

} // namespace Cordelo::Game::Common
