#include "input/GameModuleActions.h"

#include "engine/Keys.h"

namespace Cordelo::Game::Actions {

using Core::InputBinding;
namespace {
InputBinding Key(int key) { return InputBinding::OfKey(key); }
InputBinding Button(int button) { return InputBinding::OfButton(button); }
InputBinding Plus(int axis) { return InputBinding::OfAxisPositive(axis); }
InputBinding Minus(int axis) { return InputBinding::OfAxisNegative(axis); }
} // namespace

// Controller sticks read y positive downwards, so "up" is the negative side of a y axis.
GameModuleActions::GameModuleActions()
    : Use(AddAction("Use", {Button(Core::ButtonA), Plus(Core::AxisTriggerLeft), Plus(Core::AxisTriggerRight),
                            Key(Core::KeyEnter), Key(Core::KeySpace), Key(Core::KeyE)})),
      Cancel(AddAction("Cancel", {Button(Core::ButtonB), Button(Core::ButtonStart), Button(Core::ButtonBack),
                                  Key(Core::KeyEscape), Key(Core::KeyF10), Key(Core::KeyP)})),
      Booster1(AddAction("1st Booster", {Button(Core::ButtonDpadUp), Key(Core::Key1)})),
      Booster2(AddAction("2nd Booster", {Button(Core::ButtonDpadRight), Key(Core::Key2)})),
      Booster3(AddAction("3rd Booster", {Button(Core::ButtonDpadDown), Key(Core::Key3)})),
      Booster4(AddAction("4th Booster", {Button(Core::ButtonDpadLeft), Key(Core::Key4)})),
      MoveLeft(AddAction("Move Left", {Minus(Core::AxisRightX), Key(Core::KeyLeft)})),
      MoveRight(AddAction("Move Right", {Plus(Core::AxisRightX), Key(Core::KeyRight)})),
      MoveDown(AddAction("Move Down", {Plus(Core::AxisRightY), Key(Core::KeyDown)})),
      MoveUp(AddAction("Move Up", {Minus(Core::AxisRightY), Key(Core::KeyUp)})),
      SwapLeft(AddAction("Swap Left", {Minus(Core::AxisLeftX), Key(Core::KeyA)})),
      SwapRight(AddAction("Swap Right", {Plus(Core::AxisLeftX), Key(Core::KeyD)})),
      SwapDown(AddAction("Swap Down", {Plus(Core::AxisLeftY), Key(Core::KeyS)})),
      SwapUp(AddAction("Swap Up", {Minus(Core::AxisLeftY), Key(Core::KeyW)})),
      Move(MoveLeft, MoveRight, MoveDown, MoveUp),
      Swap(SwapLeft, SwapRight, SwapDown, SwapUp)
{
    // Walking the indicator across a wide board by holding a direction is welcome; a swap
    // repeated by holding the stick is not, so swaps step once per push.
    MoveFiltered.repeatDelay = MoveRepeatDelay;
    MoveFiltered.repeatInterval = MoveRepeatInterval;
    SwapFiltered.repeatDelay = 0.0f;
}

const Core::InputAction* GameModuleActions::BoosterAction(int index) const
{
    switch (index) {
    case 1: return &Booster1;
    case 2: return &Booster2;
    case 3: return &Booster3;
    case 4: return &Booster4;
    default: return nullptr;
    }
}

void GameModuleActions::OnProcessed(float deltaTime)
{
    MoveFiltered.Update(Move.Value(), deltaTime);
    SwapFiltered.Update(Swap.Value(), deltaTime);
}

GameModuleActionAdapter* GameModuleActionAdapter::instance = nullptr;

GameModuleActionAdapter::GameModuleActionAdapter() : Node("GameModuleActionAdapter")
{
    // A node made under an active parent is enabled from the start without an enable call.
    OnEnable();
}

GameModuleActionAdapter::~GameModuleActionAdapter()
{
    if (instance == this) {
        instance = nullptr;
    }
}

void GameModuleActionAdapter::OnEnable()
{
    instance = this;
    if (!actions) {
        actions = std::make_unique<GameModuleActions>();
    }
}

void GameModuleActionAdapter::OnDisable()
{
    actions.reset();
}

} // namespace Cordelo::Game::Actions
