// Crediting rewards: coins, boosters by name in any case, lives, and what no one can hold, all
// saved so that a reopened store still has them.

#include "ProgressionTestSupport.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "progression/RewardGrants.h"

#include <filesystem>
#include <random>

namespace Cordelo::Testing {
namespace {

namespace fs = std::filesystem;
namespace Keys = Game::Common::PreferenceKeys;
using Game::Common::BoosterType;
using Game::Common::RewardPayout;

class RewardGrantsTest : public ProgressionTest {};

TEST_F(RewardGrantsTest, PayoutsReachTheStoreAndSurviveAReopenedDatabase)
{
    const fs::path folder = fs::temp_directory_path() / ("jellomix-rewards-" + std::to_string(std::random_device{}()));
    fs::create_directories(folder);
    const std::string path = (folder / "progress.db").string();
    // Replaces the fixture's memory store before Manager is first called, so the manager starts
    // from the values written below.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    Store().SetInt(Keys::NumLives, 2);
    Store().SetInt(Keys::NumCoins, 100);
    Store().SetInt(Keys::BoosterCountKey(BoosterType::ColorBomb), 1);
    Store().Save();
    Manager();
    // No balance is negative here, so -1 shows whether the subscriber was called at all.
    int toldCoins = -1;
    Coins().Subscribe([&](std::int32_t balance) { toldCoins = balance; });
    Core::ScopedLogCapture log;
    // Coins go from 100 to 130, color bombs from 1 to 4, lives from 2 to 4, and "extramoves" finds
    // its booster despite the case. Gems, hammer, stars and the payout of type 7 match nothing,
    // which makes the four log lines, and they must not stop the others.
    Game::Common::GrantPayouts({
        {RewardPayout::Currency, "coins", 30.9, "x30"},
        {RewardPayout::Item, "ColorBomb", 3, "x3"},
        {RewardPayout::Item, "extramoves", 1, "x1"},
        {RewardPayout::Resource, "lives", 2, "x2"},
        {RewardPayout::Currency, "gems", 5, "x5"},
        {RewardPayout::Item, "hammer", 1, "x1"},
        {RewardPayout::Resource, "stars", 1, "x1"},
        {7, "coins", 5, "x5"},
    });
    EXPECT_EQ(toldCoins, 130) << "the quantity is truncated";
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(log.Lines().size(), 4u) << "each unknown payout is logged";
    // The database as a killed game would leave it: copied while the store is still open.
    const std::string copy = (folder / "copy.db").string();
    // The test has not called Save since the grant, so the copy holds the new values only if
    // GrantPayouts saved them itself.
    fs::copy_file(path, copy);
    {
        // The inner scope closes the copy before the folder is removed.
        Core::SqlitePreferenceStore reopened(copy);
        EXPECT_EQ(reopened.GetInt(Keys::NumCoins), 130);
        EXPECT_EQ(reopened.GetInt(Keys::BoosterCountKey(BoosterType::ColorBomb)), 4);
        EXPECT_EQ(reopened.GetInt(Keys::BoosterCountKey(BoosterType::ExtraMoves)), 1);
        EXPECT_EQ(reopened.GetInt(Keys::NumLives), 4);
    }
    loop.reset();
    // Closes the database before its folder goes. This remove_all throws on failure, so a file
    // that cannot be deleted would fail the test.
    Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
    fs::remove_all(folder);
}

TEST_F(RewardGrantsTest, LivesStopAtTheMaximum)
{
    Store().SetInt(Keys::NumLives, 4);
    Manager();
    Game::Common::GrantPayouts({{RewardPayout::Resource, "lives", 3, "x3"}});
    // 4 + 3 would be 7, and the grant stops at 5.
    EXPECT_EQ(Lives().Lives(), MaxLives);
}

} // namespace
} // namespace Cordelo::Testing
