/*
 * Runs a level from the goals popup to its win or lose popup and stands between the board, the HUD
 * and the popups. Start or StartWithLevel builds the board, fits the camera and opens the goals;
 * StartGame sets the board going, and CheckEndGame decides when it ends. The flags gameStarted and
 * gameFinished gate input and pausing along the way. Each frame Update refits the camera, holds or
 * releases the timers, and passes the pointer either to normal play or to the armed booster, whose
 * widgets are borrowed from the HUD.
 */
#include "level/GameScene.h"

#include "presentation/StartupSettings.h"

#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/GameLoop.h"
#include "engine/render/Camera.h"
#include "board/EndOfLevel.h"
#include "level/LevelSession.h"
#include "level/popups/LevelPopups.h"
#include "presentation/LocalizationManager.h"
#include "presentation/SceneRegistry.h"
#include "presentation/SoundManager.h"

#include <algorithm>

namespace Cordelo::Game::Scenes {

using Common::LimitType;
using Core::PreferenceStore;
namespace Keys = Common::PreferenceKeys;

namespace {

/// The tutorial's overlay is the one popup under which the board still takes input.
bool IsTutorialOverlay(const Core::Popup* popup)
{
    // A search from the back limited to position 0 can match at the front alone, so this is a
    // prefix test: a path that merely contains the text further on does not count.
    return popup && popup->TemplatePath().rfind("Popups/Tutorial", 0) == 0;
}

/// Popups the player opens to step away from the board mid-level: while one is open the level's
/// clock and the idle hint stand still.
bool PausesPlay(const Core::Popup* popup)
{
    if (!popup) {
        return false;
    }
    // The list is exact. Another popup that should stop the clock must be added here, or the
    // level's time runs on beneath it.
    const std::string& path = popup->TemplatePath();
    return path == "Popups/InGameSettingsPopup" || path == "Popups/ExitGamePopup" || path == "Popups/BuyBoostersPopup";
}

/// Canvas units the HUD takes: the top bar's height in portrait, the side column's width in
/// landscape (with their margins).
constexpr float HudPortraitHeight = 440.0f;
constexpr float HudLandscapeWidth = 720.0f;
/// Canvas units the booster bar takes at the bottom in portrait.
constexpr float BoosterBarPortraitHeight = 250.0f;
/// Booster mode's overlay fades in and out in these times.
constexpr double BoosterOverlayFadeIn = 0.4;
constexpr double BoosterOverlayFadeOut = 0.2;

} // namespace

// ---- Construction -------------------------------------------------------------------------------

GameScene::GameScene() : BaseScene("GameScene")
{
    // RegisterGameScene makes the same call; repeating it here covers a scene constructed without
    // the registry, so registering twice has to stay harmless.
    Popups::RegisterLevelPopups();
    BuildScene();
}

GameScene::~GameScene()
{
    // The board outlives this body (children go after it); it must not call a half-gone scene.
    if (gameBoard) {
        gameBoard->SetHost(nullptr);
        gameBoard->SetGameUi(nullptr);
        gameBoard->SetBoosterBar(nullptr);
    }
}

void GameScene::BuildScene()
{
    // The scene's tree owns the board and the HUD; the pointers kept here are borrowed. The host
    // is set straight away, so it is in place before a level is built.
    gameBoard = &CreateChild<Common::GameBoard>();
    gameBoard->SetHost(this);
    gameUi = &CreateChild<UI::GameUi>();
    gameBoard->SetGameUi(gameUi);
    if (canvas) {
        // Popups and banners above the HUD.
        // Its width-or-height match, and the HUD's, come from the configuration once it is read.
        canvas->referenceResolution = {1080.0f, 1920.0f};
        canvas->sortingOrder = 10;
    }
    if (gameUi->settingsButton) {
        gameUi->settingsButton->onClick.Add([this] { OnPauseButtonPressed(); });
    }
    gameBoard->SetBoosterBar(gameUi->boosterBar);
    ingameBoosterPanel = gameUi->ingameBoosterPanel;
    ingameBoosterTitleText = gameUi->ingameBoosterTitleText;
    ingameBoosterDescText = gameUi->ingameBoosterDescText;
    disableBoosterModeButton = gameUi->disableBoosterModeButton;
    if (disableBoosterModeButton) {
        disableBoosterModeButton->onClick.Add([this] {
            // The check keeps a press outside booster mode from replaying the fade-out and the
            // closing sound.
            if (boosterMode) {
                DisableBoosterMode();
            }
        });
    }
    // The main camera is shared, so it is replaced by a fresh one and no setting of an earlier
    // scene carries over. FitCamera sets its size and position once a board exists.
    Core::Camera::Main() = Core::Camera();
    Core::Camera::Main().background = Core::Color::FromHex(0xF7C1D9);
    SetUpdateEnabled(true);
}

void GameScene::StartLoader() { Common::LevelSession::Current().StartRun(); }

// The order matters: the level must be built before FitCamera, which gives up while the board has
// no width, and before ExpectScoreRises and StartLayout, which read the board's configuration. A
// failed load is logged and the remaining steps still run, whereas StartWithLevel stops.
void GameScene::Start()
{
    StartLoader();
    gameBoard->InitializeObjectPools();
    if (!gameBoard->LoadLevel()) {
        Core::Log::Error("GameScene: level " + std::to_string(LastSelectedLevel()) + " could not be built");
    }
    gameUi->ExpectScoreRises(gameBoard->gameConfig);
    StartLayout();
    FitCamera();
    Core::PlayMusic::Play("GameScene");
    OpenStartPopup();
}

// Takes the level and its configuration from the caller, where Start has the board load them. The
// configuration goes in before the level is built. When this returns false, no layout has been
// made and no popup opened. Unlike Start, it plays no music.
bool GameScene::StartWithLevel(Common::Level newLevel, Common::GameConfiguration configuration)
{
    StartLoader();
    gameBoard->InitializeObjectPools();
    gameBoard->SetGameConfiguration(std::move(configuration));
    if (!gameBoard->BuildLevel(std::move(newLevel))) {
        return false;
    }
    gameUi->ExpectScoreRises(gameBoard->gameConfig);
    StartLayout();
    FitCamera();
    OpenStartPopup();
    return true;
}

void GameScene::StartLayout()
{
    // The layout manager is made once per scene; the guard keeps a second start from adding
    // another over the same canvases.
    if (layoutManager) {
        return;
    }
    std::vector<Core::Ui::Canvas*> canvases{canvas};
    std::vector<Core::Node*> landscapeOnly;
    if (gameUi) {
        canvases.push_back(gameUi);
        if (gameUi->bannerSlot) {
            landscapeOnly.push_back(gameUi->bannerSlot);
        }
    }
    layoutManager = &Core::StartSceneLayout(*this, canvases, gameBoard->gameConfig, landscapeOnly);
}

// ---- Flow ---------------------------------------------------------------------------------------

void GameScene::OpenStartPopup()
{
    const int levelId = CurrentLevel().id;
    // RestartGame comes through here too, so each new attempt is reported as a start.
    Common::LevelSession::Current().ReportLevelStart(levelId);
    // Without its reminder the level would never start; play starts at once instead.
    if (!Core::Resources::Exists("Popups/LevelGoalsPopup")) {
        Core::Log::Error("GameScene: Popups/LevelGoalsPopup is missing; play starts without the goals reminder");
        StartGame();
        return;
    }
    OpenPopup<Popups::LevelGoalsPopup>(
        "Popups/LevelGoalsPopup",
        [this](Popups::LevelGoalsPopup* popup) {
            if (popup) {
                popup->SetGoals(gameBoard->level.goals);
            }
        },
        true, 0.0);
}

void GameScene::StartGame()
{
    if (gameStarted) {
        return;
    }
    // Set before the board starts, so a call back from the board already finds the level running.
    // A second call does nothing until RestartGame clears the flag.
    gameStarted = true;
    gameBoard->StartGame();
}

void GameScene::CheckEndGame()
{
    if (gameFinished) {
        return;
    }
    const Common::Level& level = CurrentLevel();
    // The one decision the headless game takes too (board/EndOfLevel).
    const Common::EndOfLevelDecision decision = Common::DecideEndOfLevel(*gameBoard);
    // Both answers can be true at once, as when the last move meets the goals: the win branch is
    // then taken and no offer is made, though EndGame has run twice, which the board must
    // tolerate. With the limit alone reached, this call sets gameFinished and so leads to the else
    // branch below. With neither, gameFinished is still false and play goes on.
    if (decision.limitReached) {
        EndGame();
    }
    if (decision.won) {
        EndGame();
        Common::LevelSession::Current().SetUnlockedNextLevel(UnlockNextLevel(level.id));
        // The moves left become special candies and go off; the board then opens the win popup.
        gameBoard->AwardSpecialCandies();
    } else if (gameFinished) {
        StartRoutine(OpenNoMovesOrTimePopupAsync());
    }
}

void GameScene::EndGame()
{
    // An armed booster is put down: its overlay and cancel button must not stay over the popups.
    if (boosterMode) {
        DisableBoosterMode();
    }
    gameFinished = true;
    gameBoard->EndGame();
}

void GameScene::OpenWinPopup()
{
    const Common::Level& level = CurrentLevel();
    const int score = gameBoard->gameState.score;
    // Stored before the popup opens, so a popup that fails to open loses nothing that was won.
    const WinResult result = StoreWin(level.id, score, level.score1, level.score2, level.score3);
    Common::LevelSession::Current().ReportLevelComplete(level.id, score);
    const int levelId = level.id;
    // The callback gets copies of the result, level number and score, so the popup shows what was
    // stored even if the board changes before it runs. The goal elements are fetched from the HUD
    // at that moment.
    OpenPopup<Popups::WinPopup>(
        "Popups/WinPopup",
        [this, result, levelId, score](Popups::WinPopup* popup) {
            if (!popup) {
                return;
            }
            popup->SetStars(result.stars);
            popup->SetLevel(levelId);
            popup->SetScore(score);
            popup->SetGoals(gameUi->GoalElements());
        },
        true, 0.0);
}

Core::Routine GameScene::OpenNoMovesOrTimePopupAsync()
{
    co_await Core::WaitForSeconds(LevelPlay::EndGamePopupDelay);
    OpenNoMovesOrTimePopup();
}

void GameScene::OpenNoMovesOrTimePopup()
{
    // The level has already ended and takes no input, so with no popup to lead out of it the
    // player would be stuck; going straight to the loss keeps the flow moving.
    if (!Core::Resources::Exists("Popups/NoMovesOrTimePopup")) {
        Core::Log::Error("GameScene: Popups/NoMovesOrTimePopup is missing; the level is lost without the offer");
        OpenLosePopup();
        return;
    }
    OpenPopup<Popups::NoMovesOrTimePopup>(
        "Popups/NoMovesOrTimePopup",
        [this](Popups::NoMovesOrTimePopup* popup) {
            if (popup) {
                popup->SetGameScene(this);
            }
        },
        true, 0.0);
}

void GameScene::OpenLosePopup()
{
    gameBoard->DestroyProperties();
    // Each call takes a life and reports a failure, so a lost level must come through here exactly
    // once.
    Popups::TakeLife();
    const int levelId = CurrentLevel().id;
    const int score = gameBoard->gameState.score;
    OpenPopup<Popups::LosePopup>(
        "Popups/LosePopup",
        [this, levelId, score](Popups::LosePopup* popup) {
            if (!popup) {
                return;
            }
            popup->SetLevel(levelId);
            popup->SetScore(score);
            popup->SetGoals(gameUi->GoalElements());
        },
        true, 0.0);
    Common::LevelSession::Current().ReportLevelFail(levelId, score);
}

void GameScene::Continue()
{
    // Cleared before the board resumes, so that input and CheckEndGame work again. gameStarted
    // stays true: the same attempt goes on, without the goals popup or another StartGame.
    gameFinished = false;
    gameBoard->Continue();
}

void GameScene::RestartGame()
{
    // Both flags must be down before the goals popup opens: StartGame ignores a level already
    // started, and AcceptsInput refuses a finished one. The board is then ended directly, because
    // this class's EndGame would raise gameFinished again.
    gameStarted = false;
    gameFinished = false;
    // A timer still running would tick into the rebuilt level.
    gameBoard->EndGame();
    gameBoard->ResetLevelData();
    FitCamera();
    OpenStartPopup();
}

void GameScene::OnPauseButtonPressed()
{
    // While the goals show or the level has ended, the popup in front is one the flow waits on
    // (the goals, the offer, the win or lose popup); dismissing it would strand the level.
    if (!gameStarted || gameFinished) {
        return;
    }
    if (IsPopupOpen()) {
        // The same press also serves as "back": it closes an ordinary popup, but leaves the
        // tutorial's overlay alone, as that is part of play and closing it would cut the lesson
        // short.
        if (!IsTutorialOverlay(GetCurrentPopup())) {
            CloseCurrentPopup();
        }
        return;
    }
    OpenPopup<Popups::InGameSettingsPopup>("Popups/InGameSettingsPopup", {}, true, 0.0);
}

void GameScene::ShowComplimentText(UI::ComplimentType type)
{
    if (gameFinished || !canvas) {
        return;
    }
    UI::ComplimentText* text = nullptr;
    // Hidden texts are used again and a new one is made when all are still showing. Three
    // compliments at once make three texts; a fourth after they have hidden takes the first, so
    // the list grows no longer than the most shown together.
    for (UI::ComplimentText* existing : compliments) {
        if (!existing->IsActiveSelf()) {
            text = existing;
            break;
        }
    }
    // Over the board's upper part in portrait, right of the HUD column in landscape: an entry of
    // the layout manager, so a text still showing moves when the screen turns.
    const Core::LayoutModificationData place{nullptr, {0.0f, -150.0f}, {300.0f, 0.0f}};
    if (!text) {
        text = &canvas->CreateChild<UI::ComplimentText>();
        compliments.push_back(text);
        if (layoutManager) {
            layoutManager->layoutModifications.push_back({text, place.portraitPos, place.landscapePos});
        }
    }
    text->SetActive(true);
    // The place is set on each show, since the screen may have turned since a reused text was last
    // seen. Without a layout manager the orientation is checked directly.
    const bool landscape = layoutManager ? layoutManager->IsLandscape() : Core::LayoutManager::CheckOrientation();
    text->anchoredPosition = landscape ? place.landscapePos : place.portraitPos;
    text->SetComplimentType(type);
    text->StartRoutine(HideComplimentAfter(*text));
}

// The reference is held across the wait, so the text must still exist when the routine resumes.
// That holds as long as texts are hidden for reuse and not destroyed.
Core::Routine GameScene::HideComplimentAfter(UI::ComplimentText& text)
{
    co_await Core::WaitForSeconds(UI::ComplimentText::ShowTime);
    text.SetActive(false);
}

// ---- Input --------------------------------------------------------------------------------------

void GameScene::HoldTimersWhilePaused()
{
    bool paused = false;
    if (gameStarted && !gameFinished) {
        // Looks through all open popups and not just the front one, because a pausing popup may
        // lie under another that does not pause. Before the start and after the end the loop is
        // skipped and the timers are released. One of the two calls below is made each frame, so
        // both must bear repeating.
        for (std::size_t i = 0; i < PopupCount() && !paused; ++i) {
            paused = PausesPlay(PopupAt(i));
        }
    }
    if (paused) {
        gameBoard->PauseTimers();
    } else {
        gameBoard->ResumeTimers();
    }
}

bool GameScene::AcceptsInput() const
{
    if (!gameStarted || gameFinished) {
        return false;
    }
    // The current popup decides: one opened over the tutorial's overlay blocks the board until it
    // closes.
    return !IsPopupOpen() || IsTutorialOverlay(GetCurrentPopup());
}

void GameScene::FeedPointer()
{
    Common::BoardPointer& pointer = gameBoard->pointer;
    // Both flags describe a single frame and would repeat the press or release if not cleared. The
    // position is kept, so it holds the last known place in a frame without pointer events.
    pointer.pressedThisFrame = false;
    pointer.releasedThisFrame = false;
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const Core::Camera& camera = Core::Camera::Main();
    for (const Core::InputEvent& event : Core::Platform::FrameEvents()) {
        const bool pointerEvent = event.type == Core::InputEventType::PointerDown || event.type == Core::InputEventType::PointerMove ||
                                  event.type == Core::InputEventType::PointerUp;
        if (!pointerEvent) {
            continue;
        }
        // A press the UI took (a HUD button) is not the board's; a release always ends a drag.
        if (event.handledByUi && event.type != Core::InputEventType::PointerUp) {
            continue;
        }
        pointer.worldPosition = camera.ScreenToWorldPoint(event.position, screen);
        // pointerDown pairs a release with a press the board has seen. Lifting a finger after
        // pressing a HUD button, or after a popup has cancelled the drag, therefore sets no
        // release. A press and release inside one frame set both flags, with the position of the
        // later event.
        if (event.type == Core::InputEventType::PointerDown) {
            pointer.pressedThisFrame = true;
            pointerDown = true;
        } else if (event.type == Core::InputEventType::PointerUp && pointerDown) {
            pointer.releasedThisFrame = true;
            pointerDown = false;
        }
    }
}

void GameScene::Update(float deltaTime)
{
    BaseScene::Update(deltaTime);
    // Runs before FeedPointer, which turns screen points into world points through this camera;
    // the other way round, a touch in the frame of a resize would land on the wrong cell.
    // Refitting each frame also means that a resize needs no event of its own.
    FitCamera();
    HoldTimersWhilePaused();
    if (!AcceptsInput()) {
        // A drag begun before a popup opened does not carry on under it.
        pointerDown = false;
        gameBoard->drag = false;
        gameBoard->selectedTile.Reset();
        gameBoard->ClearTapSelection();
        return;
    }
    FeedPointer();
    // An armed booster takes the pointer for itself: HandleInput is not reached, so one press
    // cannot both use the booster and start a swap. The widgets are placed again each frame to
    // follow the HUD when its layout changes.
    if (boosterMode && currentBoosterButton) {
        PlaceBoosterModeWidgets();
        if (currentBoosterButton->boosterType == Common::BoosterType::Switch) {
            gameBoard->HandleSwitchBoosterInput(currentBoosterButton);
        } else {
            gameBoard->HandleBoosterInput(currentBoosterButton);
        }
        return;
    }
    gameBoard->HandleInput();
}

// ---- Booster mode -------------------------------------------------------------------------------

namespace {

/// Moves a widget to the end of `parent`'s children at scale 1, so it is drawn over them.
void MoveOnTop(Core::Node& node, Core::Node& parent)
{
    node.SetParent(parent);
    node.localScale = {1.0f, 1.0f};
    node.drawOrder = 1000;
}

// Null when no game loop is current; both fades then return without touching the overlay.
Core::TweenManager* Tweens()
{
    Core::GameLoop* loop = Core::GameLoop::Current();
    return loop ? &loop->Tweens() : nullptr;
}

} // namespace

void GameScene::EnableBoosterMode(UI::BuyBoosterButton* button)
{
    if (!button) {
        return;
    }
    const bool underTutorial = IsPopupOpen() && IsTutorialOverlay(GetCurrentPopup());
    // Remembered so that going from one armed booster straight to another changes the button and
    // the texts without replaying the fade.
    const bool wasOn = boosterMode;
    boosterMode = true;
    currentBoosterButton = button;
    // A press on the board begun before the booster was armed is not the booster's.
    gameBoard->drag = false;
    gameBoard->selectedTile.Reset();
    if (!wasOn) {
        FadeInInGameBoosterOverlay();
    }
    gameBoard->OnBoosterModeEnabled();

    const Common::BoosterType type = button->boosterType;
    std::string title;
    std::string description;
    // For a type that is not used in a level both strings stay empty, which wipes the previous
    // booster's name and description from the overlay.
    if (Common::IsInLevelBooster(type)) {
        const Common::BoosterTexts texts = Common::TextsOf(type);
        auto& localization = Localization::LocalizationManager::Instance();
        title = localization.Localize(texts.titleKey, texts.title);
        description = localization.Localize(texts.descriptionKey, texts.description);
    }
    if (ingameBoosterTitleText) {
        ingameBoosterTitleText->text = title;
    }
    if (ingameBoosterDescText) {
        ingameBoosterDescText->text = description;
    }

    Core::Node* sceneCanvas = canvas;
    // The scene's canvas is drawn above the HUD, so the cancel button is moved there to stay
    // visible over the darkening panel or the tutorial.
    if (disableBoosterModeButton && sceneCanvas) {
        MoveOnTop(*disableBoosterModeButton, *sceneCanvas);
    }
    // In the HUD the texts would lie beneath the tutorial's overlay, so they join the scene's
    // canvas in that case alone.
    Core::Node* textParent = underTutorial ? sceneCanvas : static_cast<Core::Node*>(gameUi);
    if (underTutorial) {
        // The tutorial shows its own darkening; the names stand above it, the button only shows.
        if (disableBoosterModeButton) {
            disableBoosterModeButton->SetInteractable(false);
        }
        if (ingameBoosterPanel) {
            ingameBoosterPanel->SetActive(false);
        }
    } else {
        if (disableBoosterModeButton) {
            disableBoosterModeButton->SetInteractable(true);
        }
        if (ingameBoosterPanel) {
            ingameBoosterPanel->SetActive(true);
        }
    }
    for (Core::Ui::Text* text : {ingameBoosterTitleText, ingameBoosterDescText}) {
        if (text && textParent) {
            MoveOnTop(*text, *textParent);
        }
    }
    // Follows the moves above, so the widgets are placed under the parents they now have.
    PlaceBoosterModeWidgets();
    if (disableBoosterModeButton) {
        disableBoosterModeButton->SetActive(true);
    }
    PlaySound("PopupOpen", false);
}

// Reverses EnableBoosterMode, both for the cancel button and when the level ends. The button
// returns to the HUD and is made interactive again, as the tutorial may have locked it. The two
// texts stay where they are: they fade to nothing, and the next EnableBoosterMode chooses their
// parent anew.
void GameScene::DisableBoosterMode()
{
    if (disableBoosterModeButton) {
        if (gameUi) {
            MoveOnTop(*disableBoosterModeButton, *gameUi);
        }
        disableBoosterModeButton->SetInteractable(true);
        disableBoosterModeButton->SetActive(false);
    }
    // The mode and the button are cleared before the board is told, so a call back from it finds
    // no booster armed.
    boosterMode = false;
    currentBoosterButton = nullptr;
    FadeOutInGameBoosterOverlay();
    gameBoard->OnBoosterModeDisabled();
    PlaySound("PopupClose", false);
}

void GameScene::PlaceBoosterModeWidgets()
{
    if (!gameUi) {
        return;
    }
    if (disableBoosterModeButton && gameUi->settingsButton) {
        UI::PlaceOver(*disableBoosterModeButton, *gameUi->settingsButton);
    }
    if (ingameBoosterTitleText && gameUi->boosterTitlePlace) {
        UI::PlaceOver(*ingameBoosterTitleText, *gameUi->boosterTitlePlace);
    }
    if (ingameBoosterDescText && gameUi->boosterDescPlace) {
        UI::PlaceOver(*ingameBoosterDescText, *gameUi->boosterDescPlace);
    }
}

void GameScene::FadeInInGameBoosterOverlay()
{
    Core::TweenManager* tweens = Tweens();
    if (!ingameBoosterPanel || !ingameBoosterTitleText || !ingameBoosterDescText || !tweens) {
        return;
    }
    // Both fades keep their tween in the same id, so starting one stops the other. Left running,
    // the two would write different opacities to the same widgets in each frame. The panel begins
    // to catch the pointer once it is fully shown.
    tweens->Cancel(ingameBoosterBgTweenId);
    ingameBoosterBgTweenId = tweens->Value(0.0f, 1.0f, BoosterOverlayFadeIn, Core::Ease::Linear,
                                           [this](float value) {
                                               ingameBoosterPanel->opacity = value;
                                               ingameBoosterTitleText->opacity = value;
                                               ingameBoosterDescText->opacity = value;
                                           })
                                 .OnComplete([this] { ingameBoosterPanel->raycastTarget = true; })
                                 .SetOwner(*this);
}

void GameScene::FadeOutInGameBoosterOverlay()
{
    Core::TweenManager* tweens = Tweens();
    if (!ingameBoosterPanel || !ingameBoosterTitleText || !ingameBoosterDescText || !tweens) {
        return;
    }
    // Stops a fade-in that is still running, and with it the completion step that would make the
    // panel catch the pointer after booster mode has ended.
    tweens->Cancel(ingameBoosterBgTweenId);
    ingameBoosterBgTweenId = tweens->Value(1.0f, 0.0f, BoosterOverlayFadeOut, Core::Ease::Linear,
                                           [this](float value) {
                                               ingameBoosterPanel->opacity = value;
                                               ingameBoosterTitleText->opacity = value;
                                               ingameBoosterDescText->opacity = value;
                                           })
                                 .OnComplete([this] { ingameBoosterPanel->raycastTarget = false; })
                                 .SetOwner(*this);
}

void GameScene::FitCamera()
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    // A window without area or a board not yet built would lead to a division by zero or an empty
    // fit, so the camera keeps its last values.
    if (screen.width <= 0 || screen.height <= 0 || gameBoard->Width() <= 0) {
        return;
    }
    Core::Camera& camera = Core::Camera::Main();
    const float aspect = Core::Camera::Aspect(screen);
    const float boardWidth = gameBoard->tileW * static_cast<float>(gameBoard->Width());
    const float boardHeight = gameBoard->tileH * static_cast<float>(gameBoard->Height());
    const Core::Vec2 center = gameBoard->GetCenter();
    const float hudScale = gameUi ? gameUi->ScaleFor(screen) : 1.0f;
    constexpr float Margin = 0.03f;
    if (screen.width > screen.height) {
        // The cap at half the screen keeps freeWidth at 0.47 or more, so the division below stays
        // sound on a narrow window. At 1920 by 1080 and scale 1 the column takes 720 / 1920 =
        // 0.375, which leaves 0.595 for the board.
        const float hudFraction = std::min(HudLandscapeWidth * hudScale / static_cast<float>(screen.width), 0.5f);
        const float freeWidth = 1.0f - hudFraction - Margin;
        // The size is half the visible height, and the larger need wins so that the board fits
        // both ways. Continuing the example with a board 11.7 units square, the width asks for
        // about 5.53 and the height for 11.7 / 1.88, about 6.22, so the height decides.
        const float size = std::max(boardWidth / (2.0f * aspect * freeWidth), boardHeight / (2.0f * (1.0f - 2.0f * Margin)));
        camera.orthographicSize = std::max(size, 0.1f);
        // The board sits in the middle of the part right of the HUD column.
        camera.position = {center.x - hudFraction * camera.orthographicSize * aspect, center.y};
    } else {
        // The two caps leave at least 1 - 0.5 - 0.25 - 0.03 = 0.22 of the height free. At 1080 by
        // 1920 and scale 1 the HUD takes about 0.229 and the booster bar 0.130, which leaves
        // 0.611.
        const float hudFraction = std::min(HudPortraitHeight * hudScale / static_cast<float>(screen.height), 0.5f);
        const float barFraction = std::min(BoosterBarPortraitHeight * hudScale / static_cast<float>(screen.height), 0.25f);
        const float freeHeight = 1.0f - hudFraction - barFraction - Margin;
        // In that example a board 11.7 units square needs about 9.58 for its height but 11.06 for
        // its width, so here the width decides.
        const float size = std::max(boardHeight / (2.0f * freeHeight), boardWidth / (2.0f * aspect * (1.0f - 2.0f * Margin)));
        // Raising the camera lowers the board on the screen, away from the taller HUD: with the
        // numbers above, by (0.229 - 0.130 - 0.03) * 11.06, about 0.76 units.
        camera.orthographicSize = std::max(size, 0.1f);
        // The board sits in the middle of the part between the HUD bar and the booster bar.
        camera.position = {center.x, center.y + (hudFraction - barFraction - Margin) * camera.orthographicSize};
    }
}

