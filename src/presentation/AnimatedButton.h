#pragma once
// The game's button: plays "Pressed", fires its action a tenth of a second later and refuses
// further presses for half a second. A button on a popup that is closing takes no presses and
// fires no pending action.

#include "engine/Event.h"
#include "engine/ui/Selectable.h"
#include "presentation/NodeRef.h"

#include <string>

namespace Cordelo::Core {

class AnimatedButton : public Ui::Button, public Trackable {
public:
    static constexpr double ActionDelay = 0.1;
    static constexpr double BlockTime = 0.5;

    explicit AnimatedButton(std::string buttonName = "Button", std::string imagePath = {});

    // The action is the plain button's `onClick` event, fired 0.1 s after the press.
    /// True while further presses are refused.
    bool BlockInput() const { return blockInput; }
    /// The node whose animation plays "Pressed" (the button itself unless set otherwise).
    Node* anim = nullptr;

    /// A click of the primary pointer (the UI system routes only touches and the left mouse button).
    void OnPointerClick(const Ui::PointerEvent& event) override;
    /// The controller's or keyboard's confirm.
    void OnSubmit() override;
    /// Plays "Pressed" and fires onClick 0.1 s later; nothing when the button is inactive.
    void Press() override;

    /// Disabling stops the unblocking routine, so the block is lifted here instead.
    void OnDisable() override;

private:
    friend Routine FireAfter(AnimatedButton& button, double seconds);
    void Accept();
    void FireClick();
    bool blockInput = false;
};

} // namespace Cordelo::Core
