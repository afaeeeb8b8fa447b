// The local analytics: the game scene's start, win and loss events land in the data folder's log,
// and the funnel sums them per level as the level designers read it.

#include "SceneFlowFixture.h"

#include "progression/LocalAnalytics.h"

#include <filesystem>

namespace Cordelo::Game::Testing {
namespace {

namespace fs = std::filesystem;
using Core::EventRecord;

// Checks the funnel twice over: first on a hand-written event list with no file behind it, then on
// the log a real GameScene run leaves in a folder. In the scene test the analytics must be started
// before the scene opens and stopped before the file is read back, so what is compared at the end
// comes from storage and not from the running object.
TEST(Funnel, SumsEachLevelsRealGames)
{
    const std::vector<EventRecord> events{
        {"t", "start", 2, 0},    {"t", "fail", 2, 900},      {"t", "start", 2, 0}, {"t", "complete", 2, 3100},
        {"t", "start", 1, 0},    {"t", "complete", 1, 5000}, {"t", "start", 2, 0}, // left before the end
        {"t", "start", 7, 0},    {"t", "wheel", 7, 50},      // a kind the funnel does not know
    };
    const std::vector<Common::LevelFunnel> rows = Common::ComputeFunnel(events);
    // Fatal, because the rows are indexed below. They come sorted by level although level 2 is the
    // first in the list.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].starts, 1);
    EXPECT_EQ(rows[0].wins, 1);
    EXPECT_DOUBLE_EQ(*rows[0].winRate, 1.0);
    EXPECT_DOUBLE_EQ(*rows[0].meanScore, 5000.0);
    EXPECT_EQ(rows[1].level, 2);
    EXPECT_EQ(rows[1].starts, 3);
    EXPECT_EQ(rows[1].wins, 1);
    EXPECT_EQ(rows[1].fails, 1);
    EXPECT_DOUBLE_EQ(*rows[1].winRate, 0.5) << "the game left unfinished is a start only";
    // Both ended games count, the lost one too: (900 + 3100) / 2 = 2000. The third start brings no
    // score of 0 into the mean.
    EXPECT_DOUBLE_EQ(*rows[1].meanScore, 2000.0);
    EXPECT_EQ(rows[2].level, 7);
    EXPECT_EQ(rows[2].starts, 1);
    EXPECT_FALSE(rows[2].winRate) << "no game ended: no rate, rather than a rate of 0";
    EXPECT_FALSE(rows[2].meanScore);
}

TEST_F(SceneFlowTest, TheGameScenesEventsLandInTheDataFoldersLog)
{
    const fs::path folder = fs::temp_directory_path() / "jellomix-analytics-scene";
    // A failed ASSERT returns before the removal at the end, so events left by such a run are
    // cleared here; they could upset the exact counts of one and two.
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        Common::LocalAnalytics& analytics = Common::StartLocalAnalytics(folder.string());
        // Set before the scene opens, as its start event is expected to carry this level.
        Common::PuzzleMatchManager::Create(*loop).lastSelectedLevel = 1;
        Open("GameScene");
        auto* game = Scene<Scenes::GameScene>();
        ASSERT_NE(game, nullptr);
        const std::vector<EventRecord> events = analytics.Log().ReadAll();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "start");
        EXPECT_EQ(events[0].level, 1);
        EXPECT_EQ(events[0].time, "2026-12-23 10:00:00") << "the wall clock's local time";
        Common::AnalyticsManager::instance->ReportLevelFail(1, 420);
        Common::StopLocalAnalytics();
    }
    std::string fault;
    const auto stored = Core::EventLog::ReadFile(Common::AnalyticsLogPath(folder.string()), fault);
    ASSERT_TRUE(stored) << fault;
    ASSERT_EQ(stored->size(), 2u);
    EXPECT_EQ((*stored)[1], (EventRecord{"2026-12-23 10:00:00", "fail", 1, 420}));
    fs::remove_all(folder);
}

} // namespace
} // namespace Cordelo::Game::Testing
