// The JSON reader's format rules and its refusals, on small inline files and on the fixtures.

#include "data/JsonSerializer.h"
#include "engine/Log.h"
#include "support/DataTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace Cordelo::Game::Common {
namespace {

using Json = nlohmann::json;
using Testing::ReadFixture;

// The reader compares the whole name, prefix included: "Other.CandyTile" is refused further down
// although CandyTile itself is a known class.
constexpr const char* Prefix = "Cordelo.Game.Common.";

// A null type leaves the "type" key out altogether, as for a hole, which needs none. Taking Json
// and not a string lets callers give the member by name ("RandomCandy") or by number (18).
Json Cell(const std::string& cls, Json type = nullptr) {
    Json cell = {{"$type", Prefix + cls}, {"property", "None"}};
    if (!type.is_null()) {
        cell["type"] = type;
    }
    return cell;
}

// A valid 2 x 1 level that each case breaks or bends in one place.
Json SmallLevel() {
    // In these nested braces the JSON library turns a list into an object when each of its
    // elements is a pair starting with a string, and into an array otherwise. That is why a list
    // holding one object, such as the goals, needs an extra pair of braces.
    return {
        {"id", 1}, {"width", 2}, {"height", 1},
        {"tiles", {Cell("CandyTile", "RandomCandy"), Cell("HoleTile")}},
        {"elements", {"None", "Honey"}},
        {"limitType", "Moves"}, {"limit", 10},
        {"goals", {{{"$type", std::string(Prefix) + "ReachScoreGoal"}, {"score", 100}}}},
        {"availableCandies", {{{"color", "Blue"}, {"weight", 0.5}}, {{"color", "Red"}, {"weight", 0.5}}}},
    };
}

// The change works on a fresh copy of the level, so cases cannot affect each other. The result is
// written out as text and read back, which takes each case through the parser as well as through
// the checks on fields.
JsonResult<Level> ReadSmall(const std::function<void(Json&)>& change, const std::string& path = "Levels/1") {
    Json level = SmallLevel();
    change(level);
    return JsonSerializer{}.ReadLevel(path, level.dump());
}

// ---------------------------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------------------------

struct RefusalCase {
    // Also becomes part of the test's name, see the instantiation below.
    const char* name;
    std::function<void(Json&)> change;
    const char* expectedError; // the whole message after "Levels/1: "
};

class LevelRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(LevelRefusal, RefusesTheWholeFileWithOneLineNamingTheFault) {
    const auto& param = GetParam();
    const auto result = ReadSmall(param.change);
    // An error must come without a value: a level read halfway is never handed out.
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(result.error, std::string("Levels/1: ") + param.expectedError);
}

// Each case puts one fault into SmallLevel, and the expected text starts with the path to it, such
// as tiles[0].type. List lengths are held against width times height, here 2 x 1 = 2, and an
// absent list counts as 0 entries. An absent height likewise reads as 0 and fails the minimum of
// 1. Names quoted from the file have line breaks, tabs and quotes escaped and are cut when long,
// so that the message stays one short line.
const RefusalCase RefusalCases[] = {
    {"ShortElements", [](Json& l) { l["elements"] = {"None"}; }, "\"elements\" has 1 entries, expected 2"},
    {"LongTiles", [](Json& l) { l["tiles"].push_back(Cell("HoleTile")); }, "\"tiles\" has 3 entries, expected 2"},
    {"MissingTiles", [](Json& l) { l.erase("tiles"); }, "\"tiles\" has 0 entries, expected 2"},
    {"TileWithoutType", [](Json& l) { l["tiles"][1].erase("$type"); }, "tiles[1]: missing \"$type\""},
    {"UnknownTileClass", [](Json& l) { l["tiles"][0]["$type"] = "Cordelo.Game.Common.Foo"; },
     "tiles[0]: unknown \"$type\" \"Cordelo.Game.Common.Foo\" (expected a cell class)"},
    {"CellClassOutsideTheNamespace", [](Json& l) { l["tiles"][0]["$type"] = "Other.CandyTile"; },
     "tiles[0]: unknown \"$type\" \"Other.CandyTile\" (expected a cell class)"},
    {"GoalNamingACellClass", [](Json& l) { l["goals"][0]["$type"] = "Cordelo.Game.Common.CandyTile"; },
     "goals[0]: unknown \"$type\" \"Cordelo.Game.Common.CandyTile\" (expected a goal class)"},
    {"MisspelledColour", [](Json& l) { l["availableCandies"][1]["color"] = "Purpel"; },
     "availableCandies[1].color: unknown member \"Purpel\" of CandyColor"},
    {"MemberNamesAreCaseSensitive", [](Json& l) { l["availableCandies"][0]["color"] = "blue"; },
     "availableCandies[0].color: unknown member \"blue\" of CandyColor"},
    {"NumberThatIsNoMember", [](Json& l) { l["tiles"][0]["type"] = 7; }, "tiles[0].type: 7 is no value of CandyType"},
    {"NegativeMemberNumber", [](Json& l) { l["limitType"] = -1; }, "limitType: -1 is no value of LimitType"},
    {"CombinedMembersOfAPlainEnumeration", [](Json& l) { l["elements"][1] = "Honey,Ice"; },
     "elements[1]: \"Honey,Ice\" combines members, but members of ElementType cannot be combined"},
    {"SpaceInACombination", [](Json& l) { l["tiles"][0]["property"] = "BonusTime, Countdown5"; },
     "tiles[0].property: unknown member \" Countdown5\" of PropertyType"},
    {"NumberThatIsNoUnionOfBits", [](Json& l) { l["tiles"][0]["property"] = 16; },
     "tiles[0].property: 16 is no value of PropertyType"},
    {"EmptyMemberName", [](Json& l) { l["limitType"] = ""; }, "limitType: unknown member \"\" of LimitType"},
    {"EnumerationAsBoolean", [](Json& l) { l["limitType"] = true; },
     "limitType: expected a member name of LimitType, got a boolean"},
    {"IntegerAsString", [](Json& l) { l["width"] = "9"; }, "width: expected an integer, got a string"},
    {"IntegerWithFraction", [](Json& l) { l["limit"] = 2.5; }, "limit: expected an integer, got a number with a fraction"},
    {"IntegerBeyond32Bits", [](Json& l) { l["score1"] = 3000000000LL; }, "score1: 3000000000 does not fit a 32-bit integer"},
    {"FlagAsNumber", [](Json& l) { l["awardSpecialCandies"] = 1; }, "awardSpecialCandies: expected true or false, got an integer"},
    {"ListAsObject", [](Json& l) { l["goals"] = Json::object(); }, "goals: expected an array, got an object"},
    {"CellAsString", [](Json& l) { l["tiles"][0] = "CandyTile"; }, "tiles[0]: expected an object, got a string"},
    {"WeightAsString", [](Json& l) { l["availableCandies"][0]["weight"] = "0.5"; },
     "availableCandies[0].weight: expected a number, got a string"},
    {"ZeroWeight", [](Json& l) { l["availableCandies"][0]["weight"] = 0; }, "availableCandies[0].weight: 0 must be above 0"},
    {"NegativeWeight", [](Json& l) { l["availableCandies"][1]["weight"] = -0.5; },
     "availableCandies[1].weight: -0.5 must be above 0"},
    {"ChanceAbove100", [](Json& l) { l["licoriceChance"] = 101; }, "licoriceChance: 101 is outside 0 to 100"},
    {"NegativeChance", [](Json& l) { l["countdown15Chance"] = -1; }, "countdown15Chance: -1 is outside 0 to 100"},
    {"NegativeLimit", [](Json& l) { l["limit"] = -3; }, "limit: -3 must not be negative"},
    {"NegativeGoalAmount",
     [](Json& l) { l["goals"][0] = {{"$type", std::string(Prefix) + "CollectCandyGoal"}, {"candyType", "Red"}, {"amount", -2}}; },
     "goals[0].amount: -2 must not be negative"},
    {"ZeroWidth", [](Json& l) { l["width"] = 0; }, "width: 0 must be at least 1"},
    {"MissingHeight", [](Json& l) { l.erase("height"); }, "height: 0 must be at least 1"},
    {"TopLevelArray", [](Json& l) { l = Json::array({l}); }, "expected an object, got an array"},
    {"LineBreakInAName", [](Json& l) { l["availableCandies"][0]["color"] = "Pur\nple\t\"x\""; },
     "availableCandies[0].color: unknown member \"Pur\\nple\\t\\\"x\\\"\" of CandyColor"},
    {"LongName", [](Json& l) { l["availableCandies"][0]["color"] = std::string(200, 'x'); },
     "availableCandies[0].color: unknown member \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" of CandyColor"},
    {"NoColours", [](Json& l) { l["availableCandies"] = Json::array(); }, "availableCandies: empty; refill needs colours to draw from"},
    {"ColourListedTwice",
     [](Json& l) { l["availableCandies"] = {{{"color", "Red"}, {"weight", 0.5}}, {{"color", "Red"}, {"weight", 0.5}}}; },
     "availableCandies[1].color: \"Red\" is listed twice (also at [0])"},
    {"OneColour", [](Json& l) { l["availableCandies"] = {{{"color", "Red"}, {"weight", 1}}}; },
     "availableCandies: 1 colour for 1 cell; a board of that size needs at least 2 to come to rest"},
    {"ThreeColoursForSevenBySeven",
     [](Json& l) {
         // A board of 49 cells of which two are holes leaves 47 for candies, and Blue, Red and the
         // added Green make 3 colours. The holes are there to show that the message counts candy
         // cells and not the whole board.
         l["width"] = 7;
         l["height"] = 7;
         // The two cells of SmallLevel are dropped first; pushing 49 more behind them would give
         // 51 entries.
         l["tiles"] = Json::array();
         for (int i = 0; i < 49; ++i) {
             l["tiles"].push_back(i < 2 ? Cell("HoleTile") : Cell("CandyTile", "RandomCandy"));
         }
         // Makes an array of 49 times "None", so that the layer list fits the new size too and the
         // number of colours stays the one fault in the file.
         l["elements"] = Json(49, "None");
         // The weights now add up to 1.25. That is no refusal, since such weights are scaled, so
         // the error still has to be about the number of colours.
         l["availableCandies"].push_back({{"color", "Green"}, {"weight", 0.25}});
     },
     "availableCandies: 3 colours for 47 cells; a board of that size needs at least 4 to come to rest"},
};

// GoogleTest builds the test names from these case names, so they must be unique within the table
// and made of letters and digits, without spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Levels, LevelRefusal, testing::ValuesIn(RefusalCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(JsonSerializer, ReportsTheLineAndColumnOfBrokenJson) {
    const auto result = JsonSerializer{}.ReadLevel("Levels/3", ReadFixture("levels/broken_json.json"));
    EXPECT_FALSE(result.value.has_value());
    // The fixture lacks the comma after "height": 9, so the parser stops on line 5, at the end of the next key.
    EXPECT_EQ(result.error.rfind("Levels/3: invalid JSON at line 5, column 9: ", 0), 0u) << result.error;
}

TEST(JsonSerializer, RefusesTrailingTextAfterTheObject) {
    const auto result = JsonSerializer{}.ReadLevel("Levels/1", SmallLevel().dump() + " {}");
    EXPECT_FALSE(result.value.has_value());
    EXPECT_NE(result.error.find("Levels/1: invalid JSON at line 1"), std::string::npos) << result.error;
}

// Texts the JSON library itself refuses in other ways than a syntax error: each must come back as
// the reader's located error, never as an exception out of the reader, for a level and for the
// configuration alike.
TEST(JsonSerializer, RefusesNumbersTooLargeAndNestingTooDeepWithALocatedError) {
    struct Case {
        const char* name;
        std::string text;
        const char* expectedError;
    };
    // Deep enough to exhaust the call stack of a parser or destructor that recurses per level. The
    // refusal has to come at the 65th bracket, which is column 65, long before the end of the
    // text.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The outer object counts as one level, so 63 brackets inside it reach exactly the limit of
    // 64.
    const std::string justDeepEnough = "{\"id\": 1, \"note\": " + std::string(63, '[') + std::string(63, ']') + "}";
    // The column is that of the character at which the reader stops. For a number this is its last
    // digit: 1e400 fills columns 21 to 25. In the last case the brackets begin at column 20 inside
    // an object that is level 1 already, so the 64th of them, at column 83, opens level 65. Had
    // the four brackets in the string counted, the error would come at column 79.
    const Case cases[] = {
        {"HugeScore", R"({"id": 1, "score1": 1e400})", "invalid JSON at line 1, column 25: number overflow parsing '1e400'"},
        {"HugeOnLineTwo", "{\"id\": 1,\n \"initialCoins\": -1e400}",
         "invalid JSON at line 2, column 23: number overflow parsing '-1e400'"},
        {"DeepNesting", deep, "invalid JSON at line 1, column 65: nested deeper than 64 levels"},
        {"BracketsInAStringDoNotCount", "{\"a\": \"[[[[\", \"b\": " + std::string(70, '['),
         "invalid JSON at line 1, column 83: nested deeper than 64 levels"},
    };
    // Both readers get the same text and must give the same message behind their own path, whether
    // or not they know the keys in it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto level = JsonSerializer{}.ReadLevel("Levels/1", c.text);
        EXPECT_FALSE(level.value.has_value());
        EXPECT_EQ(level.error, std::string("Levels/1: ") + c.expectedError);
        const auto configuration = JsonSerializer{}.ReadGameConfiguration("game_configuration", c.text);
        EXPECT_FALSE(configuration.value.has_value());
        EXPECT_EQ(configuration.error, std::string("game_configuration: ") + c.expectedError);
    }
    // Nesting a real file could use, in a key the reader ignores, still reads.
    const auto read = JsonSerializer{}.ReadGameConfiguration("game_configuration", justDeepEnough);
    EXPECT_TRUE(read) << read.error;
}

