// A fresh install played end to end through the real scenes, headless on virtual time: the title
// screen sends the new player straight into level 1, a bot drags candies on the board until the
// level is won, the win is on disk after the store is closed and opened again, the map then
// shows it; a level lost by running out of moves costs a life, and the life comes back after the
// configured time.

#include "SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "level/popups/LevelPopups.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <limits>

namespace Cordelo::Game::Testing {
namespace {

namespace Keys = Common::PreferenceKeys;
using Scenes::GameScene;

class EndToEndTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        path = ::testing::TempDir() + "jellomix-end-to-end.db";
        RemoveStoreFiles();
        Reopen();
    }

    void TearDown() override
    {
        SceneFlowTest::TearDown();
        RemoveStoreFiles();
    }

    /// Closes the store on disk and opens it again, as a new run of the game does.
    void Reopen()
    {
        Core::PreferenceStore::Instance().Save();
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        Core::PreferenceStore::SetInstance(std::make_unique<Core::SqlitePreferenceStore>(path));
    }

    void RemoveStoreFiles()
    {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
            std::filesystem::remove(path + suffix, ignored);
        }
    }

    GameScene& Game()
    {
        auto* game = Scene<GameScene>();
        EXPECT_NE(game, nullptr) << "in " << Core::SceneRegistry::CurrentSceneName();
        return *game;
    }

    /// The cell a piece stands in.
    static bool CellOf(const Common::GameBoard& board, const Common::Tile* tile, int& x, int& y)
    {
        const std::vector<Common::Tile*>& tiles = board.GetTiles();
        for (std::size_t index = 0; index < tiles.size(); ++index) {
            if (tiles[index] == tile) {
                x = int(index) % board.Width();
                y = int(index) / board.Width();
                return true;
            }
        }
        return false;
    }

    Core::Vec2 CellOnScreen(const Common::GameBoard& board, int x, int y) const
    {
        return Core::Camera::Main().WorldToScreenPoint(board.TilePosition(x, y), Core::Platform::Window().Size());
    }

    /// Waits until the scene hands the board input again; false when it never does.
    bool WaitForTheBoard(GameScene& game)
    {
        for (int step = 0; step < 600; ++step) {
            Common::GameBoard& board = *game.gameBoard;
            if (game.gameFinished) {
                return false;
            }
            if (game.AcceptsInput() && !board.InputLocked() && !board.CurrentlySwapping() && !board.GeneratingCombo()) {
                return true;
            }
            Run(0.1);
        }
        return false;
    }

    /// One greedy move by drag: of the swaps that make a line, the lowest on the board (its
    /// cascades clear the most). False when there is none.
    bool DragBestSwap(GameScene& game)
    {
        Common::GameBoard& board = *game.gameBoard;
        int bestFromX = -1, bestFromY = -1, bestToX = -1, bestToY = -1;
        int bestRow = std::numeric_limits<int>::min();
        for (const Common::GameBoard::Swap& swap : board.DetectPossibleSwaps()) {
            int ax = 0, ay = 0, bx = 0, by = 0;
            if (!CellOf(board, swap.tileA, ax, ay) || !CellOf(board, swap.tileB, bx, by)) {
                continue;
            }
            if (std::max(ay, by) > bestRow) {
                bestRow = std::max(ay, by);
                bestFromX = ax, bestFromY = ay, bestToX = bx, bestToY = by;
            }
        }
        if (bestFromX < 0) {
            return false;
        }
        Drag(CellOnScreen(board, bestFromX, bestFromY), CellOnScreen(board, bestToX, bestToY));
        return true;
    }

    /// A finger down on one cell, moved onto its neighbour and lifted there.
    void Drag(Core::Vec2 from, Core::Vec2 to)
    {
        const Core::InputEventType steps[] = {Core::InputEventType::PointerDown, Core::InputEventType::PointerMove,
                                              Core::InputEventType::PointerUp};
        const Core::Vec2 places[] = {from, to, to};
        for (int index = 0; index < 3; ++index) {
            Core::InputEvent event;
            event.type = steps[index];
            event.position = places[index];
            input->Push(event);
            loop->Step(loop->frameStep);
        }
    }

    /// Plays until the level ends or `moves` moves are made; the moves made.
    int PlayBot(GameScene& game, int moves)
    {
        int made = 0;
        while (made < moves && WaitForTheBoard(game)) {
            const int before = game.gameBoard->currentLimit;
            if (!DragBestSwap(game)) {
                // No line anywhere: the board reshuffles itself after its hint wait.
                Run(1.0);
                continue;
            }
            made += game.gameBoard->currentLimit < before ? 1 : 0;
        }
        return made;
    }

    Core::Ui::Widget& PopupWidget(Core::BaseScene& scene, std::string_view name)
    {
        Core::Ui::Widget* widget = scene.GetCurrentPopup()->WidgetAs<Core::Ui::Widget>(name);
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }

    /// Level 2 as shipped, with only `moves` moves: it cannot be won.
    void ShortenLevelTwo(int moves)
    {
        const std::optional<std::string> text = Core::Resources::LoadText("Levels/2");
        ASSERT_TRUE(text);
        nlohmann::json level = nlohmann::json::parse(*text);
        level["limit"] = moves;
        Core::Resources::SetOverlay("Levels/2", level.dump());
    }

    std::string path;
};

