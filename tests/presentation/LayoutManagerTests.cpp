/*
 * Tests how the presentation follows the screen: the portrait and landscape layout, the delayed
 * notice of an orientation change, the swapping of looks, and the settings applied at start-up.
 * The layout tests share a fixture that builds a small scene and records every raised event with
 * its frame number. Most call Start by hand, resize the window and step frames before reading the
 * result, because listeners are told later than the layout runs. The log level and the application
 * settings are reached through static calls, so a value set in one test can reach the next.
 */
#include "presentation/LayoutManager.h"

#include "PresentationTestSupport.h"
#include "data/GameConfiguration.h"
#include "engine/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "presentation/StartupSettings.h"
#include "presentation/Swappers.h"

#include <vector>

using namespace Cordelo::Core;
using Cordelo::Testing::PresentationTest;

namespace {

class LayoutManagerTest : public PresentationTest {
protected:
    void SetUp() override
    {
        // The base setup has to come first, since the next line already builds on its loop.
        PresentationTest::SetUp();
        Node& scene = loop->SceneRoot();
        canvas = &scene.CreateChild<Ui::Canvas>("Canvas");
        button = &canvas->CreateChild<Ui::Widget>("Button");
        portraitBar = &canvas->CreateChild<Ui::Widget>("PortraitBar");
        landscapeBar = &canvas->CreateChild<Ui::Widget>("LandscapeBar");
        badge = &canvas->CreateChild<Ui::Widget>("Badge");
        portraitOnly = &canvas->CreateChild<Node>("PortraitOnly");
        landscapeOnly = &canvas->CreateChild<Node>("LandscapeOnly");

        manager = &scene.CreateChild<LayoutManager>();
        // The first position is the portrait place and the second the landscape one. All these
        // lists are filled before Start, which lays the scene out at once from what they hold.
        manager->layoutModifications.push_back({button, {0.0f, -300.0f}, {400.0f, 0.0f}});
        // Moves every listed widget under the first bar in portrait and under the second in
        // landscape.
        manager->parentModifications.push_back({{badge}, portraitBar, landscapeBar});
        manager->canvasScalers.push_back(canvas);
        manager->portraitElements.push_back(portraitOnly);
        manager->landscapeElements.push_back(landscapeOnly);
        manager->onLayoutChanged.Add([this](bool landscape) { events.push_back({landscape, loop->Frame()}); });
    }

    // Keeps the frame number beside the orientation, so a test can check when an event came and
    // not only that it came.
    struct Raised {
        bool landscape;
        std::uint64_t frame;
    };
    Ui::Canvas* canvas = nullptr;
    Ui::Widget* button = nullptr;
    Ui::Widget* portraitBar = nullptr;
    Ui::Widget* landscapeBar = nullptr;
    Ui::Widget* badge = nullptr;
    Node* portraitOnly = nullptr;
    Node* landscapeOnly = nullptr;
    LayoutManager* manager = nullptr;
    std::vector<Raised> events;
};

} // namespace

TEST_F(LayoutManagerTest, StartsWithThePlacesOfTheScreensOrientation)
{
    // No frame is stepped after this call, so the checks below prove that Start itself does the
    // first layout.
    manager->Start();
    EXPECT_FALSE(manager->IsLandscape());
    EXPECT_EQ(button->anchoredPosition, Vec2(0.0f, -300.0f));
    EXPECT_EQ(badge->Parent(), portraitBar);
    EXPECT_TRUE(portraitOnly->IsActiveSelf());
    EXPECT_FALSE(landscapeOnly->IsActiveSelf());
    // The scale follows the height alone: 0.5 * 1920 / 1080 is about 0.889 on this portrait
    // screen.
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f * 1920.0f / 1080.0f);
    EXPECT_EQ(LayoutManager::Instance(), manager);
}

TEST_F(LayoutManagerTest, TurningTheScreenReLaysOutAndTellsListenersTwoFramesEndsLater)
{
    manager->Start();
    // Start also raises an event, but later. These frames let it arrive, so that the turn below is
    // counted from one event.
    Frames(3);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FALSE(events[0].landscape);

    Window().Resize({1920, 1080});
    Frames(1);
    const std::uint64_t turned = loop->Frame();
    EXPECT_TRUE(manager->IsLandscape());
    EXPECT_EQ(button->anchoredPosition, Vec2(400.0f, 0.0f));
    EXPECT_EQ(badge->Parent(), landscapeBar);
    EXPECT_FALSE(portraitOnly->IsActiveSelf());
    EXPECT_TRUE(landscapeOnly->IsActiveSelf());
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f) << "by height in both orientations";
    EXPECT_EQ(events.size(), 1u) << "not before the UI laid the moved elements out";
    Frames(2);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].landscape);
    // The layout ran in the frame numbered turned, and the event carries the next number. A
    // listener can therefore read positions that the UI has already updated.
    EXPECT_EQ(events[1].frame, turned + 1);
}

