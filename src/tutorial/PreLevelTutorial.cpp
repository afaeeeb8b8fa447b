/*
 * Plays a short chain of tutorial steps in a dialog laid over the start popup.
 * OpenPreLevelTutorial checks and loads the chain, then opens the popup, whose callback hands the
 * chain to SetChain. From there ShowStep sets up the current step, ClearStep takes it down and
 * NextStep moves on or closes. Update runs each frame to notice an armed booster and to keep the
 * cut-out, finger and dialog in place. The start popup can go at any time, so its pointer is used
 * only after the weak reference beside it has been tested. The destructor stores that the tutorial
 * was shown.
 */
#include "tutorial/PreLevelTutorial.h"

#include "data/JsonSerializer.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "level/BoosterBar.h"
#include "level/popups/StartGamePopup.h"
#include "presentation/BaseScene.h"
#include "presentation/LocalizationManager.h"
#include "presentation/TextTypeWriter.h"
#include "tutorial/TutorialPopup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Cordelo::Game::Tutorial {

using Common::TutorialStepTrigger;

// ---- The chain ------------------------------------------------------------------------------------

std::string PreLevelTutorialPath(int levelId)
{
    return "Tutorials/Start/" + std::to_string(levelId);
}

// A level without a file returns nothing silently. A file that exists but cannot be read, parsed
// or fitted to a start popup is logged, and the whole chain is dropped.
std::optional<Common::TutorialChain> LoadPreLevelChain(int levelId)
{
    const std::string path = PreLevelTutorialPath(levelId);
    if (!Core::Resources::Exists(path)) {
        return std::nullopt;
    }
    const auto text = Core::Resources::LoadText(path);
    if (!text) {
        Core::Log::Error(path + ": the chain cannot be read; the start popup shows no tutorial");
        return std::nullopt;
    }
    auto read = Common::JsonSerializer{}.ReadTutorialChain(path, *text);
    if (!read) {
        Core::Log::Error(read.error + "; the start popup shows no tutorial");
        return std::nullopt;
    }
    Common::TutorialChain chain = std::move(*read.value);
    // Every step is checked before anything opens, so one unsuitable step refuses the chain at the
    // start instead of halking the player halfway through it.
    for (std::size_t index = 0; index < chain.steps.size(); ++index) {
        const Common::TutorialStep& step = chain.steps[index];
        // The start popup has no board and no header: only its text and its booster buttons.
        const bool fits = (step.stepTrigger == TutorialStepTrigger::Tap || step.stepTrigger == TutorialStepTrigger::BoosterSelect) &&
                          step.maskType == Common::TutorialMaskType::None && !step.maskHeader;
        if (!fits) {
            Core::Log::Error(path + ": steps[" + std::to_string(index) +
                             "]: a start popup's step is a text or a press of a booster button, with no board cell or "
                             "header; the start popup shows no tutorial");
            return std::nullopt;
        }
    }
    return chain;
}

bool HasPreLevelTutorial(int levelId)
{
    // The file is tested first, so the stored flag is read only for levels that have a chain.
    return Core::Resources::Exists(PreLevelTutorialPath(levelId)) &&
           !Common::ReadPreLevelTutorialCompleted(Core::PreferenceStore::Instance(), levelId);
}

// ---- Set-up ---------------------------------------------------------------------------------------

PreLevelTutorialPopup::~PreLevelTutorialPopup()
{
    // However it goes (its end, skip, the start popup closed, the map left), it is not shown again.
    if (levelId > 0 && !completed) {
        // levelId is above 0 only once SetChain has run, so a popup closed before it got its chain
        // stores nothing and the tutorial stays pending.
        completed = true;
        Common::WritePreLevelTutorialCompleted(Core::PreferenceStore::Instance(), levelId);
        Core::PreferenceStore::Instance().Save();
    }
}

void PreLevelTutorialPopup::OnCreate()
{
    Popup::OnCreate();
    FindDialogParts();
}

void PreLevelTutorialPopup::OnStart()
{
    Popup::OnStart();
    ShowChosenHost();
}

// Takes a chain once: levelId doubles as the mark that one is set, so a second call does nothing.
// The chain needs at least one step, because ShowStep indexes it directly, and every field must be
// set before ShowStep, which may already close the popup.
void PreLevelTutorialPopup::SetChain(Popups::StartGamePopup& popup, Common::TutorialChain steps, int level)
{
    if (levelId > 0) {
        return;
    }
    startPopup = &popup;
    startLife = Core::WeakRef<Core::Popup>(&popup);
    chain = std::move(steps);
    levelId = level;
    currentStep = 0;
    ShowStep();
}

// ---- Steps --------------------------------------------------------------------------------------