// Weights adding up to more than 1 left every draw on the first colour, and the board cascaded
// for ever; below 1 the draw fell past the end. Both are scaled, and said so once.
TEST(JsonSerializer, ScalesColourWeightsThatDoNotAddUpToOne) {
    // The first two rows scale to 0.5 and 0.5, and to 0.25 and 0.75. In the third each weight is
    // finite but their sum overflows a double; dividing by that infinite sum would leave 0 and 0,
    // so the row fails if the scaling does not allow for it.
    const struct {
        std::vector<double> weights;
        const char* logged;
    } cases[] = {
        {{0.9, 0.9}, "Levels/1: availableCandies: the weights add up to 1.8, not 1; scaled to add up to 1"},
        {{0.1, 0.3}, "Levels/1: availableCandies: the weights add up to 0.4, not 1; scaled to add up to 1"},
        {{1.7e308, 1.7e308}, "Levels/1: availableCandies: the weights add up to Infinity, not 1; scaled to add up to 1"},
        {{0.25, 0.75}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        // Must exist before the read, since the message is logged during it. A new capture in each
        // round keeps the lines of earlier cases out of the count.
        Core::ScopedLogCapture log;
        const auto result = ReadSmall([&](Json& l) {
            l["availableCandies"][0]["weight"] = c.weights[0];
            l["availableCandies"][1]["weight"] = c.weights[1];
        });
        ASSERT_TRUE(result) << result.error;
        const auto& options = result.value->availableCandies;
        EXPECT_NEAR(options[0].weight + options[1].weight, 1.0, 1e-12);
        // The sum alone would also be 1 if the reader replaced the weights with equal ones; the
        // unchanged ratio shows that they were scaled.
        EXPECT_NEAR(options[0].weight / options[1].weight, c.weights[0] / c.weights[1], 1e-9);
        if (*c.logged) {
            // Asserted, not just expected, because the next line takes the first element.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text, c.logged);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

// Holds the whole message, path included, since each fixture is read under a path of its own.
struct FixtureRefusal {
    const char* fixture;
    const char* path;
    const char* expectedError;
};

// Same kinds of fault as in the table above, but in level files of full size: 80 tiles where 81
// are expected, and faults in the middle of a list, whose index must come out right.
TEST(JsonSerializer, RefusesTheBrokenLevelFixtures) {
    const FixtureRefusal cases[] = {
        {"levels/short_tiles.json", "Levels/7", "Levels/7: \"tiles\" has 80 entries, expected 81"},
        {"levels/unknown_color.json", "Levels/4", "Levels/4: availableCandies[2].color: unknown member \"Purpel\" of CandyColor"},
        {"levels/unknown_type.json", "Levels/5",
         "Levels/5: tiles[3]: unknown \"$type\" \"Cordelo.Game.Common.Foo\" (expected a cell class)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const auto result = JsonSerializer{}.ReadLevel(c.path, ReadFixture(c.fixture));
        EXPECT_FALSE(result.value.has_value());
        EXPECT_EQ(result.error, c.expectedError);
    }
}

// ---------------------------------------------------------------------------------------------
// Accepted forms
// ---------------------------------------------------------------------------------------------

TEST(JsonSerializer, IgnoresUnknownAndReservedKeys) {
    // Keys the reader does not know are skipped at the top level and inside a cell, whatever type
    // their value has. The price is that a misspelled key such as "colour" brings no error: the
    // field silently keeps its default.
    const auto result = ReadSmall([](Json& l) {
        l["designerNote"] = {{"anything", {1, 2, 3}}};
        l["$id"] = "1";
        l["$version"] = 2;
        l["tiles"][0]["$id"] = "7";
        l["tiles"][0]["colour"] = "not a field";
    });
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value->width, 2);
}

TEST(JsonSerializer, KeepsDefaultsForMissingKeys) {
    const auto result = ReadSmall([](Json& l) {
        l.erase("limitType");
        l.erase("limit");
        l.erase("goals");
        l["tiles"][0].erase("property");
        l["tiles"][0].erase("type");
    });
    // Leaving a key out is accepted where a wrong value is not: a missing limit reads as 0, and
    // missing goals as an empty list.
    ASSERT_TRUE(result) << result.error;
    const Level& level = *result.value;
    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_EQ(level.limit, 0);
    EXPECT_TRUE(level.goals.empty());
    EXPECT_EQ(level.score3, 0);
    EXPECT_FALSE(level.awardSpecialCandies);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Striped);
    const auto* candy = level.tiles[0]->As<CandyTile>();
    ASSERT_NE(candy, nullptr);
    // The cell in SmallLevel says RandomCandy, so BlueCandy can only be the default. A candy
    // without "type" is therefore a fixed blue one, not a random one.
    EXPECT_EQ(candy->type, CandyType::BlueCandy);
    EXPECT_EQ(candy->property, PropertyType::None);
}

// The members are bits: BonusTime is 1, Countdown5 is 2 and Countdown15 is 8, so
// "BonusTime,Countdown5" gives 3 and "Countdown15,BonusTime" gives 9. The order of the names does
// not matter, but a space after the comma does: it is refused as part of the name.
TEST(JsonSerializer, ReadsCombinedPropertyBitsByNameAndByNumber) {
    const struct {
        Json property;
        PropertyType expected;
    } cases[] = {
        {"BonusTime,Countdown5", static_cast<PropertyType>(3)},
        {"Countdown15,BonusTime", static_cast<PropertyType>(9)},
        {3, static_cast<PropertyType>(3)},
        {"Countdown10", PropertyType::Countdown10},
        {8, PropertyType::Countdown15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property.dump());
        const auto result = ReadSmall([&](Json& l) { l["tiles"][0]["property"] = c.property; });
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.value->tiles[0]->property, c.expected);
    }
}

// One number carries both kind and colour, and KindOf and ColorOf take it apart. The numbers 5 and
// 6 lie on either side of the border between horizontal and vertical stripes, where a calculation
// that is off by one would show. For the colour bomb, 18, ColorOf gives Blue.
TEST(JsonSerializer, ReadsSpecialCandiesByNumber) {
    const struct {
        int number;
        SpecialCandyKind kind;
        CandyColor color;
    } cases[] = {
        {18, SpecialCandyKind::ColorBomb, CandyColor::Blue},
        {13, SpecialCandyKind::Wrapped, CandyColor::Green},
        {6, SpecialCandyKind::VerticalStriped, CandyColor::Blue},
        {5, SpecialCandyKind::HorizontalStriped, CandyColor::Yellow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto result = ReadSmall([&](Json& l) { l["tiles"][0] = Cell("SpecialCandyTile", c.number); });
        ASSERT_TRUE(result) << result.error;
        const auto* special = result.value->tiles[0]->As<SpecialCandyTile>();
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(KindOf(special->type), c.kind);
        EXPECT_EQ(ColorOf(special->type), c.color);
    }
}

TEST(JsonSerializer, ReadsANullCellAsAnEmptyCell) {
    const auto result = ReadSmall([](Json& l) { l["tiles"][1] = nullptr; });
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value->tiles[1], nullptr);
    // Column 1 of row 0 is index 1 on a board two cells wide. The empty cell keeps its place in
    // the list, so the positions of its neighbours do not shift; code that walks the tiles has to
    // expect null pointers.
    EXPECT_EQ(result.value->TileAt(1, 0), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The catalogue fixtures: every cell class, layer, blocker, collectable, property and goal
// ---------------------------------------------------------------------------------------------

template <typename E>
std::set<E> AllMembers() {
    // Built from the same member table that EnumInfo offers for the type, so a member added there
    // is demanded of the catalogue fixture without a change to the tests.
    std::set<E> all;
    for (const auto& member : EnumInfo<E>::members) {
        all.insert(member.value);
    }
    return all;
}

// Gathers what occurs in the fixture into sets and compares these with the full enumerations. A
// new block, collectable, property or layer makes this test fail until the catalogue level
// contains it, and with that proves that the reader can read it.
TEST(JsonSerializer, ReadsEveryKindOfContentFromTheCatalogueLevel) {
    const auto result = JsonSerializer{}.ReadLevel("levels/catalogue_moves", ReadFixture("levels/catalogue_moves.json"));
    ASSERT_TRUE(result) << result.error;
    const Level& level = *result.value;

    std::set<LevelTileKind> cellKinds;
    std::set<SpecialBlockType> blocks;
    std::set<CollectableType> collectables;
    std::set<PropertyType> candyProperties;
    std::set<SpecialCandyKind> specialKinds;
    for (const auto& tile : level.tiles) {
        // A null entry is an empty cell and has no kind to ask for.
        if (!tile) {
            continue;
        }
        // Comes before the branches, because holes match none of them and would otherwise not be
        // counted among the cell kinds.
        cellKinds.insert(tile->Kind());
        // As gives null when the cell is of another class, so at most one branch runs for each
        // cell.
        if (const auto* candy = tile->As<CandyTile>()) {
            candyProperties.insert(candy->property);
        } else if (const auto* block = tile->As<SpecialBlockTile>()) {
            blocks.insert(block->type);
        } else if (const auto* collectable = tile->As<CollectableTile>()) {
            collectables.insert(collectable->type);
        } else if (const auto* special = tile->As<SpecialCandyTile>()) {
            specialKinds.insert(KindOf(special->type));
        }
    }
    // The four classes handled in the branches, and the hole. Unlike the comparisons below, this
    // is a plain count and has to be raised by hand when a cell class is added.
    EXPECT_EQ(cellKinds.size(), 5u);
    EXPECT_EQ(blocks, AllMembers<SpecialBlockType>());
    EXPECT_EQ(collectables, AllMembers<CollectableType>());
    // Equal sets also mean that no candy in the fixture carries a combined property: a value such
    // as 3 would be an extra element, unless it were a member itself.
    EXPECT_EQ(candyProperties, AllMembers<PropertyType>());
    EXPECT_EQ(specialKinds.size(), 4u);
    EXPECT_EQ(std::set<ElementType>(level.elements.begin(), level.elements.end()), AllMembers<ElementType>());

    std::set<GoalKind> goalKinds;
    for (const auto& goal : level.goals) {
        goalKinds.insert(goal->Kind());
    }
    // Counted by hand as well, one for each kind of goal in the fixture.
    EXPECT_EQ(goalKinds.size(), 6u);
    // The index relies on the order of the goals in the fixture, so inserting a goal before this
    // one breaks the lookup.
    const auto* collect = level.goals[4]->As<CollectCollectableGoal>();
    ASSERT_NE(collect, nullptr);
    EXPECT_EQ(collect->collectableType, CollectableType::Strawberry);
    EXPECT_EQ(collect->amount, 3);

    EXPECT_EQ(level.limitType, LimitType::Moves);
    EXPECT_EQ(level.awardedSpecialCandyType, AwardedSpecialCandyType::Wrapped);
    EXPECT_EQ(level.collectableChance, 10);
    EXPECT_EQ(level.countdown15Chance, 1);
    // A random candy with a ten-move countdown.
    const auto* countdownCandy = level.TileAt(0, 5)->As<CandyTile>();
    ASSERT_NE(countdownCandy, nullptr);
    EXPECT_EQ(countdownCandy->type, CandyType::RandomCandy);
    EXPECT_EQ(countdownCandy->property, PropertyType::Countdown10);
}

// Files may give enumeration values as numbers instead of names. The checks touch the limit type,
// layers, special candies, properties, goals and colours, since each of them is a separate place
// in the reader.
TEST(JsonSerializer, ReadsATimeLevelWrittenWithNumbers) {
    const auto result = JsonSerializer{}.ReadLevel("levels/catalogue_time", ReadFixture("levels/catalogue_time.json"));
    ASSERT_TRUE(result) << result.error;
    const Level& level = *result.value;
    EXPECT_EQ(level.limitType, LimitType::Time);
    EXPECT_EQ(level.limit, 90);
    // Coordinates are column first, then row, as in TileAt.
    EXPECT_EQ(level.ElementAt(2, 1), ElementType::Ice2);
    // Dereferenced without a check: if the fixture had another class in this cell, the test would
    // crash rather than report a failure.
    EXPECT_EQ(level.TileAt(2, 2)->As<SpecialCandyTile>()->type, SpecialCandyType::GreenCandyWrapped);
    EXPECT_EQ(level.TileAt(0, 0)->property, PropertyType::Countdown10);
    EXPECT_EQ(level.goals[0]->As<CollectCandyGoal>()->candyType, CandyColor::Red);
    EXPECT_EQ(level.availableCandies[1].color, CandyColor::Red);
}

TEST(JsonSerializer, ReadsTheExampleOfTheDesignersGuide) {
    // docs/level-format.md shows this level; the fixture is a copy, so the guide's example stays valid.
    const auto result = JsonSerializer{}.ReadLevel("levels/guide_example", ReadFixture("levels/guide_example.json"));
    // Stops here on a refusal, with the reader's message as output; the lines below need the
    // value.
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value->tiles.size(), 6u);
    EXPECT_EQ(result.value->TileAt(2, 0)->Kind(), LevelTileKind::Hole);
}

// ---------------------------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------------------------

struct ConfigRefusalCase {
    const char* name;
    // Holds a whole file and not a change to a valid one, because each key of the configuration
    // may be left out and one faulty key is enough.
    Json file;
    const char* expectedError;
};

class ConfigurationRefusal : public testing::TestWithParam<ConfigRefusalCase> {};

TEST_P(ConfigurationRefusal, RefusesTheWholeFile) {
    // Written out as text first, so these cases also pass through the parser.
    const auto result = JsonSerializer{}.ReadGameConfiguration("game_configuration", GetParam().file.dump());
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(result.error, std::string("game_configuration: ") + GetParam().expectedError);
}

// In the booster maps the key is itself an enumeration member. A wrong key is reported at the map,
// as "ingameBoosterCost: unknown member", while a wrong value is reported under its key, as
// "ingameBoosterAmount.Bomb". In "UnknownTileScoreType" the name must be one of TileScoreType,
// where the member is called StripedCandy and not Striped.
const ConfigRefusalCase ConfigRefusalCases[] = {
    {"StringForInteger", {{"maxLives", "five"}}, "maxLives: expected an integer, got a string"},
    {"NumberForString", {{"shortName", 5}}, "shortName: expected a string, got an integer"},
    {"UnknownScoreClass", {{"scoreOverrides", {{{"$type", "Cordelo.Game.Common.BonusScore"}, {"score", 5}}}}},
     "scoreOverrides[0]: unknown \"$type\" \"Cordelo.Game.Common.BonusScore\" (expected a score class)"},
    {"UnknownTileScoreType",
     {{"scoreOverrides", {{{"$type", "Cordelo.Game.Common.TileScore"}, {"type", "Striped"}, {"score", 5}}}}},
     "scoreOverrides[0].type: unknown member \"Striped\" of TileScoreType"},
    {"UnknownBoosterKey", {{"ingameBoosterCost", {{"Bom", 5}}}}, "ingameBoosterCost: unknown member \"Bom\" of BoosterType"},
    {"BoosterAmountAsString", {{"ingameBoosterAmount", {{"Bomb", "x"}}}},
     "ingameBoosterAmount.Bomb: expected an integer, got a string"},
    {"BoosterMapAsList", {{"ingameBoosterAmount", {1, 2}}}, "ingameBoosterAmount: expected an object, got an array"},
    {"ZoomAsString", {{"resolutionOverrides", {{{"width", 1}, {"zoomLevel", "1"}}}}},
     "resolutionOverrides[0].zoomLevel: expected a number, got a string"},
};

// The names follow the same rule as those of the level cases: unique, letters and digits.
INSTANTIATE_TEST_SUITE_P(Configuration, ConfigurationRefusal, testing::ValuesIn(ConfigRefusalCases),
                         [](const testing::TestParamInfo<ConfigRefusalCase>& info) { return std::string(info.param.name); });

TEST(JsonSerializer, RefusesTheWrongTypeConfigurationFixture) {
    const auto result = JsonSerializer{}.ReadGameConfiguration("game_configuration", ReadFixture("config/wrong_type.json"));
    EXPECT_FALSE(result.value.has_value());
    // Compared in full: the path given to the reader, then the key, then what was expected and
    // found.
    EXPECT_EQ(result.error, "game_configuration: maxLives: expected an integer, got a string");
}

// The file names one booster in one map. Its entry must be merged into the defaults and not
// replace the map, or at() would throw for the other boosters.
TEST(JsonSerializer, KeepsBoosterDefaultsForBoostersTheFileDoesNotName) {
    const auto result = JsonSerializer{}.ReadGameConfiguration("game_configuration", ReadFixture("config/only_bomb_cost.json"));
    ASSERT_TRUE(result) << result.error;
    const auto& config = *result.value;
    EXPECT_EQ(config.maxLives, 3);
    for (const auto& member : EnumInfo<BoosterType>::members) {
        SCOPED_TRACE(member.name);
        // Bomb takes the 250 from the file; the others keep their default of 100.
        EXPECT_EQ(config.ingameBoosterCost.at(member.value), member.value == BoosterType::Bomb ? 250 : 100);
        EXPECT_EQ(config.ingameBoosterAmount.at(member.value), 1);
    }
    EXPECT_EQ(config.shortName, "Game Name");
    EXPECT_EQ(config.urlPrivacy, PlaceholderWebAddress);
    EXPECT_EQ(config.releaseDate, 2018);
}

TEST(JsonSerializer, ReadsScoreOverridesOfEveryClass) {
    // The first two entries name their class and the third leaves "$type" out. That is accepted
    // here, while a tile without "$type" is refused.
    const Json file = {{"scoreOverrides",
                        {{{"$type", "Cordelo.Game.Common.TileScore"}, {"type", "Collectable"}, {"score", 1000}},
                         {{"$type", "Cordelo.Game.Common.ElementScore"}, {"type", "Ice2"}, {"score", 150}},
                         {{"type", "Honey"}, {"score", 7}}}}};
    const auto result = JsonSerializer{}.ReadGameConfiguration("game_configuration", file.dump());
    ASSERT_TRUE(result) << result.error;
    const auto& overrides = result.value->scoreOverrides;
    // Asserted because the lines below index the list up to 2.
    ASSERT_EQ(overrides.size(), 3u);
    // ToString joins the member name and the score, so one comparison covers the class, the type
    // and the value.
    EXPECT_EQ(overrides[0]->ToString(), "Collectable: 1000");
    EXPECT_EQ(overrides[1]->ToString(), "Ice2: 150");
    // Without "$type" the entry is a bare override, which no lookup uses.
    EXPECT_EQ(overrides[2]->Kind(), ScoreOverrideKind::Bare);
    // The score is kept although the entry's "type" of Honey has no field to go to in a bare
    // override.
    EXPECT_EQ(overrides[2]->score, 7);
}

// ---------------------------------------------------------------------------------------------
// Tutorial chains
// ---------------------------------------------------------------------------------------------

// A valid chain of a text step and a swap step that each case breaks in one place.
Json SmallChain() {
    // The first step has no cells and no booster button, the second a mask and a swap of two
    // neighbours. The refusal cases depend on this: changing just the trigger of the first step is
    // enough to break the rule of the new trigger.
    return {{"steps",
             {{{"bodyKey", "Tutorial.Welcome"}, {"bodyValue", "Hello!"}, {"maskHeader", true}, {"stepTrigger", "Tap"}},
              {{"maskType", "Custom"}, {"maskedTiles", {{2, 4}, {3, 4}, {4, 4}}}, {"stepTrigger", "Match"},
               {"enabledTiles", {{3, 4}, {4, 4}}}}}}};
}

TEST(JsonSerializer, ReadsATutorialChainWithItsCellsAndDefaults) {
    const auto result = JsonSerializer{}.ReadTutorialChain("Tutorials/1", SmallChain().dump());
    ASSERT_TRUE(result) << result.error;
    const auto& steps = result.value->steps;
    // Both steps must be there before they are indexed.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].bodyKey, "Tutorial.Welcome");
    EXPECT_TRUE(steps[0].maskHeader);
    // The default of -1 stands for no booster button, because buttons count from 0.
    EXPECT_EQ(steps[0].maskBooster, -1);
    EXPECT_EQ(steps[0].maskType, TutorialMaskType::None);
    EXPECT_EQ(steps[1].stepTrigger, TutorialStepTrigger::Match);
    // The extra parentheses keep the preprocessor from splitting the braces at their commas into
    // further macro arguments.
    EXPECT_EQ(steps[1].maskedTiles, (std::vector<TutorialCell>{{2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(steps[1].enabledTiles, (std::vector<TutorialCell>{{3, 4}, {4, 4}}));
}

struct ChainRefusalCase {
    const char* name;
    // Changes a fresh SmallChain in place, as the level cases do with SmallLevel.
    std::function<void(Json&)> change;
    const char* expectedError; // after "Tutorials/1: "
};

class ChainRefusal : public testing::TestWithParam<ChainRefusalCase> {};

TEST_P(ChainRefusal, RefusesTheWholeChainWithOneLineNamingTheFault) {
    Json chain = SmallChain();
    GetParam().change(chain);
    const auto result = JsonSerializer{}.ReadTutorialChain("Tutorials/1", chain.dump());
    EXPECT_FALSE(result.value.has_value());
    EXPECT_EQ(result.error, std::string("Tutorials/1: ") + GetParam().expectedError);
}

// What a step needs depends on its trigger. A swap takes two cells that share a side: (3, 4) and
// (4, 5) differ in both coordinates, so they are refused. A booster use takes one or two cells,
// and the first step has none. A booster selection needs a button, and the first step has kept the
// default -1. A Custom mask must list at least one cell.
const ChainRefusalCase ChainRefusalCases[] = {
    {"NoSteps", [](Json& c) { c["steps"] = Json::array(); }, "steps: a chain has at least one step"},
    {"MisspelledTrigger", [](Json& c) { c["steps"][0]["stepTrigger"] = "Tapp"; },
     "steps[0].stepTrigger: unknown member \"Tapp\" of TutorialStepTrigger"},
    {"CellOfThreeNumbers", [](Json& c) { c["steps"][1]["maskedTiles"][0] = {1, 2, 3}; },
     "steps[1].maskedTiles[0]: a cell is [x, y], got 3 numbers"},
    {"NegativeCell", [](Json& c) { c["steps"][1]["maskedTiles"][2] = {-1, 2}; },
     "steps[1].maskedTiles[2]: cell (-1, 2) has a negative coordinate"},
    {"SwapOfOneCell", [](Json& c) { c["steps"][1]["enabledTiles"] = {{3, 4}}; },
     "steps[1].enabledTiles: a swap step names 2 cells (the one to drag, then its neighbour), got 1"},
    {"SwapOfDiagonalCells", [](Json& c) { c["steps"][1]["enabledTiles"] = {{3, 4}, {4, 5}}; },
     "steps[1].enabledTiles: the two cells of a swap step are not neighbours"},
    {"BoosterUseWithoutCell", [](Json& c) { c["steps"][0]["stepTrigger"] = "BoosterUse"; },
     "steps[0].enabledTiles: a booster-use step names 1 or 2 cells, got 0"},
    {"BoosterSelectWithoutButton", [](Json& c) { c["steps"][0]["stepTrigger"] = "BoosterSelect"; },
     "steps[0].maskBooster: a booster-select step points at a booster button (0 or more)"},
    {"CustomMaskWithoutCells", [](Json& c) { c["steps"][1]["maskedTiles"] = Json::array(); },
     "steps[1].maskedTiles: a Custom mask lists no cell"},
    {"TextAsNumber", [](Json& c) { c["steps"][0]["bodyValue"] = 3; }, "steps[0].bodyValue: expected a string, got an integer"},
};

// Letters and digits again, and no name twice; the prefix "Chains" keeps these tests apart from
// those on levels and configuration.
INSTANTIATE_TEST_SUITE_P(Chains, ChainRefusal, testing::ValuesIn(ChainRefusalCases),
                         [](const testing::TestParamInfo<ChainRefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Cordelo::Game::Common
