// The game's three action sets with their default bindings, their adapters' lifetimes, and the
// navigation actions driving the UI's focus.

#include "engine/ui/UiTestSupport.h"

#include "engine/Keys.h"
#include "engine/ui/Selectable.h"
#include "input/GameModuleActions.h"
#include "input/MapModuleActions.h"
#include "input/NavigationModuleActions.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Cordelo::Core;
using namespace Cordelo::Game::Actions;

namespace {

// Checks the action sets at two depths. The binding and repeat tests call Process on a set
// directly, one call per frame, and read which actions were pressed. The focus tests push the same
// hand-made events into the UI fixture's input and step its loop, where an adapter in the scene
// turns them into focus moves and clicks. Adapters and sets register themselves in process-wide
// places, the adapter's instance and ActionSet::All(), so a test must let its own go before it
// ends.
InputEvent Event(InputEventType type, int key, float axisValue = 0.0f)
{
    InputEvent event;
    event.type = type;
    event.key = key;
    event.axisValue = axisValue;
    // One device for all events, so a release copied from a press comes from the device that
    // pressed.
    event.device = 1;
    return event;
}
InputEvent PressKey(int key) { return Event(InputEventType::KeyDown, key); }
InputEvent Button(int button) { return Event(InputEventType::ControllerButtonDown, button); }
InputEvent Axis(int axis, float value) { return Event(InputEventType::ControllerAxis, axis, value); }

struct BindingCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::string set; ///< "game", "map" or "navigation"
    InputEvent event;
    std::string action;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure; it
// must stay in the namespace of BindingCase.
void PrintTo(const BindingCase& value, std::ostream* out) { *out << value.name; }


class DefaultBindings : public ::testing::TestWithParam<BindingCase> {};

// The bindings players most often find the wrong way round: stick directions (y reads downwards),
// triggers as buttons, and the same key meaning different things in different sets.
TEST_P(DefaultBindings, PressOnlyTheirAction)
{
    const BindingCase& binding = GetParam();
    std::unique_ptr<ActionSet> set;
    if (binding.set == "game") {
        set = std::make_unique<GameModuleActions>();
    } else if (binding.set == "map") {
        set = std::make_unique<MapModuleActions>();
    } else {
        // Every word but "game" and "map" ends here, so a further set needs a branch of its own.
        set = std::make_unique<NavigationModuleActions>();
    }
    // A fresh set has nothing held, so this single frame holds one new press and no leftovers.
    set->Process({binding.event}, 1.0f / 60.0f);
    std::vector<std::string> pressed;
    for (const auto& action : set->Actions()) {
        if (action->WasPressedThisFrame()) {
            pressed.push_back(action->Name());
        }
    }
    // The whole list is compared: a second action on the same input fails the case just as a
    // missing one does. W must give "Swap Up" alone in the game set and "Move Up" alone in the
    // navigation set.
    EXPECT_EQ(pressed, std::vector<std::string>{binding.action});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultBindings,
    ::testing::Values(BindingCase{"RightStickUpMovesUp", "game", Axis(AxisRightY, -0.9f), "Move Up"},
                      BindingCase{"LeftStickDownSwapsDown", "game", Axis(AxisLeftY, 0.9f), "Swap Down"},
                      BindingCase{"WSwapsUp", "game", PressKey(KeyW), "Swap Up"},
                      BindingCase{"ArrowLeftMovesLeft", "game", PressKey(KeyLeft), "Move Left"},
                      BindingCase{"LeftTriggerUses", "game", Axis(AxisTriggerLeft, 1.0f), "Use"},
                      BindingCase{"StartCancels", "game", Button(ButtonStart), "Cancel"},
                      BindingCase{"PCancels", "game", PressKey(KeyP), "Cancel"},
                      BindingCase{"DpadLeftIsTheFourthBooster", "game", Button(ButtonDpadLeft), "4th Booster"},
                      BindingCase{"TwoIsTheSecondBooster", "game", PressKey(Key2), "2nd Booster"},
                      BindingCase{"LeftTriggerSpinsOnTheMap", "map", Axis(AxisTriggerLeft, 1.0f), "Spin Wheel"},
                      BindingCase{"OneSharesOnTheMap", "map", PressKey(Key1), "Share Game"},
                      BindingCase{"LeftFaceButtonPlays", "map", Button(ButtonX), "Play Level"},
                      BindingCase{"LeftBumperOpensLives", "map", Button(ButtonLeftShoulder), "Open Lives"},
                      BindingCase{"RightStickButtonWatchesAds", "map", Button(ButtonRightStick), "Watch Ads"},
                      BindingCase{"WMovesTheFocusUp", "navigation", PressKey(KeyW), "Move Up"},
                      BindingCase{"LeftStickUpMovesTheFocusUp", "navigation", Axis(AxisLeftY, -1.0f), "Move Up"},
                      BindingCase{"BackButtonCancels", "navigation", Button(ButtonBack), "Cancel"},
                      BindingCase{"F10Cancels", "navigation", PressKey(KeyF10), "Cancel"},
                      BindingCase{"ReturnSubmits", "navigation", PressKey(KeyEnter), "Submit"}),
    [](const auto& info) { return info.param.name; });

TEST(GameModuleActions, AStickHeldToTheRightSwapsOnceWhileAHeldArrowWalksOn)
{
    GameModuleActions actions;
    int swaps = 0;
    int moves = 0;
    actions.Process({Axis(AxisLeftX, 1.0f), PressKey(KeyRight)}, 1.0f / 60.0f);
    for (int frame = 0; frame < 120; ++frame) {
        // Read before the next Process, so that frame 0 counts the presses of the call above the
        // loop.
        swaps += actions.SwapFiltered.WasPressed(StepDirection::Right) ? 1 : 0;
        moves += actions.MoveFiltered.WasPressed(StepDirection::Right) ? 1 : 0;
        // No events is not a release: stick and arrow stay held while 120 frames of 1/60 s pass, 2
        // seconds in all.
        actions.Process({}, 1.0f / 60.0f);
    }
    EXPECT_EQ(swaps, 1);
    // Two seconds held: the first step, then repeats after the delay.
    const int expected = 1 + int((2.0f - GameModuleActions::MoveRepeatDelay) / GameModuleActions::MoveRepeatInterval);
    // The cast drops a started interval and repeats can only fall on whole frames, hence the
    // leeway of one.
    EXPECT_NEAR(moves, expected, 1);
}

TEST(GameModuleActionAdapter, HoldsItsActionsOnlyWhileEnabled)
{
    // Measured rather than taken as 0, since sets made elsewhere would count too.
    const std::size_t before = ActionSet::All().size();
    {
        // The inner block destroys the scene, and the adapter with it, before the last two checks.
        Node scene("Scene");
        auto& adapter = scene.CreateChild<GameModuleActionAdapter>();
        EXPECT_EQ(GameModuleActionAdapter::instance, &adapter);
        ASSERT_NE(adapter.actions, nullptr);
        EXPECT_EQ(ActionSet::All().size(), before + 1);
        // The parent is switched off, not the adapter, which must follow its parent's state.
        scene.SetActive(false);
        EXPECT_EQ(adapter.actions, nullptr);
        EXPECT_EQ(ActionSet::All().size(), before);
        scene.SetActive(true);
        EXPECT_NE(adapter.actions, nullptr);
    }
    EXPECT_EQ(GameModuleActionAdapter::instance, nullptr);
    EXPECT_EQ(ActionSet::All().size(), before);
}

// ---- Navigation actions drive the focus ---------------------------------------------------

class NavigationActionsFocus : public Ui::Testing::UiTest {
protected:
    NavigationActionsFocus()
    {
        top.navigation.down = &bottom;
        bottom.navigation.up = &top;
        // Focus starts on the lower button, so the first real move up has somewhere to go.
        Ui::UiSystem::Instance().SetFirstSelected(&bottom);
        Ui::UiSystem::Instance().Select(&bottom);
        Frame();
    }
    Ui::Button& Make(const char* name)
    {
        auto& button = canvas.CreateChild<Ui::Button>(name);
        // The handler keeps the pointer, not a copy of the text, so the name must outlive the
        // button; string literals do.
        button.onClick.Add([this, name] { clicked.push_back(name); });
        return button;
    }
    void Send(const InputEvent& event)
    {
        Input().Push(event);
        Frame();
        // Let go, so the next push is a new one.
        InputEvent release = event;
        // Keys and buttons are released by their matching up event, an axis by going back to 0: a
        // stick sent at 0.9 returns as the same axis at 0.
        if (event.type == InputEventType::KeyDown) {
            release.type = InputEventType::KeyUp;
        } else if (event.type == InputEventType::ControllerButtonDown) {
            release.type = InputEventType::ControllerButtonUp;
        } else {
            release.axisValue = 0.0f;
        }
        Input().Push(release);
        Frame();
    }
    Ui::Selectable* Selected() { return Ui::UiSystem::Instance().Selected(); }

