/*
 * Draws a running tutorial over the game scene: a dark layer with holes, a dialog on text steps
 * and a moving finger on action steps. SetChain creates the controller, whose events drive the
 * rest: ShowStep builds a step's parts, RevealWholeBoard opens the board while the action plays,
 * ClearStep removes the parts and onFinished closes the popup. Presses go back to the controller
 * or to the scene's booster mode. Update places holes, dialog and finger anew each frame, and the
 * destructor settles the completion however the popup was closed.
 */
#include "tutorial/TutorialPopup.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Tween.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiSystem.h"
#include "level/BoosterBar.h"
#include "level/GameScene.h"
#include "presentation/BaseScene.h"
#include "presentation/LayoutManager.h"
#include "presentation/LocalizationManager.h"
#include "presentation/TextTypeWriter.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Cordelo::Game::Tutorial {

using Common::TutorialMaskType;
using Common::TutorialStepTrigger;

namespace {

/// Ease-in exponential, as the finger fades: nearly opaque most of the loop, gone at its end.
float EaseInExpo(float t)
{
    // Computes 2^(10(t - 1)): about 0.03 at t = 0.5, 0.25 at t = 0.8 and 1 at t = 1. The start is
    // set to exactly 0, where the formula would give 1/1024.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
}

} // namespace

// ---- TutorialBoosterButton ----------------------------------------------------------------------

void TutorialBoosterButton::OnPointerDown(const Core::Ui::PointerEvent& event)
{
    (void)event;
    isPressed = true;
}

void TutorialBoosterButton::OnPointerUp(const Core::Ui::PointerEvent& event, bool cancelled)
{
    (void)event;
    (void)cancelled;
    // Cleared for a cancelled press as well, so the flag does not stay set.
    isPressed = false;
}

void TutorialBoosterButton::OnPointerClick(const Core::Ui::PointerEvent& event)
{
    (void)event;
    OnPressed.Raise();
}

// ---- Set-up ---------------------------------------------------------------------------------------

TutorialPopup::TutorialPopup() = default;

TutorialPopup::~TutorialPopup()
{
    // Zero means OnStart found no layout manager to listen to. The instance is asked for again
    // because it may be gone by now.
    if (layoutListener != 0) {
        if (Core::LayoutManager* layout = Core::LayoutManager::Instance()) {
            layout->onLayoutChanged.Remove(layoutListener);
        }
    }
    // Without SetChain no tutorial was played, so there is no completion to store.
    if (!controller) {
        return;
    }
    if (sceneLife.Get()) {
        // Closed in any way with the level still there: the delayed start runs now.
        controller->Cleanup();
        // Comes after Cleanup, so the board takes every cell again before its delayed start runs.
        controller->Complete();
    } else {
        // Leaving the scene: its board is already going; the completion alone is kept.
        controller->Abandon();
        // The Abandon before it also keeps the controller's own destructor, which calls Cleanup,
        // away from the lost board.
        controller->StoreCompletion();
    }
}

void TutorialPopup::OnCreate()
{
    Popup::OnCreate();
    FindDialogParts();
    if (dialogPanel) {
        // Panel and button stay hidden until ShowStep, so a chain that opens with an action step
        // shows no empty dialog.
        dialogPanel->SetActive(false);
    }
    if (continueButton) {
        continueButton->SetActive(false);
    }
}

void TutorialPopup::OnStart()
{
    Popup::OnStart();
    // The panel every popup gets would catch the pointer over the board; under the overlay the
    // holes must reach it.
    if (Core::BaseScene* scene = parentScene.Get()) {
        for (std::size_t index = 0; index < scene->PopupCount(); ++index) {
            // Popups and their panels share an index in the scene, so finding this popup finds its
            // panel.
            if (scene->PopupAt(index) == this) {
                if (Core::PopupPanel* panel = scene->PanelAt(index)) {
                    panel->raycastTarget = false;
                }
            }
        }
    }
    hostName = ShowChosenHost();
    if (Core::LayoutManager* layout = Core::LayoutManager::Instance()) {
        layoutListener = layout->onLayoutChanged.Add([this](bool landscape) { OnLayoutChanged(landscape); });
    }
}

