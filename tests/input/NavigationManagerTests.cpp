// The game played from a keyboard or a controller without a pointer: every popup opened and
// closed by keys alone, back in each scene, the map following the focus to a level off the
// screen, and a controller pulled out and plugged in again.

#include "progression/SceneFlowFixture.h"

#include "engine/InputActions.h"
#include "engine/Keys.h"
#include "engine/PlatformServices.h"
#include "engine/ui/Selectable.h"
#include "input/NavigationManager.h"
#include "presentation/BaseScene.h"
#include "progression/LevelScene.h"
#include "progression/RewardPopups.h"
#include "data/PreferenceKeys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace Cordelo;
using namespace Cordelo::Game;
namespace Keys = Common::PreferenceKeys;

namespace {

class KeyboardPlay : public Testing::SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        auto services = std::make_unique<Core::RecordingPlatformServices>();
        platform = services.get();
        Core::PlatformServices::Install(std::move(services));
        MarkEveryGiftGiven();
    }

    /// One key pressed and let go, each in its own frame.
    void Key(int key)
    {
        for (const auto type : {Core::InputEventType::KeyDown, Core::InputEventType::KeyUp}) {
            Core::InputEvent event;
            event.type = type;
            event.key = key;
            input->Push(event);
            loop->Step(loop->frameStep);
        }
    }
    /// Tab until the named control has the focus; false when it never comes.
    bool FocusByTab(std::string_view name)
    {
        for (int presses = 0; presses < 40; ++presses) {
            const Core::Ui::Selectable* selected = Core::Ui::UiSystem::Instance().Selected();
            if (selected && selected->name == name && Core::Ui::UiSystem::Instance().HighlightVisible()) {
                return true;
            }
            Key(Core::KeyTab);
        }
        return false;
    }
    std::string FrontPopup() const
    {
        Core::BaseScene* scene = Core::BaseScene::Current();
        Core::Popup* popup = scene ? scene->GetCurrentPopup() : nullptr;
        return popup ? popup->TemplatePath() : "";
    }
    /// The level started from the map, its tutorial (if it has one) already done.
    void OpenLevel(int level)
    {
        Store().SetInt(Keys::TutorialCompletedKey(level), 1);
        Open("LevelScene");
        Common::PuzzleMatchManager::instance->lastSelectedLevel = level;
        Open("GameScene");
        Run(Scenes::LevelPlay::GoalsPopupTime + 1.0);
    }

    Core::RecordingPlatformServices* platform = nullptr;
};

struct PopupCase {
    std::string name;
    std::string scene;   ///< "HomeScene", "LevelScene" or "GameScene" (level 14)
    std::string focus;   ///< a control to Tab to first, or empty
    std::vector<int> keys;
    std::string popup;   ///< the template the keys open
};
void PrintTo(const PopupCase& value, std::ostream* out) { *out << value.name; }

class EveryPopupByKeys : public KeyboardPlay, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(EveryPopupByKeys, OpensAndEscapeClosesIt)
{
    const PopupCase& row = GetParam();
    // Two lives of five: the lives bar's button offers more.
    Store().SetInt(Keys::NumLives, 2);
    if (row.scene == "GameScene") {
        OpenLevel(14);
    } else {
        Open(row.scene);
        Run(1.0);
    }
    ASSERT_EQ(FrontPopup(), "") << "a popup was open before the keys";
    if (!row.focus.empty()) {
        ASSERT_TRUE(FocusByTab(row.focus)) << row.focus;
    }
    for (const int key : row.keys) {
        Key(key);
    }
    Run(1.0);
    ASSERT_EQ(FrontPopup(), row.popup);
    // Its first control has the focus, drawn with the frame.
    const Core::Ui::Selectable* focused = Core::Ui::UiSystem::Instance().Selected();
    ASSERT_NE(focused, nullptr);
    Core::Node* popup = Core::BaseScene::Current()->GetCurrentPopup();
    bool insidePopup = false;
    for (const Core::Node* node = focused; node; node = node->Parent()) {
        insidePopup = insidePopup || node == popup;
    }
    EXPECT_TRUE(insidePopup) << focused->name << " has the focus";