TEST_F(LayoutManagerTest, EveryChangeOfSizeRunsTheLayout)
{
    struct Case {
        ScreenSize size;
        bool landscape;
    };
    const Case cases[] = {
        {{1080, 2400}, false}, // taller, same orientation
        {{1080, 1080}, false}, // a square counts as portrait
        {{1081, 1080}, true},
        {{2048, 1536}, true},  // wider, same orientation
        {{768, 1024}, false},
    };
    manager->Start();
    Frames(3);
    // Baselines are taken once the layout and event of Start are over; each case then adds exactly
    // one to both.
    int layouts = manager->LayoutCount();
    std::size_t raised = events.size();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.size.width) + "x" + std::to_string(test.size.height));
        Window().Resize(test.size);
        // One frame to notice the new size and two more for the delayed event. With fewer, the
        // event count below would lag behind the layout count.
        Frames(3);
        EXPECT_EQ(manager->LayoutCount(), ++layouts);
        ASSERT_EQ(events.size(), ++raised);
        // Sizes that keep the orientation raise an event too, so listeners can't take an event to
        // mean that the screen turned.
        EXPECT_EQ(events.back().landscape, test.landscape);
        EXPECT_EQ(manager->LastWidth(), test.size.width);
        EXPECT_EQ(manager->LastHeight(), test.size.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor, 0.5f * float(test.size.height) / 1080.0f);
    }
    Frames(5);
    EXPECT_EQ(manager->LayoutCount(), layouts) << "no change, no layout";
}

TEST_F(LayoutManagerTest, TheInstanceIsFoundInTheSceneWhenFirstAskedFor)
{
    // Start hasn't been called here, so the manager must be found by searching the scene and not
    // through a registration made in Start.
    EXPECT_EQ(LayoutManager::Instance(), manager);
    manager->Destroy();
    // The destroyed node is gone after a frame. From here on the manager pointer of the fixture
    // must not be followed.
    Frames(1);
    EXPECT_EQ(LayoutManager::Instance(), nullptr);
}

// ---- Orientation manager ------------------------------------------------------------------

TEST_F(PresentationTest, AnOrientationChangeIsNoticedWithinOneSecondNotAtOnce)
{
    OrientationManager& orientation = OrientationManager::Create(*loop);
    std::vector<ScreenOrientation> changes;
    orientation.OrientationChangedEvent.Add([&](ScreenOrientation now) { changes.push_back(now); });
    // A second Create for the same loop hands back the existing manager, so its listeners and
    // state are kept.
    EXPECT_EQ(&OrientationManager::Create(*loop), &orientation);

    // Puts the resize between two checks of the orientation: 0.6 seconds have passed at the empty
    // check and 1.1 at the next, by which time the change must have been seen.
    loop->AdvanceBy(0.3);
    Window().Resize({1920, 1080});
    loop->AdvanceBy(0.3);
    EXPECT_TRUE(changes.empty());
    loop->AdvanceBy(0.5);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], ScreenOrientation::LandscapeLeft);
    loop->AdvanceBy(3.0);
    EXPECT_EQ(changes.size(), 1u) << "raised once per change";

    Window().Resize({1080, 1920});
    orientation._debugMode = true;
    Cordelo::Core::Log::SetMinimumLevel(LogLevel::Debug);
    ScopedLogCapture log;
    loop->AdvanceBy(1.0);
    // Restored before the checks, because a failing ASSERT leaves the test early and would keep
    // the debug level for later tests.
    Cordelo::Core::Log::SetMinimumLevel(LogLevel::Info);
    EXPECT_TRUE(log.Contains("Screen.orientation=1"));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], ScreenOrientation::Portrait);
}

// ---- Swappers -----------------------------------------------------------------------------

