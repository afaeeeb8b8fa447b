// Playing by keyboard, as a player sees it, in portrait (1080x1920) and landscape (1920x1080):
// the focused button of a popup wears its frame, and the map scrolled by the focus to a level
// that started off the screen. Both pictures are written as PNGs for looking at, and the frame's
// own pixels are probed beside the focused control.

#include "app/GameRegistration.h"
#include "app/ProcessReset.h"
#include "engine/GameLoop.h"
#include "engine/Keys.h"
#include "engine/Platform.h"
#include "engine/PlatformLoop.h"
#include "engine/Random.h"
#include "engine/WallClock.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "presentation/SceneRegistry.h"
#include "progression/LevelGifts.h"
#include "progression/LevelScene.h"
#include "engine/PreferenceStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace Cordelo;
using Core::ScreenSize;

namespace {

class FocusScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Core::Sdl::InitializeMedia());
        screen = GetParam();
        Game::ResetProcessState(screen);
        auto renderer = Core::Sdl::CreateOffscreenRenderer(screen);
        ASSERT_NE(renderer, nullptr);
        Core::Platform::SetRenderer(std::move(renderer));
        Core::Random::SetSeed(5);
        Core::WallClock::SetFixed(*Core::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        Game::RegisterGameScenesAndPopups();
        loop = std::make_unique<Core::GameLoop>();
        Core::ConnectLoopToPlatform(*loop);
        draw = std::move(loop->onDraw);
        loop->onDraw = nullptr;
        loop->Step(0.0);
        for (const Game::Common::LevelGift& gift : Game::Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
    }

    void TearDown() override
    {
        loop.reset();
        Game::ResetProcessState();
    }

    void Run(double seconds)
    {
        const int frames = int(seconds * 60.0 + 0.5);
        for (int frame = 0; frame < frames; ++frame) {
            loop->Step(1.0 / 60.0);
        }
    }
    void Key(int key)
    {
        for (const auto type : {Core::InputEventType::KeyDown, Core::InputEventType::KeyUp}) {
            Core::InputEvent event;
            event.type = type;
            event.key = key;
            static_cast<Core::ScriptedInput&>(Core::Platform::Input()).Push(event);
            loop->Step(1.0 / 60.0);
        }
    }

    /// Draws a frame, writes it, and checks that the pixel just outside the focused control's
    /// left edge (inside its frame) is the frame's colour.
    void ShootFocus(const std::string& name)
    {
        loop->onDraw = draw;
        loop->Step(1.0 / 60.0);
        loop->onDraw = nullptr;
        const std::string path = ::testing::TempDir() + name + "-" + std::to_string(screen.width) + "x" +
                                 std::to_string(screen.height) + ".png";
        ASSERT_TRUE(Core::Platform::Renderer().SaveScreenshot(path));
        std::printf("screenshot: %s\n", path.c_str());

        const Core::Ui::Selectable* focused = Core::Ui::UiSystem::Instance().Selected();
        ASSERT_NE(focused, nullptr);
        ASSERT_TRUE(Core::Ui::UiSystem::Instance().HighlightVisible());
        const Core::PixelRect rect = focused->ScreenRect();
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        const int x = int(rect.x) - 3;
        const int y = int(rect.y + rect.height * 0.5f);
        ASSERT_TRUE(x >= 0 && y >= 0 && x < picture->w && y < picture->h) << focused->name << " is off the picture";
        Uint8 red = 0;
        Uint8 green = 0;
        Uint8 blue = 0;
        SDL_GetRGB(static_cast<const Uint32*>(picture->pixels)[y * (picture->pitch / 4) + x], picture->format, &red, &green, &blue);
        SDL_FreeSurface(picture);
        const Core::Color frame = focused->highlightColor;
        EXPECT_NEAR(red, frame.r * 255.0f, 12.0f) << focused->name;
        EXPECT_NEAR(green, frame.g * 255.0f, 12.0f) << focused->name;
        EXPECT_NEAR(blue, frame.b * 255.0f, 12.0f) << focused->name;
    }

    ScreenSize screen;
    std::unique_ptr<Core::GameLoop> loop;
    std::function<void()> draw;
};

TEST_P(FocusScreenshot, TheFocusedButtonOfAPopupWearsItsFrame)
{
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(1.5);
    Key(Core::KeyEscape);
    Run(1.0);
    Core::BaseScene* map = Core::BaseScene::Current();
    ASSERT_TRUE(map && map->IsPopupOpen());
    Key(Core::KeyDown); // the first key shows where the focus is
    Key(Core::KeyDown);
    Run(0.5);
    ShootFocus("focus-popup");
}

TEST_P(FocusScreenshot, TheMapScrolledByTheFocusToALevelOffTheScreen)
{
    ASSERT_TRUE(Core::SceneRegistry::Load("LevelScene"));
    Run(1.5);
    auto* map = dynamic_cast<Game::Scenes::LevelScene*>(Core::BaseScene::Current());
    ASSERT_NE(map, nullptr);
    Key(Core::KeyUp);
    for (int level = 2; level <= 8; ++level) {
        Key(Core::KeyUp);
    }
    ASSERT_EQ(Core::Ui::UiSystem::Instance().Selected(), map->ButtonOf(8));
    Run(2.0);
    ShootFocus("focus-map");
}

INSTANTIATE_TEST_SUITE_P(Orientations, FocusScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return info.param.IsPortrait() ? std::string("Portrait") : std::string("Landscape"); });

} // namespace