UI::BuyBoosterButton* PreLevelTutorialPopup::PointedButton() const
{
    // The weak reference is tested before startPopup is followed. A currentStep of -1, its value
    // before SetChain, also ends here, and a maskBooster outside the bar's buttons gives null
    // below.
    if (!startLife.Get() || !startPopup->boosterBar || currentStep < 0 || currentStep >= static_cast<int>(chain.steps.size())) {
        return nullptr;
    }
    const int index = chain.steps[static_cast<std::size_t>(currentStep)].maskBooster;
    const auto& buttons = startPopup->boosterBar->GetButtons();
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return nullptr;
    }
    UI::BuyBoosterButton* button = buttons[static_cast<std::size_t>(index)];
    // A booster not unlocked yet has no button to point at.
    return button && button->IsActiveInHierarchy() ? button : nullptr;
}

// Sets up the step at currentStep. Booster steps already armed are passed over by recursion
// through NextStep: if steps 0 and 1 both ask for armed boosters, step 2 is the first to show, or
// the popup closes when there is none.
void PreLevelTutorialPopup::ShowStep()
{
    const Common::TutorialStep& step = chain.steps[static_cast<std::size_t>(currentStep)];
    UI::BuyBoosterButton* button = PointedButton();
    if (step.stepTrigger == TutorialStepTrigger::BoosterSelect && (!button || button->IsActivated())) {
        if (!button) {
            // Nothing to press would hold the start popup behind the overlay: the tutorial ends.
            Core::Log::Error(PreLevelTutorialPath(levelId) + ": steps[" + std::to_string(currentStep) +
                             "] points at booster button " + std::to_string(step.maskBooster) +
                             ", which the start popup does not show; the tutorial ends");
            Close();
        } else {
            NextStep(); // armed already: the step is done
        }
        // By now the popup is closing or NextStep has set up a later step; going on would lay this
        // step's cut-out and text over it.
        return;
    }
    if (button && mask) {
        boosterMask = &mask->CreateChild<TutorialBoosterButton>();
        if (step.stepTrigger == TutorialStepTrigger::BoosterSelect) {
            boosterMask->OnPressed.Add([this] { OnBoosterPressed(); });
        } else {
            // On a text step the cut-out only shows the button and takes no press, so the booster
            // cannot be armed through it.
            boosterMask->raycastTarget = false;
        }
    }
    const bool tap = step.stepTrigger == TutorialStepTrigger::Tap;
    if (dialogPanel) {
        dialogPanel->SetActive(true);
    }
    if (continueButton) {
        continueButton->SetActive(tap);
    }
    // The keyboard and a controller answer the dialog, or press the pointed button itself
    // (Return, a controller's A), as a finger presses it through the hole.
    Core::Ui::Selectable* focus = tap ? static_cast<Core::Ui::Selectable*>(continueButton)
                                      : button ? static_cast<Core::Ui::Selectable*>(button) : skipButton;
    if (focus) {
        selected = focus;
        Core::Ui::UiSystem::Instance().Select(focus);
    }
    bodyTarget = Localization::LocalizationManager::Instance().Localize(step.bodyKey, step.bodyValue);
    if (bodyText) {
        bodyText->ChangeText(bodyTarget, 0.0f);
    }
    // Each step starts the finger's loop afresh, at full size and opacity.
    fingerTime = 0.0;
    if (finger) {
        finger->SetActive(step.stepTrigger == TutorialStepTrigger::BoosterSelect);
    }
    // Placed at once rather than at the next Update, so the new cut-out does not wait a frame for
    // its position.
    Place();
}

// Must run before the next ShowStep, which overwrites boosterMask and would lose track of the old
// cut-out. The listeners go first, so a cut-out on its way out cannot call back into the popup.
void PreLevelTutorialPopup::ClearStep()
{
    if (boosterMask) {
        boosterMask->OnPressed.Clear();
        boosterMask->Destroy();
        boosterMask = nullptr;
    }
    if (finger) {
        finger->SetActive(false);
    }
}

void PreLevelTutorialPopup::NextStep()
{
    ClearStep();
    // On the last step currentStep stays where it is, so it remains a valid index while the popup
    // closes.
    if (currentStep + 1 < static_cast<int>(chain.steps.size())) {
        ++currentStep;
        ShowStep();
    } else {
        Close();
    }
}

void PreLevelTutorialPopup::OnContinueButtonPressed()
{
    // Continue answers text steps only; a booster step ends when its booster is armed, or with the
    // tutorial.
    if (currentStep >= 0 && chain.steps[static_cast<std::size_t>(currentStep)].stepTrigger == TutorialStepTrigger::Tap) {
        NextStep();
    }
}

void PreLevelTutorialPopup::OnSkipButtonPressed()
{
    Close();
}

