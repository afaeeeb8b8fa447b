/*
 * Gives controls their pressed, selected and disabled looks, and turns clicks, drags, submits and
 * direction moves into button presses, toggle states and slider values. Clicks and submits act on
 * a usable control only, while SetIsOn and SetValue make no such check; both store the new state
 * and refresh the parts before telling the listener. Toggles and their group point at each other
 * without owning, and each side drops the link when it is destroyed. One shared list holds the
 * controls that currently exist.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameLoop.h"
#include "engine/render/ImageInfo.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

// ---- Selectable ---------------------------------------------------------------------------

namespace {
// Built on first use, so a control constructed during static initialisation finds it ready. The
// pointers are not owned: the constructor adds them and the destructor takes them out.
std::vector<const Selectable*>& LiveSelectables()
{
    static std::vector<const Selectable*> live;
    return live;
}

Color Multiply(Color first, Color second)
{
    return {first.r * second.r, first.g * second.g, first.b * second.b, first.a * second.a};
}
} // namespace

Selectable::Selectable(std::string name, std::string imagePath) : Image(std::move(name), std::move(imagePath))
{
    raycastTarget = true;
    LiveSelectables().push_back(this);
}

Selectable::~Selectable()
{
    auto& live = LiveSelectables();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Compares addresses without looking into the object, so it can be asked about a control that may
// be gone. Null gives false.
bool Selectable::IsLive(const Selectable* selectable)
{
    const auto& live = LiveSelectables();
    return selectable && std::find(live.begin(), live.end(), selectable) != live.end();
}

// This is the list itself, not a copy: creating or destroying a control while looping over it
// invalidates the iterators.
const std::vector<const Selectable*>& Selectable::All()
{
    return LiveSelectables();
}

void Selectable::SetInteractable(bool value)
{
    interactable = value;
    if (!value) {
        // Otherwise a control disabled in mid-press and enabled again before the pointer is let go
        // would still look pressed.
        pressedDown = false;
    }
}

bool Selectable::IsUsable() const
{
    return interactable && IsActiveInHierarchy() && !IsDestroyPending();
}

void Selectable::OnPointerDown(const PointerEvent& event)
{
    (void)event;
    if (IsUsable()) {
        pressedDown = true;
        UiSystem::Instance().Select(this);
    }
}

void Selectable::OnPointerUp(const PointerEvent& event, bool cancelled)
{
    (void)event;
    (void)cancelled;
    pressedDown = false;
}

// The checks run by priority: disabled hides pressed, and pressed hides highlighted. The state's
// colour multiplies the control's own per channel, so 0.8 under a pressed 0.5 shows 0.4, and a
// factor of 1 changes nothing.
Color Selectable::EffectiveColor() const
{
    if (!interactable) {
        return Multiply(color, colors.disabled);
    }
    if (pressedDown) {
        return Multiply(color, colors.pressed);
    }
    if (IsSelected() && UiSystem::Instance().HighlightVisible()) {
        return Multiply(color, colors.highlighted);
    }
    return Multiply(color, colors.normal);
}

void Selectable::Draw(const DrawContext& context) const
{
    Image::Draw(context);
    // The frame only shows once the keyboard or a controller is in use.
    if (!IsSelected() || !UiSystem::Instance().HighlightVisible() || highlightWidth <= 0.0f) {
        return;
    }
    const float width = highlightWidth;
    // Grown by the width on each side: a 100x40 control with width 4 gets a 108x48 frame.
    const Vec2 min = rect.min - Vec2{width, width};
    const Vec2 size = rect.size + Vec2{width * 2.0f, width * 2.0f};
    const Color color = Tinted(highlightColor);
    if (!highlightImage.empty()) {
        // A ring drawn by the artists, nine-sliced around the control.
        if (const auto natural = ImageNaturalSize(highlightImage)) {
            DrawCommand command = context.Quad(min, size);
            command.kind = DrawKind::Sliced;
            command.image = highlightImage;
            command.tint = color;
            const Insets& border = highlightBorder;
            command.sliceUv = {border.left / natural->x, border.bottom / natural->y, border.right / natural->x,
                               border.top / natural->y};
            command.sliceQuad = {border.left / size.x, border.bottom / size.y, border.right / size.x, border.top / size.y};
            const Vec2 pixelScale = context.PixelScale();
            command.pixelSize = {natural->x * pixelScale.x, natural->y * pixelScale.y};
            context.Add(std::move(command));
        }
        return;
    }
    // A frame just outside the rect, so it never hides the control's own picture.
    const auto frame = [&](Vec2 from, Vec2 across, float bar, Color tint) {
        DrawFlat(context, from, {across.x, bar}, tint);
        DrawFlat(context, {from.x, from.y + across.y - bar}, {across.x, bar}, tint);
        // The side bars fit between the other two (48 - 8 = 40 high for a 108x48 frame with bars
        // of 4), so no corner is painted twice, which a translucent tint would show.
        DrawFlat(context, {from.x, from.y + bar}, {bar, across.y - bar * 2.0f}, tint);
        DrawFlat(context, {from.x + across.x - bar, from.y + bar}, {bar, across.y - bar * 2.0f}, tint);
    };
    frame(min, size, width, color);
    if (highlightOutlineColor.a > 0.0f && highlightOutlineWidth > 0.0f) {
        const float edge = highlightOutlineWidth;
        frame(min - Vec2{edge, edge}, size + Vec2{edge * 2.0f, edge * 2.0f}, edge, Tinted(highlightOutlineColor));
    }
}

// ---- Button -------------------------------------------------------------------------------

Button::Button(std::string name, std::string imagePath) : Selectable(std::move(name), std::move(imagePath)) {}

// Makes no usability check of its own; the click and submit handlers do that before calling it.
void Button::Press()
{
    SetTrigger("Pressed");
    onClick.Raise();
}

void Button::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    if (IsUsable()) {
        Press();
    }
}

void Button::OnSubmit()
{
    if (IsUsable()) {
        Press();
    }
}

void Button::OnTrigger(std::string_view trigger)
{
    if (trigger == "Pressed" && IsActiveInHierarchy()) {
        // A press during the animation restarts it from the current scale toward the same rest size.
        if (pressAnimation.IsRunning()) {
            pressAnimation.Stop();
        } else {
            // Taken only while no press is running. If a second tap at 0.95 stored that as the
            // rest size, the button would end up smaller after each quick tap.
            restScale = localScale;
        }
        pressAnimation = StartRoutine(PressAnimation());
    }
}

Routine Button::PressAnimation()
{
    const Vec2 from = localScale;
    const Vec2 bottom = restScale * pressScale;
    GameLoop* loop = GameLoop::Current();
    float elapsed = 0.0f;
    while (elapsed < pressDownSeconds) {
        co_await NextFrame();
        // Without a game loop the phase ends after one frame. A phase of zero seconds skips its
        // loop, so the division below cannot be by zero.
        elapsed += loop ? float(loop->DeltaTime()) : pressDownSeconds;
        const float t = std::min(elapsed / pressDownSeconds, 1.0f);
        localScale = Vec2::Lerp(from, bottom, t);
    }
    elapsed = 0.0f;
    while (elapsed < pressUpSeconds) {
        co_await NextFrame();
        elapsed += loop ? float(loop->DeltaTime()) : pressUpSeconds;
        const float t = std::min(elapsed / pressUpSeconds, 1.0f);
        // Ease out: quick away from the bottom, soft into the rest size.
        const float eased = 1.0f - (1.0f - t) * (1.0f - t);
        localScale = Vec2::Lerp(bottom, restScale, eased);
    }
    // Restores the exact size even when the upward phase is zero seconds long and its loop did not
    // run.
    localScale = restScale;
}

// ---- Toggle group -------------------------------------------------------------------------

ToggleGroup::~ToggleGroup()
{
    for (Toggle* toggle : toggles) {
        // Cleared directly, since SetGroup would call Unregister and erase from the list this loop
        // is walking.
        toggle->group = nullptr;
    }
}

Toggle* ToggleGroup::ActiveToggle() const
{
    for (Toggle* toggle : toggles) {
        if (toggle->IsOn()) {
            return toggle;
        }
    }
    return nullptr;
}

void ToggleGroup::Register(Toggle& toggle)
{
    if (std::find(toggles.begin(), toggles.end(), &toggle) == toggles.end()) {
        toggles.push_back(&toggle);
    }
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    toggles.erase(std::remove(toggles.begin(), toggles.end(), &toggle), toggles.end());
}

void ToggleGroup::TurnOthersOff(Toggle& keep)
{
    for (Toggle* toggle : toggles) {
        if (toggle != &keep && toggle->IsOn()) {
            toggle->SetIsOn(false);
        }
    }
}

// ---- Toggle -------------------------------------------------------------------------------

Toggle::Toggle(std::string name, std::string imagePath) : Selectable(std::move(name), std::move(imagePath)) {}

Toggle::~Toggle()
{
    if (group) {
        group->Unregister(*this);
    }
}

// Leaves the old group before joining the new one; null just leaves. A toggle that joins while on
// wins, and whichever was on in that group goes off.
void Toggle::SetGroup(ToggleGroup* newGroup)
{
    if (group) {
        group->Unregister(*this);
    }
    group = newGroup;
    if (group) {
        group->Register(*this);
        if (on) {
            group->TurnOthersOff(*this);
        }
    }
}

void Toggle::SetIsOn(bool value, bool notify)
{
    if (on == value) {
        // The state is the same, but a graphic or picture assigned since the last call is still
        // brought up to date, with no event.
        ShowState();
        return;
    }
    on = value;
    ShowState();
    if (on && group) {
        group->TurnOthersOff(*this);
    }
    // Raised after the others are turned off, so the listener can find this toggle as the group's
    // active one.
    if (notify) {
        onValueChanged.Raise(on);
    }
}

void Toggle::ShowState()
{
    if (graphic) {
        graphic->SetActive(on);
    }
    if (on && !onImage.empty()) {
        image = onImage;
    } else if (!on && !offImage.empty()) {
        image = offImage;
    }
}

// The keep-one-on rule binds clicks and submits; SetIsOn(false) called from code still turns the
// last one off.
void Toggle::Flip()
{
    if (!IsUsable()) {
        return;
    }
    // In a group that must keep one on, the one that is on stays on.
    if (on && group && !group->allowSwitchOff) {
        return;
    }
    SetIsOn(!on);
}

void Toggle::OnPointerClick(const PointerEvent& event)
{
    (void)event;
    Flip();
}

void Toggle::OnSubmit()
{
    Flip();
}

// ---- Slider -------------------------------------------------------------------------------

Slider::Slider(std::string name, std::string imagePath) : Selectable(std::move(name), std::move(imagePath)) {}

float Slider::NormalizedValue() const
{
    const float range = maxValue - minValue;
    return range > 0.0f ? std::clamp((value - minValue) / range, 0.0f, 1.0f) : 0.0f;
}

void Slider::SetValue(float newValue, bool notify)
{
    // std::clamp needs its lower bound first, so the ends are sorted in case minValue is above
    // maxValue.
    float clamped = std::clamp(newValue, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    const bool changed = clamped != value;
    value = clamped;
    // Done even when the value is unchanged, so a handle dragged partway goes back to its place.
    PlaceParts(NormalizedValue());
    if (changed && notify) {
        onValueChanged.Raise(value);
    }
}

// `fraction` moves the handle and the fill, while ShowState reads `value`. During a two-position
// drag the handle can therefore travel while picture and label keep the old state until release.
void Slider::PlaceParts(float fraction)
{
    if (handle) {
        handle->anchorMin = {fraction, handle->anchorMin.y};
        handle->anchorMax = {fraction, handle->anchorMax.y};
        handle->anchoredPosition = {0.0f, handle->anchoredPosition.y};
        // Folding a tween's move back into the position must not fight this placement.
        handle->ApplyLayout(rect);
    }
    if (fill) {
        fill->fillAmount = fraction;
    }
    ShowState();
}

void Slider::ShowState()
{
    if (!IsTwoPosition()) {
        return;
    }
    const bool on = value == maxValue;
    const std::string& picture = on ? onImage : offImage;
    if (!picture.empty()) {
        image = picture;
    }
    if (stateLabel) {
        stateLabel->text = on ? onText : offText;
        // The label sits in the half the handle does not cover.
        stateLabel->anchorMin = {on ? 0.0f : 0.5f, 0.0f};
        stateLabel->anchorMax = {on ? 0.5f : 1.0f, 1.0f};
        stateLabel->ApplyLayout(rect);
    }
}

// Maps the horizontal place to the range: with 0 to 10, a quarter of the width gives 2.5. Points
// past the ends are clamped, and a rect without width gives minValue.
float Slider::ValueAt(Vec2 screenPoint) const
{
    const Vec2 local = ScreenToLocal(screenPoint);
    const float fraction = rect.size.x > 0.0f ? std::clamp((local.x - rect.min.x) / rect.size.x, 0.0f, 1.0f) : 0.0f;
    return minValue + (maxValue - minValue) * fraction;
}

void Slider::OnPointerClick(const PointerEvent& event)
{
    if (!IsUsable()) {
        return;
    }
    if (IsTwoPosition()) {
        SetValue(value == maxValue ? minValue : maxValue);
    } else {
        SetValue(ValueAt(event.screenPosition));
    }
}

void Slider::OnBeginDrag(const PointerEvent& event)
{
    draggingNow = true;
    dragValue = ValueAt(event.screenPosition);
}

void Slider::OnDrag(const PointerEvent& event)
{
    if (!draggingNow) {
        return;
    }
    dragValue = ValueAt(event.screenPosition);
    if (IsTwoPosition()) {
        // The handle follows the finger; the value lands when it is let go.
        const float range = maxValue - minValue;
        PlaceParts(range > 0.0f ? (dragValue - minValue) / range : 0.0f);
    } else {
        SetValue(dragValue);
    }
}

void Slider::OnEndDrag(const PointerEvent& event)
{
    (void)event;
    draggingNow = false;
    // With wholeNumbers on a range of 0 to 1, letting go at 0.7 lands on 1. Letting go at 0.3
    // after starting from 0 leaves the value alone: no event is raised and the handle returns.
    SetValue(dragValue);
}

void Slider::OnSubmit()
{
    if (IsUsable() && IsTwoPosition()) {
        SetValue(value == maxValue ? minValue : maxValue);
    }
}

// False means the move was not used. On a usable slider, left and right count as used even at the
// end of the range, where clamping leaves the value alone. Without wholeNumbers a step is a tenth
// of the range: 5 for 0 to 50.
bool Slider::OnMove(MoveDirection direction)
{
    if (!IsUsable() || (direction != MoveDirection::Left && direction != MoveDirection::Right)) {
        return false;
    }
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    SetValue(value + (direction == MoveDirection::Right ? step : -step));
    return true;
}

} // namespace Cordelo::Core::Ui
