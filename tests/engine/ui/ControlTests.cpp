/*
 * Drives buttons, toggles, a two-position slider and a drop-down through simulated taps, drags and
 * keys, and checks their values, callbacks and animations. Each test builds its control on the
 * fixture's canvas and, before tapping or dragging it, runs a frame, so that the control has its
 * place on the screen when the pointer position is worked out. Callbacks are mostly recorded in a
 * list or a count, which shows their order and also that nothing fired twice. Key input goes to
 * whichever control is selected in the shared UI system.
 */
#include "UiTestSupport.h"

#include "engine/Keys.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"

using namespace Cordelo::Core;
using namespace Cordelo::Core::Ui;

namespace {

class Controls : public Testing::UiTest {};

// ---- Button -------------------------------------------------------------------------------

TEST_F(Controls, AButtonFiresPressedThenItsActionAndDipsBackToItsSize)
{
    auto& button = canvas.CreateChild<Button>("Play");
    button.AnchorAt({0.5f, 0.5f}, {300.0f, 100.0f});
    std::vector<std::string> order;
    // Records the last trigger at the moment of the click, which proves that the press is
    // signalled before the action runs.
    button.onClick.Add([&] { order.push_back("click after " + button.LastTrigger()); });
    Frame();
    Tap(CentreOf(button));
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], "click after Pressed");
    EXPECT_EQ(button.TriggerCount("Pressed"), 1);

    // Down to pressScale over 0.06 s, back over 0.1 s.
    float smallest = 1.0f;
    // Twenty steps of 0.01 s make 0.2 s, enough for the whole dip of 0.16 s.
    for (int frame = 0; frame < 20; ++frame) {
        Frame(0.01);
        smallest = std::min(smallest, button.localScale.x);
    }
    EXPECT_NEAR(smallest, button.pressScale, 0.02f);
    EXPECT_FLOAT_EQ(button.localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(button.localScale.y, 1.0f);
}

TEST_F(Controls, PressesDuringThePressAnimationNeverShrinkTheButtonForGood)
{
    auto& button = canvas.CreateChild<Button>("Play");
    button.AnchorAt({0.5f, 0.5f}, {300.0f, 100.0f});
    Frame();
    for (int press = 0; press < 5; ++press) {
        Tap(CentreOf(button));
        // The next tap comes after 0.02 s, while the button is still on its way down. If a press
        // took the current scale for the resting one, every tap would leave the button a little
        // smaller.
        Frame(0.02);
    }
    Run(0.5);
    EXPECT_FLOAT_EQ(button.localScale.x, 1.0f);
}

TEST_F(Controls, ADisabledButtonIgnoresClicksAndSubmit)
{
    auto& button = canvas.CreateChild<Button>("Play");
    button.AnchorAt({0.5f, 0.5f}, {300.0f, 100.0f});
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    button.SetInteractable(false);
    // Selected as well as tapped, so that Enter has a target and both ways of pressing are tried.
    UiSystem::Instance().Select(&button);
    Frame();
    Tap(CentreOf(button));
    Key(KeyEnter);
    EXPECT_EQ(clicks, 0);
    // The button must not play its press animation either, as that would look like an accepted
    // click.
    EXPECT_EQ(button.TriggerCount("Pressed"), 0);
}

// ---- Toggles ------------------------------------------------------------------------------

TEST_F(Controls, AToggleGroupKeepsExactlyOneOn)
{
    auto& group = canvas.CreateChild<ToggleGroup>();
    Toggle* toggles[3];
    std::vector<std::string> changes;
    for (int index = 0; index < 3; ++index) {
        auto& toggle = canvas.CreateChild<Toggle>("Toggle" + std::to_string(index));
        toggle.AnchorAt({0.2f + 0.3f * float(index), 0.5f}, {200.0f, 200.0f});
        toggle.SetGroup(&group);
        // The index is captured by value because the loop variable is gone by the time a toggle
        // changes.
        toggle.onValueChanged.Add([&changes, index](bool on) { changes.push_back(std::to_string(index) + (on ? "+" : "-")); });
        toggles[index] = &toggle;
    }
    // The second argument keeps this first change from being reported, which is why the list at
    // the end begins with "0-" and holds no earlier "0+".
    toggles[0]->SetIsOn(true, false);
    Frame();

    struct Step {
        int tap;
        bool allowSwitchOff;
        int expectedOn; ///< -1: none
    };
    // Tapping toggle 1 again while switching off is not allowed must leave it on. The same second
    // tap on toggle 2 with switching off allowed leaves none on, and the last step turns one on
    // from that empty state.
    const Step steps[] = {{1, false, 1}, {1, false, 1}, {2, false, 2}, {2, true, -1}, {0, true, 0}};
    for (const Step& step : steps) {
        group.allowSwitchOff = step.allowSwitchOff;
        Tap(CentreOf(*toggles[step.tap]));
        for (int index = 0; index < 3; ++index) {
            // With -1 no index matches, so all three toggles must be off.
            EXPECT_EQ(toggles[index]->IsOn(), index == step.expectedOn) << "after tapping " << step.tap;
        }
    }
    // The toggle that loses its place reports before the one that takes it. The repeated tap on
    // toggle 1 adds no entry, since nothing changed.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "1+", "1-", "2+", "2-", "0+"}));
}

