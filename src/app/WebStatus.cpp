#ifdef __EMSCRIPTEN__

#include "app/WebStatus.h"

#include "data/PreferenceKeys.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/GameLoop.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "engine/web/WebPlatform.h"
#include "level/GameScene.h"
#include "presentation/BaseScene.h"
#include "presentation/Popup.h"
#include "tutorial/TutorialPopup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Cordelo::App::Web {

namespace {

using nlohmann::json;

/// The buttons a player can press under `root`: active, interactable, not hidden behind an
/// inactive parent (inactive subtrees, such as the pools' spare pieces, are not walked).
void CollectButtons(const Core::Node& root, json& buttons)
{
    for (const auto& child : root.Children()) {
        if (!child->IsActiveSelf() || child->IsDestroyPending()) {
            continue;
        }
        if (const auto* button = dynamic_cast<const Core::Ui::Button*>(child.get());
            button && button->IsInteractable() && !child->name.empty() && !buttons.contains(child->name)) {
            const Core::PixelRect rect = button->ScreenRect();
            buttons[child->name] = {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
        }
        CollectButtons(*child, buttons);
    }
}

json DescribeButtons(const Core::BaseScene* scene)
{
    json buttons = json::object();
    if (!scene) {
        return buttons;
    }
    const Core::Popup* popup = scene->GetCurrentPopup();
    CollectButtons(popup ? static_cast<const Core::Node&>(*popup) : *scene, buttons);
    return buttons;
}

/// The first listed move of two pieces that are both on the board, as a drag between their
/// centres on the screen, through the same camera mapping the scene reads the pointer with. A
/// move whose first piece lies under a widget that takes the pointer (a popup still closing) is
/// passed over: the press would not reach the board.
json DescribeSwap(const Game::Common::GameBoard& board)
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const Core::Camera& camera = Core::Camera::Main();
    Core::GameLoop* loop = Core::GameLoop::Current();
    // Under the tutorial the board takes only the shown swap, or none at all.
    std::vector<Game::Common::GameBoard::Swap> shown;
    if (board.enabledTiles) {
        if (board.enabledTiles->size() == 2) {
            shown.push_back({(*board.enabledTiles)[0], (*board.enabledTiles)[1]});
        }
    }
    for (const Game::Common::GameBoard::Swap& swap : board.enabledTiles ? shown : board.possibleSwaps) {
        if (!swap.tileA || !swap.tileB || board.FindTileIndex(swap.tileA) < 0 || board.FindTileIndex(swap.tileB) < 0) {
            continue;
        }
        const Core::Vec2 from = camera.WorldToScreenPoint(swap.tileA->localPosition, screen);
        const Core::Vec2 to = camera.WorldToScreenPoint(swap.tileB->localPosition, screen);
        if (!loop || Core::Ui::UiSystem::Instance().Raycast(from, *loop)) {
            continue;
        }
        return {{"fromX", from.x}, {"fromY", from.y}, {"toX", to.x}, {"toY", to.y}};
    }
    return nullptr;
}

json DescribeLevel(const Core::BaseScene* scene)
{
    const auto* game = dynamic_cast<const Game::Scenes::GameScene*>(scene);
    if (!game || !game->gameBoard) {
        return nullptr;
    }
    const Game::Common::GameBoard& board = *game->gameBoard;
    const bool settled = game->AcceptsInput() && !game->boosterMode && !board.InputLocked() && !board.CurrentlySwapping() &&
                         !board.CurrentlyAwarding() && !board.GeneratingCombo();
    return {{"number", board.level.id},
            {"score", board.gameState.score},
            {"moves", board.currentLimit},
            {"started", game->gameStarted},
            {"finished", game->gameFinished},
            {"settled", settled},
            {"swap", settled ? DescribeSwap(board) : json(nullptr)}};
}

json DescribePlayer()
{
    const Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    const int nextLevel = Game::Common::HasFinishedALevel(store) ? Game::Common::ReadNextLevel(store) : 0;
    json stars = json::object();
    for (int level = 1; level <= std::max(nextLevel, 1); ++level) {
        stars[std::to_string(level)] = Game::Common::ReadLevelStars(store, level);
    }
    return {{"lives", Game::Common::ReadLives(store)},
            {"nextLevel", nextLevel},
            {"coins", Game::Common::ReadCoins(store)},
            {"stars", stars}};
}

/// The tutorial's step in front: its number, what ends it and the cells the board takes.
json DescribeTutorial(const Core::Popup* popup)
{
    const auto* overlay = dynamic_cast<const Game::Tutorial::TutorialPopup*>(popup);
    if (!overlay || !overlay->Controller() || overlay->Controller()->Finished()) {
        return nullptr;
    }
    const Game::Common::TutorialStep& step = overlay->Controller()->Step();
    json cells = json::array();
    for (const Game::Common::TutorialCell& cell : step.enabledTiles) {
        cells.push_back({cell.x, cell.y});
    }
    return {{"step", overlay->CurrentStep()},
            {"trigger", std::string(Game::Common::MemberName(step.stepTrigger))},
            {"enabledCells", cells}};
}

/// Sends an entry only when its text changed: the page parses it, which is not free every frame.
void Send(const char* key, const json& value)
{
    static std::unordered_map<std::string, std::string> sent;
    std::string text = value.dump();
    std::string& last = sent[key];
    if (text != last) {
        Core::Web::SetStatusJson(key, text);
        last = std::move(text);
    }
}

} // namespace

void ReportGameStatus()
{
    const Core::BaseScene* scene = Core::BaseScene::Current();
    const Core::Popup* popup = scene ? scene->GetCurrentPopup() : nullptr;
    Send("popup", popup ? json(popup->TemplatePath()) : json(""));
    Send("buttons", DescribeButtons(scene));
    Send("level", DescribeLevel(scene));
    Send("tutorial", DescribeTutorial(popup));
    Send("player", DescribePlayer());
}

} // namespace Cordelo::App::Web

#endif // __EMSCRIPTEN__
