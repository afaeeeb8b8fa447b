// Loading levels and the configuration through resources, as the game does: the shipped files
// must load, and a missing or broken one is logged and gives nothing.

#include "data/FileUtils.h"
#include "engine/Log.h"
#include "support/DataTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace Cordelo::Core {
namespace {

using namespace Game::Common;

// Loads levels and the configuration through FileUtils and checks both the shipped content and the
// handling of faults. The tests on shipped files guard rules the loader does not vouch for by
// succeeding, such as rising star scores and goals that can be reached. The fault tests capture
// the log first and then load, because the message is part of what they check. Overlays put a text
// in place of a resource for the length of one test.
TEST(FileUtils, LoadsEveryShippedLevelAsAPlayableLevel) {
    // The paths come from the resources themselves, so a new level is tested without being listed
    // here.
    const auto paths = Resources::ListText("Levels");
    // With an empty list the loop below would pass without testing anything.
    ASSERT_GE(paths.size(), 3u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        const auto result = FileUtils::LoadJsonFile<Level>(path);
        // Stops before the value is dereferenced, and prints the loader's own message.
        ASSERT_TRUE(result) << result.error;
        const Level& level = *result.value;
        EXPECT_EQ(LevelResourcePath(level.id), path) << "the id is the number stars and scores are stored under";
        EXPECT_FALSE(level.goals.empty());
        EXPECT_GT(level.limit, 0);
        // The three scores must rise strictly, or two of them would be reached at the same moment.
        EXPECT_LT(level.score1, level.score2);
        EXPECT_LT(level.score2, level.score3);
        EXPECT_GE(level.availableCandies.size(), 4u);
        double total = 0.0;
        for (const auto& option : level.availableCandies) {
            total += option.weight;
        }
        // The weights are shares of a whole. Decimal fractions do not add up exactly in binary,
        // hence the tolerance.
        EXPECT_NEAR(total, 1.0, 0.0001);
        // Every collect goal must be reachable: its fruit is placed or refill may create it (keys
        // also come with the level's key chance).
        std::map<CollectableType, int> placed;
        for (const auto& tile : level.tiles) {
            // A tile entry may be null, so it is tested before its type is asked for.
            if (const auto* collectable = tile ? tile->As<CollectableTile>() : nullptr) {
                ++placed[collectable->type];
            }
        }
        for (const auto& goal : level.goals) {
            if (const auto* collect = goal->As<CollectCollectableGoal>()) {
                // Keys can come from either of two chances, other collectables from one.
                const int chance = collect->collectableType == CollectableType::Key ? level.keyChance + level.collectableChance
                                                                                    : level.collectableChance;
                // With two cherries to collect and one placed, the level passes only if refill can
                // bring more. Looking up a type that was not placed gives 0, since the map creates
                // the entry.
                EXPECT_TRUE(placed[collect->collectableType] >= collect->amount || chance > 0) << goal->ToString();
            }
        }
    }
}

TEST(FileUtils, FindsTheFirstThreeLevels) {
    for (int number : {1, 2, 3}) {
        EXPECT_TRUE(FileUtils::FileExists(LevelResourcePath(number))) << number;
    }
    // Level numbers start at 1.
    EXPECT_FALSE(FileUtils::FileExists("Levels/0"));
}

TEST(FileUtils, LoadsTheShippedConfiguration) {
    const auto result = FileUtils::LoadJsonFile<GameConfiguration>(GameConfigurationPath);
    ASSERT_TRUE(result) << result.error;
    const auto& config = *result.value;
    EXPECT_EQ(config.maxLives, 5);
    EXPECT_EQ(config.shortName, "Jellomix");
    EXPECT_GT(config.timeToNextLife, 0);
    EXPECT_GT(config.match3TileScore, 0);
    // A longer match may score the same as a shorter one, but not less.
    EXPECT_LE(config.match3TileScore, config.match4TileScore);
    EXPECT_LE(config.match4TileScore, config.match5TileScore);
    EXPECT_GT(config.defaultZoomLevel, 0.0f);
    // This resolution has to pick the first override in the file, not the default zoom.
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1920), config.resolutionOverrides.front().zoomLevel);
    // One price for each of the seven boosters.
    EXPECT_EQ(config.ingameBoosterCost.size(), 7u);
}

TEST(FileUtils, LogsAndReturnsNothingForAMissingResource) {
    // The capture must exist before the load, or the message would be missed.
    ScopedLogCapture log;
    const auto result = FileUtils::LoadJsonFile<Level>("Levels/99999");
    EXPECT_FALSE(result.value.has_value());
    EXPECT_TRUE(log.Contains("Levels/99999")) << result.error;
}

TEST(FileUtils, LogsTheFaultOfABrokenFileAndReturnsNothing) {
    // The fixture is one entry short and takes the place of level 77 while the overlay is in
    // scope.
    Testing::ScopedOverlay overlay("Levels/77", Testing::ReadFixture("levels/short_tiles.json"));
    ScopedLogCapture log;
    const auto result = FileUtils::LoadJsonFile<Level>("Levels/77");
    EXPECT_FALSE(result.value.has_value());
    // The message has to name the resource, the field and both counts, so that the file can be
    // mended from the log alone.
    EXPECT_TRUE(log.Contains("Levels/77: \"tiles\" has 80 entries, expected 81"));
}

TEST(FileUtils, ReadsAnOverlaidConfiguration) {
    // Gives just two settings and one booster price, so the rest must come from the defaults.
    Testing::ScopedOverlay overlay("game_configuration", R"({"maxLives": 2, "ingameBoosterCost": {"Bomb": 5}})");
    const auto result = FileUtils::LoadJsonFile<GameConfiguration>(JsonSerializer{}, "game_configuration");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.value->maxLives, 2);
    EXPECT_EQ(result.value->ingameBoosterCost.at(BoosterType::Bomb), 5);
    // Prices are merged key by key: Bomb takes the 5 from the text, while Switch, which the text
    // leaves out, keeps 100.
    EXPECT_EQ(result.value->ingameBoosterCost.at(BoosterType::Switch), 100);
}

} // namespace
} // namespace Cordelo::Core
