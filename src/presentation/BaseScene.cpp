#include "presentation/BaseScene.h"

#include "engine/AsyncLoad.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <exception>

namespace Cordelo::Core {

namespace {

BaseScene* currentScene = nullptr;

double FrameTime()
{
    GameLoop* loop = GameLoop::Current();
    return loop ? loop->DeltaTime() : 0.0;
}

// The panel fades: one write per frame, and no write once the time is up, so the panel rests at
// the last value written while f was below 1.
Routine FadeAlpha(PopupPanel& image, float target, double time, std::function<void()> onComplete)
{
    const float start = image.Alpha();
    double f = 0.0;
    while (f < 1.0) {
        image.SetAlpha(start + (target - start) * float(f));
        co_await NextFrame();
        f += time > 0.0 ? FrameTime() / time : 1.0;
    }
    if (onComplete) {
        onComplete();
    }
}

} // namespace

// ---- PopupPanel ---------------------------------------------------------------------------

PopupPanel::PopupPanel() : Ui::Image("Panel")
{
    color = {0.0f, 0.0f, 0.0f, 0.0f};
    StretchToParent();
    pivot = {0.5f, 0.5f};
    raycastTarget = true;
}

void PopupPanel::SetAlpha(float alpha)
{
    color.a = alpha;
}

// ---- BaseScene ----------------------------------------------------------------------------

BaseScene::BaseScene(std::string sceneName) : Node(std::move(sceneName))
{
    canvas = &CreateChild<Ui::Canvas>("Canvas");
    currentScene = this;
}

BaseScene::~BaseScene()
{
    if (currentScene == this) {
        currentScene = nullptr;
    }
}

BaseScene* BaseScene::Current()
{
    return currentScene;
}

Routine BaseScene::OpenPopupAsync(std::string popupName, std::function<void(Popup*)> onOpened, bool darkenBackground,
                                  double delay)
{
    std::optional<std::string> text;
    std::vector<std::string> paths{popupName};
    auto keepText = [&text](const std::string&, std::optional<std::string> loaded) { text = std::move(loaded); };
    co_await LoadTextsAsync(std::move(paths), keepText);
    if (!text) {
        Log::Error(popupName + ": no popup template; nothing opens");
        co_return;
    }
    std::optional<PopupTemplate> parsed = PopupTemplate::Parse(popupName, *text);
    if (!parsed) {
        co_return; // Parse logged the fault
    }
    if (delay > 0.0) {
        co_await WaitForSeconds(delay);
    } else {
        co_await NextFrame();
    }
    // Built before the panel goes up, so a template whose class is missing leaves no panel behind.
    std::unique_ptr<Popup> built = parsed->Instantiate();
    if (!built) {
        co_return;
    }

    auto& panel = canvas->CreateChild<PopupPanel>();
    currentPanels.emplace_back(&panel);
    if (darkenBackground) {
        // The panel dies with the scene's canvas, so the scene outlives the fade.
        panel.fade = panel.StartRoutine(FadeAlpha(panel, PanelAlpha, PanelFadeTime, [this, &panel] {
            panel.shades = true;
            RefreshDecorationHold();
        }));
    }

    Popup& popup = static_cast<Popup&>(canvas->AddChild(std::move(built)));
    popup.parentScene = WeakRef<BaseScene>(this);
    if (popup.selected) {
        GiveFocus(popup.selected);
    }
    if (onOpened) {
        // The popup and its panel are on the canvas already: a failing callback must not leave
        // the panel on the stack without its popup.
        try {
            onOpened(&popup);
        } catch (const std::exception& error) {
            Log::Error(popupName + ": the opener's callback failed (" + error.what() + ")");
        }
    }
    if (popup.IsClosing()) {
        // Closed from its own opener's callback, before it reached the stack: its panel goes too.
        for (std::size_t index = currentPanels.size(); index-- > 0;) {
            if (currentPanels[index].Refers(&panel)) {
                currentPanels.erase(currentPanels.begin() + std::ptrdiff_t(index));
                panel.fade.Stop();
                panel.fade = panel.StartRoutine(FadeOut(panel, PanelFadeTime, [&panel] { panel.Destroy(); }));
                break;
            }
        }
        co_return;
    }
    currentPopups.emplace_back(&popup);
    popup.OnStart();
}

bool BaseScene::IsPopupOpen() const
{
    return !currentPopups.empty();
}

Popup* BaseScene::GetCurrentPopup() const
{
    return currentPopups.empty() ? nullptr : currentPopups.back().Get();
}

void BaseScene::CloseCurrentPopup()
{
    if (currentPopups.empty()) {
        Log::Warning(name + ": asked to close the front popup with none open");
        return;
    }
    if (Popup* popup = currentPopups.back().Get()) {
        popup->Close();
    } else {
        // Deleted without closing (destroyed by hand): drop its entries so the stack stays true.
        RemoveEntryAt(currentPopups.size() - 1);
    }
}

void BaseScene::ClosePopup()
{
    if (currentPopups.empty()) {
        return;
    }
    RemoveEntryAt(currentPopups.size() - 1);
}

void BaseScene::ClosePopup(Popup& popup)
{
    for (std::size_t index = currentPopups.size(); index-- > 0;) {
        if (currentPopups[index].Refers(&popup)) {
            RemoveEntryAt(index);
            return;
        }
    }
}

void BaseScene::RemoveEntryAt(std::size_t index)
{
    const bool wasFront = index + 1 == currentPopups.size();
    currentPopups.erase(currentPopups.begin() + std::ptrdiff_t(index));
    // The stacks are pushed together, so an entry and its panel share an index.
    if (index < currentPanels.size()) {
        PopupPanel* panel = currentPanels[index].Get();
        currentPanels.erase(currentPanels.begin() + std::ptrdiff_t(index));
        if (panel) {
            // An unfinished fade-in would go on writing against the fade-out.
            panel->fade.Stop();
            panel->shades = false;
            panel->fade = panel->StartRoutine(FadeOut(*panel, PanelFadeTime, [panel] { panel->Destroy(); }));
        }
    }
    // The decoration goes on as the shade fades out, not after.
    RefreshDecorationHold();
    if (!wasFront) {
        return;
    }
    if (currentPopups.empty()) {
        GiveFocus(firstSelected);
    } else if (Popup* front = currentPopups.back().Get(); front && front->selected) {
        GiveFocus(front->selected);
    }
}

void BaseScene::GiveFocus(Node* control)
{
    Ui::UiSystem& ui = Ui::UiSystem::Instance();
    if (!control) {
        ui.Select(ui.FirstSelected());
        return;
    }
    if (auto* selectable = dynamic_cast<Ui::Selectable*>(control)) {
        ui.Select(selectable);
    }
}

void BaseScene::RefreshDecorationHold()
{
    const bool shaded = std::any_of(currentPanels.begin(), currentPanels.end(), [](const WeakRef<PopupPanel>& panel) {
        const PopupPanel* shown = panel.Get();
        return shown && shown->Shades();
    });
    if (shaded != decorationHeld) {
        decorationHeld = shaded;
        HoldDecoration(shaded);
    }
}

Routine BaseScene::FadeIn(PopupPanel& image, double time)
{
    return FadeAlpha(image, PanelAlpha, time, {});
}

Routine BaseScene::FadeOut(PopupPanel& image, double time, std::function<void()> onComplete)
{
    return FadeAlpha(image, 0.0f, time, std::move(onComplete));
}

} // namespace Cordelo::Core
