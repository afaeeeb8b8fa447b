#pragma once
// Routes the frame's input to the UI: the pointer goes to the front-most widget that takes it (a
// full-canvas panel catches everything behind it), a press that moves far enough becomes a drag of
// the nearest draggable parent, the wheel scrolls what is under the pointer, and arrow keys, the
// d-pad and the left stick move the focus along the selectables' explicit links; Enter, Space and
// the A button submit the focused control. Events the UI took are marked handledByUi.

#include "engine/Platform.h"

#include <optional>
#include <vector>

namespace Cordelo::Core {
class GameLoop;
class Node;
} // namespace Cordelo::Core

namespace Cordelo::Core::Ui {

class Canvas;
class Selectable;
class Widget;

enum class MoveDirection { Up, Down, Left, Right };

/// Focus steps and submits read from a scene's named navigation actions instead of the raw keys
/// (Tab keeps its meaning). The newest one added is used; without one the UI reads the keys.
class NavigationInput {
public:
    virtual ~NavigationInput() = default;
    /// The focus step asked for this frame, if any.
    virtual std::optional<MoveDirection> FocusStep() const = 0;
    virtual bool SubmitPressed() const = 0;
    /// Whether the event is one of these actions' controls (the UI then marks it as its own).
    virtual bool Reads(const InputEvent& event) const = 0;
};

class UiSystem {
public:
    static UiSystem& Instance();
    /// Drops every reference to a widget that is going away.
    static void Forget(Widget& widget);

    /// Routes events in order; those the UI used get handledByUi.
    void ProcessEvents(std::vector<InputEvent>& events, GameLoop& loop);
    /// ProcessEvents on the platform's events of this frame.
    void ProcessFrameEvents(GameLoop& loop);

    /// The front-most widget under a screen point that takes the pointer, or null.
    Widget* Raycast(Vec2 screenPoint, GameLoop& loop) const;
    /// The active canvases, back to front.
    static std::vector<Canvas*> Canvases(GameLoop& loop);

    // ---- Focus -----------------------------------------------------------------------------
    Selectable* Selected() const { return selected; }
    /// Gives the focus to a control (null clears it).
    void Select(Selectable* selectable);
    /// The control that takes the focus when navigation starts with nothing selected.
    void SetFirstSelected(Selectable* selectable) { firstSelected = selectable; }
    Selectable* FirstSelected() const { return firstSelected; }
    /// Moves the focus along the selected control's link (skipping unusable ones); where a control
    /// has no link that way, to the nearest usable control that way in the same popup or panel
    /// (the same child of the canvas) and on screen. False if there is none.
    bool Navigate(MoveDirection direction);
    /// Tab: the next control in reading order (top to bottom, then left to right) in the same
    /// popup or panel, back to the first after the last.
    bool NavigateNext();
    /// The focus frame shows after keyboard or controller use and hides after pointer use.
    bool HighlightVisible() const { return highlightVisible; }
    /// When false, navigation and submit events are left to the game (board play by controller).
    bool navigationEnabled = true;
    /// Adds or removes a source of focus steps; each source removes itself before it goes.
    static void AddNavigationInput(NavigationInput& input);
    static void RemoveNavigationInput(NavigationInput& input);
    /// The source in use, or null (the raw keys).
    static NavigationInput* ActiveNavigationInput();

    /// Screen pixels a press must travel before it becomes a drag.
    float dragThresholdPixels = 12.0f;
    /// Forgets presses, drags and focus (tests call it between cases; scene changes too).
    void Reset();
    bool IsPointerCaptured() const { return pointerDown && pointerOnUi; }
    /// Calls off the current press or drag without a click (the window lost the focus).
    void CancelPress();

private:
    bool HandlePointer(InputEvent& event, GameLoop& loop);
    bool HandleNavigation(const InputEvent& event);
    bool HasFocus() const;
    /// One focus step from the keyboard or a controller; the first one after pointer use only
    /// shows where the focus is.
    bool StepFocus(MoveDirection direction);
    /// The usable controls on screen in the same canvas child as `from`, `from` left out.
    static std::vector<Selectable*> FocusCandidates(const Selectable& from);
    static Selectable* NearestInDirection(const Selectable& from, MoveDirection direction);
    void Submit();

    Selectable* selected = nullptr;
    Selectable* firstSelected = nullptr;
    Widget* pressed = nullptr;     ///< takes the click of the current press
    Widget* dragCandidate = nullptr;
    bool dragging = false;
    bool pointerDown = false;
    bool pointerOnUi = false;
    bool highlightVisible = false;
    Vec2 pressPosition;
    Vec2 lastPointer;
    float stickX = 0.0f;
    float stickY = 0.0f;
};

} // namespace Cordelo::Core::Ui
