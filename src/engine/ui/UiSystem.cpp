/*
 * Turns input events into calls on widgets and keeps the shared record of the press, the drag and
 * the focus. A pointer press finds its widget by Raycast through the sorted canvases and climbs to
 * the nearest parents that handle clicks and drags; these two targets then serve the moves and the
 * release until PointerUp or CancelPress clears them. Navigation steps go through StepFocus to
 * Navigate, which tries the control itself, then its links, then positions on the screen. Widgets
 * are held as plain pointers, so Forget has to hear of one that goes away, and the focus code asks
 * Selectable::IsLive before it follows a pointer.
 */
#include "engine/ui/UiSystem.h"

#include "engine/GameLoop.h"
#include "engine/Keys.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace Cordelo::Core::Ui {

namespace {

// Gathers canvases depth first in child order, the order Canvases keeps for equal sorting orders.
// An inactive node, or one about to be destroyed, hides its whole subtree.
void CollectCanvases(Node& node, std::vector<Canvas*>& canvases)
{
    if (!node.IsActiveSelf() || node.IsDestroyPending()) {
        return;
    }
    if (auto* canvas = dynamic_cast<Canvas*>(&node)) {
        canvases.push_back(canvas);
        return; // a canvas inside a canvas is part of it
    }
    for (const auto& child : node.Children()) {
        CollectCanvases(*child, canvases);
    }
}

/// The front-most target under the point in this subtree: later children are in front of earlier
/// ones and of their parent.
Widget* HitInSubtree(Node& node, Vec2 screenPoint)
{
    if (!node.IsActiveSelf() || node.IsDestroyPending()) {
        return nullptr;
    }
    auto* widget = dynamic_cast<Widget*>(&node);
    // A clipping widget hides what its children have outside its rect, so a point out there ends
    // the search for the whole subtree, the widget itself included.
    if (widget && widget->clipChildren && !widget->ScreenRect().Contains(screenPoint)) {
        return nullptr;
    }
    const auto& children = node.Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (Widget* hit = HitInSubtree(**child, screenPoint)) {
            return hit;
        }
    }
    // With raycastTarget off the widget lets the point through to what is behind it, though its
    // children could still be hit above.
    if (widget && widget->raycastTarget && widget->HitTest(widget->ScreenToLocal(screenPoint))) {
        return widget;
    }
    return nullptr;
}

// Climbs from the widget, itself included, to the first one that handles clicks, or drags when
// `click` is false. This way a picture or label inside a button passes its press on to the button.
// Null in gives null out.
Widget* NearestHandler(Widget* widget, bool click)
{
    for (Node* node = widget; node; node = node->Parent()) {
        if (auto* candidate = dynamic_cast<Widget*>(node)) {
            if (click ? candidate->HandlesClick() : candidate->HandlesDrag()) {
                return candidate;
            }
        }
    }
    return nullptr;
}

// Each key listed here needs its own case in HandleNavigation unless it is meant to submit: the
// default branch there treats whatever is left, now Enter and Space, as a submit.
bool IsNavigationKey(int key)
{
    return key == KeyUp || key == KeyDown || key == KeyLeft || key == KeyRight || key == KeyTab || key == KeyEnter ||
           key == KeySpace;
}

} // namespace

UiSystem& UiSystem::Instance()
{
    static UiSystem system;
    return system;
}

// Compares addresses only and calls no hooks on the widget. pointerDown and pointerOnUi stay as
// they are, so a press whose widget goes away still counts as the UI's until its release.
void UiSystem::Forget(Widget& widget)
{
    UiSystem& system = Instance();
    if (system.pressed == &widget) {
        system.pressed = nullptr;
    }
    if (system.dragCandidate == &widget) {
        system.dragCandidate = nullptr;
        system.dragging = false;
    }
    if (static_cast<Widget*>(system.selected) == &widget) {
        system.selected = nullptr;
    }
    if (static_cast<Widget*>(system.firstSelected) == &widget) {
        system.firstSelected = nullptr;
    }
}