TEST_F(Controls, AToggleShowsItsGraphicAndImageForItsState)
{
    auto& toggle = canvas.CreateChild<Toggle>("Sound", "UI/ToggleOff");
    toggle.onImage = "UI/ToggleOn";
    toggle.offImage = "UI/ToggleOff";
    auto& check = toggle.CreateChild<Widget>("Check");
    toggle.graphic = &check;
    // The graphic and both images were assigned after the toggle was made; it is this call that
    // brings the check mark into line with the state.
    toggle.SetIsOn(false);
    EXPECT_FALSE(check.IsActiveSelf());
    toggle.SetIsOn(true);
    EXPECT_TRUE(check.IsActiveSelf());
    EXPECT_EQ(toggle.image, "UI/ToggleOn");
}

// ---- Two-position slider ------------------------------------------------------------------

TEST_F(Controls, ATwoPositionSliderFlipsOnClickAndLandsOnTheSideItIsThrownTo)
{
    auto& slider = canvas.CreateChild<Slider>("Music");
    slider.AnchorAt({0.5f, 0.5f}, {400.0f, 100.0f});
    auto& handle = slider.CreateChild<Widget>("Handle");
    handle.AnchorAt({0.0f, 0.5f}, {100.0f, 100.0f});
    handle.pivot = {0.5f, 0.5f};
    slider.handle = &handle;
    std::vector<float> values;
    slider.onValueChanged.Add([&](float value) { values.push_back(value); });
    Frame();
    const PixelRect rect = slider.ScreenRect();

    Tap(CentreOf(slider));
    EXPECT_EQ(slider.Value(), 1.0f);
    // At value 1 the handle's centre sits on the slider's right edge, so half of the handle
    // reaches beyond it.
    EXPECT_NEAR(CentreOf(handle).x, rect.x + rect.width, 0.5f);

    // A drag from the right end to the left third lands on 0 when let go.
    const float y = rect.y + rect.height * 0.5f;
    Down({rect.x + rect.width - 5.0f, y});
    Move({rect.x + rect.width * 0.6f, y});
    EXPECT_EQ(slider.Value(), 1.0f) << "the value lands on release";
    // At 0.3 of the width the pointer is in the left half, so letting go there settles on 0.
    Move({rect.x + rect.width * 0.3f, y});
    Up({rect.x + rect.width * 0.3f, y});
    EXPECT_EQ(slider.Value(), 0.0f);

    UiSystem::Instance().Select(&slider);
    Key(KeyRight);
    // The second press finds the slider already at its right end and must not report a change; the
    // list below has a single entry for both.
    Key(KeyRight);
    EXPECT_EQ(slider.Value(), 1.0f);
    EXPECT_EQ(values, (std::vector<float>{1.0f, 0.0f, 1.0f}));
}

// ---- Drop-down ----------------------------------------------------------------------------

TEST_F(Controls, ADropDownOpensItsListChoosesAndClosesOnAClickOutside)
{
    auto& dropdown = canvas.CreateChild<Dropdown>("Language");
    dropdown.AnchorAt({0.5f, 0.7f}, {500.0f, 110.0f});
    dropdown.options = {"English", "Deutsch", "Français", "日本語"};
    int changes = 0;
    dropdown.onValueChanged.Add([&](int) { ++changes; });
    Frame();

    Tap(CentreOf(dropdown));
    ASSERT_TRUE(dropdown.IsOpen());
    ASSERT_EQ(dropdown.Items().size(), 4u);
    // The position is taken before the tap because choosing an item closes the list, and the items
    // should not be touched after that.
    const Vec2 third = CentreOf(*dropdown.Items()[2]);
    EXPECT_GT(third.y, dropdown.ScreenRect().y + dropdown.ScreenRect().height) << "the list hangs below";
    Tap(third);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_FALSE(dropdown.IsOpen());

    Tap(CentreOf(dropdown));
    ASSERT_TRUE(dropdown.IsOpen());
    Tap({20.0f, 20.0f});
    EXPECT_FALSE(dropdown.IsOpen());
    EXPECT_EQ(dropdown.Value(), 2);
    // Only the choice counts as a change: opening the list, and closing it by a tap outside,
    // report nothing.
    EXPECT_EQ(changes, 1);
    // IsOpen turns false at once, but the list's layer is looked for only after a little more time
    // has run, so it need not vanish within the tap itself.
    Run(0.1);
    EXPECT_EQ(canvas.Find("DropdownLayer"), nullptr) << "the closed list is gone from the canvas";
}

TEST_F(Controls, ADropDownListIsWalkedWithTheKeys)
{
    auto& dropdown = canvas.CreateChild<Dropdown>("Language");
    dropdown.AnchorAt({0.5f, 0.7f}, {500.0f, 110.0f});
    dropdown.options = {"A", "B", "C"};
    // Selected without a tap, so the whole walk is done by keys: Enter opens the list, two steps
    // down lead from the first option to index 2, and Enter chooses it.
    UiSystem::Instance().Select(&dropdown);
    Frame();
    Key(KeyEnter);
    ASSERT_TRUE(dropdown.IsOpen());
    Key(KeyDown);
    Key(KeyDown);
    Key(KeyEnter);
    EXPECT_EQ(dropdown.Value(), 2);
    EXPECT_FALSE(dropdown.IsOpen());
    // The selection has to return to the drop-down, or the next key press would have no visible
    // control to act on.
    EXPECT_EQ(UiSystem::Instance().Selected(), &dropdown);
}

} // namespace