// ---- What the board asks --------------------------------------------------------------------------

int GameScene::LastSelectedLevel() const
{
    return Common::LevelSession::Current().SelectedLevel();
}

bool GameScene::HasPendingTutorial(int levelId) const
{
    // A scene without a tutorial answers no for each level.
    return levelTutorial && levelTutorial->HasPendingTutorial(levelId);
}

void GameScene::PlaySound(std::string_view name, bool loop)
{
    // Without a sound manager the effect goes straight to the platform's audio, so the scene does
    // not depend on one having been created.
    if (Core::SoundManager::instance) {
        Core::SoundManager::instance->PlaySound(name, loop);
    } else {
        Core::Platform::Audio().PlayEffect(name, loop);
    }
}

void GameScene::OpenPopup(std::string_view path)
{
    // The caller gives just a path, so the popup opens as the base type with an empty callback and
    // receives no level data from here.
    OpenPopup<Core::Popup>(std::string(path), {}, true, 0.0);
}

// Has to run before RegisterGameSceneInput, which looks up the factory stored under this name in
// order to wrap it.
void RegisterGameScene()
{
    Popups::RegisterLevelPopups();
    Core::SceneRegistry::Register("GameScene", [] { return std::make_unique<GameScene>(); });
}

} // namespace Cordelo::Game::Scenes