Core::Ui::Button* PreLevelTutorialPopup::BackButton() const
{
    return skipButton && skipButton->IsUsable() ? skipButton : nullptr;
}

void PreLevelTutorialPopup::OnBoosterPressed()
{
    // Does not advance the step itself. Update moves on once the button reports itself activated,
    // so a press that arms nothing leaves the step standing.
    if (UI::BuyBoosterButton* button = PointedButton()) {
        button->OnButtonPressed();
    }
}

// ---- Placement ----------------------------------------------------------------------------------

void PreLevelTutorialPopup::Place()
{
    UI::BuyBoosterButton* button = PointedButton();
    if (boosterMask && button && mask) {
        const Core::PixelRect rect = button->ScreenRect();
        // Two opposite corners are converted and their difference made absolute, so the size holds
        // whichever way the local axes run. A button 200 by 100 in local units gets a cut-out of
        // 230 by 115 around the same centre.
        const Core::Vec2 a = mask->ScreenToLocal({rect.x, rect.y});
        const Core::Vec2 b = mask->ScreenToLocal({rect.x + rect.width, rect.y + rect.height});
        // A little larger than the button, so its badge shows whole.
        const Core::Vec2 size{std::abs(b.x - a.x) * 1.15f, std::abs(b.y - a.y) * 1.15f};
        boosterMask->AnchorAt({0.5f, 0.5f}, size, (a + b) * 0.5f);
        // Laid out now because PlaceDialog, called below, measures the cut-out's screen rectangle.
        mask->LayoutChildren();
    }
    if (finger && finger->IsActiveSelf() && button) {
        const Core::PixelRect rect = button->ScreenRect();
        const Core::Vec2 tip = ScreenToLocal({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
        // One press a second, fading out as it goes down, as the level's tutorial presses a button.
        const float t = static_cast<float>(std::fmod(fingerTime, TutorialPopup::FingerLoopTime) / TutorialPopup::FingerLoopTime);
        // t runs from 0 to 1 in each loop, and the scale goes evenly from 1 to FingerPressScale
        // with it.
        const float scale = 1.0f + (TutorialPopup::FingerPressScale - 1.0f) * t;
        finger->AnchorAt({0.5f, 0.5f}, finger->sizeDelta, tip);
        finger->pivot = {0.3f, 0.85f};
        finger->localScale = {scale, scale};
        // The fade comes late: alpha is about 0.97 at t = 0.5, 0.5 at t = 0.9 and 0 at t = 1. The
        // start is set to exactly 1, which the formula would just miss.
        finger->sprite.tint.a = t <= 0.0f ? 1.0f : 1.0f - std::pow(2.0f, 10.0f * (t - 1.0f));
    }
    PlaceDialog();
}

void PreLevelTutorialPopup::PlaceDialog()
{
    // A width of 0 would make the scale below a division by zero, so nothing is placed until the
    // popup has a size.
    if (!dialogPanel || !dialogPanel->IsActiveSelf() || Size().x <= 0.0f || !startLife.Get()) {
        return;
    }
    // The dialog hangs from the bottom middle; the places: over the start popup, under it, and
    // beside it to the left and the right (room for those on a wide screen only).
    const Core::Vec2 room = Size();
    const Core::Vec2 own = dialogPanel->Size();
    constexpr float Margin = 40.0f;
    // x counts from the middle and y from the bottom. With a room of 1000 by 2000 and a dialog of
    // 600 by 300, the places are (0, 1660), (0, 40), (-160, 850) and (160, 850). Order matters, as
    // the earlier place wins a tie.
    const std::vector<Core::Vec2> places{
        {0.0f, room.y - own.y - Margin},
        {0.0f, Margin},
        {-(room.x - own.x) * 0.5f + Margin, (room.y - own.y) * 0.5f},
        {(room.x - own.x) * 0.5f - Margin, (room.y - own.y) * 0.5f},
    };
    const Core::PixelRect popupRect = ScreenRect();
    const float scale = popupRect.width / room.x;
    // Turns a place into screen pixels, where y counts down from the top. In the same room at
    // scale 0.5, the place (0, 1660) has its top (2000 - 1660 - 300) * 0.5 = 20 pixels below the
    // popup's.
    const auto screenRectAt = [&](Core::Vec2 place) {
        const float left = popupRect.x + (room.x * 0.5f + place.x - own.x * 0.5f) * scale;
        const float top = popupRect.y + (room.y - place.y - own.y) * scale;
        return Core::PixelRect{left, top, own.x * scale, own.y * scale};
    };
    const auto overlap = [](const Core::PixelRect& a, const Core::PixelRect& b) {
        const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
        const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
        // Both sides must be positive: two rectangles apart in both directions give two negative
        // numbers, whose product would pass for an area.
        return width > 0.0f && height > 0.0f ? width * height : 0.0f;
    };
    const Core::PixelRect start = startPopup->ScreenRect();
    const Core::PixelRect pointed = boosterMask ? boosterMask->ScreenRect() : Core::PixelRect{};
    const Core::PixelRect skip = skipButton ? skipButton->ScreenRect() : Core::PixelRect{};
    // The first place is the fallback when none passes the tests below.
    Core::Vec2 best = places.front();
    float bestCost = std::numeric_limits<float>::max();
    for (const Core::Vec2& place : places) {
        const Core::PixelRect rect = screenRectAt(place);
        // A place is out if it leaves the screen area by more than a pixel, a margin for rounding,
        // or touches the skip button at all.
        if (rect.x < popupRect.x - 1.0f || rect.y < popupRect.y - 1.0f || rect.x + rect.width > popupRect.x + popupRect.width + 1.0f ||
            rect.y + rect.height > popupRect.y + popupRect.height + 1.0f || overlap(rect, skip) > 0.0f) {
            continue;
        }
        // The pointed button must show whole; the rest of the start popup as much as can be.
        const float cost = overlap(rect, pointed) * 100.0f + overlap(rect, start);
        if (cost < bestCost) {
            best = place;
            bestCost = cost;
        }
    }
    // Place runs every frame, so the layout is redone only when the chosen place changes.
    if (dialogPanel->anchoredPosition.x != best.x || dialogPanel->anchoredPosition.y != best.y) {
        dialogPanel->anchoredPosition = best;
        LayoutChildren();
    }
}

// ---- Every frame --------------------------------------------------------------------------------

void PreLevelTutorialPopup::Update(float deltaTime)
{
    Popup::Update(deltaTime);
    // Until SetChain has run, currentStep is -1 and must not index the steps; once closing, no
    // step may advance.
    if (levelId <= 0 || IsClosing()) {
        return;
    }
    if (!startLife.Get() || startPopup->IsClosing()) {
        // The start popup went (closed, or Play pressed): nothing is left to point at.
        Close();
        return;
    }
    fingerTime += deltaTime;
    const Common::TutorialStep& step = chain.steps[static_cast<std::size_t>(currentStep)];
    if (step.stepTrigger == TutorialStepTrigger::BoosterSelect) {
        // Asking the button for its state catches the arming however it was pressed: through the
        // cut-out, by keyboard or by controller. NextStep has already placed what follows, hence
        // the return.
        if (const UI::BuyBoosterButton* button = PointedButton(); button && button->IsActivated()) {
            NextStep();
            return;
        }
    }
    // The start popup grows in and turns with the screen: the hole and the finger follow it.
    Place();
}

bool PreLevelTutorialPopup::DialogShown() const
{
    return dialogPanel && dialogPanel->IsActiveSelf();
}

Core::PixelRect PreLevelTutorialPopup::BoosterCutoutRect() const
{
    return boosterMask ? boosterMask->ScreenRect() : Core::PixelRect{};
}

// ---- Opening ------------------------------------------------------------------------------------

void OpenPreLevelTutorial(Core::BaseScene& scene, Popups::StartGamePopup& startPopup)
{
    const int levelId = startPopup.numLevel;
    if (levelId <= 0 || !HasPreLevelTutorial(levelId) || !Core::Resources::Exists(PreLevelTutorialPopup::Path)) {
        return;
    }
    // Loaded before the popup is opened, so a chain that is refused opens nothing over the start
    // popup.
    auto chain = LoadPreLevelChain(levelId);
    if (!chain) {
        return;
    }
    // The callback holds a weak reference, since the start popup may be gone by the time the
    // tutorial popup is ready.
    Core::WeakRef<Core::Popup> startLife(&startPopup);
    scene.OpenPopup<PreLevelTutorialPopup>(
        PreLevelTutorialPopup::Path,
        [startLife, levelId, chain = std::move(*chain)](PreLevelTutorialPopup* popup) mutable {
            if (!popup) {
                return;
            }
            auto* start = dynamic_cast<Popups::StartGamePopup*>(startLife.Get());
            if (!start) {
                // Closed without SetChain, so the destructor stores nothing and the tutorial can
                // be offered again.
                popup->Close();
                return;
            }
            // The chain is moved out of the callback, which is why the lambda is mutable and can
            // hand it over only once.
            popup->SetChain(*start, std::move(chain), levelId);
        },
        false, 0.0);
}

void RegisterPreLevelTutorialPopup()
{
    Core::RegisterPopupClass<PreLevelTutorialPopup>("PreLevelTutorialPopup");
}

} // namespace Cordelo::Game::Tutorial
