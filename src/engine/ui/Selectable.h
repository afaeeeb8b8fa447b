#pragma once
// Controls that take the focus: the common base with the interactable flag, explicit navigation
// links and the state tints, and the button, toggle (with groups) and slider built on it.

#include "engine/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <functional>
#include <vector>

namespace Cordelo::Core::Ui {

/// Tints of a control's image by state (multiplied with the image colour).
struct StateColors {
    Color normal = Color::White();
    Color highlighted = Color::FromHex(0xF2F2F2);
    Color pressed = Color::FromHex(0xC8C8C8);
    Color disabled = Color::FromHex(0xC8C8C8, 0.5f);
};

class Selectable : public Image {
public:
    explicit Selectable(std::string name = {}, std::string imagePath = {});
    ~Selectable() override;

    /// Where the focus goes from here; null ends navigation that way.
    struct Navigation {
        Selectable* up = nullptr;
        Selectable* down = nullptr;
        Selectable* left = nullptr;
        Selectable* right = nullptr;
    } navigation;

    StateColors colors;
    /// The frame drawn around the focused control: a flat frame `highlightWidth` wide, or, when
    /// `highlightImage` is set, that image nine-sliced by `highlightBorder` (image pixels) over
    /// the rect grown by `highlightWidth`.
    Color highlightColor = Color::FromHex(0xFFF4A8);
    float highlightWidth = 8.0f;
    /// A dark edge just outside the flat frame, so a pale frame still stands out on a pale
    /// panel; drawn when its alpha and width are above 0.
    Color highlightOutlineColor = Color::Clear();
    float highlightOutlineWidth = 0.0f;
    std::string highlightImage;
    Insets highlightBorder;

    bool IsInteractable() const { return interactable; }
    /// A disabled control ignores the pointer and submit and is skipped by navigation.
    virtual void SetInteractable(bool value);
    /// Interactable and active in the hierarchy.
    bool IsUsable() const;
    bool IsSelected() const { return UiSystem::Instance().Selected() == this; }
    bool IsPressedDown() const { return pressedDown; }
    /// True when `selectable` still exists (navigation links are plain pointers).
    static bool IsLive(const Selectable* selectable);
    /// Every selectable that exists now, in creation order.
    static const std::vector<const Selectable*>& All();

    /// Focus hooks.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    /// Submit (Enter, Space, the A button) while focused.
    virtual void OnSubmit() {}
    /// A move while focused; true when the control used it itself (a slider's left and right).
    virtual bool OnMove(MoveDirection direction) { (void)direction; return false; }

    bool HandlesClick() const override { return true; }
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event, bool cancelled) override;
    void Draw(const DrawContext& context) const override;

protected:
    Color EffectiveColor() const override;

private:
    bool interactable = true;
    bool pressedDown = false;
};

/// A button: a click or submit fires the trigger "Pressed" (which plays the press animation: a
/// quick scale down and back up) and then `onClick`.
class Button : public Selectable {
public:
    explicit Button(std::string name = {}, std::string imagePath = {});

    Event<> onClick;
    /// Scale at the bottom of the press animation, and its two halves' durations.
    float pressScale = 0.9f;
    float pressDownSeconds = 0.06f;
    float pressUpSeconds = 0.1f;

    /// What a click or submit does: trigger "Pressed", then onClick. Subclasses may delay or block.
    virtual void Press();

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;
    void OnTrigger(std::string_view trigger) override;

private:
    Routine PressAnimation();
    Vec2 restScale{1.0f, 1.0f};
    RoutineHandle pressAnimation;
};

class Toggle;

/// Keeps at most one of its toggles on; with allowSwitchOff false, one stays on once any was.
class ToggleGroup : public Node {
public:
    explicit ToggleGroup(std::string name = "ToggleGroup") : Node(std::move(name)) {}
    ~ToggleGroup() override;
    bool allowSwitchOff = false;
    const std::vector<Toggle*>& Toggles() const { return toggles; }
    /// The first toggle that is on, or null.
    Toggle* ActiveToggle() const;

private:
    friend class Toggle;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    void TurnOthersOff(Toggle& keep);
    std::vector<Toggle*> toggles;
};

/// An on/off control. Shows `graphic` (a child, often a check mark) when on, and swaps between
/// `onImage` and `offImage` when they are set.
class Toggle : public Selectable {
public:
    explicit Toggle(std::string name = {}, std::string imagePath = {});
    ~Toggle() override;

    Event<bool> onValueChanged;
    Node* graphic = nullptr;
    std::string onImage;
    std::string offImage;

    bool IsOn() const { return on; }
    /// Sets the value; the listener hears about a change only when `notify`.
    void SetIsOn(bool value, bool notify = true);
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group; }

    void OnPointerClick(const PointerEvent& event) override;
    void OnSubmit() override;

private:
    friend class ToggleGroup;
    void Flip();
    void ShowState();
    bool on = false;
    ToggleGroup* group = nullptr;
};

/// A slider between minValue and maxValue; with whole numbers and 0..1 it is a two-position switch
/// (settings' sound, music and notifications) that a click flips and a drag throws to a side.
/// `handle` is moved along the rect; `fill` (a filled image) shows the value.
class Text;

class Slider : public Selectable {
public:
    explicit Slider(std::string name = {}, std::string imagePath = {});

    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = true;
    Event<float> onValueChanged;
    Widget* handle = nullptr;
    Image* fill = nullptr;
    /// A two-position slider that is an on/off switch shows its state at a glance: the track's
    /// picture for each position (unset: the slider keeps its own) and a label on the side the
    /// handle left free.
    std::string onImage;
    std::string offImage;
    Text* stateLabel = nullptr;
    std::string onText;
    std::string offText;

    float Value() const { return value; }
    /// Clamps (and rounds with wholeNumbers); the listener hears about a change only when `notify`.
    void SetValue(float newValue, bool notify = true);
    /// The value as a fraction of the range.
    float NormalizedValue() const;

    bool HandlesDrag() const override { return IsUsable(); }
    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnSubmit() override;
    bool OnMove(MoveDirection direction) override;

private:
    bool IsTwoPosition() const { return wholeNumbers && maxValue - minValue <= 1.0f; }
    float ValueAt(Vec2 screenPoint) const;
    void PlaceParts(float fraction);
    /// The track picture and the label for the value now held.
    void ShowState();
    float value = 0.0f;
    float dragValue = 0.0f;
    bool draggingNow = false;
};

} // namespace Cordelo::Core::Ui
