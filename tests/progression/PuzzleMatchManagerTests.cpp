/*
 * Checks that the progression manager seeds the store once, stays the only one of its kind, and
 * carries lives, coins and the countdown across a restart. The fixture's Manager, Lives and Coins
 * all go through Create, which builds the manager on the first call and returns it afterwards, so
 * a test must prepare the store and the configuration before the first of them. The first group of
 * tests uses the in-memory store, while the reopen group puts an SQLite file under the same
 * fixture. Play moves wall clock and loop together like a running game, whereas advancing the wall
 * clock alone stands for time spent closed.
 */
#include "ProgressionTestSupport.h"

#include "engine/Log.h"

#include <filesystem>
#include <random>

using namespace Cordelo;
using namespace Cordelo::Game::Common;
using Cordelo::Testing::ProgressionTest;
namespace fs = std::filesystem;

namespace {

using PuzzleMatchManagerTest = ProgressionTest;

TEST_F(PuzzleMatchManagerTest, FirstStartWritesExactlyTheFourDefaults)
{
    PuzzleMatchManager& manager = Manager();

    EXPECT_EQ(PuzzleMatchManager::instance, &manager);
    EXPECT_TRUE(manager.HasConfiguration());
    EXPECT_EQ(manager.gameConfig.maxLives, MaxLives);
    // The whole key list is compared, so an extra default, or a next-life moment stored while
    // lives are full, fails here as well.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"music_enabled", "num_coins", "num_lives", "sound_enabled"}));
    EXPECT_EQ(Store().GetInt("num_lives"), MaxLives);
    EXPECT_EQ(Store().GetInt("num_coins"), InitialCoins);
    EXPECT_EQ(Store().GetInt("sound_enabled"), 1);
    EXPECT_EQ(Store().GetInt("music_enabled"), 1);
    EXPECT_FALSE(manager.livesSystem->RunningCountdown());
    EXPECT_EQ(manager.lastSelectedLevel, 1);
    EXPECT_FALSE(manager.unlockedNextLevel);
}

// A stored zero is a real value, not a missing one: a start that looked at the value instead of
// the key's presence would refill lives and coins and turn the sound back on.
TEST_F(PuzzleMatchManagerTest, LaterStartKeepsStoredZeroes)
{
    Store().SetInt("num_lives", 0);
    Store().SetInt("num_coins", 0);
    Store().SetInt("sound_enabled", 0);
    Store().SetInt("music_enabled", 0);
    Game::Common::WriteNextLifeTime(Store(), start.AddSeconds(600));

    Manager();

    EXPECT_EQ(Store().GetInt("num_lives"), 0);
    EXPECT_EQ(Store().GetInt("num_coins"), 0);
    EXPECT_EQ(Store().GetInt("sound_enabled"), 0);
    EXPECT_EQ(Store().GetInt("music_enabled"), 0);
    EXPECT_EQ(Lives().TimeSpan(), 600);
}

TEST_F(PuzzleMatchManagerTest, SecondManagerDestroysItselfAndTheFirstStaysInCharge)
{
    PuzzleMatchManager& first = Manager();
    first.coinsSystem->BuyCoins(5);
    // Made directly under the root, because Create would just return the first manager.
    auto& second = loop->PersistentRoot().CreateChild<PuzzleMatchManager>();
    second.Start();

    EXPECT_EQ(PuzzleMatchManager::instance, &first);
    EXPECT_TRUE(second.IsDestroyPending());
    EXPECT_EQ(second.livesSystem, nullptr);
    // The duplicate is only marked until the loop steps. A step of zero seconds removes it without
    // passing time, and the reference to it must not be used afterwards.
    loop->Step(0.0);
    EXPECT_EQ(loop->PersistentRoot().Children().size(), 1u);
    EXPECT_EQ(PuzzleMatchManager::instance, &first);
    EXPECT_EQ(&PuzzleMatchManager::Create(*loop), &first);
}

TEST_F(PuzzleMatchManagerTest, LoaderCreatesTheManagerOnceAndItSurvivesSceneChanges)
{
    EXPECT_EQ(PuzzleMatchManager::instance, nullptr);
    loop->SceneRoot().CreateChild<Loader>().Start();
    PuzzleMatchManager* created = PuzzleMatchManager::instance;
    ASSERT_NE(created, nullptr);

    loop->ClearScene();
    loop->Step(0.0);
    loop->SceneRoot().CreateChild<Loader>().Start();

    EXPECT_EQ(PuzzleMatchManager::instance, created);
    EXPECT_EQ(loop->PersistentRoot().Children().size(), 1u);
}

TEST_F(PuzzleMatchManagerTest, ManagerMadeInASceneMovesToThePersistentRoot)
{
    auto& manager = loop->SceneRoot().CreateChild<PuzzleMatchManager>();
    manager.Start();
    manager.livesSystem->RemoveLife();
    loop->ClearScene();
    // Only the loop moves here, the wall clock stays fixed, so the countdown goes from 1200 to
    // 1198 on loop time alone.
    loop->AdvanceBy(2.0);

    ASSERT_EQ(PuzzleMatchManager::instance, &manager);
    EXPECT_EQ(manager.Parent(), &loop->PersistentRoot());
    EXPECT_EQ(manager.livesSystem->TimeSpan(), TimeToNextLife - 2); // its countdown kept running
}

TEST_F(PuzzleMatchManagerTest, EndOfTheLoopClearsTheInstance)
{
    Manager();
    // The loop owns the manager, so the static pointer has to be cleared with it or it would point
    // to a destroyed object.
    loop.reset();
    EXPECT_EQ(PuzzleMatchManager::instance, nullptr);
}

TEST_F(PuzzleMatchManagerTest, UnreadableConfigurationWritesNoLivesOrCoinsAndTakesNone)
{
    Core::Resources::SetOverlay(GameConfigurationPath, "{ not json");
    Core::ScopedLogCapture log;

    PuzzleMatchManager& manager = Manager();
    manager.livesSystem->RemoveLife();
    manager.livesSystem->AddLife(1);

    EXPECT_FALSE(manager.HasConfiguration());
    EXPECT_TRUE(log.Contains("no configuration"));
    // Lives and coins must stay absent rather than zero, since a later start keeps whatever is
    // stored.
    EXPECT_EQ(Store().Keys(), (std::vector<std::string>{"music_enabled", "sound_enabled"}));

    // With the file back, the next start writes the real first-start values.
    loop = std::make_unique<Core::GameLoop>();
    // Replacing the loop destroyed the old manager and cleared the instance, so the next call to
    // Manager builds a new one that reads this overlay.
    Core::Resources::SetOverlay(GameConfigurationPath,
                                R"({"maxLives": 5, "timeToNextLife": 1200, "livesRefillCost": 120, "initialCoins": 300})");
    Manager();
    EXPECT_EQ(Store().GetInt("num_lives"), MaxLives);
    EXPECT_EQ(Store().GetInt("num_coins"), InitialCoins);
}

// ---- A real store, closed and opened again ------------------------------------------------

class PuzzleMatchManagerReopenTest : public ProgressionTest {
protected:
    void SetUp() override
    {
        ProgressionTest::SetUp();
        // The random suffix keeps test processes running side by side out of each other's folder.
        folder = fs::temp_directory_path() / ("jellomix-progression-" + std::to_string(std::random_device{}()));
        fs::create_directories(folder);
        path = (folder / "prefs.db").string();
        OpenStore();
    }
    void TearDown() override
    {
        ProgressionTest::TearDown();
        // The SQLite store must be gone before its folder is removed, as an open file can block
        // the removal on some platforms.
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        std::error_code error;
        // The overload with an error code does not throw, so a leftover folder cannot fail the
        // test.
        fs::remove_all(folder, error);
    }
    void OpenStore() { Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path)); }
    /// Ends the application as a normal exit does and starts it again on the same file.
    void Restart()
    {
        loop.reset();
        Core::PreferenceStore::Instance().Save();
        // The memory store in between destroys the SQLite one first. Without it, OpenStore would
        // construct the new store on the file while the old one still had it open.
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        OpenStore();
        loop = std::make_unique<Core::GameLoop>();
    }

    fs::path folder;
    std::string path;
};

