// The boosters as a player sees them, rendered offscreen in portrait (1080x1920) and landscape
// (1920x1080) and written as PNGs for looking at: the HUD's bar with counts and "more" badges,
// booster mode with its overlay, the shop on a moves level and on a time level, and the start
// popup with a pre-level booster armed. Each picture is probed where the thing under test shows.

#include "board/Booster.h"
#include "data/PreferenceKeys.h"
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
#include "level/BoosterBar.h"
#include "level/GameScene.h"
#include "level/popups/BoardPopups.h"
#include "level/popups/BuyBoostersPopup.h"
#include "level/popups/LevelPopups.h"
#include "level/popups/StartGamePopup.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "progression/HomeScene.h"
#include "progression/LevelScene.h"
#include "progression/PuzzleMatchManager.h"
#include "progression/RunSession.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace Cordelo;
using Core::ScreenSize;
using Game::Common::BoosterType;
namespace Keys = Game::Common::PreferenceKeys;

namespace {

/// The average red, green and blue of a part of a picture.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

class BoosterScreenshot : public ::testing::TestWithParam<ScreenSize> {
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
    /// flat colour. Returns the average colour of the picture inside `probe` (screen pixels).
    Rgb Shoot(const std::string& name, Core::PixelRect probe = {0.0f, 0.0f, 1.0f, 1.0f})
    {
        loop->onDraw = draw;
        loop->Step(1.0 / 60.0);
        loop->onDraw = nullptr;
        const std::string path = ::testing::TempDir() + name + "-" + std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + ".png";
        EXPECT_TRUE(Core::Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) {
            ADD_FAILURE() << IMG_GetError();
            return {};
        }
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!picture) {
            ADD_FAILURE() << "cannot convert " << path;
            return {};
        }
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
        long sum[3] = {0, 0, 0};
        long count = 0;
        for (int y = std::max(int(probe.y), 0); y < std::min(int(probe.y + probe.height), picture->h); ++y) {
            for (int x = std::max(int(probe.x), 0); x < std::min(int(probe.x + probe.width), picture->w); ++x) {
                const Uint32 pixel = pixels[y * (picture->pitch / 4) + x];
                sum[0] += long(pixel & 0xFF);
                sum[1] += long((pixel >> 8) & 0xFF);
                sum[2] += long((pixel >> 16) & 0xFF);
                ++count;
            }
        }
        SDL_FreeSurface(picture);
        EXPECT_GT(differing, 100) << name << " looks blank";
        count = std::max(count, 1L);
        return {int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)};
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

    /// Where a widget is on the screen.
    static Core::PixelRect Area(const Core::Ui::Widget& widget) { return widget.ScreenRect(); }

    ScreenSize screen;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
};

TEST_P(BoosterScreenshot, BarWithCountsThenBoosterModeWithItsOverlay)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    Game::Common::WriteBoosterCount(store, BoosterType::Lollipop, 3);
    Game::Common::WriteBoosterCount(store, BoosterType::Bomb, 12);
    Game::Scenes::GameScene& game = StartLevel(2);
    Game::UI::BoosterBar& bar = *game.gameUi->boosterBar;
    ASSERT_EQ(bar.VisibleButtons().size(), 4u);
    const Core::PixelRect panel = Area(*game.gameUi->ingameBoosterPanel);
    const Rgb before = Shoot("BoosterBar", panel);
    EXPECT_GT(before.r + before.g + before.b, 600) << "the HUD's light panel";

    game.EnableBoosterMode(bar.ButtonFor(BoosterType::Lollipop));
    Run(0.6);
    const Rgb dimmed = Shoot("BoosterMode", Area(*game.gameUi->ingameBoosterPanel));
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 400) << "the overlay darkens the HUD";
    EXPECT_TRUE(game.disableBoosterModeButton->IsActiveInHierarchy());
}

TEST_P(BoosterScreenshot, ShopOnAMovesLevel)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    store.SetInt(Keys::NumCoins, 250);
    Game::Scenes::GameScene& game = StartLevel(2);
    ASSERT_EQ(game.CurrentLevel().limitType, Game::Common::LimitType::Moves);
    Game::UI::BuyBoosterButton* button = game.gameUi->boosterBar->ButtonFor(BoosterType::ColorBomb);
    game.OpenPopup<Game::Popups::BuyBoostersPopup>(std::string(Game::Popups::BuyBoostersPopup::Path),
                                                   [button](Game::Popups::BuyBoostersPopup* popup) { popup->SetBooster(button); });
    Run(1.0);
    auto* shop = dynamic_cast<Game::Popups::BuyBoostersPopup*>(game.GetCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Color Bomb");
    const Rgb picture = Shoot("BuyBoostersPopup-moves", Area(*shop->boosterImage));
    EXPECT_LT(picture.r + picture.g + picture.b, 620) << "the dark colour bomb on the light panel";
}

TEST_P(BoosterScreenshot, ShopOnATimeLevelSellsExtraTime)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    store.SetInt(Keys::NumCoins, 250);
    Game::Scenes::GameScene& game = StartLevel(5);
    ASSERT_EQ(game.CurrentLevel().limitType, Game::Common::LimitType::Time);
    Game::UI::BuyBoosterButton extra(BoosterType::ExtraMoves, true);
    extra.SetLimitType(Game::Common::LimitType::Time);
    game.OpenPopup<Game::Popups::BuyBoostersPopup>(std::string(Game::Popups::BuyBoostersPopup::Path),
                                                   [&extra](Game::Popups::BuyBoostersPopup* popup) { popup->SetBooster(&extra); });
    Run(1.0);
    auto* shop = dynamic_cast<Game::Popups::BuyBoostersPopup*>(game.GetCurrentPopup());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->boosterNameText->text, "Extra Time");
    EXPECT_EQ(shop->boosterImage->image, "UI/Booster/ExtraTime");
    Shoot("BuyBoostersPopup-time", Area(*shop->boosterImage));
    shop->Close();
    Run(1.0);
}

TEST_P(BoosterScreenshot, StartPopupWithAnArmedBooster)
{
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    store.SetInt(Keys::NextLevel, 40);
    Game::Common::WriteBoosterCount(store, BoosterType::ExtraMoves, 2);
    Game::Common::WriteBoosterCount(store, BoosterType::ComboClear, 1);
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(0.5);
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    map->OnLevelButtonPressed(12);
    Run(1.0);
    auto* popup = dynamic_cast<Game::Popups::StartGamePopup*>(map->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    Game::UI::BuyBoosterButton* extra = popup->boosterBar->ButtonFor(BoosterType::ExtraMoves);
    extra->OnButtonPressed();
    EXPECT_TRUE(Game::Common::BoosterData::IsActive(BoosterType::ExtraMoves));
    Run(0.5);
    const Rgb tick = Shoot("StartGamePopup-armed", Area(*extra->activatedGroup));
    EXPECT_GT(tick.g, tick.r) << "the green tick of an armed booster";
    Game::Common::BoosterData::Clear();
}

INSTANTIATE_TEST_SUITE_P(Orientations, BoosterScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

} // namespace
