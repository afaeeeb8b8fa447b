#pragma once
// Popups: dialogs opened by resource path ("Popups/WinPopup") on a scene's canvas. A popup is a
// template (the layout file resources/Popups/<Name>.json, see docs/popup-templates.md) plus a
// behaviour class registered under the template's class name, which finds its widgets by name.
//
//   class AlertPopup : public Popup {
//       void OnCreate() override { Popup::OnCreate(); okButton = WidgetAs<AnimatedButton>("OkButton"); }
//   };
//   RegisterPopupClass<AlertPopup>("AlertPopup");   // once, at start-up
//   scene.OpenPopup<AlertPopup>("Popups/AlertPopup", [](AlertPopup* popup) { ... });

#include "engine/Event.h"
#include "engine/ui/Widget.h"
#include "presentation/NodeRef.h"
#include "presentation/PopupTemplate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

class BaseScene;
namespace Ui {
class Button;
}

/// The open and close animations of a popup: named states played as tweens of the popup's scale
/// and opacity. Every played state is recorded.
class PopupAnimator {
public:
    static constexpr double OpenDuration = 0.2;  ///< "Open": scale 0.8 to 1, opacity 0 to 1
    static constexpr double CloseDuration = 0.5; ///< "Close": scale 1 to 0.8, opacity 1 to 0
    static constexpr float ClosedScale = 0.8f;

    explicit PopupAnimator(Node& animated) : node(animated) {}
    /// Plays "Open" or "Close"; other names are recorded and change nothing.
    void Play(std::string_view state);
    const std::vector<std::string>& PlayedStates() const { return played; }
    const std::string& CurrentState() const { return current; }
    /// The scale the popup rests at when open: below 1 when the screen is too small for it.
    float restScale = 1.0f;

private:
    Node& node;
    std::vector<std::string> played;
    std::string current;
};

/// Where a template widget sits in each orientation (anchored position in its parent).
struct WidgetPlace {
    Node* widget = nullptr;
    Vec2 portrait;
    Vec2 landscape;
};

/// The base of every popup class: a widget centred on the scene's canvas.
class Popup : public Ui::Widget, public Trackable {
public:
    Popup();
    ~Popup() override;

    /// The scene that opened the popup; empty for a popup not opened through a scene.
    WeakRef<BaseScene> parentScene;
    /// The control that gets the UI focus when the popup opens or comes to the front again.
    Node* selected = nullptr;
    Event<> onOpen;
    Event<> onClose;
    /// Present when the template asks for animations.
    std::optional<PopupAnimator> animator;

    /// Creation hook: runs once the widgets exist. Overrides call the base first.
    virtual void OnCreate();
    /// Start hook: runs once the popup is on the stack. Fires `onOpen` and plays "Open".
    virtual void OnStart();
    /// Waits 0.5 seconds, then destroys the popup.
    virtual Routine DestroyPopup();
    /// Closes this popup: fires `onClose`, takes its own entries off its scene's stacks, plays
    /// "Close" and destroys it 0.5 s later (at once without an animator). A second call does nothing.
    void Close();
    bool IsClosing() const { return closing; }

    /// The button a back press (Escape, a controller's B, a phone's back) stands for: the first
    /// shown and usable one of the template's CloseButton, ResumeButton, LaterButton, ExitButton
    /// and ActionButton. Null for a popup without any (one that goes away by itself, or the
    /// level's tutorial, whose board takes the keys under its overlay): back then does nothing
    /// there.
    virtual Ui::Button* BackButton() const;
    /// Presses BackButton as a tap would, with its press animation; false when there is none or
    /// the popup is closing already.
    bool HandleBack();

    // ---- Template ------------------------------------------------------------------------
    /// The resource path it was opened from ("Popups/WinPopup"); empty when built in code.
    const std::string& TemplatePath() const { return templatePath; }
    /// The template's widget of that name, or null (logged with the template's path).
    Node* Widget(std::string_view widgetName) const;
    template <class T>
    T* WidgetAs(std::string_view widgetName) const
    {
        Node* found = Widget(widgetName);
        T* typed = dynamic_cast<T*>(found);
        if (found && !typed) {
            LogWrongWidgetType(widgetName);
        }
        return typed;
    }
    /// Moves every template widget to its portrait or landscape place.
    void ApplyOrientation(bool landscape);
    /// Shrinks the popup as a whole when the canvas is too small for its size.
    void FitToCanvas();
    /// Hides one row of the template (its widgets, named) and closes the gap it leaves, in both
    /// orientations: the popup loses the row's pitch (down to the next row, or the row's own
    /// height at the bottom), the widgets above come down by half of it and those below go up by
    /// half. For a row whose control would do nothing in this run. A row already hidden stays as it is.
    void RemoveRow(const std::vector<std::string_view>& rowWidgets);
    bool IsLandscapeLayout() const { return landscapeLayout; }
    void Update(float deltaTime) override;

private:
    friend class PopupTemplate;
    void LogWrongWidgetType(std::string_view widgetName) const;

    std::string templatePath;
    std::string openSound;
    std::string closeSound;
    std::vector<WidgetPlace> places;
    bool landscapeLayout = false;
    bool closing = false;
};

/// A popup that only shows its template (a spinner while something loads). Registered as
/// "LoadingPopup" from the start.
class LoadingPopup : public Popup {};

// ---- Popup classes and templates ----------------------------------------------------------

using PopupFactory = std::function<std::unique_ptr<Popup>()>;
/// Binds a behaviour class to a template class name; registering a name again replaces it.
void RegisterPopupClass(std::string className, PopupFactory factory);
template <class T>
void RegisterPopupClass(std::string className)
{
    RegisterPopupClass(std::move(className), [] { return std::unique_ptr<Popup>(std::make_unique<T>()); });
}
bool IsPopupClassRegistered(std::string_view className);

/// A node made for a widget of the template. The built-in types make a Ui::Widget ("group"), a
/// Ui::Image, a Ui::Text or an AnimatedButton.
using WidgetFactory = std::function<std::unique_ptr<Node>(const WidgetDescription&)>;
/// Adds a widget type the templates may use; registering a type again replaces it.
void RegisterWidgetType(std::string type, WidgetFactory factory);
/// Whether a template may use this widget type: a built-in one or a registered one.
bool IsWidgetTypeKnown(std::string_view type);

} // namespace Cordelo::Core