    Key(Core::KeyEscape);
    Run(1.0);
    EXPECT_EQ(FrontPopup(), "");
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), row.scene) << "back closed the popup only";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EveryPopupByKeys,
    ::testing::Values(PopupCase{"TitleBackAsksToQuit", "HomeScene", "", {Core::KeyEscape}, "Popups/DialogPopup"},
                      PopupCase{"TitleSettings", "HomeScene", "SettingsButton", {Core::KeyEnter}, "Popups/SettingsPopup"},
                      PopupCase{"TitleInfo", "HomeScene", "InfoButton", {Core::KeyEnter}, "Popups/InfoPopup"},
                      PopupCase{"MapBackOpensSettings", "LevelScene", "", {Core::KeyEscape}, "Popups/InLevelSettingsPopup"},
                      PopupCase{"MapLevelButton", "LevelScene", "", {Core::KeyUp, Core::KeyEnter}, "Popups/StartGamePopup"},
                      PopupCase{"MapPlayShortcut", "LevelScene", "", {Core::KeyF}, "Popups/StartGamePopup"},
                      PopupCase{"MapLivesShortcut", "LevelScene", "", {Core::KeyQ}, "Popups/BuyLivesPopup"},
                      PopupCase{"MapWheelShortcut", "LevelScene", "", {Core::Key2}, "Popups/SpinWheelPopup"},
                      PopupCase{"GameBackPauses", "GameScene", "", {Core::KeyEscape}, "Popups/InGameSettingsPopup"}),
    [](const auto& info) { return info.param.name; });

TEST_F(KeyboardPlay, BackOnTheGiftOpensTheChestFirstThenClosesIt)
{
    for (const Common::LevelGift& gift : Common::LevelGifts()) {
        Store().SetInt(gift.key, 0);
    }
    Common::WriteNextLevel(Store(), 9);
    Open("LevelScene");
    Run(1.5);
    auto* gift = dynamic_cast<Popups::GiftPopup*>(Core::BaseScene::Current()->GetCurrentPopup());
    ASSERT_NE(gift, nullptr);
    Key(Core::KeyEscape);
    Run(1.0);
    EXPECT_TRUE(gift->IsOpen());
    EXPECT_EQ(FrontPopup(), "Popups/GiftPopup");
    Key(Core::KeyEscape);
    Run(1.0);
    EXPECT_EQ(FrontPopup(), "");
}

TEST_F(KeyboardPlay, OutOfMovesBackDeclinesTheOfferAndBackOnTheLosePopupGoesToTheMap)
{
    OpenLevel(14);
    auto* game = Scene<Scenes::GameScene>();
    ASSERT_NE(game, nullptr);
    const int lives = Store().GetInt(Keys::NumLives, 0);
    game->gameBoard->currentLimit = 0;
    game->CheckEndGame();
    Run(1.5);
    ASSERT_EQ(FrontPopup(), "Popups/NoMovesOrTimePopup");
    // Back is the offer's exit: no coins spent, a life lost, the lose popup.
    Key(Core::KeyEscape);
    Run(1.5);
    ASSERT_EQ(FrontPopup(), "Popups/LosePopup");
    EXPECT_EQ(Store().GetInt(Keys::NumLives, 0), lives - 1);
    Key(Core::KeyEscape);
    Run(2.5);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
}

TEST_F(KeyboardPlay, BackClosesOnlyTheFrontPopupOfTwo)
{
    OpenLevel(14);
    Key(Core::KeyEscape);
    Run(0.5);
    ASSERT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    ASSERT_TRUE(FocusByTab("ExitButton"));
    Key(Core::KeyEnter);
    Run(1.0);
    ASSERT_EQ(FrontPopup(), "Popups/ExitGamePopup");
    Key(Core::KeyEscape);
    Run(1.0);
    // The exit question said no: the level goes on, paused under its settings or playing.
    EXPECT_NE(FrontPopup(), "Popups/ExitGamePopup");
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "GameScene");
}