void TutorialPopup::SetChain(Scenes::GameScene& scene, Common::TutorialChain chain, int levelId)
{
    // One popup plays one chain; a second call is ignored.
    if (controller) {
        return;
    }
    gameScene = &scene;
    // Kept beside the plain pointer, which cannot tell that the scene is gone; Update and the
    // destructor ask this one.
    sceneLife = Core::WeakRef<Core::BaseScene>(&scene);
    controller = std::make_unique<TutorialController>(*scene.gameBoard, std::move(chain), levelId);
    controller->disableBoosterMode = [this] {
        // The controller calls this without knowing whether a booster is armed, so the test
        // belongs here.
        if (gameScene && gameScene->boosterMode) {
            gameScene->DisableBoosterMode();
        }
    };
    // The handlers are added before Start, because Start raises onStepStarted, or even onFinished,
    // before it returns.
    controller->onStepStarted.Add([this](int) { ShowStep(); });
    controller->onActionStarted.Add([this] { RevealWholeBoard(); });
    controller->onStepEnded.Add([this] { ClearStep(); });
    controller->onFinished.Add([this] { Close(); });
    controller->Start();
}

void TutorialPopup::SetStep(int step)
{
    if (controller) {
        controller->SetStep(step);
    }
}

void TutorialPopup::OnContinueButtonPressed()
{
    if (controller) {
        controller->Continue();
    }
}

void TutorialPopup::OnBoosterPressed()
{
    // The button is set only on steps that ask for a booster to be selected, and the mode test
    // keeps a second press from arming it again.
    if (gameScene && selectedBoosterButton && !gameScene->boosterMode) {
        gameScene->EnableBoosterMode(selectedBoosterButton);
    }
}

UI::BuyBoosterButton* TutorialPopup::BoosterButton(int index) const
{
    if (!gameScene || !gameScene->gameUi || !gameScene->gameUi->boosterBar || index < 0) {
        return nullptr;
    }
    const auto& buttons = gameScene->gameUi->boosterBar->GetButtons();
    // With three buttons, indexes 0 to 2 can give one; 3 gives null, as a negative index does
    // above.
    UI::BuyBoosterButton* button = index < static_cast<int>(buttons.size()) ? buttons[static_cast<std::size_t>(index)] : nullptr;
    // A booster not unlocked yet has no button on the bar to point at.
    return button && button->IsActiveInHierarchy() ? button : nullptr;
}

void TutorialPopup::OnSkipButtonPressed()
{
    if (controller) {
        controller->Skip();
    } else {
        // Before SetChain there is no controller to raise onFinished, so the popup closes itself
        // and stores no completion.
        Close();
    }
}

// ---- Steps --------------------------------------------------------------------------------------

