#pragma once
// Named input actions: a game asks "was Use pressed this frame?" instead of reading keys and
// controller buttons itself, so one action can be bound to several keys and buttons, and a stick
// can stand in for four direction keys.
//
//   ActionSet ........ owns its actions; every live set reads the frame's events in the input
//                      phase (ConnectLoopToPlatform), before any routine or node update runs
//   InputAction ...... one named action and its bindings; held, pressed and released this frame
//   TwoAxis .......... four actions read as one direction (x right, y up)
//   FilteredTwoAxis .. a two-axis value turned into separate steps: one per push past the
//                      threshold, repeating after a delay while held when asked to
//
// Any controller plays: a binding reads the strongest of every connected controller.

#include "engine/Math.h"
#include "engine/Platform.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// One physical control an action listens to.
struct InputBinding {
    enum class Kind { Key, Button, AxisPositive, AxisNegative };
    Kind kind = Kind::Key;
    int code = 0; ///< Key, ControllerButton or ControllerAxis (engine/Keys.h)

    static InputBinding OfKey(int key) { return {Kind::Key, key}; }
    static InputBinding OfButton(int button) { return {Kind::Button, button}; }
    /// The axis pushed above 0 (a stick right or down, a trigger pulled).
    static InputBinding OfAxisPositive(int axis) { return {Kind::AxisPositive, axis}; }
    /// The axis pushed below 0 (a stick left or up).
    static InputBinding OfAxisNegative(int axis) { return {Kind::AxisNegative, axis}; }
    bool operator==(const InputBinding&) const = default;
};

/// Keys, buttons and axes held now, folded from a frame's events.
class InputDeviceState {
public:
    static constexpr int ButtonCount = 16;
    static constexpr int AxisCount = 6;

    /// Applies one event; returns the bindings it pushed down (a key or button press, an axis
    /// crossing `pressPoint` outwards), so a press and release within one frame still counts.
    void Apply(const InputEvent& event, float pressPoint, std::vector<InputBinding>& pushed);
    /// 0..1: 1 for a held key or button, the axis deflection on the binding's side.
    float Value(const InputBinding& binding) const;
    /// Nothing held (the window lost the focus: the releases will never arrive).
    void Clear();
    /// Controllers plugged in now, by instance id.
    std::vector<int> Controllers() const;

private:
    struct Controller {
        int device = 0;
        std::array<bool, ButtonCount> buttons{};
        std::array<float, AxisCount> axes{};
    };
    Controller& ControllerOf(int device);
    std::vector<int> keys;
    std::vector<Controller> controllers;
};

/// A named action. Its value is the strongest of its bindings; it is held from `pressPoint` on.
class InputAction {
public:
    InputAction(std::string actionName, std::vector<InputBinding> actionBindings)
        : name(std::move(actionName)), bindings(std::move(actionBindings))
    {
    }

    const std::string& Name() const { return name; }
    const std::vector<InputBinding>& Bindings() const { return bindings; }
    /// 0..1 now.
    float Value() const { return value; }
    bool IsPressed() const { return held; }
    /// Went down this frame (also when it came back up within the same frame).
    bool WasPressedThisFrame() const { return pressedThisFrame; }
    bool WasReleasedThisFrame() const { return releasedThisFrame; }
    /// The value a direction reads this frame: a tap that came and went within the frame counts
    /// as fully pushed for that one frame.
    float FrameValue() const { return pressedThisFrame && value < 1.0f ? 1.0f : value; }

private:
    friend class ActionSet;
    std::string name;
    std::vector<InputBinding> bindings;
    float value = 0.0f;
    bool held = false;
    bool pushedByEvent = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
};

/// Four actions as one direction: x from left (-1) to right (+1), y from down (-1) to up (+1).
class TwoAxis {
public:
    TwoAxis(const InputAction& leftAction, const InputAction& rightAction, const InputAction& downAction,
            const InputAction& upAction)
        : left(leftAction), right(rightAction), down(downAction), up(upAction)
    {
    }
    Vec2 Value() const
    {
        return {right.FrameValue() - left.FrameValue(), up.FrameValue() - down.FrameValue()};
    }

private:
    const InputAction& left;
    const InputAction& right;
    const InputAction& down;
    const InputAction& up;
};

enum class StepDirection { None, Left, Right, Down, Up };

/// Turns a two-axis value into steps. A direction is pushed once its axis reaches
/// `stateThreshold` and is the stronger of the two; it is let go when both fall under
/// `releaseThreshold`, so a stick resting near the threshold does not chatter.
class FilteredTwoAxis {
public:
    float stateThreshold = 0.5f;
    float releaseThreshold = 0.35f;
    /// Seconds held before the step repeats; 0 or less: never repeats (one step per push).
    float repeatDelay = 0.0f;
    /// Seconds between repeats after the first.
    float repeatInterval = 0.12f;

    /// Feeds this frame's value and the frame time.
    void Update(Vec2 value, float deltaTime);
    /// The step this frame, or None.
    StepDirection Step() const { return step; }
    bool WasPressed(StepDirection direction) const { return step == direction && direction != StepDirection::None; }
    /// The direction held now (None when let go).
    StepDirection Held() const { return held; }
    void Reset();

private:
    StepDirection held = StepDirection::None;
    StepDirection step = StepDirection::None;
    float untilRepeat = 0.0f;
};

/// A set of named actions. Live sets read every frame's events in the input phase; a set made in
/// the middle of a frame starts with the next one.
class ActionSet {
public:
    ActionSet();
    virtual ~ActionSet();
    ActionSet(const ActionSet&) = delete;
    ActionSet& operator=(const ActionSet&) = delete;

    /// The value from which a key, button or axis counts as pressed.
    static constexpr float PressPoint = 0.5f;

    /// Adds an action; the reference stays valid for the life of the set.
    InputAction& AddAction(std::string name, std::vector<InputBinding> bindings);
    /// The action of that name, or null.
    InputAction* Find(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions; }

    /// Reads one frame's events: the actions' values and this frame's presses and releases, then
    /// OnProcessed (the filters). A disabled set reads nothing and holds nothing.
    void Process(const std::vector<InputEvent>& events, float deltaTime);
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    /// Controllers plugged in now, as the set has seen them.
    std::vector<int> Controllers() const { return state.Controllers(); }

    /// Process on every live set (the frame loop's input phase calls it).
    static void ProcessAll(const std::vector<InputEvent>& events, float deltaTime);
    /// The live sets, oldest first.
    static const std::vector<ActionSet*>& All();

protected:
    /// After the actions are current: derived controls (filters) update here.
    virtual void OnProcessed(float deltaTime) { (void)deltaTime; }

private:
    void Release();
    std::vector<std::unique_ptr<InputAction>> actions;
    InputDeviceState state;
    std::vector<InputBinding> pushed;
    bool enabled = true;
};

/// A controller for tests and scripts: each call queues the events a real one would send into
/// the headless input (Platform::Input() must be a ScriptedInput; otherwise nothing is sent).
class VirtualController {
public:
    explicit VirtualController(int deviceId = 1) : device(deviceId) {}
    int Device() const { return device; }
    bool IsPluggedIn() const { return pluggedIn; }
    void PlugIn();
    /// Removes it; what it held is let go with it.
    void Unplug();
    void Press(int button);
    void Release(int button);
    /// Down and up in the same frame.
    void Tap(int button);
    /// -1..1 (sticks: y positive downwards), 0..1 for triggers.
    void MoveAxis(int axis, float value);

private:
    void Send(InputEvent event);
    int device;
    bool pluggedIn = false;
};

} // namespace Cordelo::Core