TEST_F(EndToEndTest, AFreshInstallWinsLevelOneKeepsItOnDiskThenLosesALifeThatComesBack)
{
    Core::Random::SetSeed(7);
    // ---- A fresh install opens on the title screen and goes straight into level 1.
    Open("HomeScene");
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "HomeScene");
    auto* home = Scene<Scenes::HomeScene>();
    ASSERT_NE(home, nullptr);
    EXPECT_FALSE(Store().HasKey(Keys::NextLevel));
    const int maxLives = Common::PuzzleMatchManager::instance->livesSystem->MaxLives();
    const int timeToNextLife = Common::PuzzleMatchManager::instance->livesSystem->TimeToNextLife();
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives) << "first-start lives";
    TapAndWait(*home->playButton);
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
    GameScene& level1 = Game();
    ASSERT_EQ(level1.CurrentLevel().id, 1);

    // ---- The goals show, then the level's tutorial, which this player skips; then the bot
    // plays by dragging until the level is won.
    Run(Scenes::LevelPlay::GoalsPopupTime + 0.7);
    ASSERT_TRUE(level1.gameStarted);
    ASSERT_TRUE(WaitForPopup(level1, "Popups/TutorialPopup", 2.0));
    TapAndWait(PopupWidget(level1, "SkipButton"), 0.5);
    EXPECT_EQ(Store().GetInt(Keys::TutorialCompletedKey(1), 0), 1);
    const int moves = level1.gameBoard->currentLimit;
    const int made = PlayBot(level1, moves);
    ASSERT_TRUE(level1.gameFinished) << "after " << made << " moves, score " << level1.gameBoard->gameState.score;
    ASSERT_TRUE(WaitForPopup(level1, "Popups/WinPopup")) << "front: "
                                                         << (level1.GetCurrentPopup() ? level1.GetCurrentPopup()->TemplatePath() : "");
    const Common::Level& played = level1.CurrentLevel();
    const int score = level1.gameBoard->gameState.score;
    ASSERT_GE(score, played.score1);
    const int stars = score >= played.score3 ? 3 : score >= played.score2 ? 2 : 1;
    std::printf("level 1 won in %d of %d moves with %d points (%d stars)\n", made, moves, score, stars);

    // ---- The win is on disk: a new run reads it back.
    Reopen();
    EXPECT_EQ(Store().GetInt(Keys::LevelStarsKey(1), -1), stars);
    EXPECT_EQ(Store().GetInt(Keys::LevelScoreKey(1), -1), score);
    EXPECT_EQ(Store().GetInt(Keys::NextLevel, -1), 2);
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives) << "a win costs no life";

    // ---- The win popup's Continue leads to the map: level 1 played with its stars, level 2 next.
    TapAndWait(PopupWidget(level1, "ContinueButton"), 2.0);
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ButtonOf(1)->ButtonState(), Scenes::LevelButton::State::Played);
    EXPECT_EQ(map->ButtonOf(1)->YellowStars(), stars);
    ASSERT_EQ(map->CurrentButton()->numLevel, 2);

    // ---- Level 2 with two moves: out of moves, the offer declined, a life is gone.
    ShortenLevelTwo(2);
    Run(0.5);
    TapAndWait(*map->CurrentButton(), 0.5);
    ASSERT_TRUE(PlayFromStartPopup()) << "the start popup opens on the map";
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
    GameScene& level2 = Game();
    ASSERT_EQ(level2.CurrentLevel().id, 2);
    Run(Scenes::LevelPlay::GoalsPopupTime + 0.7);
    ASSERT_TRUE(WaitForPopup(level2, "Popups/TutorialPopup", 2.0));
    TapAndWait(PopupWidget(level2, "SkipButton"), 0.5);
    EXPECT_EQ(PlayBot(level2, 2), 2);
    ASSERT_TRUE(WaitForPopup(level2, "Popups/NoMovesOrTimePopup"));
    TapAndWait(PopupWidget(level2, "ExitButton"), 1.0);
    ASSERT_TRUE(WaitForPopup(level2, "Popups/LosePopup"));
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives - 1);
    EXPECT_EQ(Store().GetInt(Keys::NextLevel, -1), 2) << "a loss unlocks nothing";

    // ---- Back on the map the life comes back after the configured time, on both clocks.
    TapAndWait(PopupWidget(level2, "CloseButton"), 2.0);
    ASSERT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
    for (int second = 3; second < timeToNextLife - 2; ++second) {
        Core::WallClock::Advance(1.0);
        loop->AdvanceBy(1.0);
    }
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives - 1) << "not yet";
    for (int second = 0; second < 4; ++second) {
        Core::WallClock::Advance(1.0);
        loop->AdvanceBy(1.0);
    }
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives);
    Reopen();
    EXPECT_EQ(Store().GetInt(Keys::NumLives, -1), maxLives) << "the life is on disk";
}

} // namespace
} // namespace Cordelo::Game::Testing
