#include "input/GameplayManager.h"

#include "engine/ui/UiSystem.h"
#include "input/GameModuleActions.h"
#include "input/NavigationManager.h"
#include "level/BoosterBar.h"
#include "level/GameScene.h"
#include "level/Hud.h"
#include "level/TutorialControls.h"
#include "presentation/Popup.h"
#include "presentation/SceneRegistry.h"
#include "engine/Log.h"

#include <tuple>

namespace Cordelo::Game::Actions {

using Scenes::GameScene;
using Scenes::ITutorialControls;

namespace {

constexpr int Index(BoardDirection direction) { return static_cast<int>(direction); }

/// The cell one step that way (the rows count from the top, so up is one row less).
std::pair<int, int> Step(int x, int y, BoardDirection direction)
{
    switch (direction) {
    case BoardDirection::Left: return {x - 1, y};
    case BoardDirection::Right: return {x + 1, y};
    case BoardDirection::Up: return {x, y - 1};
    case BoardDirection::Down: return {x, y + 1};
    }
    return {x, y};
}

/// The tutorial's overlay when it is the front popup.
ITutorialControls* FrontTutorial(const GameScene& scene)
{
    return scene.IsPopupOpen() ? dynamic_cast<ITutorialControls*>(scene.GetCurrentPopup()) : nullptr;
}

} // namespace

bool GameplayCommands::Any() const
{
    auto any = [](const std::array<bool, 4>& pressed) { return pressed[0] || pressed[1] || pressed[2] || pressed[3]; };
    return use || cancel || any(boosters) || any(swap) || any(move);
}

GameplayManager* GameplayManager::instance = nullptr;

GameplayManager::GameplayManager(GameScene& scene) : Node("GameplayManager"), gameScene(&scene)
{
    instance = this;
    tileIndicator = &CreateChild<TileIndicator>();
    SetUpdateEnabled(true);
}

GameplayManager::~GameplayManager()
{
    if (instance == this) {
        instance = nullptr;
    }
    // The menus of the next scene are walked with the keys again.
    Core::Ui::UiSystem::Instance().navigationEnabled = true;
}

GameplayCommands GameplayManager::ReadCommands()
{
    GameplayCommands commands;
    const GameModuleActionAdapter* adapter = GameModuleActionAdapter::instance;
    if (!adapter || !adapter->actions) {
        return commands;
    }
    const GameModuleActions& actions = *adapter->actions;
    commands.use = actions.Use.WasPressedThisFrame();
    commands.cancel = actions.Cancel.WasPressedThisFrame();
    for (int index = 0; index < 4; ++index) {
        const Core::InputAction* booster = actions.BoosterAction(index + 1);
        commands.boosters[static_cast<std::size_t>(index)] = booster && booster->WasPressedThisFrame();
    }
    auto directions = [](const Core::FilteredTwoAxis& filtered, std::array<bool, 4>& pressed) {
        pressed[Index(BoardDirection::Left)] = filtered.WasPressed(Core::StepDirection::Left);
        pressed[Index(BoardDirection::Right)] = filtered.WasPressed(Core::StepDirection::Right);
        pressed[Index(BoardDirection::Up)] = filtered.WasPressed(Core::StepDirection::Up);
        pressed[Index(BoardDirection::Down)] = filtered.WasPressed(Core::StepDirection::Down);
    };
    directions(actions.SwapFiltered, commands.swap);
    directions(actions.MoveFiltered, commands.move);
    return commands;
}

void GameplayManager::Update(float deltaTime)
{
    (void)deltaTime;
    Process(ReadCommands());
}

// ---- The indicator's cell -------------------------------------------------------------------------

bool GameplayManager::IsHole(int x, int y) const
{
    return gameScene->gameBoard->IsHole(x, y);
}

void GameplayManager::MoveToFirstCell()
{
    const Common::GameBoard& board = *gameScene->gameBoard;
    tileIndexI = 0;
    tileIndexJ = 0;
    for (int y = 0; y < board.Height(); ++y) {
        for (int x = 0; x < board.Width(); ++x) {
            if (!IsHole(x, y)) {
                tileIndexI = x;
                tileIndexJ = y;
                return;
            }
        }
    }
}

void GameplayManager::UpdateTileIndicator(bool show)
{
    const Common::GameBoard& board = *gameScene->gameBoard;
    const float width = static_cast<float>(board.Width());
    const float height = static_cast<float>(board.Height());
    constexpr float Spacing = TileIndicator::Spacing;
    const Core::Vec2 center = board.GetCenter();
    tileIndicator->localPosition = {Spacing * static_cast<float>(tileIndexI) - Spacing * (width - 1.0f) * 0.5f + center.x,
                                    -Spacing * static_cast<float>(tileIndexJ) + Spacing * (height - 1.0f) * 0.5f + center.y};
    if (show) {
        tileIndicator->Show();
    }
}

void GameplayManager::FindBoosterButtons()
{
    boosterButtons.fill(nullptr);
    if (!gameScene->gameUi || !gameScene->gameUi->boosterBar) {
        return;
    }
    const auto& buttons = gameScene->gameUi->boosterBar->GetButtons();
    for (std::size_t index = 0; index < buttons.size() && index < boosterButtons.size(); ++index) {
        boosterButtons[index] = buttons[index];
    }
}

void GameplayManager::FollowTutorial(ITutorialControls* tutorial)
{
    if (!tutorial) {
        followedTutorial = nullptr;
        followedStep = -1;
        return;
    }
    if (followedTutorial == tutorial && followedStep == tutorial->ShownStep()) {
        return;
    }
    followedTutorial = tutorial;
    followedStep = tutorial->ShownStep();
    // The step's own cell first: the swap it shows starts there, the booster it shows goes there.
    if (const auto cell = tutorial->FirstEnabledCell(); cell && gameScene->gameBoard->IsInside(cell->first, cell->second)) {
        tileIndexI = cell->first;
        tileIndexJ = cell->second;
        UpdateTileIndicator(tileIndicator->IsShown());
    }
}

// ---- The rules ------------------------------------------------------------------------------------

bool GameplayManager::Process(const GameplayCommands& commands)
{
    GameScene& scene = *gameScene;
    Common::GameBoard& board = *scene.gameBoard;
    // The scene's start built the board: the indicator goes to its first cell, once per shape (a
    // replay of the level keeps the cell).
    if (board.Width() > 0 && (board.Width() != placedWidth || board.Height() != placedHeight)) {
        placedWidth = board.Width();
        placedHeight = board.Height();
        MoveToFirstCell();
        FindBoosterButtons();
        UpdateTileIndicator(false);
    }
    // 1. Nothing before play starts.
    if (!scene.gameStarted || board.Width() <= 0) {
        return false;
    }
    // 2. After the end the popups have the keys: Cancel is their way back (the navigation
    // manager presses the front popup's back button: the offer declines, the win and lose
    // popups go to the map, the others close), and the board takes nothing more.
    if (scene.gameFinished) {
        SetNavigation(true);
        return false;
    }
    ITutorialControls* tutorial = FrontTutorial(scene);
    // 3. While a popup shows, the keys walk its buttons; the tutorial's overlay is the exception,
    // since the board stays in play under it.
    const bool popupInFront = scene.IsPopupOpen() && !tutorial;
    SetNavigation(popupInFront);
    // 4. ... and the board takes nothing from them.
    if (popupInFront) {
        return false;
    }
    FollowTutorial(tutorial);
    bool acted = false;
    if (commands.cancel) {
        // 5. Cancel backs out of booster mode, else pauses like the pause button.
        if (scene.boosterMode) {
            scene.DisableBoosterMode();
        } else if (!scene.IsPopupOpen()) {
            // (Under the tutorial's overlay there is no pausing, as with the pause button.)
            scene.OnPauseButtonPressed();
        }
        acted = true;
    } else if (commands.use) {
        // 6. Use: the tutorial's dialog waits for its continue; in booster mode the armed booster
        // goes off on the indicator's tile (the switch wants a direction instead).
        if (tutorial && tutorial->AnswerContinue()) {
            acted = true;
        } else if (scene.boosterMode && scene.currentBoosterButton &&
                   scene.currentBoosterButton->boosterType != Common::BoosterType::Switch) {
            if (Common::Tile* tile = board.GetTile(tileIndexI, tileIndexJ)) {
                board.HandleBoosterInput(scene.currentBoosterButton, tile);
                acted = true;
            }
        }
    }
    // 7. The booster keys.
    for (int index = 0; !acted && index < 4; ++index) {
        if (commands.boosters[static_cast<std::size_t>(index)]) {
            acted = PressBooster(index, tutorial);
        }
    }
    // 8. Swaps, then 9. moves, each left, right, up, down.
    for (BoardDirection direction : BoardDirections) {
        if (!acted && commands.swap[static_cast<std::size_t>(Index(direction))]) {
            acted = Swap(direction);
        }
    }
    for (BoardDirection direction : BoardDirections) {
        if (!acted && commands.move[static_cast<std::size_t>(Index(direction))]) {
            acted = Move(direction);
        }
    }
    if (acted) {
        UpdateTileIndicator(true);
    }
    return acted;
}

void GameplayManager::SetNavigation(bool enabled)
{
    if (NavigationManager* navigation = NavigationManager::instance) {
        navigation->SetNavigationEnabled(enabled);
    } else {
        Core::Ui::UiSystem::Instance().navigationEnabled = enabled;
    }
}

bool GameplayManager::PressBooster(int index, ITutorialControls* tutorial)
{
    UI::BuyBoosterButton* button = boosterButtons[static_cast<std::size_t>(index)];
    // A booster not unlocked yet has no button on the bar.
    if (!button || !button->IsActiveInHierarchy()) {
        return false;
    }
    GameScene& scene = *gameScene;
    if (tutorial) {
        // Under the tutorial only the booster it points at, and only to arm it.
        if (tutorial->PointedBoosterButton() != button || scene.boosterMode) {
            return false;
        }
        tutorial->PressPointedBooster();
        return true;
    }
    if (scene.boosterMode) {
        scene.DisableBoosterMode();
        return true;
    }
    // As if touched: the shop when none is owned, else booster mode.
    button->OnSubmit();
    return true;
}

bool GameplayManager::Swap(BoardDirection direction)
{
    GameScene& scene = *gameScene;
    Common::GameBoard& board = *scene.gameBoard;
    const auto [x, y] = Step(tileIndexI, tileIndexJ, direction);
    Common::Tile* tile = board.GetTile(tileIndexI, tileIndexJ);
    Common::Tile* neighbour = board.GetTile(x, y);
    if (!board.IsInside(x, y) || !tile || !neighbour) {
        return false;
    }
    if (!scene.boosterMode) {
        if (!board.InputLocked() && !board.CurrentlySwapping() && !board.CurrentlyAwarding()) {
            board.HandleInput(tile, neighbour);
        }
    } else if (scene.currentBoosterButton && scene.currentBoosterButton->boosterType == Common::BoosterType::Switch) {
        board.HandleSwitchBoosterInput(scene.currentBoosterButton, tile, neighbour);
    }
    return true;
}

bool GameplayManager::Move(BoardDirection direction)
{
    const Common::GameBoard& board = *gameScene->gameBoard;
    // The nearest cell that way that is no hole; past the last one the indicator stays.
    auto [x, y] = Step(tileIndexI, tileIndexJ, direction);
    while (board.IsInside(x, y)) {
        if (!IsHole(x, y)) {
            tileIndexI = x;
            tileIndexJ = y;
            break;
        }
        std::tie(x, y) = Step(x, y, direction);
    }
    return true;
}

void RegisterGameplayInput()
{
    const Core::SceneRegistry::Factory built = Core::SceneRegistry::FactoryOf("GameScene");
    if (!built) {
        Core::Log::Error("Controller input: no \"GameScene\" is registered to play the board in");
        return;
    }
    Core::SceneRegistry::Register("GameScene", [built] {
        std::unique_ptr<Core::Node> node = built();
        if (auto* scene = dynamic_cast<GameScene*>(node.get())) {
            scene->CreateChild<GameplayManager>(*scene);
        }
        return node;
    });
}

} // namespace Cordelo::Game::Actions
