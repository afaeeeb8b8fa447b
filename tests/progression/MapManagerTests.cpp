// The map's round buttons: placed beside the bars, on the screen and clear of the other buttons
// and of the road's level buttons in every orientation; the rewarded-video slot shown only while a
// video is ready; and the controller shortcuts' hook pressing what is shown.

#include "SceneFlowFixture.h"

#include "progression/MapManager.h"
#include "progression/SpinWheelPopup.h"

#include <string>
#include <utility>
#include <vector>

namespace Cordelo::Game::Testing {
namespace {

bool Apart(const Core::PixelRect& a, const Core::PixelRect& b)
{
    return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
}

class MapButtonsLayout : public SceneFlowTest, public ::testing::WithParamInterface<Core::ScreenSize> {};

TEST_P(MapButtonsLayout, StandOnTheScreenClearOfTheBarsAndTheRoad)
{
    const Core::ScreenSize screen = GetParam();
    dynamic_cast<Core::HeadlessWindow&>(Core::Platform::Window()).Resize(screen);
    MarkEveryGiftGiven();
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    // A video button in its slot, with a video ready.
    auto& ads = map->canvas->CreateChild<Core::AnimatedButton>("AdsButton", "UI/Play");
    map->mapManager->buttonAds = &ads;
    map->mapManager->adsAvailable = [] { return true; };
    Run(0.1);
    ASSERT_TRUE(ads.IsActiveSelf());
    // As the frame's drawing does: the button made after the scene's start is laid out.
    map->canvas->Layout(screen);
    const std::vector<std::pair<const char*, Core::PixelRect>> others = {
        {"back", map->backButton->ScreenRect()},       {"lives", map->livesBar->ScreenRect()},
        {"coins", map->coinsBar->ScreenRect()},        {"play", map->playButton->ScreenRect()},
        {"share", map->shareButton->ScreenRect()},
    };
    for (Core::Ui::Widget* button : map->mapManager->ShownButtons()) {
        SCOPED_TRACE(button->name);
        const Core::PixelRect rect = button->ScreenRect();
        EXPECT_GE(rect.x, 0.0f);
        EXPECT_GE(rect.y, 0.0f);
        EXPECT_LE(rect.x + rect.width, float(screen.width));
        EXPECT_LE(rect.y + rect.height, float(screen.height));
        for (const auto& [name, other] : others) {
            EXPECT_TRUE(Apart(rect, other)) << "overlaps the " << name << " button";
        }
        // The level buttons scroll up and down under it, so no column of the road may be its.
        for (Scenes::LevelButton* level : map->LevelButtons()) {
            const Core::PixelRect road = level->ScreenRect();
            EXPECT_TRUE(rect.x >= road.x + road.width || rect.x + rect.width <= road.x) << "over level " << level->numLevel;
        }
    }
    const auto shown = map->mapManager->ShownButtons();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(Apart(shown[0]->ScreenRect(), shown[1]->ScreenRect()));
}

// Phones of 9:16, and the narrow ones of 9:19.5 and 9:20 where the map is shrunk to the width so
// the column keeps its strip; tablets and wide screens.
INSTANTIATE_TEST_SUITE_P(Screens, MapButtonsLayout,
                         ::testing::Values(Core::ScreenSize{720, 1280}, Core::ScreenSize{1080, 1920},
                                           Core::ScreenSize{1080, 2340}, Core::ScreenSize{1080, 2400},
                                           Core::ScreenSize{1920, 1080}, Core::ScreenSize{1024, 768},
                                           Core::ScreenSize{2560, 1080}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(SceneFlowTest, TheVideoButtonShowsOnlyWhileAVideoIsReady)
{
    MarkEveryGiftGiven();
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    auto& ads = map->canvas->CreateChild<Core::AnimatedButton>("AdsButton", "UI/Play");
    map->mapManager->buttonAds = &ads;
    Run(0.1);
    EXPECT_FALSE(ads.IsActiveSelf()) << "no advertising service runs in tests";
    bool ready = true;
    map->mapManager->adsAvailable = [&] { return ready; };
    Run(0.1);
    EXPECT_TRUE(ads.IsActiveSelf());
    ready = false;
    Run(0.1);
    EXPECT_FALSE(ads.IsActiveSelf());
}

TEST_F(SceneFlowTest, TheShortcutsPressWhatIsShownAndNothingOverAPopup)
{
    MarkEveryGiftGiven();
    Open("LevelScene");
    auto* map = Scene<Scenes::LevelScene>();
    Scenes::MapManager& manager = *map->mapManager;
    EXPECT_FALSE(manager.PressShortcut("Ads")) << "the slot is empty";
    EXPECT_FALSE(manager.PressShortcut("Jump"));
    EXPECT_TRUE(manager.PressShortcut("Spin"));
    Run(0.6);
    ASSERT_NE(dynamic_cast<Popups::SpinWheelPopup*>(map->GetCurrentPopup()), nullptr);
    EXPECT_FALSE(manager.PressShortcut("Play")) << "a popup is open";
    map->CloseCurrentPopup();
    Run(0.6);
    EXPECT_TRUE(manager.PressShortcut("Play"));
    Run(0.6);
    EXPECT_NE(StartPopup(), nullptr);
}

} // namespace
} // namespace Cordelo::Game::Testing
