#pragma once
// The board's actions: the tile indicator walked with the move actions, its tile swapped with the
// swap actions, a booster armed with its key and fired with Use, and Cancel.
//
//   auto* adapter = GameModuleActionAdapter::instance;       // one per game scene
//   if (adapter && adapter->actions) {
//       GameModuleActions& actions = *adapter->actions;
//       if (actions.Use.WasPressedThisFrame()) { ... }
//       if (actions.SwapFiltered.WasPressed(Core::StepDirection::Left)) { ... }
//   }
//
// The actions are current from the start of each frame (they read the frame's events in the
// input phase), so any node's Update may ask. The filtered directions step once per push: a stick
// held to the right swaps once; the move directions repeat while held, after a delay.

#include "engine/InputActions.h"
#include "engine/Node.h"

#include <memory>

namespace Cordelo::Game::Actions {

class GameModuleActions final : public Core::ActionSet {
public:
    /// Seconds a held move direction waits before it repeats, and between repeats.
    static constexpr float MoveRepeatDelay = 0.4f;
    static constexpr float MoveRepeatInterval = 0.15f;

    GameModuleActions();

    Core::InputAction& Use;      ///< "Use": bottom face button, either trigger; Return, Space, E
    Core::InputAction& Cancel;   ///< "Cancel": right face button, start, back; Escape, F10, P
    Core::InputAction& Booster1; ///< "1st Booster": d-pad up; 1
    Core::InputAction& Booster2; ///< "2nd Booster": d-pad right; 2
    Core::InputAction& Booster3; ///< "3rd Booster": d-pad down; 3
    Core::InputAction& Booster4; ///< "4th Booster": d-pad left; 4
    Core::InputAction& MoveLeft;  ///< "Move Left": right stick left; left arrow
    Core::InputAction& MoveRight; ///< "Move Right": right stick right; right arrow
    Core::InputAction& MoveDown;  ///< "Move Down": right stick down; down arrow
    Core::InputAction& MoveUp;    ///< "Move Up": right stick up; up arrow
    Core::InputAction& SwapLeft;  ///< "Swap Left": left stick left; A
    Core::InputAction& SwapRight; ///< "Swap Right": left stick right; D
    Core::InputAction& SwapDown;  ///< "Swap Down": left stick down; S
    Core::InputAction& SwapUp;    ///< "Swap Up": left stick up; W

    /// The four move actions as one direction, and the four swap actions.
    Core::TwoAxis Move;
    Core::TwoAxis Swap;
    /// Steps of Move (repeating while held) and of Swap (once per push), fed every frame.
    Core::FilteredTwoAxis MoveFiltered;
    Core::FilteredTwoAxis SwapFiltered;

    /// The booster action 1 to 4 (null for any other number).
    const Core::InputAction* BoosterAction(int index) const;

protected:
    void OnProcessed(float deltaTime) override;
};

/// Holds the board's actions while it is enabled: made when enabled, dropped when disabled, so
/// the bindings exist only while their game scene is active.
class GameModuleActionAdapter final : public Core::Node {
public:
    /// The adapter of the game scene now loaded, or null.
    static GameModuleActionAdapter* instance;

    GameModuleActionAdapter();
    ~GameModuleActionAdapter() override;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<GameModuleActions> actions;
};

} // namespace Cordelo::Game::Actions
