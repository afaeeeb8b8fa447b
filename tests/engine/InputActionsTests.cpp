// Named actions read from raw events: presses that come and go within a frame, the system's key
// repeat, analogue triggers and sticks as buttons, several controllers, a controller pulled out
// while held, and the filter that turns a stick into one step per push.

#include "engine/InputActions.h"
#include "engine/Keys.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace Cordelo::Core;

namespace {

// Fields that are not set here keep the defaults of InputEvent; the helpers below add the device
// and the axis value where they matter.
InputEvent KeyEvent(InputEventType type, int key)
{
    InputEvent event;
    event.type = type;
    event.key = key;
    return event;
}
InputEvent Down(int key) { return KeyEvent(InputEventType::KeyDown, key); }
InputEvent Up(int key) { return KeyEvent(InputEventType::KeyUp, key); }
InputEvent ButtonEvent(bool down, int button, int device = 1)
{
    InputEvent event = KeyEvent(down ? InputEventType::ControllerButtonDown : InputEventType::ControllerButtonUp, button);
    event.device = device;
    return event;
}
InputEvent Axis(int axis, float value, int device = 1)
{
    InputEvent event = KeyEvent(InputEventType::ControllerAxis, axis);
    event.axisValue = value;
    event.device = device;
    return event;
}
// Also builds FocusLost for the cases below, as that needs no more than a type and a device.
InputEvent Plug(InputEventType type, int device)
{
    InputEvent event;
    event.type = type;
    event.device = device;
    return event;
}

// The members are references to actions the set made, so the one for use must stay valid when the
// next AddAction runs.
class TestSet : public ActionSet {
public:
    // Four bindings on one action: any of them holds it, and it is let go only when none is down.
    InputAction& use = AddAction("Use", {InputBinding::OfKey(KeyEnter), InputBinding::OfKey(KeySpace), InputBinding::OfButton(ButtonA),
                                         InputBinding::OfAxisPositive(AxisTriggerRight)});
    // The stick's raw axis is negative when pushed up, so the binding takes the negative side.
    InputAction& up = AddAction("Up", {InputBinding::OfAxisNegative(AxisLeftY), InputBinding::OfKey(KeyUp)});
};

// What arrives in one frame and what the action must say after it. pressed and released may both
// be true while held is false: that is a tap that began and ended within the frame.
struct Frame {
    std::vector<InputEvent> events;
    bool held;
    bool pressed;
    bool released;
};

// The frames run in order against one set, so a later frame starts with whatever the earlier ones
// left held.
struct ActionCase {
    std::string name;
    std::vector<Frame> frames;
};
// GoogleTest finds this by argument type and prints the name in a failure instead of the raw bytes
// of the case.
void PrintTo(const ActionCase& value, std::ostream* out) { *out << value.name; }


class ActionFrames : public ::testing::TestWithParam<ActionCase> {};

TEST_P(ActionFrames, UseIsHeldPressedAndReleasedAsTheEventsSay)
{
    TestSet set;
    int index = 0;
    for (const Frame& frame : GetParam().frames) {
        // Called for frames without events too, since that is what ends the "this frame" flags of
        // the frame before.
        set.Process(frame.events, 1.0f / 60.0f);
        EXPECT_EQ(set.use.IsPressed(), frame.held) << "frame " << index;
        EXPECT_EQ(set.use.WasPressedThisFrame(), frame.pressed) << "frame " << index;
        EXPECT_EQ(set.use.WasReleasedThisFrame(), frame.released) << "frame " << index;
        ++index;
    }
}

// The three flags in each frame are held, pressed and released. In the flicked trigger, 0.9 passes
// half way and 0.0 falls back in the same frame, so it gives a press and a release but no hold. A
// value that is not a number must count as no press at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActionFrames,
    ::testing::Values(
        ActionCase{"KeyHeldThenLetGo", {{{Down(KeyEnter)}, true, true, false}, {{}, true, false, false}, {{Up(KeyEnter)}, false, false, true}}},
        // A quick tap between two frames (or a script) must not be lost.
        ActionCase{"TapWithinOneFrame", {{{Down(KeyEnter), Up(KeyEnter)}, false, true, true}, {{}, false, false, false}}},
        // The system's key repeat sends more downs: no second press.
        ActionCase{"SystemKeyRepeat", {{{Down(KeySpace)}, true, true, false}, {{Down(KeySpace)}, true, false, false}}},
        // Two bindings held: letting one go keeps the action held.
        ActionCase{"TwoBindingsHeld",
                   {{{Down(KeyEnter)}, true, true, false}, {{ButtonEvent(true, ButtonA)}, true, false, false},
                    {{Up(KeyEnter)}, true, false, false}, {{ButtonEvent(false, ButtonA)}, false, false, true}}},
        // An analogue trigger counts from half way.
        ActionCase{"TriggerFromHalfWay",
                   {{{Axis(AxisTriggerRight, 0.3f)}, false, false, false}, {{Axis(AxisTriggerRight, 0.7f)}, true, true, false},
                    {{Axis(AxisTriggerRight, 0.2f)}, false, false, true}}},
        ActionCase{"TriggerFlickedWithinOneFrame",
                   {{{Axis(AxisTriggerRight, 0.9f), Axis(AxisTriggerRight, 0.0f)}, false, true, true}}},
        // Pulled out while its button is down: the button is let go with it.
        ActionCase{"ControllerPulledOutWhileHeld",
                   {{{Plug(InputEventType::ControllerAdded, 1), ButtonEvent(true, ButtonA)}, true, true, false},
                    {{Plug(InputEventType::ControllerRemoved, 1)}, false, false, true}}},
        // Another controller keeps its own buttons.
        ActionCase{"SecondControllerStaysHeld",
                   {{{ButtonEvent(true, ButtonA, 1), ButtonEvent(true, ButtonA, 2)}, true, true, false},
                    {{Plug(InputEventType::ControllerRemoved, 1)}, true, false, false},
                    {{ButtonEvent(false, ButtonA, 2)}, false, false, true}}},
        // Releases that happen while the window is away never arrive.
        ActionCase{"FocusLostLetsGo", {{{Down(KeyEnter)}, true, true, false}, {{Plug(InputEventType::FocusLost, 0)}, false, false, true}}},
        ActionCase{"NotANumber", {{{Axis(AxisTriggerRight, std::numeric_limits<float>::quiet_NaN())}, false, false, false}}}),
    [](const auto& info) { return info.param.name; });

