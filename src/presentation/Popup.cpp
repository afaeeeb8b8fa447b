/*
 * Turns popup templates into live node trees and runs each popup from opening to destruction.
 * PopupTemplate::Instantiate makes the popup through the class registry, adds its widgets in
 * template order, records where each one sits in portrait and landscape, and calls OnCreate last.
 * From then on OnStart fits and opens the popup, Update follows the window's orientation and size,
 * and Close takes it off its scene before it is destroyed. The recorded places are the source of
 * widget positions, so a lasting layout change has to be made there, as RemoveRow does.
 */
#include "presentation/Popup.h"

#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Tween.h"
#include "engine/ui/CutoutOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "presentation/AnimatedButton.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/LocalizedText.h"
#include "presentation/SoundManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>

namespace Cordelo::Core {

namespace {

// Being a static inside a function, the map exists by the first call, so other code can register
// classes during its own static initialization. The transparent comparison allows lookups by
// string_view without building a string.
std::map<std::string, PopupFactory, std::less<>>& PopupClasses()
{
    static std::map<std::string, PopupFactory, std::less<>> classes{
        {"LoadingPopup", [] { return std::unique_ptr<Popup>(std::make_unique<LoadingPopup>()); }},
    };
    return classes;
}

// Starts empty. Instantiate looks here before it turns to the built-in widgets, so registering a
// type under a built-in name replaces that widget in templates.
std::map<std::string, WidgetFactory, std::less<>>& WidgetTypes()
{
    static std::map<std::string, WidgetFactory, std::less<>> types;
    return types;
}

// Never returns null: a type with no branch of its own, whether "group" or a misspelt name,
// becomes a plain Widget that can still hold children. The position set at the end is the portrait
// one; Instantiate applies the real orientation once the whole popup is built.
std::unique_ptr<Node> MakeBuiltInWidget(const WidgetDescription& description)
{
    std::unique_ptr<Ui::Widget> widget;
    if (description.type == "button") {
        auto button = std::make_unique<AnimatedButton>(description.name);
        button->image = description.image;
        button->color = description.color;
        widget = std::move(button);
    } else if (description.type == "cutoutOverlay") {
        auto overlay = std::make_unique<Ui::CutoutOverlay>(description.name);
        overlay->color = description.color;
        widget = std::move(overlay);
    } else if (description.type == "image") {
        auto image = std::make_unique<Ui::Image>(description.name, description.image);
        image->color = description.color;
        if (description.sliced) {
            image->SetSliced(description.border);
        }
        widget = std::move(image);
    } else if (description.type == "text") {
        std::string shown = description.text;
        // With a key, the label is created already translated, with the template's own text as the
        // fallback. Without one, the text is shown as written and gets no LocalizedText child.
        if (!description.key.empty()) {
            shown = Localization::LocalizationManager::Instance().Localize(description.key, description.text);
        }
        auto text = std::make_unique<Ui::Text>(description.name, shown);
        text->color = description.color;
        text->fontSize = description.fontSize;
        if (!description.key.empty()) {
            // A language chosen while the popup is open shows at once in its texts.
            text->CreateChild<Localization::LocalizedText>(*text, description.key);
        }
        widget = std::move(text);
    } else if (description.type == "toggle") {
        // `image` is the toggle's face; a small star in its corner shows while it is on.
        auto toggle = std::make_unique<Ui::Toggle>(description.name, description.image);
        toggle->color = description.color;
        auto& badge = toggle->CreateChild<Ui::Image>(description.name + "Badge", "UI/StarOn");
        // The badge is sized from the toggle's height alone to stay square: a toggle 100 tall gets
        // a 32 by 32 star.
        badge.AnchorAt({1.0f, 0.0f}, {description.size.y * 0.32f, description.size.y * 0.32f});
        toggle->graphic = &badge;
        widget = std::move(toggle);
    } else if (description.type == "slider") {
        // A two-position switch: `image` is the track (UI/SliderTrack by default), with a round handle.
        auto slider = std::make_unique<Ui::Slider>(description.name,
                                                   description.image.empty() ? "UI/SliderTrack" : description.image);
        slider->color = description.color;
        slider->minValue = 0.0f;
        slider->maxValue = 1.0f;
        slider->wholeNumbers = true;
        // Off: the plain track, the handle left and "Off" on the right; on: a green track, the
        // handle right and "On" on the left, so the state reads at a glance.
        slider->offImage = slider->image;
        slider->onImage = "UI/SliderTrackOn";
        auto& label = slider->CreateChild<Ui::Text>(description.name + "State");
        label.anchorMin = {0.5f, 0.0f};
        label.anchorMax = {1.0f, 1.0f};
        label.sizeDelta = {0.0f, 0.0f};
        // The label and handle also scale with the slider's height: at 50 tall, the text is 25
        // high and the handle 60 across, a little larger than the track.
        label.fontSize = description.size.y * 0.5f;
        label.color = Color::White();
        const auto& localization = Localization::LocalizationManager::Instance();
        slider->onText = localization.Localize("Settings.On", "On");
        slider->offText = localization.Localize("Settings.Off", "Off");
        slider->stateLabel = &label;
        auto& handle = slider->CreateChild<Ui::Image>(description.name + "Handle", "UI/SliderHandle");
        handle.AnchorAt({0.0f, 0.5f}, {description.size.y * 1.2f, description.size.y * 1.2f});
        slider->handle = &handle;
        // Set after the images, texts, label and handle are assigned, so the slider has all its
        // parts when it takes its first value.
        slider->SetValue(slider->minValue, false);
        widget = std::move(slider);
    } else {
        widget = std::make_unique<Ui::Widget>(description.name);
    }
    // A stretched widget ignores the template's anchor and size.
    if (description.stretch) {
        widget->StretchToParent();
    } else {
        widget->AnchorAt(description.anchor, description.size, description.portrait);
    }
    return widget;
}

// Must be kept in step with the branches of MakeBuiltInWidget. "group" is listed here although it
// has no branch there, because the plain Widget is exactly what it needs.
bool IsBuiltInWidgetType(std::string_view type)
{
    return type == "group" || type == "image" || type == "text" || type == "button" || type == "toggle" ||
           type == "slider" || type == "cutoutOverlay";
}

} // namespace

// ---- PopupAnimator ------------------------------------------------------------------------

void PopupAnimator::Play(std::string_view state)
{
    // The state is recorded before the check for a tween manager, so without one the request still
    // shows in the record while the node keeps its scale and opacity. States other than "Open" and
    // "Close" are recorded too, but move nothing.
    played.emplace_back(state);
    current = std::string(state);
    TweenManager* tweens = TweenManager::Current();
    if (!tweens) {
        return;
    }
    // A new scale or fade on the node takes over from the running one, from where the node is.
    if (state == "Open") {
        // Both ends of the motion are multiplied by restScale, so a popup shrunk to fit a small
        // screen opens to its fitted size and not to full size.
        node.localScale = {ClosedScale * restScale, ClosedScale * restScale};
        node.opacity = 0.0f;
        tweens->ScaleTo(node, {restScale, restScale}, OpenDuration, Ease::BackOut);
        tweens->FadeTo(node, 1.0f, OpenDuration, Ease::QuadOut);
    } else if (state == "Close") {
        tweens->ScaleTo(node, {ClosedScale * restScale, ClosedScale * restScale}, CloseDuration, Ease::QuadIn);
        tweens->FadeTo(node, 0.0f, CloseDuration, Ease::QuadIn);
    }
}

// ---- Popup --------------------------------------------------------------------------------

Popup::Popup() : Ui::Widget("Popup") {}

Popup::~Popup() = default;

void Popup::OnCreate()
{
    // The animator and the focused control come from the template; nothing more to look up here.
}

void Popup::OnStart()
{
    if (!openSound.empty()) {
        PlaySound::Play(openSound);
    }
    onOpen.Raise();
    // Has to come before the animation: it sets the animator's restScale, which the opening tween
    // takes as its target.
    FitToCanvas();
    if (animator) {
        animator->Play("Open");
    }
}

// Keeps the popup in the tree for half a second after Close has started the closing animation, so
// there is still a node to animate.
Routine Popup::DestroyPopup()
{
    co_await WaitForSeconds(0.5);
    Destroy();
}

// Returns the first name in the list that is a button and usable at the moment. If CloseButton is
// hidden or disabled and ResumeButton is usable, ResumeButton is returned; null means the popup
// offers no way back.
Ui::Button* Popup::BackButton() const
{
    // In this order: a popup with both a close and an exit button (leave the level?) closes.
    for (const char* name : {"CloseButton", "ResumeButton", "LaterButton", "ExitButton", "ActionButton"}) {
        auto* button = dynamic_cast<Ui::Button*>(Find(name));
        if (button && button->IsUsable()) {
            return button;
        }
    }
    return nullptr;
}

// Presses the button instead of calling Close, so going back runs the same handlers as a tap.
// False tells the caller that the popup did not act, either because it is already closing or
// because it has no usable button.
bool Popup::HandleBack()
{
    if (closing) {
        return false;
    }
    Ui::Button* button = BackButton();
    if (!button) {
        return false;
    }
    button->Press();
    return true;
}

void Popup::Close()
{
    // Two close paths in one moment (an auto-close and a button) would otherwise take a second
    // popup's entries off the stacks.
    if (closing) {
        return;
    }
    // Set before onClose is raised, so a listener that calls Close again returns at once. It also
    // stops FitToCanvas from changing the scale during the closing animation.
    closing = true;
    if (!closeSound.empty()) {
        PlaySound::Play(closeSound);
    }
    onClose.Raise();
    // The scene is held weakly; if it has already been deleted, the popup still closes, with no
    // stack to leave.
    if (BaseScene* scene = parentScene.Get()) {
        scene->ClosePopup(*this);
    }
    if (animator) {
        animator->Play("Close");
        StartRoutine(DestroyPopup());
    } else {
        Destroy();
    }
}

// Logs a missing name and returns null, so callers must check the result. BackButton uses Find
// directly because missing names are normal there.
Node* Popup::Widget(std::string_view widgetName) const
{
    Node* found = Find(widgetName);
    if (!found) {
        Log::Error((templatePath.empty() ? name : templatePath) + ": no widget named \"" + std::string(widgetName) +
                   "\"");
    }
    return found;
}

void Popup::LogWrongWidgetType(std::string_view widgetName) const
{
    Log::Error((templatePath.empty() ? name : templatePath) + ": the widget \"" + std::string(widgetName) +
               "\" is not of the type its popup class expects");
}

// Overwrites the position of every recorded widget, so a position set directly on one is lost at
// the next turn of the screen. The entries are plain pointers: a template widget may be hidden,
// but must not be deleted while its entry remains.
void Popup::ApplyOrientation(bool landscape)
{
    landscapeLayout = landscape;
    for (const WidgetPlace& place : places) {
        const Vec2 position = landscape ? place.landscape : place.portrait;
        if (auto* widget = dynamic_cast<Ui::Widget*>(place.widget)) {
            widget->anchoredPosition = position;
        } else {
            place.widget->localPosition = position;
        }
    }
}

void Popup::Update(float deltaTime)
{
    Ui::Widget::Update(deltaTime);
    // Positions are rewritten only when the orientation flips, while the fit is checked every
    // frame because the parent can change size without a flip.
    const bool landscape = !Platform::Window().Size().IsPortrait();
    if (landscape != landscapeLayout) {
        ApplyOrientation(landscape);
    }
    FitToCanvas();
}

void Popup::FitToCanvas()
{
    const auto* holder = dynamic_cast<const Ui::Widget*>(Parent());
    // A popup without a positive size of its own has nothing to divide by and is left unscaled.
    if (!holder || sizeDelta.x <= 0.0f || sizeDelta.y <= 0.0f || closing) {
        return;
    }
    // A popup taller or wider than the screen (a tall one in landscape, a small phone) shrinks
    // as a whole to fit with a small margin, so no button falls off the screen.
    constexpr float Margin = 0.96f;
    const Vec2 room = holder->Size();
    // The 1.0 keeps small popups from being enlarged. A 1000 by 1500 popup in a 1200 by 1000
    // parent gives 1.152 across and 0.64 down, so the whole popup is scaled to 0.64.
    const float fit = std::min({1.0f, room.x * Margin / sizeDelta.x, room.y * Margin / sizeDelta.y});
    // A parent with no room gives 0, which would make the popup vanish, so the current scale is
    // kept.
    if (!(fit > 0.0f)) {
        return;
    }
    if (!animator) {
        localScale = {fit, fit};
        return;
    }
    const float resting = animator->restScale;
    if (std::abs(fit - resting) < 1e-4f) {
        return;
    }
    animator->restScale = fit;
    // Mid-animation the tween lands on the old size and the next frame takes the new one.
    if (std::abs(localScale.x - resting) < 1e-4f && std::abs(localScale.y - resting) < 1e-4f) {
        localScale = {fit, fit};
    }
}

// Hides the named widgets and closes the space they leave, in both orientations at once. In a
// popup 800 tall, with the removed row at 0 and its neighbours at 100 and -100, the gap is 100:
// the popup becomes 700 tall and the neighbours move to 50 and -50, again 100 apart. Only active
// direct children of the popup count as part of the row.
void Popup::RemoveRow(const std::vector<std::string_view>& rowWidgets)
{
    // The middle of a widget of the popup itself, measured from the popup's centre, with the
    // popup `height` tall and the widget at `y`; nothing for a widget stretched up and down.
    const auto middleOf = [](const Ui::Widget& widget, float y, float height) -> std::optional<float> {
        if (widget.anchorMin.y != widget.anchorMax.y) {
            return std::nullopt;
        }
        // Heights grow upwards from the popup's centre. With a height of 800, a widget anchored at
        // 1 with y -60 and a centred pivot has its middle at 400 - 60 = 340; with its pivot at 1
        // and a size of 80, another 40 comes off, giving 300.
        return (widget.anchorMin.y - 0.5f) * height + y + (0.5f - widget.pivot.y) * widget.sizeDelta.y;
    };
    const float height = sizeDelta.y;
    struct Row {
        float middle = 0.0f;
        float ownHeight = 0.0f;
        bool found = false;
    };
    Row portraitRow;
    Row landscapeRow;
    std::vector<const Node*> hidden;
    for (std::string_view rowWidget : rowWidgets) {
        for (const WidgetPlace& place : places) {
            auto* widget = dynamic_cast<Ui::Widget*>(place.widget);
            if (!widget || widget->name != rowWidget || widget->Parent() != this || !widget->IsActiveSelf()) {
                continue;
            }
            // Hidden, not deleted, because the recorded places still point to it.
            widget->SetActive(false);
            hidden.push_back(widget);
            for (auto [row, y] : {std::pair{&portraitRow, place.portrait.y}, std::pair{&landscapeRow, place.landscape.y}}) {
                // The first named widget that has a fixed height position defines the row's middle
                // and height, so the order of the names matters when they differ in size or level.
                if (const auto middle = middleOf(*widget, y, height); middle && !row->found) {
                    *row = {*middle, widget->sizeDelta.y, true};
                }
            }
        }
    }
    // No name matched, or the matches were all stretched up and down. Widgets already hidden stay
    // hidden, but the layout is not touched.
    if (!portraitRow.found || !landscapeRow.found) {
        return;
    }
    const auto isHidden = [&](const Node* widget) { return std::find(hidden.begin(), hidden.end(), widget) != hidden.end(); };
    // The gap is the pitch down to the next row, so the rows below keep their spacing.
    const auto pitchOf = [&](const Row& row, bool landscape) {
        // The row's own height serves as the gap when nothing lies below it, as with the last row.
        float pitch = row.ownHeight;
        bool below = false;
        for (const WidgetPlace& place : places) {
            auto* widget = dynamic_cast<Ui::Widget*>(place.widget);
            if (!widget || widget->Parent() != this || isHidden(widget) || !widget->IsActiveSelf()) {
                continue;
            }
            const auto middle = middleOf(*widget, landscape ? place.landscape.y : place.portrait.y, height);
            // The half unit of tolerance keeps widgets on the same level from counting as the next
            // row. For a row at 50 and others at 49.8, -40 and -130, the first is passed over and
            // the nearest below gives a pitch of 90.
            if (middle && *middle < row.middle - 0.5f && (!below || row.middle - *middle < pitch)) {
                pitch = row.middle - *middle;
                below = true;
            }
        }
        return pitch;
    };
    const float portraitGap = pitchOf(portraitRow, false);
    const float landscapeGap = pitchOf(landscapeRow, true);
    // One height serves both orientations, so the smaller gap is closed in both.
    const float gap = std::min(portraitGap, landscapeGap);
    // Closing a gap as tall as the popup would leave it no height, so then only the hiding takes
    // effect.
    if (!(gap > 0.0f) || gap >= height) {
        return;
    }
    for (WidgetPlace& place : places) {
        auto* widget = dynamic_cast<Ui::Widget*>(place.widget);
        // Inactive widgets are moved as well, unlike in the search for the pitch, so they fit the
        // new layout if shown later. Widgets inside another widget are skipped because they travel
        // with their parent.
        if (!widget || widget->Parent() != this || isHidden(widget)) {
            continue;
        }
        // With a gap of 100, a centre-anchored widget moves 50 towards the row. One above the row
        // and anchored to the top edge gets 0, since that edge itself comes down by 50; one
        // anchored to the top but lying below the row gets the full 100, for a net rise of 50.
        for (auto [row, y] : {std::pair{&portraitRow, &place.portrait.y}, std::pair{&landscapeRow, &place.landscape.y}}) {
            const auto middle = middleOf(*widget, *y, height);
            if (!middle) {
                continue;
            }
            // Half the gap each way, less what the shrinking popup already moves an edge-anchored widget.
            const float toward = *middle > row->middle ? -0.5f : 0.5f;
            *y += gap * (toward + (widget->anchorMin.y - 0.5f));
        }
    }
    sizeDelta.y = height - gap;
    // The loop changed only the recorded places; this carries the current orientation's values
    // over to the widgets.
    ApplyOrientation(landscapeLayout);
}

// ---- Registries ---------------------------------------------------------------------------

void RegisterPopupClass(std::string className, PopupFactory factory)
{
    // A second registration under the same name replaces the first, including the built-in
    // "LoadingPopup".
    PopupClasses()[std::move(className)] = std::move(factory);
}

bool IsPopupClassRegistered(std::string_view className)
{
    return PopupClasses().find(className) != PopupClasses().end();
}

bool IsWidgetTypeKnown(std::string_view type)
{
    return IsBuiltInWidgetType(type) || WidgetTypes().find(type) != WidgetTypes().end();
}

void RegisterWidgetType(std::string type, WidgetFactory factory)
{
    WidgetTypes()[std::move(type)] = std::move(factory);
}

// ---- Building a popup from its template -------------------------------------------------

std::unique_ptr<Popup> PopupTemplate::Instantiate() const
{
    // An unregistered class, a factory that makes nothing and an exception from OnCreate are each
    // logged and give null, so callers must be ready for no popup.
    auto found = PopupClasses().find(className);
    if (found == PopupClasses().end()) {
        Log::Error(path + ": no popup class is registered under \"" + className + "\"");
        return nullptr;
    }
    std::unique_ptr<Popup> popup = found->second();
    if (!popup) {
        Log::Error(path + ": the popup class \"" + className + "\" made nothing");
        return nullptr;
    }
    popup->name = className;
    popup->templatePath = path;
    popup->openSound = openSound;
    popup->closeSound = closeSound;
    // Both dimensions must be positive for a fixed, centred popup; otherwise it fills its parent.
    if (size.x > 0.0f && size.y > 0.0f) {
        popup->AnchorAt({0.5f, 0.5f}, size);
    } else {
        popup->StretchToParent();
    }
    for (const WidgetDescription& description : widgets) {
        std::unique_ptr<Node> widget;
        auto custom = WidgetTypes().find(description.type);
        if (custom != WidgetTypes().end()) {
            widget = custom->second(description);
        } else {
            widget = MakeBuiltInWidget(description);
        }
        if (!widget) {
            Log::Error(path + ": the widget type \"" + description.type + "\" made nothing for \"" + description.name + "\"");
            continue;
        }
        // Set here as well because a registered factory may not have named its widget, and the
        // parent and selection lookups go by name.
        widget->name = description.name;
        // Only widgets added so far can be found, so a parent must come before its children in the
        // template. An unknown parent name puts the widget directly under the popup.
        Node* parent = description.parent.empty() ? popup.get() : popup->Find(description.parent);
        if (!parent) {
            parent = popup.get();
        }
        Node& added = parent->AddChild(std::move(widget));
        added.SetActive(description.active);
        if (description.action == "Close") {
            // The action has an effect only on buttons. The handler can hold a plain pointer to
            // the popup because the button lives inside it.
            if (auto* button = dynamic_cast<Ui::Button*>(&added)) {
                Popup* owner = popup.get();
                button->onClick.Add([owner] { owner->Close(); });
            }
        }
        popup->places.push_back({&added, description.portrait, description.landscape});
    }
    if (!selected.empty()) {
        // Looked up after the loop so that it can name any widget of the template; an unknown name
        // leaves null.
        popup->selected = popup->Find(selected);
    }
    if (animated) {
        popup->animator.emplace(*popup);
    }
    // Done once all places are recorded and before OnCreate, so the popup class finds its widgets
    // already in position.
    popup->ApplyOrientation(!Platform::Window().Size().IsPortrait());
    popup->SetUpdateEnabled(true);
    try {
        popup->OnCreate();
    } catch (const std::exception& error) {
        // Leaving here destroys the half-prepared popup along with its widgets. Only exceptions
        // derived from std::exception are caught; others pass on to the caller.
        Log::Error(path + ": the popup class \"" + className + "\" failed to set itself up (" + error.what() + ")");
        return nullptr;
    }
    return popup;
}

} // namespace Cordelo::Core
