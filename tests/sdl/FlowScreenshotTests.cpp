// The scenes a player walks through, rendered offscreen with the software renderer in portrait
// (1080x1920) and landscape (1920x1080) and written as PNGs for looking at: the title screen,
// the level map, its start popup, the game in the middle of a cascade, the reshuffle notice, the
// award banner, the win popup and the lose popup. Each picture is checked for the few pixels
// that show it is not blank.

#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "data/PreferenceKeys.h"
#include "level/GameScene.h"
#include "level/popups/BoardPopups.h"
#include "level/popups/LevelPopups.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RunSession.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Cordelo;
using Core::ScreenSize;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

class FlowScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Core::Sdl::InitializeMedia());
        screen = GetParam();
        Core::Platform::ResetToHeadless(screen);
        auto renderer = Core::Sdl::CreateOffscreenRenderer(screen);
        ASSERT_NE(renderer, nullptr);
        Core::Platform::SetRenderer(std::move(renderer));
        Core::PreferenceStore::SetInstance(std::make_unique<Core::MemoryPreferenceStore>());
        Core::Resources::ClearOverlays();
        Core::Random::SetSeed(11);
        Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        Localization::LocalizationManager::Instance().Reset();
        Core::SceneRegistry::Clear();
        Game::Scenes::RegisterHomeScene();
        Game::Scenes::RegisterLevelScene();
        Game::Scenes::RegisterGameScene();
        Game::Popups::RegisterBoardPopups();
        Game::Common::RunSession::Install();
        loop = std::make_unique<Core::GameLoop>();
        Core::ConnectLoopToPlatform(*loop);
        draw = std::move(loop->onDraw);
        loop->onDraw = nullptr;
        loop->Step(0.0);
    }

    void TearDown() override
    {
        loop.reset();
        Core::SceneRegistry::Clear();
        Core::WallClock::SetFixed(std::nullopt);
        Localization::LocalizationManager::Instance().Reset();
        Core::Ui::UiSystem::Instance().Reset();
        Core::Resources::ClearOverlays();
        Core::Platform::ResetToHeadless();
    }

    /// Runs whole frames without drawing, as the game's --screenshot does before its one frame.
    void Run(double seconds)
    {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            loop->Step(1.0 / 60.0);
        }
    }

    /// Draws one frame and writes it; checks the picture has the screen's size and is not one
    /// flat colour.
    void Shoot(const std::string& name)
    {
        loop->onDraw = draw;
        loop->Step(1.0 / 60.0);
        loop->onDraw = nullptr;
        const std::string path = ::testing::TempDir() + name + "-" + std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + ".png";
        ASSERT_TRUE(Core::Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, screen.width);
        EXPECT_EQ(picture->h, screen.height);
        const auto* pixels = static_cast<const Uint32*>(picture->pixels);
        const Uint32 first = pixels[0];
        int differing = 0;
        for (int y = 0; y < picture->h; y += 16) {
            for (int x = 0; x < picture->w; x += 16) {
                differing += pixels[y * (picture->pitch / 4) + x] != first ? 1 : 0;
            }
        }
        SDL_FreeSurface(picture);
        EXPECT_GT(differing, 100) << name << " looks blank";
    }

    Game::Scenes::GameScene& StartLevel(int level)
    {
        Game::Common::PuzzleMatchManager::Create(*loop).lastSelectedLevel = level;
        EXPECT_TRUE(Core::SceneRegistry::Load("GameScene"));
        auto* game = dynamic_cast<Game::Scenes::GameScene*>(Core::BaseScene::Current());
        EXPECT_NE(game, nullptr);
        Run(Game::Scenes::LevelPlay::GoalsPopupTime + 0.8);
        EXPECT_TRUE(game->gameStarted);
        return *game;
    }

    /// The first swap the board lists, made as the scene's input would make it.
    void Swap(Game::Scenes::GameScene& game)
    {
        const auto swaps = game.gameBoard->DetectPossibleSwaps();
        ASSERT_FALSE(swaps.empty());
        game.gameBoard->HandleInput(swaps.back().tileA, swaps.back().tileB);
    }

    ScreenSize screen;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
};

TEST_P(FlowScreenshot, LevelMap)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 4);
    store.SetInt(Keys::LevelStarsKey(1), 3);
    store.SetInt(Keys::LevelStarsKey(2), 1);
    store.SetInt(Keys::LevelStarsKey(3), 2);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(1.0);
    Shoot("LevelScene");
}

TEST_P(FlowScreenshot, StartPopupOnTheMap)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 4);
    store.SetInt(Keys::LevelStarsKey(3), 2);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(0.5);
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    map->OnLevelButtonPressed(3);
    Run(1.0);
    ASSERT_TRUE(map->IsPopupOpen());
    Shoot("StartGamePopup");
}

TEST_P(FlowScreenshot, HomeScene)
{
    ASSERT_TRUE(Core::SceneRegistry::Load("HomeScene"));
    Run(1.0);
    Shoot("HomeScene");
}

TEST_P(FlowScreenshot, GameMidCascade)
{
    Game::Scenes::GameScene& game = StartLevel(1);
    Swap(game);
    // The swap (0.25 s) is over and the matched candies are bursting; the falls follow.
    Run(0.45);
    Shoot("GameScene-cascade");
}

TEST_P(FlowScreenshot, ReshuffleNotice)
{
    Game::Scenes::GameScene& game = StartLevel(2);
    game.OpenPopup(std::string_view("Popups/RegenLevelPopup"));
    Run(0.6);
    Shoot("RegenLevelPopup");
}

TEST_P(FlowScreenshot, AwardBannerThenWinPopup)
{
    Game::Scenes::GameScene& game = StartLevel(1);
    game.gameBoard->gameState.score = game.CurrentLevel().score2 + 10;
    game.gameBoard->UpdateScore(0);
    game.CheckEndGame();
    Run(1.2);
    Shoot("SpecialCandiesAwardPopup");
    for (int step = 0; step < 240; ++step) {
        Core::Popup* popup = game.GetCurrentPopup();
        if (popup && popup->TemplatePath() == "Popups/WinPopup") {
            break;
        }
        Run(0.5);
    }
    ASSERT_NE(game.GetCurrentPopup(), nullptr);
    ASSERT_EQ(game.GetCurrentPopup()->TemplatePath(), "Popups/WinPopup");
    Run(1.0);
    Shoot("WinPopup");
}

TEST_P(FlowScreenshot, LosePopup)
{
    Game::Scenes::GameScene& game = StartLevel(2);
    game.gameBoard->currentLimit = 0;
    game.CheckEndGame();
    Run(1.5);
    auto* offer = dynamic_cast<Game::Popups::NoMovesOrTimePopup*>(game.GetCurrentPopup());
    ASSERT_NE(offer, nullptr);
    Shoot("NoMovesOrTimePopup");
    auto* exit = offer->WidgetAs<Core::AnimatedButton>("ExitButton");
    ASSERT_NE(exit, nullptr);
    exit->Press();
    Run(1.5);
    ASSERT_NE(game.GetCurrentPopup(), nullptr);
    ASSERT_EQ(game.GetCurrentPopup()->TemplatePath(), "Popups/LosePopup");
    Shoot("LosePopup");
}

INSTANTIATE_TEST_SUITE_P(Orientations, FlowScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace
