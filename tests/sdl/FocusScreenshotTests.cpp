// Playing by keyboard, as a player sees it, in portrait (1080x1920) and landscape (1920x1080):
// the focused button of a popup wears its frame, and the map scrolled by the focus to a level
// that started off the screen. The frame's pale band and its dark edge are probed beside the
// focused control, and the control must be on the screen.

#include "ScreenshotFixture.h"

#include "engine/Keys.h"
#include "engine/PreferenceStore.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "presentation/BaseScene.h"
#include "progression/LevelGifts.h"
#include "progression/LevelScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace Cordelo;
using Core::ScreenSize;
using Cordelo::Testing::Rgb;

namespace {

class FocusScreenshot : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        Testing::OffscreenGameOptions options(GetParam());
        options.parts = Testing::GameParts::WholeGame;
        ASSERT_TRUE(game.Start(options));
        for (const Game::Common::LevelGift& gift : Game::Common::LevelGifts()) {
            Core::PreferenceStore::Instance().SetInt(gift.key, 1);
        }
    }

    void Key(int key)
    {
        for (const auto type : {Core::InputEventType::KeyDown, Core::InputEventType::KeyUp}) {
            Core::InputEvent event;
            event.type = type;
            event.key = key;
            static_cast<Core::ScriptedInput&>(Core::Platform::Input()).Push(event);
            game.Run(1.0 / 60.0);
        }
    }

    /// Shoots the screen and checks the focused control: on the screen, framed in the pale band
    /// just outside its left edge and the dark edge outside that.
    Testing::Screenshot ShootFocus(const std::string& name)
    {
        const Core::Ui::Selectable* focused = Core::Ui::UiSystem::Instance().Selected();
        EXPECT_NE(focused, nullptr);
        EXPECT_TRUE(Core::Ui::UiSystem::Instance().HighlightVisible());
        Testing::Screenshot shot = game.Shoot(name);
        if (!focused) {
            return shot;
        }
        const Core::PixelRect rect = focused->ScreenRect();
        EXPECT_TRUE(Testing::OnScreen(rect, game.Screen())) << focused->name;
        // The pale band starts at the control's edge; the dark edge lies a band's width out
        // (its width in pixels follows the canvas's and the popup's scale).
        const float y = rect.y + rect.height * 0.5f;
        const Rgb pale = shot.At(Core::Vec2{rect.x - 3.0f, y});
        EXPECT_LE(pale.DistanceTo(Testing::ToRgb(focused->highlightColor)), 40) << focused->name;
        bool edgeFound = false;
        for (float x = rect.x - 4.0f; x >= rect.x - 40.0f && !edgeFound; x -= 1.0f) {
            edgeFound = shot.At(Core::Vec2{x, y}).DistanceTo(Testing::ToRgb(focused->highlightOutlineColor)) <= 60;
        }
        EXPECT_TRUE(edgeFound) << focused->name << ": no dark edge beside the frame";
        return shot;
    }

    /// Straight under the focused control: its pale frame, the dark edge, then the panel's own
    /// pale again before the panel's pink and purple rim, so the frame never runs into the border.
    void ExpectPanelPaleUnderTheFrame(const Testing::Screenshot& shot)
    {
        const Core::Ui::Selectable* focused = Core::Ui::UiSystem::Instance().Selected();
        ASSERT_NE(focused, nullptr);
        const Core::PixelRect rect = focused->ScreenRect();
        const float x = rect.x + rect.width * 0.5f;
        const Rgb edge = Testing::ToRgb(focused->highlightOutlineColor);
        float y = rect.y + rect.height + 1.0f;
        const float end = y + 40.0f;
        while (y < end && shot.At(Core::Vec2{x, y}).DistanceTo(edge) > 60) {
            y += 1.0f;
        }
        ASSERT_LT(y, end) << focused->name << ": no dark edge under the frame";
        while (y < end && shot.At(Core::Vec2{x, y}).DistanceTo(edge) <= 60) {
            y += 1.0f;
        }
        const Rgb panelPale{0xFF, 0xF6, 0xFA};
        const Rgb after = shot.At(Core::Vec2{x, y + 1.0f});
        EXPECT_LE(after.DistanceTo(panelPale), 12)
            << focused->name << ": under the frame's edge comes " << after.r << "," << after.g << "," << after.b
            << ", not the panel's pale";
    }

    Testing::OffscreenGame game;
};

TEST_P(FocusScreenshot, TheFocusedButtonOfAPopupWearsItsFrame)
{
    ASSERT_NE(game.OpenMap(1), nullptr);
    game.Run(1.5);
    Key(Core::KeyEscape);
    game.Run(1.0);
    Core::BaseScene* map = Core::BaseScene::Current();
    ASSERT_TRUE(map && map->IsPopupOpen());
    Key(Core::KeyDown); // the first key shows where the focus is
    Key(Core::KeyDown);
    game.Run(0.5);
    // The lowest button of the panel, the nearest to its rim.
    ASSERT_EQ(Core::Ui::UiSystem::Instance().Selected(), map->GetCurrentPopup()->Find("ExitButton"));
    ExpectPanelPaleUnderTheFrame(ShootFocus("FocusPopup"));
}

TEST_P(FocusScreenshot, TheMapScrolledByTheFocusToALevelOffTheScreen)
{
    Game::Scenes::LevelScene* map = game.OpenMap(1);
    ASSERT_NE(map, nullptr);
    game.Run(1.5);
    ASSERT_FALSE(Testing::OnScreen(map->ButtonOf(8)->ScreenRect(), game.Screen())) << "level 8 starts off the screen";
    Key(Core::KeyUp);
    for (int level = 2; level <= 8; ++level) {
        Key(Core::KeyUp);
    }
    ASSERT_EQ(Core::Ui::UiSystem::Instance().Selected(), map->ButtonOf(8));
    game.Run(2.0);
    ShootFocus("FocusMap");
}

INSTANTIATE_TEST_SUITE_P(Orientations, FocusScreenshot, ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}),
                         [](const auto& info) { return info.param.IsPortrait() ? std::string("Portrait") : std::string("Landscape"); });

} // namespace
