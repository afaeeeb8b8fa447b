#pragma once
// The controller of a scene (home, level map, game) and its popup stack: popups open on top of
// each other, each in front of its own darkening panel, and close in any order.

#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "presentation/NodeRef.h"
#include "presentation/Popup.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Cordelo::Core {

/// The full-canvas panel behind a popup; darkens what lies behind and catches the pointer over it.
/// Black, stretched over the whole canvas (anchors (0,0)-(1,1), pivot (0.5,0.5)), and it takes the
/// pointer, so nothing behind it can be pressed even while it is fully transparent.
class PopupPanel final : public Ui::Image, public Trackable {
public:
    PopupPanel();
    /// The fade now running on it, so a fade-out can stop an unfinished fade-in.
    RoutineHandle fade;

    void SetAlpha(float alpha);
    float Alpha() const { return color.a; }
    /// Faded in to its resting darkness: the scene under it shows only dimly and is held still.
    bool Shades() const { return shades; }

private:
    friend class BaseScene;
    bool shades = false;
};

/// The base of every scene controller.
class BaseScene : public Node, public Trackable {
public:
    /// The alpha a darkening panel fades towards (it rests just below it).
    static constexpr float PanelAlpha = 0.859375f;
    static constexpr double PanelFadeTime = 0.2;

    explicit BaseScene(std::string sceneName);
    ~BaseScene() override;

    /// The controller of the scene now loaded, if any.
    static BaseScene* Current();

    /// Panels and popups become its children. A child "Canvas" made with the scene; scenes set
    /// its reference resolution and sorting order.
    Ui::Canvas* canvas = nullptr;
    /// The control that gets the UI focus when the last popup closes (the UI system's first
    /// selected control when unset).
    Node* firstSelected = nullptr;

    /// Runs once the scene is built and loaded (after the factory returned it).
    virtual void Start() {}

    // ---- Popups --------------------------------------------------------------------------
    /// Starts OpenPopupAsync and returns at once. `onOpened` gets the popup as T (null when it is
    /// not a T) after its creation hook and before its start hook.
    template <class T = Popup>
    void OpenPopup(std::string popupName, std::function<void(T*)> onOpened = {}, bool darkenBackground = true,
                   double delay = 0.0)
    {
        std::function<void(Popup*)> typed;
        if (onOpened) {
            typed = [callback = std::move(onOpened)](Popup* popup) { callback(dynamic_cast<T*>(popup)); };
        }
        StartRoutine(OpenPopupAsync(std::move(popupName), std::move(typed), darkenBackground, delay));
    }
    /// Loads the template (a frame at a time), waits `delay` (0: a frame), adds the panel and the
    /// popup to the canvas and pushes both. A missing or broken template is logged; nothing opens.
    Routine OpenPopupAsync(std::string popupName, std::function<void(Popup*)> onOpened, bool darkenBackground,
                           double delay);

    bool IsPopupOpen() const;
    /// The front popup, or null.
    Popup* GetCurrentPopup() const;
    /// Closes the front popup through its Close. Does nothing when none is open.
    void CloseCurrentPopup();
    /// Takes the front entries off both stacks and fades the panel away (Popup::Close calls this).
    void ClosePopup();
    /// Takes this popup's own entries off both stacks, wherever they lie, and fades its own panel
    /// away; the focus moves only when the front popup went.
    void ClosePopup(Popup& popup);

    std::size_t PopupCount() const { return currentPopups.size(); }
    /// Entry `index` from the bottom of the stacks (null when deleted).
    Popup* PopupAt(std::size_t index) const { return currentPopups.at(index).Get(); }
    PopupPanel* PanelAt(std::size_t index) const { return currentPanels.at(index).Get(); }

    // ---- Panel fades ---------------------------------------------------------------------
    /// Moves the panel's alpha from where it is towards 0.859375, one write per frame, ending
    /// without a last write once the time is up.
    Routine FadeIn(PopupPanel& image, double time);
    /// The same towards 0, then `onComplete`.
    Routine FadeOut(PopupPanel& image, double time, std::function<void()> onComplete);

    // ---- Decoration under a shade --------------------------------------------------------
    /// True from the moment a popup's darkening panel has faded in until that popup (the last
    /// such one) closes: the scene's idle decoration then stands still.
    bool IsDecorationHeld() const { return decorationHeld; }

protected:
    /// Holds the scene's idle decoration (sparkles, a floating pin) still under a popup's shade,
    /// and lets it go on from where it stood as the popup closes. A drawn picture that does not
    /// change is drawn once by the software renderer, not blended anew under the shade and the
    /// popup each frame. Only decoration: what the player waits for (coins flying to a counter, a
    /// board settling, a walk that holds the map) goes on.
    virtual void HoldDecoration(bool held) { (void)held; }

private:
    /// Holds or lets go of the decoration as the panels on the stack say.
    void RefreshDecorationHold();
    bool decorationHeld = false;

    void RemoveEntryAt(std::size_t index);
    void GiveFocus(Node* control);

    std::vector<WeakRef<Popup>> currentPopups;
    std::vector<WeakRef<PopupPanel>> currentPanels;
};

} // namespace Cordelo::Core