void TutorialPopup::ShowStep()
{
    const Common::TutorialStep& step = controller->Step();
    const Common::GameBoard& board = controller->Board();
    if (mask) {
        if (step.maskType == TutorialMaskType::All) {
            for (int y = 0; y < board.Height(); ++y) {
                for (int x = 0; x < board.Width(); ++x) {
                    AddCellCutout(x, y);
                }
            }
        } else if (step.maskType == TutorialMaskType::Custom) {
            for (const Common::TutorialCell& cell : step.maskedTiles) {
                // The chain check lets a masked cell be empty; such a cell gets no hole.
                if (board.GetTile(cell.x, cell.y)) {
                    AddCellCutout(cell.x, cell.y);
                }
            }
        }
        if (step.maskHeader && gameScene && gameScene->gameUi) {
            // Only created here; PlaceCutouts gives it its place and size at the end of the step's
            // set-up.
            headerCutout = &mask->CreateChild<Core::Ui::Cutout>("HeaderCutout");
        }
        if (UI::BuyBoosterButton* button = BoosterButton(step.maskBooster)) {
            boosterMask = &mask->CreateChild<TutorialBoosterButton>();
            if (step.stepTrigger == TutorialStepTrigger::BoosterSelect) {
                // On this kind of step the cutout is itself the button: it takes the press, and
                // OnBoosterPressed arms the real button remembered here.
                selectedBoosterButton = button;
                boosterMask->OnPressed.Add([this] { OnBoosterPressed(); });
            } else {
                // Only shown: the press goes through the hole to the button itself.
                boosterMask->raycastTarget = false;
            }
        }
    }
    if (step.stepTrigger == TutorialStepTrigger::BoosterSelect && !BoosterButton(step.maskBooster)) {
        // Nothing to press would hold the level behind the overlay: the tutorial ends instead.
        Core::Log::Error(TutorialResourcePath(controller->LevelId()) + ": steps[" + std::to_string(controller->CurrentStep()) +
                         "] points at booster button " + std::to_string(step.maskBooster) +
                         ", which the bar does not show; the tutorial ends");
        // Skip runs ClearStep and Close inside this call, so the rest of the set-up must not
        // follow it.
        controller->Skip();
        return;
    }
    const bool tap = step.stepTrigger == TutorialStepTrigger::Tap;
    if (dialogPanel) {
        dialogPanel->SetActive(tap);
    }
    if (continueButton) {
        continueButton->SetActive(tap);
        // The dialog's one control has the focus, so Return or a controller's A answers it.
        if (tap) {
            selected = continueButton;
            Core::Ui::UiSystem::Instance().Select(continueButton);
        }
    }
    if (tap) {
        bodyTarget = Localization::LocalizationManager::Instance().Localize(step.bodyKey, step.bodyValue);
        if (bodyText) {
            bodyText->ChangeText(bodyTarget, 0.0f);
        }
    } else {
        bodyTarget.clear();
        StartFinger();
    }
    // Placed now, so the new holes and the dialog do not wait for the next Update to find their
    // positions.
    PlaceCutouts();
}

void TutorialPopup::ClearStep()
{
    // May run more than once for a step, so the list is emptied and the pointers are reset for a
    // repeat to find nothing to destroy. The dialog is left alone; the next ShowStep decides
    // whether it is visible.
    for (CellCutout& cell : cellCutouts) {
        cell.cutout->Destroy();
    }
    cellCutouts.clear();
    if (headerCutout) {
        headerCutout->Destroy();
        headerCutout = nullptr;
    }
    if (boosterMask) {
        // The handler captures this popup, so it is dropped along with the button.
        boosterMask->OnPressed.Clear();
        boosterMask->Destroy();
        boosterMask = nullptr;
    }
    selectedBoosterButton = nullptr;
    fingerMotion = FingerMotion::None;
    if (finger) {
        finger->SetActive(false);
    }
}

void TutorialPopup::RevealWholeBoard()
{
    // While the shown action plays out, the whole board is the player's to watch.
    for (CellCutout& cell : cellCutouts) {
        cell.cutout->Destroy();
    }
    // Emptied before the loop below covers the whole board, or the step's own cells would get two
    // holes. Header and booster cutouts stay as they are.
    cellCutouts.clear();
    fingerMotion = FingerMotion::None;
    if (finger) {
        finger->SetActive(false);
    }
    const Common::GameBoard& board = controller->Board();
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            AddCellCutout(x, y);
        }
    }
    PlaceCutouts();
}

void TutorialPopup::AddCellCutout(int x, int y)
{
    // Holes of the board and cells outside it are passed over, so callers can loop over the full
    // width and height.
    if (!mask || controller->Board().IsHole(x, y) || !controller->Board().IsInside(x, y)) {
        return;
    }
    auto& cutout = mask->CreateChild<Core::Ui::Cutout>("CellCutout");
    cellCutouts.push_back({&cutout, x, y});
}

// ---- Placement ----------------------------------------------------------------------------------

