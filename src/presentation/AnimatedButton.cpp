#include "presentation/AnimatedButton.h"

namespace Cordelo::Core {

namespace {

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
}

void AnimatedButton::OnPointerClick(const Ui::PointerEvent& event)
{
    (void)event;
    if (!IsInteractable() || blockInput) {
        return;
    }
    Accept();
}

void AnimatedButton::OnSubmit()
{
    if (!IsInteractable() || blockInput) {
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
    onClick.Raise();
}

void AnimatedButton::OnDisable()
{
    Ui::Button::OnDisable();
    blockInput = false;
}

} // namespace Cordelo::Core