TEST(Swappers, FlipBetweenTheEnabledAndDisabledLooks)
{
    Ui::Image image("Icon", "UI/SoundOn");
    Ui::Text label("Label", "On");
    ColorSwapper colors;
    colors.graphic = &image;
    colors.enabledColor = Color::White();
    colors.disabledColor = Color::FromHex(0x777777);
    colors.SetEnabled(false);
    EXPECT_EQ(image.color, colors.disabledColor);
    colors.SwapColor();
    EXPECT_EQ(image.color, colors.enabledColor);
    colors.SwapColor();
    EXPECT_EQ(image.color, colors.disabledColor);
    colors.graphic = &label;
    // The swapper was last used to show the disabled look, yet the label also goes to disabled.
    // The current look is thus read from the colour of the graphic and not remembered by the
    // swapper.
    colors.SwapColor();
    EXPECT_EQ(label.color, colors.disabledColor) << "white text shows the enabled look, so it swaps to disabled";

    EffectSwapper shadows;
    shadows.effects = {&label};
    shadows.SetEnabled(true);
    EXPECT_EQ(label.shadowColor, shadows.enabledColor);
    shadows.SwapColor();
    EXPECT_EQ(label.shadowColor, shadows.disabledColor);

    SpriteSwapper sprites;
    sprites.image = &image;
    sprites.enabledSprite = "UI/SoundOn";
    sprites.disabledSprite = "UI/SoundOff";
    // Works without an earlier SetEnabled, because the image already shows the enabled sprite and
    // swaps away from it.
    sprites.SwapSprite();
    EXPECT_EQ(image.image, "UI/SoundOff");
    sprites.SwapSprite();
    EXPECT_EQ(image.image, "UI/SoundOn");
    sprites.SetEnabled(false);
    EXPECT_EQ(image.image, "UI/SoundOff");
}

// ---- Start-up settings --------------------------------------------------------------------

TEST_F(PresentationTest, TheCanvasMatchFollowsTheFirstOverrideOfTheExactScreenSize)
{
    Cordelo::Game::Common::GameConfiguration configuration;
    configuration.defaultCanvasScalingMatch = 0.5f;
    configuration.resolutionOverrides.push_back({"iPad", 1536, 2048, 1.0f, 1.0f});
    // Has the same size as the entry above but a match of 0.25. The expected 1.0 proves that the
    // first entry wins.
    configuration.resolutionOverrides.push_back({"iPad again", 1536, 2048, 1.0f, 0.25f});
    configuration.resolutionOverrides.push_back({"only the width", 1080, 2400, 1.0f, 0.75f});
    struct Case {
        ScreenSize screen;
        float match;
    };
    // Both sides must be equal and in the same order: 2048x1536 is the turned iPad size and
    // 1080x1920 shares only its width with an entry, so both get the default 0.5.
    const Case cases[] = {{{1536, 2048}, 1.0f}, {{2048, 1536}, 0.5f}, {{1080, 1920}, 0.5f}, {{1080, 2400}, 0.75f}};
    Ui::Canvas canvas;
    // One canvas serves all cases, so the default has to be written back after an override and not
    // merely left in place.
    AdjustCanvasToResolution adjust(canvas);
    for (const Case& test : cases) {
        Window().Resize(test.screen);
        adjust.Apply(configuration);
        EXPECT_FLOAT_EQ(canvas.matchWidthOrHeight, test.match) << test.screen.width << "x" << test.screen.height;
    }
}

TEST_F(PresentationTest, StartUpSettingsApplyOncePerRun)
{
    // Run does its work once per process, so without this an earlier run would make the first call
    // return false.
    Initialization::ResetForTests();
    ApplicationSettings::Current() = {};
    EXPECT_TRUE(Initialization::Run());
    // A copy, so that the checks below see the values as Run left them.
    const ApplicationSettings settings = ApplicationSettings::Current();
    EXPECT_EQ(settings.targetFrameRate, 60);
    EXPECT_TRUE(settings.screenNeverSleeps);
    EXPECT_FALSE(settings.multiTouchEnabled);
    EXPECT_TRUE(settings.touchesAsMouse);
    EXPECT_TRUE(settings.tweensInitialized);

    SetFps{30}.Start();
    EXPECT_EQ(ApplicationSettings::Current().targetFrameRate, 30);
    EXPECT_FALSE(Initialization::Run()) << "a later scene does not reset the rate";
    EXPECT_EQ(ApplicationSettings::Current().targetFrameRate, 30);
}
