// The map's rewards rendered offscreen with the software renderer on a small phone (720x1280), in
// landscape (1920x1080) and on a wide screen (2560x1080), written as PNGs for looking at: the map
// with its wheel button, the gift's closed and opened chest, and the daily wheel turning, stopped
// on its prize and claimed. Each picture is checked for the few pixels that show it is not blank.

#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/UiSystem.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "app/GameRegistration.h"
#include "progression/LevelGifts.h"
#include "progression/LevelScene.h"
#include "progression/RewardPopups.h"
#include "progression/SpinWheel.h"
#include "progression/SpinWheelPopup.h"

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

class RewardScreenshot : public ::testing::TestWithParam<ScreenSize> {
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
        Core::Random::SetSeed(15);
        Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        Localization::LocalizationManager::Instance().Reset();
        Core::SceneRegistry::Clear();
        Game::RegisterGameScenesAndPopups();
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

    void Run(double seconds)
    {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            loop->Step(1.0 / 60.0);
        }
    }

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

    Game::Scenes::LevelScene* OpenMap(int nextLevel)
    {
        Core::PreferenceStore::Instance().SetInt(Keys::NextLevel, nextLevel);
        EXPECT_TRUE(Core::SceneRegistry::Load("LevelScene"));
        return dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    }

    void MarkEveryGiftGiven()
    {
        for (const Game::Common::LevelGift& gift : Game::Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
    }

    ScreenSize screen;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
};

TEST_P(RewardScreenshot, MapWithItsButtons)
{
    MarkEveryGiftGiven();
    OpenMap(8);
    Run(1.2);
    Shoot("Map-buttons");
}

TEST_P(RewardScreenshot, ClosedThenOpenedChest)
{
    Core::PreferenceStore::Instance().SetInt(Keys::GiftBoosterExtraMoves, 1);
    Game::Scenes::LevelScene* map = OpenMap(8);
    ASSERT_NE(map, nullptr);
    Run(1.4);
    auto* gift = dynamic_cast<Game::Popups::GiftPopup*>(map->GetCurrentPopup());
    ASSERT_NE(gift, nullptr);
    Shoot("Gift-closed");
    gift->OnButtonPressed();
    // Mid-opening, the lid on its way up.
    Run(0.15);
    Shoot("Gift-opening");
    Run(1.0);
    Shoot("Gift-opened");
}

TEST_P(RewardScreenshot, WheelSpinningStoppedAndClaimed)
{
    MarkEveryGiftGiven();
    Game::Scenes::LevelScene* map = OpenMap(3);
    ASSERT_NE(map, nullptr);
    Run(0.8);
    map->mapManager->buttonSpin->OnSpinWheelPressed();
    Run(1.3);
    auto* popup = dynamic_cast<Game::Popups::SpinWheelPopup*>(map->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    Shoot("Wheel-spinning");
    popup->OnButtonPressed();
    Run(20.0);
    ASSERT_EQ(popup->CurrentState(), Game::Popups::SpinWheelPopup::State::Stopped);
    Shoot("Wheel-stopped");
    popup->OnButtonPressed();
    Run(0.3);
    Shoot("Wheel-claimed");
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardScreenshot,
                         ::testing::Values(ScreenSize{720, 1280}, ScreenSize{1920, 1080}, ScreenSize{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