TEST_F(PuzzleMatchManagerReopenTest, LivesCoinsAndTheCountdownSurviveARestart)
{
    Lives().RemoveLife();
    Lives().RemoveLife();
    Coins().SpendCoins(100);
    Play(200);

    Restart();
    Core::WallClock::Advance(100.0); // closed for 100 seconds

    EXPECT_EQ(Lives().Lives(), 3);
    EXPECT_EQ(Coins().Balance(), InitialCoins - 100);
    EXPECT_TRUE(Lives().RunningCountdown());
    // 200 seconds played and 100 closed leave 1200 - 300 = 900. The second lost life did not
    // restart the countdown.
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife - 300);
}

TEST_F(PuzzleMatchManagerReopenTest, LivesThatCameBackWhileClosedAreKeptAfterTheNextRestart)
{
    Lives().RemoveLife();
    Lives().RemoveLife();
    Lives().RemoveLife();

    Restart();
    // 2410 seconds bring back two lives, 2 + 2 = 4, and run 10 seconds into the third, leaving
    // 1190.
    Core::WallClock::Advance(2.0 * TimeToNextLife + 10.0);
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife - 10);

    // Neither system saves: the catch-up reaches the disk with the end of the run.
    Restart();
    // The clock has not moved since the last check. Count and moment must be stored together: 4
    // lives beside the old moment would be credited for the same 2410 seconds again.
    EXPECT_EQ(Lives().Lives(), 4);
    EXPECT_EQ(Lives().TimeSpan(), TimeToNextLife - 10);
}

} // namespace