// Drops the state silently: no OnDeselect or OnPointerUp is sent. The registered navigation
// inputs, the drag threshold and the last pointer position are kept, and navigation is switched
// back on.
void UiSystem::Reset()
{
    selected = nullptr;
    firstSelected = nullptr;
    pressed = nullptr;
    dragCandidate = nullptr;
    dragging = false;
    pointerDown = false;
    pointerOnUi = false;
    highlightVisible = false;
    stickX = 0.0f;
    stickY = 0.0f;
    navigationEnabled = true;
}

// The sort is stable, so canvases with the same sortingOrder stay in tree order, the persistent
// root's after the scene's. Raycast walks the list backwards and therefore asks a persistent
// canvas before a scene canvas of equal order.
std::vector<Canvas*> UiSystem::Canvases(GameLoop& loop)
{
    std::vector<Canvas*> canvases;
    CollectCanvases(loop.SceneRoot(), canvases);
    CollectCanvases(loop.PersistentRoot(), canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* first, const Canvas* second) { return first->sortingOrder < second->sortingOrder; });
    return canvases;
}

Widget* UiSystem::Raycast(Vec2 screenPoint, GameLoop& loop) const
{
    const std::vector<Canvas*> canvases = Canvases(loop);
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        if (Widget* hit = HitInSubtree(**canvas, screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

void UiSystem::ProcessFrameEvents(GameLoop& loop)
{
    ProcessEvents(Platform::FrameEvents(), loop);
}

namespace {
// The sources in the order they were added, the last one being in use. The list holds plain
// pointers and owns none of them.
std::vector<NavigationInput*>& NavigationInputs()
{
    static std::vector<NavigationInput*> inputs;
    return inputs;
}
} // namespace

// Removing first keeps a source in the list only once; adding it again moves it to the back and so
// makes it the active one.
void UiSystem::AddNavigationInput(NavigationInput& input)
{
    RemoveNavigationInput(input);
    NavigationInputs().push_back(&input);
}

// A source that is not in the list is ignored. When the active one is removed, the one added
// before it takes over again.
void UiSystem::RemoveNavigationInput(NavigationInput& input)
{
    auto& inputs = NavigationInputs();
    inputs.erase(std::remove(inputs.begin(), inputs.end(), &input), inputs.end());
}

NavigationInput* UiSystem::ActiveNavigationInput()
{
    const auto& inputs = NavigationInputs();
    return inputs.empty() ? nullptr : inputs.back();
}

void UiSystem::ProcessEvents(std::vector<InputEvent>& events, GameLoop& loop)
{
    NavigationInput* source = ActiveNavigationInput();
    for (InputEvent& event : events) {
        const bool navigationEvent = event.type == InputEventType::KeyDown || event.type == InputEventType::ControllerButtonDown ||
                                     event.type == InputEventType::ControllerAxis;
        // With a source in use, raw navigation events other than Tab are only marked here and the
        // step itself is taken once after the loop. Passing them to HandleNavigation as well would
        // move the focus twice for one key press.
        if (source && navigationEvent && !(event.type == InputEventType::KeyDown && event.key == KeyTab)) {
            // The actions were read in this frame's input phase already; the event is only marked.
            event.handledByUi = navigationEnabled && HasFocus() && source->Reads(event);
            continue;
        }
        switch (event.type) {
        case InputEventType::PointerDown:
        case InputEventType::PointerMove:
        case InputEventType::PointerUp:
        case InputEventType::Wheel:
            event.handledByUi = HandlePointer(event, loop);
            break;
        case InputEventType::KeyDown:
        case InputEventType::ControllerButtonDown:
        case InputEventType::ControllerAxis:
            event.handledByUi = navigationEnabled && HandleNavigation(event);
            break;
        case InputEventType::FocusLost:
            // A press the window will never see released must not stay stuck, nor turn into a
            // click: it is called off.
            CancelPress();
            break;
        default:
            break;
        }
    }
    // This runs after the events, so a pointer press in the same frame has already hidden the
    // highlight and the step may only bring it back. The step comes before the submit, so when
    // both arrive together the newly focused control is the one submitted.
    if (source && navigationEnabled && HasFocus()) {
        if (const std::optional<MoveDirection> step = source->FocusStep()) {
            StepFocus(*step);
        }
        if (source->SubmitPressed()) {
            highlightVisible = true;
            Submit();
        }
    }
}

// Returns whether the UI takes the event, which ProcessEvents stores in handledByUi.
bool UiSystem::HandlePointer(InputEvent& event, GameLoop& loop)
{
    PointerEvent pointer;
    // A wheel event is placed where the pointer was last seen. The delta has to be worked out
    // here, before the cases below overwrite lastPointer; for the wheel it comes out as zero.
    pointer.screenPosition = event.type == InputEventType::Wheel ? lastPointer : event.position;
    pointer.pressPosition = pressPosition;
    pointer.screenDelta = pointer.screenPosition - lastPointer;

    switch (event.type) {
    case InputEventType::PointerDown: {
        lastPointer = event.position;
        pressPosition = event.position;
        pointer.pressPosition = event.position;
        pointer.screenDelta = {};
        pointerDown = true;
        dragging = false;
        highlightVisible = false;
        Widget* hit = Raycast(event.position, loop);
        // Any hit counts, even one with no click or drag handler above it, so a plain panel keeps
        // the press from what lies behind.
        pointerOnUi = hit != nullptr;
        // The two targets may differ: for a button inside a draggable parent, the button waits for
        // the click and the parent for the drag.
        pressed = NearestHandler(hit, true);
        dragCandidate = NearestHandler(hit, false);
        if (pressed) {
            pressed->OnPointerDown(pointer);
        }
        return pointerOnUi;
    }
    case InputEventType::PointerMove: {
        lastPointer = event.position;
        // Without a press the move only reports whether the pointer is over the UI; no widget is
        // told.
        if (!pointerDown) {
            return Raycast(event.position, loop) != nullptr;
        }
        if (!dragging && dragCandidate) {
            const Vec2 travel = event.position - pressPosition;
            // The distance is measured straight from the press point, not along the path: with a
            // threshold of 12, an offset of {9, 8} (about 12.04) starts a drag and {8, 8} (about
            // 11.3) does not.
            if (travel.Length() >= dragThresholdPixels) {
                dragging = true;
                // The press turns into a drag: the button under the finger does not click.
                if (pressed && pressed != dragCandidate) {
                    pressed->OnPointerUp(pointer, true);
                    pressed = nullptr;
                }
                // When one widget takes both the click and the drag, as a usable Slider does,
                // `pressed` stays set through the drag.
                dragCandidate->OnBeginDrag(pointer);
            }
        }
        // The move that starts a drag also delivers its first OnDrag. dragCandidate is tested
        // again because Forget clears it if the widget goes away during OnBeginDrag.
        if (dragging && dragCandidate) {
            dragCandidate->OnDrag(pointer);
        }
        // The answer was settled at the press: a drag that leaves the UI still belongs to it, and
        // one that began outside does not become the UI's by crossing a widget.
        return pointerOnUi;
    }
    case InputEventType::PointerUp: {
        lastPointer = event.position;
        const bool wasOnUi = pointerOnUi;
        if (dragging && dragCandidate) {
            dragCandidate->OnEndDrag(pointer);
            if (pressed == dragCandidate) {
                pressed->OnPointerUp(pointer, true);
            }
        } else if (pressed) {
            // The local copy lets the check below notice that OnPointerUp made the control go
            // away, since Forget then clears `pressed`.
            Widget* target = pressed;
            target->OnPointerUp(pointer, false);
            // A click needs the release over the same control, and the control still there.
            if (pressed == target && NearestHandler(Raycast(event.position, loop), true) == target) {
                target->OnPointerClick(pointer);
            }
        }
        // Cleared only after the callbacks, so IsPointerCaptured still holds true for a UI press
        // while they run.
        pressed = nullptr;
        dragCandidate = nullptr;
        dragging = false;
        pointerDown = false;
        pointerOnUi = false;
        return wasOnUi;
    }
    case InputEventType::Wheel: {
        // The wheel is offered to the hit widget and then to its parents until one OnScroll
        // returns true.
        for (Node* node = Raycast(lastPointer, loop); node; node = node->Parent()) {
            if (auto* widget = dynamic_cast<Widget*>(node); widget && widget->OnScroll(event.wheel)) {
                return true;
            }
        }
        // Nothing scrolled, but a wheel turn over a widget is still kept from the game.
        return Raycast(lastPointer, loop) != nullptr;
    }
    default:
        return false;
    }
}

void UiSystem::CancelPress()
{
    if (!pointerDown) {
        return;
    }
    PointerEvent pointer;
    pointer.screenPosition = lastPointer;
    pointer.pressPosition = pressPosition;
    // The same order as a release after a drag: the drag ends first, then the press is reported as
    // cancelled.
    if (dragging && dragCandidate) {
        dragCandidate->OnEndDrag(pointer);
    }
    if (pressed) {
        pressed->OnPointerUp(pointer, true);
    }
    pressed = nullptr;
    dragCandidate = nullptr;
    dragging = false;
    pointerDown = false;
    pointerOnUi = false;
}

// `selected` changes before the hooks run, so IsSelected is already false in OnDeselect and true
// in OnSelect. Selecting the focused control again runs no hooks. Whether the control is usable is
// not asked here; the navigation methods check that before they call.
void UiSystem::Select(Selectable* selectable)
{
    if (selectable == selected) {
        return;
    }
    Selectable* previous = selected;
    selected = selectable;
    if (previous && Selectable::IsLive(previous)) {
        previous->OnDeselect();
    }
    if (selected) {
        selected->OnSelect();
    }
}

bool UiSystem::Navigate(MoveDirection direction)
{
    if (selected && !Selectable::IsLive(selected)) {
        selected = nullptr;
    }
    // With nothing usable in focus, the step is spent on moving to firstSelected, whatever the
    // direction.
    if (!selected || !selected->IsUsable()) {
        if (firstSelected && Selectable::IsLive(firstSelected) && firstSelected->IsUsable()) {
            Select(firstSelected);
            return true;
        }
        return false;
    }
    // The control is asked first and keeps the focus if it uses the move, even where it has a link
    // that way.
    if (selected->OnMove(direction)) {
        return true;
    }
    // Follow the links past controls that cannot take the focus now; stop on a loop.
    Selectable* candidate = selected;
    // The comparison with `selected` below catches only loops that come back to the start. A chain
    // of disabled controls that circles among themselves is ended by the limit of 64, after which
    // the search by position runs.
    for (int hops = 0; hops < 64; ++hops) {
        const Selectable::Navigation& links = candidate->navigation;
        Selectable* next = direction == MoveDirection::Up     ? links.up
                           : direction == MoveDirection::Down ? links.down
                           : direction == MoveDirection::Left ? links.left
                                                              : links.right;
        // A chain of unusable controls may also end here. The search by position then starts from
        // the focused control, not from the last one skipped.
        if (!next) {
            break;
        }
        // A link to a control that is gone, or back to the start, ends the step without the search
        // by position.
        if (!Selectable::IsLive(next) || next == selected) {
            return false;
        }
        if (next->IsUsable()) {
            Select(next);
            return true;
        }
        candidate = next;
    }
    // No link that way: a popup's controls are found by where they stand, so no template has to
    // spell its links out.
    if (Selectable* nearest = NearestInDirection(*selected, direction)) {
        Select(nearest);
        return true;
    }
    return false;
}

bool UiSystem::NavigateNext()
{
    if (selected && !Selectable::IsLive(selected)) {
        selected = nullptr;
    }
    if (!selected || !selected->IsUsable()) {
        // The direction has no effect here: without a usable selection, Navigate only tries
        // firstSelected.
        return Navigate(MoveDirection::Down);
    }
    std::vector<Selectable*> inOrder = FocusCandidates(*selected);
    // FocusCandidates leaves out the control it starts from, so it is put back to find its place
    // in the order.
    inOrder.push_back(selected);
    const auto centre = [](const Selectable* control) {
        const PixelRect rect = control->ScreenRect();
        return Vec2{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    };
    // Rows are told apart by a few pixels, so two buttons side by side count as one row.
    std::stable_sort(inOrder.begin(), inOrder.end(), [&](const Selectable* a, const Selectable* b) {
        const Vec2 ca = centre(a);
        const Vec2 cb = centre(b);
        if (std::abs(ca.y - cb.y) > 4.0f) {
            return ca.y < cb.y;
        }
        return ca.x < cb.x;
    });
    const auto at = std::find(inOrder.begin(), inOrder.end(), selected);
    // After the last control comes the first. A lone control is its own successor, which leaves
    // the focus alone and returns false.
    Selectable* next = (at + 1 == inOrder.end()) ? inOrder.front() : *(at + 1);
    if (next == selected) {
        return false;
    }
    Select(next);
    return true;
}

std::vector<Selectable*> UiSystem::FocusCandidates(const Selectable& from)
{
    // The scope is the canvas's child that holds the control: a popup, or a scene's panel.
    const Node* scope = &from;
    // Stops below the innermost canvas, or at the root when there is none. A control that is
    // itself the canvas's child becomes its own scope, so only selectables beneath it qualify.
    while (scope->Parent() && !dynamic_cast<const Canvas*>(scope->Parent())) {
        scope = scope->Parent();
    }
    const ScreenSize screen = Platform::Window().Size();
    const PixelRect visible{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    std::vector<Selectable*> found;
    for (const Selectable* live : Selectable::All()) {
        if (live == &from || !live->IsUsable()) {
            continue;
        }
        const Node* ancestor = live;
        // Climbs from the control until it meets the scope; running out of parents means it
        // belongs to another popup or panel.
        while (ancestor && ancestor != scope) {
            ancestor = ancestor->Parent();
        }
        if (!ancestor) {
            continue;
        }
        const PixelRect rect = live->ScreenRect();
        const Vec2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
        // The centre decides: a control partly past the window's edge still counts while its
        // middle is inside.
        if (rect.IsEmpty() || !visible.Contains(centre)) {
            continue;
        }
        found.push_back(const_cast<Selectable*>(live));
    }
    return found;
}

Selectable* UiSystem::NearestInDirection(const Selectable& from, MoveDirection direction)
{
    const PixelRect own = from.ScreenRect();
    const Vec2 start{own.x + own.width * 0.5f, own.y + own.height * 0.5f};
    // Screen pixels grow downwards.
    const Vec2 way = direction == MoveDirection::Up     ? Vec2{0.0f, -1.0f}
                     : direction == MoveDirection::Down ? Vec2{0.0f, 1.0f}
                     : direction == MoveDirection::Left ? Vec2{-1.0f, 0.0f}
                                                        : Vec2{1.0f, 0.0f};
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* candidate : FocusCandidates(from)) {
        const PixelRect rect = candidate->ScreenRect();
        const Vec2 offset{rect.x + rect.width * 0.5f - start.x, rect.y + rect.height * 0.5f - start.y};
        // `along` is the distance in the wanted direction and `across` the distance off that line.
        // Going right, an offset of {100, 30} gives 100 and 30.
        const float along = offset.x * way.x + offset.y * way.y;
        const float across = std::abs(offset.x * way.y - offset.y * way.x);
        // Only what lies that way, within 45 degrees either side; a control straight ahead beats
        // a nearer one off to the side.
        if (along <= 1.0f || across > along) {
            continue;
        }
        // Sideways distance counts double: the offset {100, 30} scores 160 and loses to a control
        // straight ahead at {150, 0}, which scores 150. On equal scores the control created first
        // stays, as the candidates come in creation order.
        const float score = along + across * 2.0f;
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

// A disabled control can still hold the focus; a submit then does nothing, though HandleNavigation
// reports the event as used.
void UiSystem::Submit()
{
    if (selected && Selectable::IsLive(selected) && selected->IsUsable()) {
        selected->OnSubmit();
    }
}

// Being usable is not required, and firstSelected alone is enough. While neither control exists,
// navigation events are left to the game.
bool UiSystem::HasFocus() const
{
    return (selected && Selectable::IsLive(selected)) || (firstSelected && Selectable::IsLive(firstSelected));
}

bool UiSystem::StepFocus(MoveDirection direction)
{
    const bool wasVisible = highlightVisible;
    highlightVisible = true;
    // The first press after pointer use only shows where the focus is.
    if (!wasVisible && selected && Selectable::IsLive(selected)) {
        return true;
    }
    // With nothing selected yet there is no focus to show, so the first press goes on to select
    // firstSelected. The result is dropped on purpose of the return value: the event stays the
    // UI's even when the focus had nowhere to go.
    Navigate(direction);
    return true;
}

bool UiSystem::HandleNavigation(const InputEvent& event)
{
    if (!HasFocus()) {
        return false;
    }
    auto move = [&](MoveDirection direction) { return StepFocus(direction); };
    if (event.type == InputEventType::KeyDown) {
        if (!IsNavigationKey(event.key)) {
            return false;
        }
        switch (event.key) {
        case KeyUp: return move(MoveDirection::Up);
        case KeyDown: return move(MoveDirection::Down);
        case KeyTab: {
            // The same rule as in StepFocus, repeated because Tab moves by reading order and has
            // no direction to pass on.
            const bool wasVisible = highlightVisible;
            highlightVisible = true;
            if (!wasVisible && selected && Selectable::IsLive(selected)) {
                return true;
            }
            NavigateNext();
            return true;
        }
        case KeyLeft: return move(MoveDirection::Left);
        case KeyRight: return move(MoveDirection::Right);
        default:
            highlightVisible = true;
            Submit();
            return true;
        }
    }
    if (event.type == InputEventType::ControllerButtonDown) {
        switch (event.key) {
        case ButtonDpadUp: return move(MoveDirection::Up);
        case ButtonDpadDown: return move(MoveDirection::Down);
        case ButtonDpadLeft: return move(MoveDirection::Left);
        case ButtonDpadRight: return move(MoveDirection::Right);
        // Unlike a move, a submit acts at once even if the highlight was hidden.
        case ButtonA:
            highlightVisible = true;
            Submit();
            return true;
        default: return false;
        }
    }
    if (event.type == InputEventType::ControllerAxis && (event.key == AxisLeftX || event.key == AxisLeftY)) {
        // One move per push of the stick past half way; it re-arms when the stick comes back.
        float& previous = event.key == AxisLeftX ? stickX : stickY;
        const float value = event.axisValue;
        // `previous` holds the last push or rest value, not the last reading. For 0.6, 0.4, 0.7,
        // 0.2, 0.6 only the first and last readings move the focus: 0.4 is not below 0.3, so 0.6
        // stays stored and 0.7 is no new push, while 0.2 re-arms the stick. The gap between 0.3
        // and 0.5 keeps a trembling stick from stepping repeatedly.
        const bool pushed = std::abs(value) >= 0.5f && std::abs(previous) < 0.5f;
        if (std::abs(value) < 0.3f || pushed) {
            previous = value;
        }
        // Readings that make no move are not marked as the UI's.
        if (!pushed) {
            return false;
        }
        if (event.key == AxisLeftX) {
            return move(value > 0.0f ? MoveDirection::Right : MoveDirection::Left);
        }
        // A positive vertical reading means down, in line with screen pixels.
        return move(value > 0.0f ? MoveDirection::Down : MoveDirection::Up);
    }
    return false;
}

} // namespace Cordelo::Core::Ui
