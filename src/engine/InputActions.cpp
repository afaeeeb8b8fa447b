/*
 * Turns raw input events into per-action state in stages. ProcessAll hands the frame's events to
 * the live sets, each set folds them into its own InputDeviceState, and the actions are then
 * computed from that state plus the presses noted on the way. OnProcessed comes last, when derived
 * controls can read finished actions. VirtualController works at the other end and queues events
 * as a real controller would.
 */
#include "engine/InputActions.h"

#include "engine/Keys.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core {

// ---- Device state -------------------------------------------------------------------------

namespace {
// Splits a signed axis into two one-sided values: -0.7 reads as 0.7 for AxisNegative and as 0 for
// AxisPositive.
float SideValue(float axis, InputBinding::Kind kind)
{
    return kind == InputBinding::Kind::AxisPositive ? std::clamp(axis, 0.0f, 1.0f) : std::clamp(-axis, 0.0f, 1.0f);
}
} // namespace

// The reference points into the vector, so it holds only until a controller is added or removed.
InputDeviceState::Controller& InputDeviceState::ControllerOf(int device)
{
    for (Controller& controller : controllers) {
        if (controller.device == device) {
            return controller;
        }
    }
    // A button from a controller never announced (a script, a missed plug event) still counts.
    controllers.push_back(Controller{device, {}, {}});
    return controllers.back();
}

void InputDeviceState::Apply(const InputEvent& event, float pressPoint, std::vector<InputBinding>& pushed)
{
    switch (event.type) {
    case InputEventType::KeyDown:
        // The system's key repeat sends more downs for a key already held: not a new press.
        if (std::find(keys.begin(), keys.end(), event.key) == keys.end()) {
            keys.push_back(event.key);
            pushed.push_back(InputBinding::OfKey(event.key));
        }
        break;
    case InputEventType::KeyUp:
        keys.erase(std::remove(keys.begin(), keys.end(), event.key), keys.end());
        break;
    case InputEventType::ControllerButtonDown:
    case InputEventType::ControllerButtonUp: {
        // The code indexes a fixed array, so a button out of range is dropped before a record is
        // made for its controller.
        if (event.key < 0 || event.key >= ButtonCount) {
            break;
        }
        bool& button = ControllerOf(event.device).buttons[std::size_t(event.key)];
        const bool down = event.type == InputEventType::ControllerButtonDown;
        if (down && !button) {
            pushed.push_back(InputBinding::OfButton(event.key));
        }
        button = down;
        break;
    }
    case InputEventType::ControllerAxis: {
        if (event.key < 0 || event.key >= AxisCount || !std::isfinite(event.axisValue)) {
            break;
        }
        float& axis = ControllerOf(event.device).axes[std::size_t(event.key)];
        const float next = std::clamp(event.axisValue, -1.0f, 1.0f);
        for (const auto kind : {InputBinding::Kind::AxisPositive, InputBinding::Kind::AxisNegative}) {
            // Only an outward crossing is a push: with a press point of 0.5, moving from 0.2 to
            // 0.6 pushes, 0.6 to 0.9 does not, and a flick from 0.9 to -0.9 pushes the negative
            // side alone.
            if (SideValue(axis, kind) < pressPoint && SideValue(next, kind) >= pressPoint) {
                pushed.push_back({kind, event.key});
            }
        }
        axis = next;
        break;
    }
    case InputEventType::ControllerAdded:
        ControllerOf(event.device);
        break;
    case InputEventType::ControllerRemoved:
        // What it held goes with it: a stick pushed at the moment it was pulled out stops there.
        controllers.erase(std::remove_if(controllers.begin(), controllers.end(),
                                         [&](const Controller& controller) { return controller.device == event.device; }),
                          controllers.end());
        break;
    case InputEventType::FocusLost:
        Clear();
        break;
    default:
        break;
    }
}