Core::Vec2 TutorialPopup::ScreenToOverlay(Core::Vec2 screenPoint) const
{
    // A template without a mask falls back to the popup's own space.
    const Core::Ui::Widget& space = mask ? static_cast<const Core::Ui::Widget&>(*mask) : *this;
    return space.ScreenToLocal(screenPoint);
}

Core::Vec2 TutorialPopup::CellCenter(int x, int y) const
{
    const Common::GameBoard& board = controller->Board();
    // Goes from cell to world, to screen, to overlay. Nothing of it is cached, so a moved camera
    // or a resized window shows in the next result.
    const Core::Vec2 world = board.WorldPosition() + board.TilePosition(x, y);
    const Core::Vec2 screen = Core::Camera::Main().WorldToScreenPoint(world, Core::Platform::Window().Size());
    return ScreenToOverlay(screen);
}

Core::Vec2 TutorialPopup::CellSize() const
{
    const Common::GameBoard& board = controller->Board();
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const Core::Camera& camera = Core::Camera::Main();
    // Maps two points one tile apart; only their difference counts, and the absolute value keeps
    // the size positive whichever way the axes run.
    const Core::Vec2 a = ScreenToOverlay(camera.WorldToScreenPoint({0.0f, 0.0f}, screen));
    const Core::Vec2 b = ScreenToOverlay(camera.WorldToScreenPoint({board.tileW, board.tileH}, screen));
    return {std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void TutorialPopup::PlaceOver(Core::Ui::Widget& cutout, const Core::PixelRect& screenRect) const
{
    const Core::Vec2 a = ScreenToOverlay({screenRect.x, screenRect.y});
    const Core::Vec2 b = ScreenToOverlay({screenRect.x + screenRect.width, screenRect.y + screenRect.height});
    // The vertical axis may flip on the way, so the size takes absolute differences and the centre
    // is the mean. Corners mapped to (10, 20) and (50, 80) give a size of 40 by 60 centred on (30,
    // 50).
    const Core::Vec2 size{std::abs(b.x - a.x), std::abs(b.y - a.y)};
    cutout.AnchorAt({0.5f, 0.5f}, size, (a + b) * 0.5f);
}

void TutorialPopup::PlaceCutouts()
{
    // Without a mask the dialog is not moved either, as PlaceDialog is called from the end of this
    // method.
    if (!controller || !mask) {
        return;
    }
    const Core::Vec2 cellSize = CellSize();
    for (CellCutout& cell : cellCutouts) {
        cell.cutout->AnchorAt({0.5f, 0.5f}, cellSize, CellCenter(cell.x, cell.y));
    }
    if (headerCutout && gameScene && gameScene->gameUi) {
        if (const Core::Ui::Widget* header = gameScene->gameUi->HeaderPanel()) {
            PlaceOver(*headerCutout, header->ScreenRect());
        }
    }
    if (boosterMask) {
        // If the bar stops showing the button, the cutout keeps its last place.
        if (const UI::BuyBoosterButton* button = BoosterButton(controller->Step().maskBooster)) {
            PlaceOver(*boosterMask, button->ScreenRect());
        }
    }
    // Has to come before PlaceDialog, which reads the cutouts' screen rectangles.
    mask->LayoutChildren();
    PlaceDialog();
}

namespace {

float OverlapArea(const Core::PixelRect& a, const Core::PixelRect& b)
{
    const float width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Both sides must be positive: rectangles apart on both axes give two negative values, whose
    // product would look like an area. Spans 0 to 10 and 6 to 20 overlap by 4.
    return width > 0.0f && height > 0.0f ? width * height : 0.0f;
}

} // namespace

void TutorialPopup::PlaceDialog()
{
    if (!dialogPanel || !dialogPanel->IsActiveSelf()) {
        return;
    }
    // dialogPlaced is where this method last put the panel. If the panel is elsewhere, something
    // else moved it, and that position becomes the new home; without the test, a place chosen here
    // would be mistaken for the home.
    if (!dialogPlaced || dialogPanel->anchoredPosition.x != dialogPlaced->x || dialogPanel->anchoredPosition.y != dialogPlaced->y) {
        dialogHome = dialogPanel->anchoredPosition;
    }
    // Candidate places in the dialog's own units: the template's, the same distance from the top,
    // and that top place moved left of the skip button (on a landscape screen the dialog is wider
    // than the space beside it).
    const Core::PixelRect current = dialogPanel->ScreenRect();
    // Screen pixels per dialog unit: a panel 200 units high that covers 300 pixels gives 1.5.
    // Later steps divide by it, so a panel without height is not placed.
    const float scale = dialogPanel->Size().y > 0.0f ? current.height / dialogPanel->Size().y : 0.0f;
    if (scale <= 0.0f) {
        return;
    }
    const Core::Vec2 at = dialogPanel->anchoredPosition;
    // Predicts the panel's screen rectangle at another place without moving it. The y offset is
    // subtracted because anchored positions grow upward and screen positions downward: at scale
    // 1.5, a place 40 units higher lies 60 pixels nearer the top.
    const auto screenRectAt = [&](Core::Vec2 place) {
        Core::PixelRect rect = current;
        rect.x += (place.x - at.x) * scale;
        rect.y -= (place.y - at.y) * scale;
        return rect;
    };
    // In a popup 1000 units high, a dialog 200 high with its home at 30 gets 770, which leaves the
    // same 30 units above it.
    const float top = Size().y - dialogPanel->Size().y - dialogHome.y;
    std::vector<Core::Vec2> places{dialogHome, {dialogHome.x, top}};
    const Core::PixelRect skip = skipButton ? skipButton->ScreenRect() : Core::PixelRect{};
    if (!skip.IsEmpty()) {
        const Core::PixelRect topRect = screenRectAt(places[1]);
        const float gap = 24.0f * scale;
        // Negative when the dialog's right edge comes nearer to the skip button than the gap. With
        // the button at 900, a gap of 36 and a right edge at 950, the shift is -86; a left edge at
        // 100 can take that, one at 80 would leave the screen.
        const float shift = skip.x - gap - (topRect.x + topRect.width);
        if (shift < 0.0f && topRect.x + shift >= 0.0f) {
            // The shift is in pixels and has to be turned into dialog units.
            places.push_back({dialogHome.x + shift / scale, top});
        }
    }
    std::vector<Core::PixelRect> shown;
    for (const CellCutout& cell : cellCutouts) {
        shown.push_back(cell.cutout->ScreenRect());
    }
    if (headerCutout) {
        shown.push_back(headerCutout->ScreenRect());
    }
    if (boosterMask) {
        shown.push_back(boosterMask->ScreenRect());
    }
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    // Just under everything revealed and just over it: on a tall screen whose header is revealed
    // too (level 61's chocolate count), the room left under the board's revealed bottom row.
    if (!shown.empty()) {
        // Screen y grows downward, so the highest edge is the smallest value.
        float highest = shown.front().y;
        float lowest = shown.front().y + shown.front().height;
        for (const Core::PixelRect& part : shown) {
            highest = std::min(highest, part.y);
            lowest = std::max(lowest, part.y + part.height);
        }
        const float gap = 12.0f * scale;
        // The reverse of screenRectAt for y: finds the anchored position that puts the dialog's
        // top edge at a given pixel row. With scale 1.5, the panel now at row 600 and y = 30, row
        // 300 gives 30 + 300 / 1.5 = 230.
        const auto placeWithTopAt = [&](float screenTop) { return Core::Vec2{dialogHome.x, at.y - (screenTop - current.y) / scale}; };
        places.push_back(placeWithTopAt(lowest + gap));
        // The dialog's height is taken off as well, so that its bottom edge ends one gap above the
        // revealed parts.
        places.push_back(placeWithTopAt(highest - gap - current.height));
    }
    const auto cost = [&](Core::Vec2 place) {
        const Core::PixelRect rect = screenRectAt(place);
        if (rect.x < 0.0f || rect.y < 0.0f || rect.x + rect.width > static_cast<float>(screen.width) ||
            rect.y + rect.height > static_cast<float>(screen.height) || (!skip.IsEmpty() && OverlapArea(rect, skip) > 0.0f)) {
            // A place off the screen or over the skip button gets the largest cost, so it loses to
            // one that merely covers revealed parts. Other places cost the pixels of those parts
            // they would hide.
            return std::numeric_limits<float>::max();
        }
        float covered = 0.0f;
        for (const Core::PixelRect& part : shown) {
            covered += OverlapArea(rect, part);
        }
        return covered;
    };
    // Starts from the home and not from the present place, so the dialog returns home once that is
    // good enough. A home that covers nothing costs 0 and cannot be beaten.
    Core::Vec2 best = dialogHome;
    float bestCost = cost(dialogHome);
    for (std::size_t index = 1; index < places.size(); ++index) {
        // Only a clear gain moves the dialog, so it does not hop between two places of equal cost.
        const float placeCost = cost(places[index]);
        // Against a cost of 1000, a place costing 600 is refused and one costing 400 is taken; the
        // next then needs less than 200. If every place is ruled out, the home stays.
        if (placeCost < bestCost * 0.5f) {
            best = places[index];
            bestCost = placeCost;
        }
    }
    // This runs every frame, so the layout is done again only when the place has changed.
    if (best.x != at.x || best.y != at.y) {
        dialogPanel->anchoredPosition = best;
        LayoutChildren();
    }
    dialogPlaced = best;
}

void TutorialPopup::OnLayoutChanged(bool isLandscape)
{
    (void)isLandscape;
    PlaceCutouts();
    // The finger starts its loop again from the new places.
    if (fingerMotion != FingerMotion::None) {
        fingerTime = 0.0;
        UpdateFinger(0.0);
    }
}

// ---- The finger ---------------------------------------------------------------------------------

void TutorialPopup::StartFinger()
{
    const Common::TutorialStep& step = controller->Step();
    fingerMotion = FingerMotion::None;
    fingerTime = 0.0;
    const auto& cells = step.enabledTiles;
    switch (step.stepTrigger) {
    case TutorialStepTrigger::Match:
    case TutorialStepTrigger::Combo:
    case TutorialStepTrigger::BoosterUse:
        // The finger moves from the first cell to the second, the same order in which
        // ShownSwapWorks takes the dragged piece and its target.
        if (cells.size() == 2) {
            fingerMotion = FingerMotion::Move;
            fingerFrom = cells[0];
            fingerTo = cells[1];
        } else if (cells.size() == 1 && step.stepTrigger == TutorialStepTrigger::BoosterUse) {
            fingerMotion = FingerMotion::Press;
            // Equal ends keep the finger on the one cell.
            fingerFrom = fingerTo = cells[0];
        }
        break;
    case TutorialStepTrigger::BoosterSelect:
        if (BoosterButton(step.maskBooster)) {
            fingerMotion = FingerMotion::PressButton;
        }
        break;
    case TutorialStepTrigger::Tap: break;
    }
    if (finger) {
        // A step whose cell count fits no motion shows no finger.
        finger->SetActive(fingerMotion != FingerMotion::None);
    }
    // A step of zero time puts the finger at the start of its loop without waiting for a frame.
    UpdateFinger(0.0);
}

void TutorialPopup::UpdateFinger(double deltaTime)
{
    if (!finger || fingerMotion == FingerMotion::None) {
        return;
    }
    // Keeps the remainder when the loop wraps, so the rhythm holds across uneven frames: in a loop
    // of 2 seconds, 1.9 plus 0.3 goes on at 0.2.
    fingerTime = std::fmod(fingerTime + deltaTime, FingerLoopTime);
    const float t = static_cast<float>(fingerTime / FingerLoopTime);
    Core::Vec2 from;
    Core::Vec2 to;
    if (fingerMotion == FingerMotion::PressButton) {
        const UI::BuyBoosterButton* button = BoosterButton(controller->Step().maskBooster);
        if (!button) {
            // With the button gone from the bar, the finger keeps its last position.
            return;
        }
        const Core::PixelRect rect = button->ScreenRect();
        from = to = ScreenToOverlay({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    } else {
        from = CellCenter(fingerFrom.x, fingerFrom.y);
        to = CellCenter(fingerTo.x, fingerTo.y);
    }
    // The fingertip (the image's top left) rests on the cell's centre.
    const Core::Vec2 tip = fingerMotion == FingerMotion::Move ? from + (to - from) * t : from;
    const bool pressing = fingerMotion == FingerMotion::Press || fingerMotion == FingerMotion::PressButton;
    // A pressing finger grows steadily from normal size to FingerPressScale over the loop; a
    // moving one keeps its size.
    const float scale = pressing ? 1.0f + (FingerPressScale - 1.0f) * t : 1.0f;
    finger->AnchorAt({0.5f, 0.5f}, finger->sizeDelta, tip);
    // This point of the image rests on the target and stays still while the finger is scaled, so
    // the tip does not wander off the cell.
    finger->pivot = {0.3f, 0.85f};
    finger->localScale = {scale, scale};
    // Still about 0.97 at half the loop and 0 at its end, which hides the jump back to the start.
    finger->sprite.tint.a = 1.0f - EaseInExpo(t);
}

// ---- Every frame --------------------------------------------------------------------------------

void TutorialPopup::Update(float deltaTime)
{
    // Read before the base update, so a layout switch made during that call is noticed below.
    const bool wasLandscape = IsLandscapeLayout();
    Popup::Update(deltaTime);
    // The placement code reads the board through the controller, which must not happen once the
    // scene is gone.
    if (!controller || !sceneLife.Get()) {
        return;
    }
    // The camera follows the window every frame, so the holes follow the board with it.
    PlaceCutouts();
    if (IsLandscapeLayout() != wasLandscape) {
        // Starts the finger's loop again itself, so UpdateFinger is not called as well in this
        // frame.
        OnLayoutChanged(IsLandscapeLayout());
    } else {
        UpdateFinger(deltaTime);
    }
}

// ---- What the screen shows ----------------------------------------------------------------------

std::optional<std::pair<int, int>> TutorialPopup::FirstEnabledCell() const
{
    // The index is tested before Step() is asked for its cells, as Step() reads the chain without
    // a range check.
    if (!controller || controller->Finished() || controller->CurrentStep() < 0 ||
        controller->CurrentStep() >= static_cast<int>(controller->Chain().steps.size()) || controller->Step().enabledTiles.empty()) {
        return std::nullopt;
    }
    const Common::TutorialCell& cell = controller->Step().enabledTiles.front();
    return std::pair<int, int>{cell.x, cell.y};
}

bool TutorialPopup::AnswerContinue()
{
    // Only what a finger could press: the button is up only on text steps, once it shows. It is
    // pressed as a tap presses it, so a second press within its block is refused the same way.
    if (!continueButton || !continueButton->IsActiveInHierarchy() || !continueButton->IsInteractable() ||
        continueButton->BlockInput()) {
        return false;
    }
    continueButton->OnSubmit();
    return true;
}

bool TutorialPopup::DialogShown() const
{
    return dialogPanel && dialogPanel->IsActiveSelf();
}

bool TutorialPopup::FingerShown() const
{
    return finger && finger->IsActiveSelf() && fingerMotion != FingerMotion::None;
}

Core::Vec2 TutorialPopup::FingerPosition() const
{
    return finger ? finger->anchoredPosition : Core::Vec2{};
}

float TutorialPopup::FingerOpacity() const
{
    // Without a finger widget the opacity is 0 and the position above is the origin, so callers
    // need no test of their own.
    return finger ? finger->sprite.tint.a : 0.0f;
}

const std::string& TutorialPopup::HostName() const
{
    return hostName;
}

std::vector<Core::PixelRect> TutorialPopup::CutoutRects() const
{
    // An empty list stands for a template without a mask.
    return mask ? mask->HoleRects() : std::vector<Core::PixelRect>{};
}

} // namespace Cordelo::Game::Tutorial