TEST_F(KeyboardPlay, TheMapFollowsTheFocusToALevelOffTheScreenAndTheWheelLetsGo)
{
    Open("LevelScene");
    Run(1.0);
    auto* map = Scene<Scenes::LevelScene>();
    ASSERT_NE(map, nullptr);
    Scenes::LevelButton* far = map->ButtonOf(9);
    ASSERT_NE(far, nullptr);
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    auto onScreen = [&](const Core::Ui::Widget& widget) {
        const Core::PixelRect rect = widget.ScreenRect();
        const float middle = rect.y + rect.height * 0.5f;
        return middle >= 0.0f && middle <= float(screen.height);
    };
    ASSERT_FALSE(onScreen(*far)) << "level 9 starts off the screen";
    Key(Core::KeyUp); // shows the focus on level 1
    for (int level = 2; level <= 9; ++level) {
        Key(Core::KeyUp);
    }
    ASSERT_EQ(Core::Ui::UiSystem::Instance().Selected(), far);
    Run(2.0);
    EXPECT_TRUE(onScreen(*far));

    // A popup and back: the focus returns to level 9, not to the level to play next.
    Key(Core::KeyEscape);
    Run(0.5);
    ASSERT_EQ(FrontPopup(), "Popups/InLevelSettingsPopup");
    Key(Core::KeyEscape);
    Run(1.0);
    EXPECT_EQ(Core::Ui::UiSystem::Instance().Selected(), far);
    EXPECT_EQ(map->lastSelectedControl, far);

    Core::InputEvent wheel;
    wheel.type = Core::InputEventType::Wheel;
    wheel.wheel = {0.0f, -3.0f};
    input->Push(wheel);
    loop->Step(loop->frameStep);
    EXPECT_EQ(Core::Ui::UiSystem::Instance().Selected(), nullptr);
}

TEST_F(KeyboardPlay, AControllerPulledOutMidLevelAndPluggedInAgainStillGoesBack)
{
    OpenLevel(14);
    Core::VirtualController pad(3);
    pad.PlugIn();
    // Pulled out while B is held: the press is let go with it, and nothing is left pressed.
    pad.Press(Core::ButtonB);
    loop->Step(loop->frameStep);
    Run(0.5);
    ASSERT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    pad.Unplug();
    loop->Step(loop->frameStep);
    Run(0.5);
    EXPECT_EQ(FrontPopup(), "Popups/InGameSettingsPopup") << "unplugging is no press";

    Core::VirtualController again(4);
    again.PlugIn();
    again.Tap(Core::ButtonB);
    loop->Step(loop->frameStep);
    Run(1.0);
    EXPECT_EQ(FrontPopup(), "");
    again.Tap(Core::ButtonStart);
    loop->Step(loop->frameStep);
    Run(0.5);
    EXPECT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
}

TEST_F(KeyboardPlay, WithNavigationOffBackIsTheScenesToUse)
{
    OpenLevel(14);
    Actions::NavigationManager* manager = Actions::NavigationManager::instance;
    ASSERT_NE(manager, nullptr);
    int disabledBacks = 0;
    manager->onBackDisabled.Add([&] { ++disabledBacks; });
    manager->SetNavigationEnabled(false);
    Key(Core::KeyEscape);
    Run(0.5);
    EXPECT_EQ(disabledBacks, 1);
    // The board has the keys then, and its own Cancel pauses the level: the pause popup opens
    // once (not opened and closed again by a second handler), and its buttons take the keys.
    EXPECT_EQ(FrontPopup(), "Popups/InGameSettingsPopup");
    EXPECT_TRUE(Core::Ui::UiSystem::Instance().navigationEnabled);
}

} // namespace