float InputDeviceState::Value(const InputBinding& binding) const
{
    switch (binding.kind) {
    case InputBinding::Kind::Key:
        return std::find(keys.begin(), keys.end(), binding.code) != keys.end() ? 1.0f : 0.0f;
    case InputBinding::Kind::Button:
        if (binding.code < 0 || binding.code >= ButtonCount) {
            return 0.0f;
        }
        for (const Controller& controller : controllers) {
            if (controller.buttons[std::size_t(binding.code)]) {
                return 1.0f;
            }
        }
        return 0.0f;
    case InputBinding::Kind::AxisPositive:
    case InputBinding::Kind::AxisNegative: {
        if (binding.code < 0 || binding.code >= AxisCount) {
            return 0.0f;
        }
        float strongest = 0.0f;
        for (const Controller& controller : controllers) {
            strongest = std::max(strongest, SideValue(controller.axes[std::size_t(binding.code)], binding.kind));
        }
        return strongest;
    }
    }
    return 0.0f;
}

// Controllers stay listed, since losing the focus unplugs nothing; only what they hold is zeroed.
void InputDeviceState::Clear()
{
    keys.clear();
    for (Controller& controller : controllers) {
        controller.buttons = {};
        controller.axes = {};
    }
}

std::vector<int> InputDeviceState::Controllers() const
{
    std::vector<int> devices;
    for (const Controller& controller : controllers) {
        devices.push_back(controller.device);
    }
    return devices;
}

// ---- Filtered two-axis --------------------------------------------------------------------

void FilteredTwoAxis::Update(Vec2 value, float deltaTime)
{
    step = StepDirection::None;
    const float strongest = std::max(std::abs(value.x), std::abs(value.y));
    StepDirection now = held;
    // With the default thresholds 0.6 starts a push, 0.4 keeps the direction already held and 0.3
    // lets it go. On a tie such as (0.7, 0.7) the horizontal axis wins.
    if (strongest >= stateThreshold) {
        now = std::abs(value.x) >= std::abs(value.y) ? (value.x > 0.0f ? StepDirection::Right : StepDirection::Left)
                                                     : (value.y > 0.0f ? StepDirection::Up : StepDirection::Down);
    } else if (strongest < releaseThreshold) {
        now = StepDirection::None;
    }
    // Going straight from one direction to another, without passing None, also counts as a new
    // step and restarts the repeat delay.
    if (now != held) {
        held = now;
        step = now;
        untilRepeat = repeatDelay;
        return;
    }
    if (held == StepDirection::None || repeatDelay <= 0.0f) {
        return;
    }
    untilRepeat -= std::max(deltaTime, 0.0f);
    if (untilRepeat <= 0.0f) {
        step = held;
        // One repeat a frame at most, however long the frame was.
        untilRepeat = std::max(untilRepeat + repeatInterval, repeatInterval * 0.5f);
    }
}

// A stick still pushed after this gives a fresh step on the next Update, because held no longer
// matches it.
void FilteredTwoAxis::Reset()
{
    held = StepDirection::None;
    step = StepDirection::None;
    untilRepeat = 0.0f;
}

// ---- Action sets --------------------------------------------------------------------------

namespace {
// The list is built on first use, inside the first set's constructor. It therefore outlives sets
// with static storage, whose destructors still need it.
std::vector<ActionSet*>& LiveSets()
{
    static std::vector<ActionSet*> sets;
    return sets;
}
} // namespace

ActionSet::ActionSet()
{
    LiveSets().push_back(this);
}

ActionSet::~ActionSet()
{
    auto& sets = LiveSets();
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}

InputAction& ActionSet::AddAction(std::string name, std::vector<InputBinding> bindings)
{
    // Each action has its own allocation, so growing the vector does not move it; a TwoAxis keeps
    // references that depend on this.
    actions.push_back(std::make_unique<InputAction>(std::move(name), std::move(bindings)));
    return *actions.back();
}

// Names are not checked for duplicates when added; the action added first is the one found.
InputAction* ActionSet::Find(std::string_view name) const
{
    for (const auto& action : actions) {
        if (action->Name() == name) {
            return action.get();
        }
    }
    return nullptr;
}

