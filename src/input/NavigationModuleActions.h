#pragma once
// The actions of menus and popups: the focus moved between controls, the focused one submitted,
// and Cancel for the way back (NavigationManager). While the adapter is enabled, the UI takes its
// focus steps and submits from these actions instead of the raw keys.
//
//   if (auto* adapter = NavigationModuleActionAdapter::instance; adapter && adapter->actions) {
//       if (adapter->actions->Cancel.WasPressedThisFrame()) { ... }
//   }

#include "engine/InputActions.h"
#include "engine/Node.h"
#include "engine/ui/UiSystem.h"

#include <memory>

namespace Cordelo::Game::Actions {

class NavigationModuleActions final : public Core::ActionSet, public Core::Ui::NavigationInput {
public:
    /// A held direction walks the focus on after this delay, one control per interval.
    static constexpr float MoveRepeatDelay = 0.45f;
    static constexpr float MoveRepeatInterval = 0.15f;

    NavigationModuleActions();

    Core::InputAction& Submit;    ///< "Submit": bottom face button; Return
    Core::InputAction& Cancel;    ///< "Cancel": right face button, start, back; Escape, F10
    Core::InputAction& MoveLeft;  ///< "Move Left": left stick left, d-pad left; left arrow, A
    Core::InputAction& MoveRight; ///< "Move Right": left stick right, d-pad right; right arrow, D
    Core::InputAction& MoveUp;    ///< "Move Up": left stick up, d-pad up; up arrow, W
    Core::InputAction& MoveDown;  ///< "Move Down": left stick down, d-pad down; down arrow, S
    Core::TwoAxis Move;
    /// Move as focus steps: one per push, repeating while held.
    Core::FilteredTwoAxis MoveFiltered;

    std::optional<Core::Ui::MoveDirection> FocusStep() const override;
    bool SubmitPressed() const override { return Submit.WasPressedThisFrame(); }
    bool Reads(const Core::InputEvent& event) const override;

protected:
    void OnProcessed(float deltaTime) override;
};

/// Holds the navigation actions while it is enabled and hands them to the UI.
class NavigationModuleActionAdapter final : public Core::Node {
public:
    static NavigationModuleActionAdapter* instance;

    NavigationModuleActionAdapter();
    ~NavigationModuleActionAdapter() override;
    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<NavigationModuleActions> actions;

private:
    void Drop();
};

} // namespace Cordelo::Game::Actions