    // These initialisers run before the constructor's body, which links the two buttons. The list
    // of clicks is declared after them, so no click may arrive while they are being made.
    Ui::Button& top = Make("Top");
    Ui::Button& bottom = Make("Bottom");
    std::vector<std::string> clicked;
};

TEST_F(NavigationActionsFocus, WasdTheDpadAndTheStickMoveTheFocusAndReturnOrASubmit)
{
    auto& adapter = loop.SceneRoot().CreateChild<NavigationModuleActionAdapter>();
    Send(PressKey(KeyW)); // the first press after pointer use only shows the focus
    EXPECT_EQ(Selected(), &bottom);
    EXPECT_TRUE(Ui::UiSystem::Instance().HighlightVisible());
    Send(PressKey(KeyW));
    EXPECT_EQ(Selected(), &top);
    Send(Axis(AxisLeftY, 0.9f));
    EXPECT_EQ(Selected(), &bottom);
    Send(Button(ButtonDpadUp));
    EXPECT_EQ(Selected(), &top);
    Send(PressKey(KeyEnter));
    // Focus is still on the top button after the D-pad press, so Return and A both click it,
    // giving "Top" twice.
    Send(Button(ButtonA));
    Run(0.5);
    EXPECT_EQ(clicked, (std::vector<std::string>{"Top", "Top"}));
    EXPECT_TRUE(Platform::FrameEvents().empty() || !Platform::FrameEvents().front().handledByUi);

    // Without the actions the UI reads the raw keys again: W is no navigation key there.
    adapter.SetActive(false);
    // With the top button focused, a working S would land on the bottom one; the arrow below
    // proves that the link itself still works.
    Send(PressKey(KeyS));
    EXPECT_EQ(Selected(), &top);
    Send(PressKey(KeyDown));
    EXPECT_EQ(Selected(), &bottom);
}

TEST_F(NavigationActionsFocus, HoldingADirectionWalksTheFocusOnAfterADelay)
{
    // A third button between the two gives the first step and the repeat different places to land.
    auto& middle = Make("Middle");
    top.navigation.down = &middle;
    middle.navigation.up = &top;
    middle.navigation.down = &bottom;
    bottom.navigation.up = &middle;
    loop.SceneRoot().CreateChild<NavigationModuleActionAdapter>();
    Send(PressKey(KeyUp)); // shows the focus
    // Pushed without Send, which would release the key; here it must stay down.
    Input().Push(PressKey(KeyUp));
    Frame();
    EXPECT_EQ(Selected(), &middle);
    // Just past the delay: the press went from bottom to middle, and the repeat goes from middle
    // to top.
    Run(NavigationModuleActions::MoveRepeatDelay + 0.05);
    EXPECT_EQ(Selected(), &top);
}

} // namespace
