// The scoring rule: which score a destroyed tile or layer earns, and the zoom per screen size.

#include "data/GameConfiguration.h"

#include <gtest/gtest.h>

namespace Cordelo::Game::Common {
namespace {

// Distinct numbers, so a wrong branch shows as a wrong value.
GameConfiguration ScoringConfiguration() {
    // The 51 for an L and the 52 for a T sit next to the 50 of a straight five, so a lost shape
    // check gives a near but different number and the test fails.
    GameConfiguration config;
    config.defaultTileScore = 10;
    config.specialTileScore = 11;
    config.match3TileScore = 30;
    config.match4TileScore = 40;
    config.matchLTileScore = 51;
    config.matchTTileScore = 52;
    config.match5TileScore = 50;
    return config;
}

// Entries go to the back, so the order of the calls is the order in which the lookups meet them;
// the tests on precedence rely on this. The list owns each entry through a unique_ptr, and that
// lets tile scores, element scores and bare overrides share one vector.
void AddTileScore(GameConfiguration& config, TileScoreType type, int score) {
    auto entry = std::make_unique<TileScore>();
    entry->type = type;
    entry->score = score;
    config.scoreOverrides.push_back(std::move(entry));
}

// Fills the same list as AddTileScore, so a test can mix both kinds and check that each lookup
// passes over the entries of the other.
void AddElementScore(GameConfiguration& config, ElementType type, int score) {
    auto entry = std::make_unique<ElementScore>();
    entry->type = type;
    entry->score = score;
    config.scoreOverrides.push_back(std::move(entry));
}

// The flags are positional: striped, wrapped, colour bomb, blocker, collectable, candy. Striped
// and wrapped pieces carry the candy flag as well, the bomb does not. Reordering the fields of
// TileScoreTraits would change the meaning of these constants and of the table below without a
// compile error.
constexpr TileScoreTraits PlainCandy{false, false, false, false, false, true};
constexpr TileScoreTraits Striped{true, false, false, false, false, true};
constexpr TileScoreTraits Wrapped{false, true, false, false, false, true};
constexpr TileScoreTraits Bomb{false, false, true, false, false, false};
constexpr TileScoreTraits Blocker{false, false, false, true, false, false};
constexpr TileScoreTraits Fruit{false, false, false, false, true, false};
constexpr TileScoreTraits Nothing{};

// Each "wins over" row clears one more leading flag and leaves the later ones set, so the first
// flag still set must decide: {false, false, true, true, true, true} gives ColorBomb although
// three weaker flags are set too. A piece without flags gives nullopt and does not fall back to
// NormalCandy.
TEST(GameConfiguration, ClassifiesPiecesByPrecedence) {
    const struct {
        const char* name;
        TileScoreTraits traits;
        std::optional<TileScoreType> expected;
    } cases[] = {
        {"plain candy", PlainCandy, TileScoreType::NormalCandy},
        {"striped candy is a candy too", Striped, TileScoreType::StripedCandy},
        {"wrapped candy is a candy too", Wrapped, TileScoreType::WrappedCandy},
        {"striped wins over wrapped", {true, true, true, true, true, true}, TileScoreType::StripedCandy},
        {"wrapped wins over colour bomb", {false, true, true, true, true, true}, TileScoreType::WrappedCandy},
        {"colour bomb wins over blocker", {false, false, true, true, true, true}, TileScoreType::ColorBomb},
        {"blocker wins over collectable", {false, false, false, true, true, true}, TileScoreType::SpecialBlock},
        {"collectable wins over candy", {false, false, false, false, true, true}, TileScoreType::Collectable},
        {"unknown piece", Nothing, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameConfiguration::ScoreTypeOf(c.traits), c.expected);
    }
}

// The rows pin the order of the checks: a special explosion gives 11 first, then five or more
// tiles give 51 or 52 by shape and otherwise 50, then four give 40, three give 30, and anything
// smaller the default 10. Seven tiles in an L thus earn 51, while four in a T earn 40.
TEST(GameConfiguration, ScoresByMatchSizeAndShapeWithoutOverrides) {
    const auto config = ScoringConfiguration();
    const struct {
        int matchCount;
        MatchType shape;
        bool specialExploded;
        int expected;
    } cases[] = {
        {3, MatchType::Horizontal, false, 30},
        {4, MatchType::Vertical, false, 40},
        {6, MatchType::Horizontal, false, 50},
        {5, MatchType::Vertical, false, 50},
        {5, MatchType::TShaped, false, 52},
        {5, MatchType::LShaped, false, 51},
        {7, MatchType::LShaped, false, 51},
        // The shape matters only from five tiles on.
        {3, MatchType::LShaped, false, 30},
        {4, MatchType::TShaped, false, 40},
        {2, MatchType::Horizontal, false, 10},
        {1, MatchType::Horizontal, false, 10},
        {0, MatchType::TShaped, false, 10},
        // A special candy going off during the match wins over every size.
        {3, MatchType::Horizontal, true, 11},
        {5, MatchType::TShaped, true, 11},
        {1, MatchType::Horizontal, true, 11},
    };
    for (const auto& c : cases) {
        // The rows have no name, so the trace is put together from their inputs.
        SCOPED_TRACE(testing::Message() << c.matchCount << " " << ToString(c.shape) << " special " << c.specialExploded);
        EXPECT_EQ(config.GetTileScore(PlainCandy, c.matchCount, c.shape, c.specialExploded), c.expected);
    }
}

// The override for the piece's class is taken before the match is looked at: a T of five with a
// special explosion would earn 11, but Striped still earns its 500.
TEST(GameConfiguration, TileScoreOfTheClassWinsOverSizeAndSpecialExplosions) {
    auto config = ScoringConfiguration();
    AddTileScore(config, TileScoreType::StripedCandy, 500);
    EXPECT_EQ(config.GetTileScore(Striped, 3, MatchType::Horizontal, false), 500);
    EXPECT_EQ(config.GetTileScore(Striped, 5, MatchType::TShaped, true), 500);
    // The plain candy in the same match still scores by the match.
    EXPECT_EQ(config.GetTileScore(PlainCandy, 3, MatchType::Horizontal, false), 30);
    // The entry for striped candy must not spill over to other special candies: Wrapped has no
    // entry, so the match of three decides.
    EXPECT_EQ(config.GetTileScore(Wrapped, 3, MatchType::Horizontal, false), 30);
}

TEST(GameConfiguration, EarlierTileScoreOfTheSameClassWins) {
    auto config = ScoringConfiguration();
    AddElementScore(config, ElementType::Honey, 999); // not a tile score, skipped
    AddTileScore(config, TileScoreType::Collectable, 1000);
    AddTileScore(config, TileScoreType::Collectable, 7);
    // The two Collectable entries differ, so a lookup that let the last one win (7) or added them
    // up (1007) would show.
    EXPECT_EQ(config.GetTileScore(Fruit, 1, MatchType::Horizontal, false), 1000);
}

TEST(GameConfiguration, BareOverridesAndUnknownPiecesTakePartInNoLookup) {
    auto config = ScoringConfiguration();
    auto bare = std::make_unique<ScoreOverride>();
    // The bare entry stands first in the list, so a lookup that took entries by position without
    // asking for their kind would return 777.
    bare->score = 777;
    config.scoreOverrides.push_back(std::move(bare));
    AddTileScore(config, TileScoreType::NormalCandy, 5);
    // A piece without a class skips the overrides but not the match, so three tiles still earn 30.
    EXPECT_EQ(config.GetTileScore(Nothing, 3, MatchType::Horizontal, false), 30);
    EXPECT_EQ(config.GetTileScore(PlainCandy, 3, MatchType::Horizontal, false), 5);
    EXPECT_EQ(config.GetElementScore(ElementType::None), 10);
}

TEST(GameConfiguration, BlockersAndCollectablesWithoutEntriesScoreTheDefault) {
    const auto config = ScoringConfiguration();
    // They are scored as a match of one: below three, so the default.
    EXPECT_EQ(config.GetTileScore(Blocker, 1, MatchType::Horizontal, false), 10);
    EXPECT_EQ(config.GetTileScore(Fruit, 1, MatchType::Horizontal, false), 10);
    EXPECT_EQ(config.GetTileScore(Bomb, 1, MatchType::Horizontal, false), 10);
}

// A layer has no match size to fall back on, so a miss in the list leads straight to the default:
// Honey takes the 100 of its first entry, Syrup1 has no entry and earns 10.
TEST(GameConfiguration, LayersScoreTheirFirstEntryElseTheDefault) {
    auto config = ScoringConfiguration();
    AddTileScore(config, TileScoreType::NormalCandy, 3); // a tile score is never a layer's
    AddElementScore(config, ElementType::Honey, 100);
    AddElementScore(config, ElementType::Honey, 200);
    AddElementScore(config, ElementType::Ice2, 150);
    EXPECT_EQ(config.GetElementScore(ElementType::Honey), 100);
    EXPECT_EQ(config.GetElementScore(ElementType::Ice2), 150);
    EXPECT_EQ(config.GetElementScore(ElementType::Syrup1), 10);
}

TEST(GameConfiguration, ZoomMatchesExactScreenSizesInListOrder) {
    GameConfiguration config;
    config.defaultZoomLevel = 1.0f;
    config.defaultCanvasScalingMatch = 0.5f;
    config.resolutionOverrides = {{"portrait", 1080, 1920, 1.2f, 0.0f},
                                  {"portrait again", 1080, 1920, 9.0f, 9.0f},
                                  {"landscape", 1920, 1080, 0.8f, 1.0f}};
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1920), 1.2f);
    // Width and height are compared separately: the same two numbers swapped select the landscape
    // entry.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1920, 1080), 0.8f);
    // One pixel too many is already a miss. The default applies; no nearest size is searched for.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1921), 1.0f);
    // Zero is a real setting here and must not be taken for "unset", which would give the default
    // 0.5.
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(1080, 1920), 0.0f);
    EXPECT_FLOAT_EQ(config.GetCanvasScalingMatch(800, 600), 0.5f);
}

TEST(GameConfiguration, StartsWithEveryBoosterAtOnePackForOneHundredCoins) {
    const GameConfiguration config;
    // The sizes are asserted first, because the loop below would pass without checking anything on
    // an empty map.
    ASSERT_EQ(config.ingameBoosterAmount.size(), 7u);
    ASSERT_EQ(config.ingameBoosterCost.size(), 7u);
    for (const auto& [booster, amount] : config.ingameBoosterAmount) {
        EXPECT_EQ(amount, 1) << ToString(booster);
        // at() throws for a booster that has an amount but no cost, so together with the equal
        // sizes this proves that both maps name the same boosters.
        EXPECT_EQ(config.ingameBoosterCost.at(booster), 100) << ToString(booster);
    }
}

} // namespace
} // namespace Cordelo::Game::Common