TEST(ActionSet, StickUpIsTheNegativeSideOfItsAxis)
{
    TestSet set;
    // A push down on the stick: strong enough to count, but on the wrong side for this action.
    set.Process({Axis(AxisLeftY, 0.8f)}, 0.016f);
    EXPECT_FALSE(set.up.IsPressed());
    set.Process({Axis(AxisLeftY, -0.8f)}, 0.016f);
    EXPECT_TRUE(set.up.WasPressedThisFrame());
    // The value is the distance along the bound side, so -0.8 on the axis reads as a positive 0.8.
    EXPECT_FLOAT_EQ(set.up.Value(), 0.8f);
}

TEST(ActionSet, ADisabledSetHoldsNothingAndLiveSetsAllRead)
{
    TestSet first;
    TestSet second;
    // Static, and handed no set: both were listed just by being made.
    ActionSet::ProcessAll({Down(KeyEnter)}, 0.016f);
    EXPECT_TRUE(first.use.IsPressed());
    EXPECT_TRUE(second.use.IsPressed());
    // Lets go of the held key at once, with no Process call and no release event in between.
    second.SetEnabled(false);
    EXPECT_FALSE(second.use.IsPressed());
    ActionSet::ProcessAll({Down(KeySpace)}, 0.016f);
    EXPECT_FALSE(second.use.WasPressedThisFrame());
    // A disabled set stays in the list. The exact count also needs every set from earlier tests to
    // have left the list when it was destroyed.
    EXPECT_EQ(ActionSet::All().size(), 2u);
}

// ---- Filtered two-axis --------------------------------------------------------------------

struct FilterCase {
    std::string name;
    // Seconds a direction is held before it repeats; with 0 it steps once and does not repeat.
    float repeatDelay;
    std::vector<Vec2> values; ///< one a frame, 0.1 s apart
    // One entry for each value, None included, so a step that comes a frame late or twice fails
    // the comparison.
    std::vector<StepDirection> steps;
};
void PrintTo(const FilterCase& value, std::ostream* out) { *out << value.name; }


