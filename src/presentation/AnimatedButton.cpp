#include "presentation/AnimatedButton.h"

#include "presentation/Popup.h"

namespace Cordelo::Core {

namespace {

// A popup that is closing takes no more presses: its buttons stay visible through the close
// animation, but their actions belong to a dialog that is going away.
bool IsInClosingPopup(const Node& node)
{
    for (const Node* ancestor = node.Parent(); ancestor; ancestor = ancestor->Parent()) {
        if (const auto* popup = dynamic_cast<const Popup*>(ancestor)) {
            return popup->IsClosing();
        }
    }
    return false;
}

Routine Unblock(double seconds, bool& blockInput)
{
    co_await WaitForSeconds(seconds);
    blockInput = false;
}

} // namespace

Routine FireAfter(AnimatedButton& button, double seconds)
{
    co_await WaitForSeconds(seconds);
    button.FireClick();
}

AnimatedButton::AnimatedButton(std::string buttonName, std::string imagePath)
    : Ui::Button(std::move(buttonName), std::move(imagePath)), anim(this)
{
    // The game's buttons sit on pale panels and bright scenery alike: a broad pale frame with a
    // deep plum edge reads on both, from a sofa's distance.
    highlightWidth = 12.0f;
    highlightOutlineColor = Color::FromHex(0x4A1A6B);
    highlightOutlineWidth = 5.0f;
}

void AnimatedButton::OnPointerClick(const Ui::PointerEvent& event)
{
    (void)event;
    if (!IsInteractable() || blockInput || IsInClosingPopup(*this)) {
        return;
    }
    Accept();
}

void AnimatedButton::OnSubmit()
{
    if (!IsInteractable() || blockInput || IsInClosingPopup(*this)) {
        return;
    }
    Accept();
}

void AnimatedButton::Accept()
{
    blockInput = true;
    Press();
    // Owned by the button: disabling it stops this, which is why OnDisable lifts the block itself.
    StartRoutine(Unblock(BlockTime, blockInput));
}

void AnimatedButton::Press()
{
    if (!IsActiveInHierarchy()) {
        return;
    }
    if (anim) {
        anim->SetTrigger("Pressed");
    }
    StartRoutine(FireAfter(*this, ActionDelay));
}

void AnimatedButton::FireClick()
{
    if (IsInClosingPopup(*this)) {
        return;
    }
    onClick.Raise();
}

void AnimatedButton::OnDisable()
{
    Ui::Button::OnDisable();
    blockInput = false;
}

} // namespace Cordelo::Core
