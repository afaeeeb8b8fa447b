/*
 * Takes a snapshot of the running game as JSON from the live scene, the board, the widget tree and
 * the preference store, and keeps nothing between calls. DescribeGame joins the sections, handing
 * the current scene and the popup in front to those that need them; a section with nothing to tell
 * gives null or an empty container. Buttons and widgets come from recursive walks of the node
 * tree. Board pieces are mapped through the main camera to screen points, and a point where a
 * widget would take the pointer is passed over.
 */
#include "app/GameStatus.h"

#include "board/EndOfLevel.h"
#include "data/PreferenceKeys.h"
#include "engine/GameLoop.h"
#include "engine/Platform.h"
#include "engine/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "level/GameScene.h"
#include "presentation/BaseScene.h"
#include "presentation/Popup.h"
#include "presentation/SceneRegistry.h"
#include "tutorial/TutorialPopup.h"
#include "input/GameplayManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Cordelo::App {

using nlohmann::json;

namespace {

json Rectangle(const Core::PixelRect& rect)
{
    return {{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

/// The buttons a player can press under `root`: active, interactable, not hidden behind an
/// inactive parent (inactive subtrees, such as the pools' spare pieces, are not walked).
void CollectButtons(const Core::Node& root, json& buttons)
{
    // The root itself is not tested, only what lies below it.
    for (const auto& child : root.Children()) {
        if (!child->IsActiveSelf() || child->IsDestroyPending()) {
            continue;
        }
        // The name becomes the JSON key, so unnamed buttons are left out and, of several with one
        // name, the first in depth-first order keeps the entry.
        if (const auto* button = dynamic_cast<const Core::Ui::Button*>(child.get());
            button && button->IsInteractable() && !child->name.empty() && !buttons.contains(child->name)) {
            buttons[child->name] = Rectangle(button->ScreenRect());
        }
        // Walked whether or not the child was listed, so buttons nested in other widgets are found
        // too.
        CollectButtons(*child, buttons);
    }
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
    // A set list of enabled tiles replaces the board's own moves altogether. Exactly two tiles
    // make one swap; with another number the list stays empty and the result is null.
    if (board.enabledTiles) {
        if (board.enabledTiles->size() == 2) {
            shown.push_back({(*board.enabledTiles)[0], (*board.enabledTiles)[1]});
        }
    }
    for (const Game::Common::GameBoard::Swap& swap : board.enabledTiles ? shown : board.PossibleSwaps()) {
        // A listed swap can hold a null tile or one that has no place on the board; a negative
        // index marks the latter.
        if (!swap.tileA || !swap.tileB || board.FindTileIndex(swap.tileA) < 0 || board.FindTileIndex(swap.tileB) < 0) {
            continue;
        }
        const Core::Vec2 from = camera.WorldToScreenPoint(swap.tileA->localPosition, screen);
        const Core::Vec2 to = camera.WorldToScreenPoint(swap.tileB->localPosition, screen);
        // Only the starting point is tested, since that is where the press lands. Without a
        // current loop no raycast can be made, so no swap is offered.
        if (!loop || Core::Ui::UiSystem::Instance().Raycast(from, *loop)) {
            continue;
        }
        // Indexes run row by row, so the remainder is the column and the quotient the row: on a
        // board 9 wide, index 23 is column 5, row 2.
        const int a = board.FindTileIndex(swap.tileA);
        const int b = board.FindTileIndex(swap.tileB);
        return {{"fromX", from.x},
                {"fromY", from.y},
                {"toX", to.x},
                {"toY", to.y},
                {"from", {a % board.Width(), a / board.Width()}},
                {"to", {b % board.Width(), b / board.Width()}}};
    }
    return nullptr;
}

/// The engine's kind of a widget, the most specific one known.
const char* WidgetKind(const Core::Ui::Widget& widget)
{
    // The first cast that succeeds decides, so a class derived from another one named here has to
    // be tested before its base.
    if (dynamic_cast<const Core::Ui::Canvas*>(&widget)) {
        return "Canvas";
    }
    if (dynamic_cast<const Core::Ui::Text*>(&widget)) {
        return "Text";
    }
    if (dynamic_cast<const Core::Ui::Button*>(&widget)) {
        return "Button";
    }
    if (dynamic_cast<const Core::Ui::Toggle*>(&widget)) {
        return "Toggle";
    }
    if (dynamic_cast<const Core::Ui::Slider*>(&widget)) {
        return "Slider";
    }
    if (dynamic_cast<const Core::Ui::Dropdown*>(&widget)) {
        return "Dropdown";
    }
    if (dynamic_cast<const Core::Ui::ScrollView*>(&widget)) {
        return "ScrollView";
    }
    if (dynamic_cast<const Core::Ui::Image*>(&widget)) {
        return "Image";
    }
    return "Widget";
}

/// The names from the widget's canvas down to it ("LevelGoalsPopup/Panel/Title").
std::string WidgetPath(const Core::Node& node)
{
    std::string path = node.name;
    // Climbs until it meets a canvas, whose own name is left out; a node with no canvas above it
    // gets the names of all its ancestors.
    for (const Core::Node* up = node.Parent(); up && !dynamic_cast<const Core::Ui::Canvas*>(up); up = up->Parent()) {
        path = up->name + "/" + path;
    }
    return path;
}

// Adds a node before its children, so the array follows the tree from parent to child. Nodes that
// are not widgets add no entry, but their children are still visited. Unlike CollectButtons, this
// tests the node it is given, so an inactive root yields nothing.
void CollectWidgets(const Core::Node& node, json& widgets)
{
    // A faded-out subtree is as good as hidden for a player; its children are not walked.
    if (!node.IsActiveSelf() || node.IsDestroyPending() || node.opacity <= 0.01f) {
        return;
    }
    if (const auto* widget = dynamic_cast<const Core::Ui::Widget*>(&node)) {
        json entry = {{"name", node.name}, {"path", WidgetPath(node)}, {"kind", WidgetKind(*widget)}};
        // Merges x, y, width and height into the entry itself rather than nesting a rectangle in
        // it.
        entry.update(Rectangle(widget->ScreenRect()));
        if (const auto* text = dynamic_cast<const Core::Ui::Text*>(widget)) {
            entry["text"] = text->text;
            // An empty text is not measured and counts as fitting. Otherwise the measured result
            // is used, or null when no measurement comes back, so a reader can tell "does not fit"
            // from "not known".
            const auto measured = text->text.empty() ? std::nullopt : text->MeasureOnScreen();
            entry["fits"] = text->text.empty() ? json(true) : measured ? json(measured->fits) : json(nullptr);
        }
        widgets.push_back(std::move(entry));
    }
    for (const auto& child : node.Children()) {
        CollectWidgets(*child, widgets);
    }
}

} // namespace

// A null scene gives an empty array.
json DescribePopups(const Core::BaseScene* scene)
{
    json popups = json::array();
    // Runs from the last popup to the first. The index is unsigned and stays one above the popup
    // read, so it can stop at zero without wrapping: three popups are read as 2, 1, 0.
    for (std::size_t index = scene ? scene->PopupCount() : 0; index > 0; --index) {
        if (const Core::Popup* popup = scene->PopupAt(index - 1)) {
            popups.push_back(popup->TemplatePath());
        }
    }
    return popups;
}

// An open popup replaces the scene as the root of the walk, so the scene's buttons are not listed
// while one is in front. Without a scene the object is empty.
json DescribeButtons(const Core::BaseScene* scene)
{
    json buttons = json::object();
    if (!scene) {
        return buttons;
    }
    // The cast gives both branches of the choice below the common type Node.
    const Core::Popup* popup = scene->GetCurrentPopup();
    CollectButtons(popup ? static_cast<const Core::Node&>(*popup) : *scene, buttons);
    return buttons;
}

/// The screen point of the first candy a tap would reach (none under a widget that takes the
/// pointer), for a booster's press.
json DescribePiece(const Game::Common::GameBoard& board)
{
    const Core::ScreenSize screen = Core::Platform::Window().Size();
    const Core::Camera& camera = Core::Camera::Main();
    Core::GameLoop* loop = Core::GameLoop::Current();
    for (const Game::Common::Tile* tile : board.GetTiles()) {
        // A moving candy is skipped because its screen point would soon be out of date.
        if (!tile || !tile->IsCandy() || tile->IsMoving()) {
            continue;
        }
        const Core::Vec2 at = camera.WorldToScreenPoint(tile->localPosition, screen);
        // The same test as in DescribeSwap: a point covered by a widget, or the lack of a loop,
        // rules the candy out.
        if (!loop || Core::Ui::UiSystem::Instance().Raycast(at, *loop)) {
            continue;
        }
        return {{"x", at.x}, {"y", at.y}};
    }
    return nullptr;
}

/// What the HUD's booster bar shows: each shown booster's count, or "more" when none is owned.
json DescribeBoosterBar(const Game::Scenes::GameScene& game)
{
    json bar = json::object();
    if (!game.gameUi || !game.gameUi->boosterBar) {
        return bar;
    }
    for (const Game::UI::BuyBoosterButton* button : game.gameUi->boosterBar->VisibleButtons()) {
        // A count is reported only while its group is active and has a text. It is the text on the
        // button, so it goes out as a string such as "3" and not as a number.
        const bool counted = button->amountGroup && button->amountGroup->IsActiveSelf() && button->amountText;
        bar[std::string(Game::Common::MemberName(button->boosterType))] = counted ? button->amountText->text : std::string("more");
    }
    return bar;
}

/// The tile indicator of a player without a pointer: its cell and whether it shows now.
json DescribeIndicator(const Game::Scenes::GameScene& game)
{
    const Game::Actions::GameplayManager* manager = Game::Actions::GameplayManager::instance;
    // The manager is a global instance, so it is matched against this scene before its indicator
    // is reported; one tied to another scene gives null.
    if (!manager || manager->gameScene != &game || !manager->tileIndicator) {
        return nullptr;
    }
    return {{"x", manager->tileIndexI}, {"y", manager->tileIndexJ}, {"shown", manager->tileIndicator->IsShown()}};
}

// Null unless the scene is a GameScene that already has its board; the cast also turns a null
// scene into null.
json DescribeLevel(const Core::BaseScene* scene)
{
    const auto* game = dynamic_cast<const Game::Scenes::GameScene*>(scene);
    if (!game || !game->gameBoard) {
        return nullptr;
    }
    const Game::Common::GameBoard& board = *game->gameBoard;
    // Every condition must hold for a move to be taken now. Armed booster mode also counts as
    // unsettled, because a press then goes to the booster. The swap is looked for only when this
    // is true, while the piece needs only a started game, so a booster's target is still given in
    // booster mode.
    const bool settled = game->AcceptsInput() && !game->boosterMode && !board.InputLocked() && !board.CurrentlySwapping() &&
                         !board.CurrentlyAwarding() && !board.GeneratingCombo();
    json goals = json::array();
    for (const auto& goal : board.level.goals) {
        if (goal) {
            goals.push_back({{"goal", goal->ToString()}, {"complete", goal->IsComplete(board.gameState)}});
        }
    }
    return {{"number", board.level.id},
            {"score", board.gameState.score},
            {"limitType", std::string(Game::Common::MemberName(board.level.limitType))},
            {"limit", board.level.limit},
            {"moves", board.currentLimit},
            {"stars", Game::Common::StarsForScore(board.level, board.gameState.score)},
            {"goals", goals},
            {"started", game->gameStarted},
            {"finished", game->gameFinished},
            {"settled", settled},
            {"swap", settled ? DescribeSwap(board) : json(nullptr)},
            {"boosterMode", game->boosterMode},
            {"boosterBar", DescribeBoosterBar(*game)},
            {"piece", game->gameStarted ? DescribePiece(board) : json(nullptr)},
            {"indicator", DescribeIndicator(*game)}};
}

// Null when the popup in front is not the tutorial's, has no controller or its controller has
// finished; the step is read only once all three are ruled out.
json DescribeTutorial(const Core::Popup* popup)
{
    const auto* overlay = dynamic_cast<const Game::Tutorial::TutorialPopup*>(popup);
    if (!overlay || !overlay->Controller() || overlay->Controller()->Finished()) {
        return nullptr;
    }
    const Game::Common::TutorialStep& step = overlay->Controller()->Step();
    json cells = json::array();
    for (const Game::Common::TutorialCell& cell : step.enabledTiles) {
        // Two numbers in braces become an inner array, so a cell at 3, 4 is written as [3, 4].
        cells.push_back({cell.x, cell.y});
    }
    return {{"step", overlay->CurrentStep()},
            {"trigger", std::string(Game::Common::MemberName(step.stepTrigger))},
            {"enabledCells", cells}};
}

json DescribePlayer()
{
    const Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    // Until a level has been finished this is 0, whatever ReadNextLevel would give.
    const int nextLevel = Game::Common::HasFinishedALevel(store) ? Game::Common::ReadNextLevel(store) : 0;
    json stars = json::object();
    // Level 1 is listed even when the next level is 0. With a next level of 4 the keys are "1" to
    // "4", as text because JSON object keys are strings.
    for (int level = 1; level <= std::max(nextLevel, 1); ++level) {
        stars[std::to_string(level)] = Game::Common::ReadLevelStars(store, level);
    }
    json boosters = json::object();
    // Walks the enum's member table, so a booster added there appears here without a change.
    for (const auto& member : Game::Common::EnumInfo<Game::Common::BoosterType>::members) {
        boosters[std::string(member.name)] = Game::Common::ReadBoosterCount(store, member.value);
    }
    return {{"lives", Game::Common::ReadLives(store)},
            {"nextLevel", nextLevel},
            {"coins", Game::Common::ReadCoins(store)},
            {"boosters", boosters},
            {"stars", stars}};
}

// The scene's widgets come first and those under the persistent root after them; the array keeps
// that order.
json DescribeWidgets(Core::GameLoop& loop)
{
    json widgets = json::array();
    CollectWidgets(loop.SceneRoot(), widgets);
    CollectWidgets(loop.PersistentRoot(), widgets);
    return widgets;
}

json DescribeStore()
{
    json store = json::object();
    for (Game::Common::StoredValue& stored : Game::Common::ReadEveryStoredValue(Core::PreferenceStore::Instance())) {
        // The visitor assigns whichever type the value holds, so a stored number stays a number in
        // the JSON and a text stays a text.
        std::visit([&](auto& value) { store[stored.key] = std::move(value); }, stored.value);
    }
    return store;
}

// Works without a scene as well: the names are then empty strings, the popups and buttons empty,
// and the level and tutorial null, while the player, widgets and store are still filled in.
json DescribeGame(Core::GameLoop& loop)
{
    const Core::BaseScene* scene = Core::BaseScene::Current();
    const Core::Popup* popup = scene ? scene->GetCurrentPopup() : nullptr;
    return {{"scene", scene ? Core::SceneRegistry::CurrentSceneName() : std::string()},
            {"popup", popup ? popup->TemplatePath() : std::string()},
            {"popups", DescribePopups(scene)},
            {"buttons", DescribeButtons(scene)},
            {"level", DescribeLevel(scene)},
            {"tutorial", DescribeTutorial(popup)},
            {"player", DescribePlayer()},
            {"widgets", DescribeWidgets(loop)},
            {"store", DescribeStore()}};
}

} // namespace Cordelo::App