class FilterSteps : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FilterSteps, GiveTheSteps)
{
    // A new filter for each case, so no push is carried over from another.
    FilteredTwoAxis filter;
    filter.repeatDelay = GetParam().repeatDelay;
    filter.repeatInterval = 0.2f;
    std::vector<StepDirection> steps;
    for (const Vec2 value : GetParam().values) {
        filter.Update(value, 0.1f);
        steps.push_back(filter.Step());
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// Short names keep a row of expected steps readable beside its row of values.
constexpr StepDirection N = StepDirection::None;
constexpr StepDirection L = StepDirection::Left;
constexpr StepDirection R = StepDirection::Right;
constexpr StepDirection U = StepDirection::Up;
constexpr StepDirection D = StepDirection::Down;

INSTANTIATE_TEST_SUITE_P(
    Cases, FilterSteps,
    ::testing::Values(
        // Held to the right for many frames: one step.
        FilterCase{"HeldStepsOnce", 0.0f, {{1, 0}, {1, 0}, {1, 0}, {1, 0}}, {R, N, N, N}},
        FilterCase{"UnderTheThreshold", 0.0f, {{0.4f, 0}, {0.45f, 0.2f}}, {N, N}},
        // A worn stick wobbling around half way is one push, not many.
        FilterCase{"WobbleAroundTheThreshold", 0.0f, {{0.5f, 0}, {0.45f, 0}, {0.55f, 0}, {0.4f, 0}, {0.6f, 0}}, {R, N, N, N, N}},
        FilterCase{"BackToRestThenAgain", 0.0f, {{-1, 0}, {0, 0}, {-1, 0}}, {L, N, L}},
        FilterCase{"TheStrongerAxisWins", 0.0f, {{0.6f, 0.9f}, {0, 0}, {0.7f, -0.6f}}, {U, N, R}},
        FilterCase{"SwungToAnotherDirection", 0.0f, {{0, -1}, {1, 0}}, {D, R}},
        // Repeats: first after the delay (0.25 s), then every interval (0.2 s).
        FilterCase{"RepeatsAfterTheDelay", 0.25f, {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 0}}, {R, N, N, R, N, R, N}}),
    [](const auto& info) { return info.param.name; });

TEST(FilteredTwoAxis, ALongFrameRepeatsOnceNotForEveryIntervalItSpanned)
{
    FilteredTwoAxis filter;
    filter.repeatDelay = 0.3f;
    filter.repeatInterval = 0.1f;
    filter.Update({0, 1}, 0.016f);
    // Two seconds cover the 0.3 s delay and 17 intervals of 0.1 s, yet one step comes out.
    filter.Update({0, 1}, 2.0f); // a stall
    EXPECT_EQ(filter.Step(), StepDirection::Up);
    // The missed intervals are dropped, not paid out over the frames that follow.
    filter.Update({0, 1}, 0.016f);
    EXPECT_EQ(filter.Step(), StepDirection::None);
}

// ---- Virtual controller -------------------------------------------------------------------

TEST(VirtualController, SendsWhatARealOneWouldThroughTheHeadlessInput)
{
    // The platform is shared by the process, so the test starts from a fresh headless input and
    // leaves one behind.
    Platform::ResetToHeadless();
    TestSet set;
    VirtualController pad(7);
    pad.PlugIn();
    pad.Press(ButtonA);
    std::vector<InputEvent> events;
    Platform::Input().Poll(events);
    set.Process(events, 0.016f);
    EXPECT_TRUE(set.use.IsPressed());
    EXPECT_EQ(set.Controllers(), std::vector<int>{7});
    // Button A is still down here, so the set has to let it go because the controller went away.
    pad.Unplug();
    // Emptied so that the next Process is given only what the unplugging sent.
    events.clear();
    Platform::Input().Poll(events);
    set.Process(events, 0.016f);
    EXPECT_FALSE(set.use.IsPressed());
    EXPECT_TRUE(set.Controllers().empty());
    Platform::ResetToHeadless();
}

} // namespace