void ActionSet::Process(const std::vector<InputEvent>& events, float deltaTime)
{
    if (!enabled) {
        return;
    }
    for (const auto& action : actions) {
        action->pushedByEvent = false;
    }
    for (const InputEvent& event : events) {
        pushed.clear();
        // Events are applied one at a time so that a down followed by its up leaves a trace: the
        // state ends released, but pushedByEvent remembers the down.
        state.Apply(event, PressPoint, pushed);
        for (const InputBinding& binding : pushed) {
            for (const auto& action : actions) {
                if (std::find(action->bindings.begin(), action->bindings.end(), binding) != action->bindings.end()) {
                    action->pushedByEvent = true;
                }
            }
        }
    }
    for (const auto& action : actions) {
        float value = 0.0f;
        for (const InputBinding& binding : action->bindings) {
            value = std::max(value, state.Value(binding));
        }
        const bool wasHeld = action->held;
        action->value = value;
        action->held = value >= PressPoint;
        // A tap that went down and up between two frames is a press and a release in this one.
        action->pressedThisFrame = !wasHeld && (action->held || action->pushedByEvent);
        // A tap from rest is both pressed and released. A held key that goes up and down again
        // within the frame is neither, because it is held at both ends.
        action->releasedThisFrame = wasHeld ? !action->held : (action->pushedByEvent && !action->held);
    }
    OnProcessed(deltaTime);
}

void ActionSet::SetEnabled(bool value)
{
    if (value == enabled) {
        return;
    }
    enabled = value;
    if (!enabled) {
        Release();
    }
}

// Wipes everything without reporting a release. Once the set is enabled again, a key that stayed
// down reads as up until another down event for it arrives.
void ActionSet::Release()
{
    state.Clear();
    for (const auto& action : actions) {
        action->value = 0.0f;
        action->held = false;
        action->pushedByEvent = false;
        action->pressedThisFrame = false;
        action->releasedThisFrame = false;
    }
}

void ActionSet::ProcessAll(const std::vector<InputEvent>& events, float deltaTime)
{
    // A copy: a set is not expected to go away while it reads, but a filter hook must not be able
    // to break the walk.
    const std::vector<ActionSet*> sets = LiveSets();
    for (ActionSet* set : sets) {
        // The pointer is looked up in the live list before it is used, because an earlier set's
        // OnProcessed may have destroyed that set.
        if (std::find(LiveSets().begin(), LiveSets().end(), set) != LiveSets().end()) {
            set->Process(events, deltaTime);
        }
    }
}

// This is the live list itself, not a copy, so creating or destroying a set while iterating over
// it invalidates the iterators.
const std::vector<ActionSet*>& ActionSet::All()
{
    return LiveSets();
}

// ---- Virtual controller -------------------------------------------------------------------

void VirtualController::Send(InputEvent event)
{
    if (auto* scripted = dynamic_cast<ScriptedInput*>(&Platform::Input())) {
        event.device = device;
        scripted->Push(event);
    }
}

void VirtualController::PlugIn()
{
    pluggedIn = true;
    InputEvent event;
    event.type = InputEventType::ControllerAdded;
    Send(event);
}

void VirtualController::Unplug()
{
    pluggedIn = false;
    InputEvent event;
    // Sets that receive this drop the controller's record, so actions it alone was holding report
    // a release in that frame.
    event.type = InputEventType::ControllerRemoved;
    Send(event);
}

void VirtualController::Press(int button)
{
    InputEvent event;
    event.type = InputEventType::ControllerButtonDown;
    event.key = button;
    Send(event);
}

void VirtualController::Release(int button)
{
    InputEvent event;
    event.type = InputEventType::ControllerButtonUp;
    event.key = button;
    Send(event);
}

// Both events normally arrive in one batch, where the final state shows nothing held; the press is
// seen only through pushedByEvent in ActionSet::Process.
void VirtualController::Tap(int button)
{
    Press(button);
    Release(button);
}

// The axis keeps this value until the next call, so letting a stick go means sending 0.
void VirtualController::MoveAxis(int axis, float value)
{
    InputEvent event;
    event.type = InputEventType::ControllerAxis;
    event.key = axis;
    event.axisValue = value;
    Send(event);
}

} // namespace Cordelo::Core
