/*
 * Supplies the UI with focus steps and submits drawn from bound actions. Processing the set feeds
 * the combined directions through a repeat filter, and the UI's queries then read that result
 * without advancing it. The adapter registers the set with the UI when it makes it and takes it
 * out again before destroying it.
 */
#include "input/NavigationModuleActions.h"

#include "engine/Keys.h"

#include <algorithm>

namespace Cordelo::Game::Actions {

using Core::InputBinding;

// Move is built from the four direction actions, so they must stay declared before it in the
// class: members are initialised in declaration order, whatever the order written here.
NavigationModuleActions::NavigationModuleActions()
    : Submit(AddAction("Submit", {InputBinding::OfButton(Core::ButtonA), InputBinding::OfKey(Core::KeyEnter)})),
      Cancel(AddAction("Cancel", {InputBinding::OfButton(Core::ButtonB), InputBinding::OfButton(Core::ButtonStart),
                                  InputBinding::OfButton(Core::ButtonBack), InputBinding::OfKey(Core::KeyEscape),
                                  InputBinding::OfKey(Core::KeyF10)})),
      MoveLeft(AddAction("Move Left", {InputBinding::OfAxisNegative(Core::AxisLeftX), InputBinding::OfButton(Core::ButtonDpadLeft),
                                       InputBinding::OfKey(Core::KeyLeft), InputBinding::OfKey(Core::KeyA)})),
      MoveRight(AddAction("Move Right", {InputBinding::OfAxisPositive(Core::AxisLeftX), InputBinding::OfButton(Core::ButtonDpadRight),
                                         InputBinding::OfKey(Core::KeyRight), InputBinding::OfKey(Core::KeyD)})),
      // Sticks read y positive downwards.
      MoveUp(AddAction("Move Up", {InputBinding::OfAxisNegative(Core::AxisLeftY), InputBinding::OfButton(Core::ButtonDpadUp),
                                   InputBinding::OfKey(Core::KeyUp), InputBinding::OfKey(Core::KeyW)})),
      MoveDown(AddAction("Move Down", {InputBinding::OfAxisPositive(Core::AxisLeftY), InputBinding::OfButton(Core::ButtonDpadDown),
                                       InputBinding::OfKey(Core::KeyDown), InputBinding::OfKey(Core::KeyS)})),
      Move(MoveLeft, MoveRight, MoveDown, MoveUp)
{
    // A direction pushed at 0 s and held steps at once, again at about 0.45 s, then at about 0.60
    // s, 0.75 s and so on.
    MoveFiltered.repeatDelay = MoveRepeatDelay;
    MoveFiltered.repeatInterval = MoveRepeatInterval;
}

void NavigationModuleActions::OnProcessed(float deltaTime)
{
    // The filter's timing advances here and not in FocusStep, so asking for the step twice in a
    // frame does not shorten the repeat.
    MoveFiltered.Update(Move.Value(), deltaTime);
}

std::optional<Core::Ui::MoveDirection> NavigationModuleActions::FocusStep() const
{
    switch (MoveFiltered.Step()) {
    case Core::StepDirection::Left: return Core::Ui::MoveDirection::Left;
    case Core::StepDirection::Right: return Core::Ui::MoveDirection::Right;
    case Core::StepDirection::Up: return Core::Ui::MoveDirection::Up;
    case Core::StepDirection::Down: return Core::Ui::MoveDirection::Down;
    case Core::StepDirection::None: break;
    }
    return std::nullopt;
}

// Tells whether an event belongs to one of the focus or submit controls, by comparing it with the
// bindings themselves; a binding added to those actions is therefore covered without a change
// here. A key-down of A matches Move Left and gives true, while Escape is bound to Cancel alone
// and gives false.
bool NavigationModuleActions::Reads(const Core::InputEvent& event) const
{
    // One kind is tried by default. An axis needs two, because its bindings are split by sign and
    // the event's value is not looked at: AxisLeftX matches whichever way the stick went.
    InputBinding::Kind kinds[2] = {InputBinding::Kind::Key, InputBinding::Kind::Key};
    int count = 1;
    switch (event.type) {
    case Core::InputEventType::KeyDown: break;
    case Core::InputEventType::ControllerButtonDown: kinds[0] = InputBinding::Kind::Button; break;
    case Core::InputEventType::ControllerAxis:
        kinds[0] = InputBinding::Kind::AxisPositive;
        kinds[1] = InputBinding::Kind::AxisNegative;
        count = 2;
        break;
    default: return false;
    }
    for (const auto& action : Actions()) {
        // Cancel is the scene's back, not a focus control.
        if (action.get() == &Cancel) {
            continue;
        }
        for (int index = 0; index < count; ++index) {
            // The event's key field is taken as a key, button or axis code according to the kind
            // paired with it.
            const InputBinding wanted{kinds[index], event.key};
            if (std::find(action->Bindings().begin(), action->Bindings().end(), wanted) != action->Bindings().end()) {
                return true;
            }
        }
    }
    return false;
}

NavigationModuleActionAdapter* NavigationModuleActionAdapter::instance = nullptr;

NavigationModuleActionAdapter::NavigationModuleActionAdapter() : Node("NavigationModuleActionAdapter")
{
    // A node made under an active parent is enabled from the start without an enable call.
    OnEnable();
}

NavigationModuleActionAdapter::~NavigationModuleActionAdapter()
{
    // The set has to leave the UI before the member is destroyed, even if no disable came first.
    Drop();
    if (instance == this) {
        instance = nullptr;
    }
}

void NavigationModuleActionAdapter::OnEnable()
{
    instance = this;
    // Registration happens only together with creation, so the constructor's call followed by
    // another enable does not add the set twice.
    if (!actions) {
        actions = std::make_unique<NavigationModuleActions>();
        Core::Ui::UiSystem::AddNavigationInput(*actions);
    }
}

void NavigationModuleActionAdapter::OnDisable()
{
    Drop();
}

void NavigationModuleActionAdapter::Drop()
{
    if (actions) {
        // The UI was handed this very object, so it must let go before the reset frees it. Once
        // actions is null, a second Drop, such as the destructor's after a disable, does nothing.
        Core::Ui::UiSystem::RemoveNavigationInput(*actions);
        actions.reset();
    }
}

} // namespace Cordelo::Game::Actions
