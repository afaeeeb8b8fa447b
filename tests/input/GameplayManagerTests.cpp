// The board played without a pointer, through the real scenes and the game's input device: the
// tile indicator's rules on small boards, whole levels won with the keyboard alone and with a
// controller alone (its tutorial answered the same way), a booster armed by its key and fired
// with Use, and a controller pulled out mid-level and plugged in again.

#include "progression/SceneFlowFixture.h"

#include "data/PreferenceKeys.h"
#include "engine/InputActions.h"
#include "engine/InputScript.h"
#include "engine/Keys.h"
#include "input/GameModuleActions.h"
#include "input/GameplayManager.h"
#include "level/popups/LevelPopups.h"
#include "tutorial/TutorialPopup.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

namespace Cordelo::Game::Testing {
namespace {

/// The level whose tutorial shows the lollipop, the first in-level booster.
constexpr int BoosterLevel = 12;

using Actions::BoardDirection;
using Actions::GameplayManager;
using Scenes::GameScene;
namespace Keys = Common::PreferenceKeys;

/// How the player reaches the board: every press goes through the game's input device.
class Pad {
public:
    virtual ~Pad() = default;
    virtual void Move(BoardDirection direction) = 0;
    virtual void Swap(BoardDirection direction) = 0;
    virtual void Use() = 0;
    virtual void Cancel() = 0;
    virtual void Booster(int number) = 0;
};

class KeyPlayTest : public SceneFlowTest {
protected:
    void SetUp() override
    {
        SceneFlowTest::SetUp();
        Core::Random::SetSeed(11);
        // The home scene chooses the language; starting in the level needs the table all the same.
        auto& localization = Localization::LocalizationManager::Instance();
        localization.Initialize("Localization", "enUS", Localization::LocalizationManager::GameLanguages(),
                                Localization::SystemLanguage::English);
    }

    /// Opens level `id` as the map's play button would, for a player who has reached it, and
    /// waits for the goals reminder to end.
    GameScene& OpenLevel(int id)
    {
        if (Common::ReadNextLevel(Store()) < id) {
            Common::WriteNextLevel(Store(), id);
        }
        Common::PuzzleMatchManager::Create(*loop).lastSelectedLevel = id;
        Open("GameScene");
        Run(Scenes::LevelPlay::GoalsPopupTime + 0.5);
        auto* game = Scene<GameScene>();
        EXPECT_NE(game, nullptr);
        EXPECT_TRUE(game && game->gameStarted);
        return *game;
    }

    void Frames(int count)
    {
        for (int index = 0; index < count; ++index) {
            loop->Step(loop->frameStep);
        }
    }

    /// A key pressed for one frame and let go, then a frame of rest.
    void TapKey(int key)
    {
        Core::InputEvent event;
        event.type = Core::InputEventType::KeyDown;
        event.key = key;
        input->Push(event);
        Frames(1);
        event.type = Core::InputEventType::KeyUp;
        input->Push(event);
        Frames(1);
    }

    /// The scene hands the board input and nothing moves on it.
    static bool BoardStill(const GameScene& game)
    {
        const Common::GameBoard& board = *game.gameBoard;
        return game.AcceptsInput() && !board.InputLocked() && !board.CurrentlySwapping() && !board.GeneratingCombo() &&
               !board.CurrentlyAwarding();
    }

    bool WaitUntilStill(GameScene& game, double limit = 60.0)
    {
        for (double waited = 0.0; waited < limit; waited += loop->frameStep) {
            if (game.gameFinished) {
                return false;
            }
            if (BoardStill(game)) {
                return true;
            }
            Frames(1);
        }
        return false;
    }

    static std::pair<int, int> CellOf(const Common::GameBoard& board, const Common::Tile* tile)
    {
        const int index = board.FindTileIndex(tile);
        return {index % board.Width(), index / board.Width()};
    }

    /// Walks the indicator to (x, y) with the move presses, across first, or down first where a
    /// hole is in the way; false when it cannot get there.
    bool WalkTo(Pad& pad, int x, int y)
    {
        GameplayManager& manager = *GameplayManager::instance;
        bool acrossFirst = true;
        for (int step = 0; step < 64; ++step) {
            const std::pair<int, int> before{manager.tileIndexI, manager.tileIndexJ};
            if (before == std::make_pair(x, y)) {
                return true;
            }
            const bool across = manager.tileIndexI != x && (acrossFirst || manager.tileIndexJ == y);
            if (across) {
                pad.Move(manager.tileIndexI < x ? BoardDirection::Right : BoardDirection::Left);
            } else {
                pad.Move(manager.tileIndexJ < y ? BoardDirection::Down : BoardDirection::Up);
            }
            if (std::make_pair(manager.tileIndexI, manager.tileIndexJ) == before) {
                acrossFirst = !acrossFirst;
            }
        }
        return false;
    }

    static BoardDirection Towards(std::pair<int, int> from, std::pair<int, int> to)
    {
        if (to.first != from.first) {
            return to.first > from.first ? BoardDirection::Right : BoardDirection::Left;
        }
        return to.second > from.second ? BoardDirection::Down : BoardDirection::Up;
    }

    /// Answers the tutorial in front as a player without a pointer: Use for its texts, its shown
    /// swap from the cell the indicator starts on. False when no tutorial is in front.
    bool AnswerTutorial(GameScene& game, Pad& pad)
    {
        auto* tutorial = dynamic_cast<Tutorial::TutorialPopup*>(game.GetCurrentPopup());
        if (!tutorial || !tutorial->Controller()) {
            return false;
        }
        const Common::TutorialStep& step = tutorial->Controller()->Step();
        if (step.enabledTiles.size() == 2 && step.stepTrigger == Common::TutorialStepTrigger::Match) {
            const GameplayManager& manager = *GameplayManager::instance;
            const std::pair<int, int> from{step.enabledTiles[0].x, step.enabledTiles[0].y};
            EXPECT_EQ(std::make_pair(manager.tileIndexI, manager.tileIndexJ), from) << "the step's first cell";
            pad.Swap(Towards(from, {step.enabledTiles[1].x, step.enabledTiles[1].y}));
        } else {
            pad.Use();
        }
        Run(1.0);
        return true;
    }

    /// One move: the indicator walked to the first listed swap, then swapped. False when the
    /// board lists none.
    bool PlayListedMove(GameScene& game, Pad& pad)
    {
        Common::GameBoard& board = *game.gameBoard;
        const std::vector<Common::GameBoard::Swap> swaps = board.DetectPossibleSwaps();
        if (swaps.empty()) {
            return false;
        }
        const auto from = CellOf(board, swaps.front().tileA);
        const auto to = CellOf(board, swaps.front().tileB);
        EXPECT_TRUE(WalkTo(pad, from.first, from.second));
        pad.Swap(Towards(from, to));
        return true;
    }

    /// Plays the level to its end with `pad` alone; `midLevel` runs once after `after` moves.
    void PlayToTheEnd(GameScene& game, Pad& pad, int after = -1, const std::function<void()>& midLevel = {})
    {
        int moves = 0;
        for (int turn = 0; turn < 400 && !game.gameFinished; ++turn) {
            if (AnswerTutorial(game, pad)) {
                continue;
            }
            if (!WaitUntilStill(game)) {
                continue;
            }
            const int before = game.gameBoard->currentLimit;
            if (!PlayListedMove(game, pad)) {
                Run(1.0); // no line anywhere: the board reshuffles itself
                continue;
            }
            Frames(2);
            moves += game.gameBoard->currentLimit < before ? 1 : 0;
            if (moves == after && midLevel) {
                midLevel();
            }
        }
    }
};

/// The keyboard: arrows walk, W A S D swap, Return uses, Escape cancels, 1 to 4 the boosters.
class Keyboard final : public Pad {
public:
    explicit Keyboard(KeyPlayTest& test, std::function<void(int)> tap) : tapKey(std::move(tap)) { (void)test; }
    void Move(BoardDirection direction) override
    {
        static constexpr int Arrows[] = {Core::KeyLeft, Core::KeyRight, Core::KeyUp, Core::KeyDown};
        tapKey(Arrows[static_cast<int>(direction)]);
    }
    void Swap(BoardDirection direction) override
    {
        static constexpr int Letters[] = {Core::KeyA, Core::KeyD, Core::KeyW, Core::KeyS};
        tapKey(Letters[static_cast<int>(direction)]);
    }
    void Use() override { tapKey(Core::KeyEnter); }
    void Cancel() override { tapKey(Core::KeyEscape); }
    void Booster(int number) override { tapKey('0' + number); }

private:
    std::function<void(int)> tapKey;
};

/// A controller: the right stick walks, the left stick swaps, A uses, B cancels, the d-pad arms.
class Controller final : public Pad {
public:
    explicit Controller(std::function<void(int)> frames) : frames(std::move(frames)) { controller.PlugIn(); }
    void Move(BoardDirection direction) override { Push(Core::AxisRightX, Core::AxisRightY, direction); }
    void Swap(BoardDirection direction) override { Push(Core::AxisLeftX, Core::AxisLeftY, direction); }
    void Use() override { Button(Core::ButtonA); }
    void Cancel() override { Button(Core::ButtonB); }
    void Booster(int number) override
    {
        static constexpr int Pads[] = {Core::ButtonDpadUp, Core::ButtonDpadRight, Core::ButtonDpadDown, Core::ButtonDpadLeft};
        Button(Pads[number - 1]);
    }
    Core::VirtualController controller;

private:
    /// The stick pushed most of the way for a few frames, as a thumb does, and let go.
    void Push(int axisX, int axisY, BoardDirection direction)
    {
        const bool horizontal = direction == BoardDirection::Left || direction == BoardDirection::Right;
        const float value = direction == BoardDirection::Left || direction == BoardDirection::Up ? -0.8f : 0.8f;
        controller.MoveAxis(horizontal ? axisX : axisY, value);
        frames(4);
        controller.MoveAxis(horizontal ? axisX : axisY, 0.0f);
        frames(2);
    }
    void Button(int button)
    {
        controller.Press(button);
        frames(1);
        controller.Release(button);
        frames(1);
    }
    std::function<void(int)> frames;
};

TEST_F(KeyPlayTest, TheIndicatorStartsOnTheFirstCellAndWalksOverHolesButNotOffTheBoard)
{
    // Level 2 is a heart: its top row is   # c c c # c c c #   and every other row is wider.
    Store().SetInt(Keys::TutorialCompletedKey(2), 1);
    GameScene& game = OpenLevel(2);
    ASSERT_TRUE(game.gameBoard->IsHole(0, 0) && game.gameBoard->IsHole(4, 0) && !game.gameBoard->IsHole(1, 0));
    Keyboard keys(*this, [this](int key) { TapKey(key); });
    GameplayManager& manager = *GameplayManager::instance;
    ASSERT_EQ(manager.gameScene, &game);
    EXPECT_EQ(std::make_pair(manager.tileIndexI, manager.tileIndexJ), std::make_pair(1, 0)) << "the first cell no hole";
    EXPECT_FALSE(manager.tileIndicator->IsShown()) << "hidden until the first key";

    struct Step {
        BoardDirection move;
        int x, y;
        const char* why;
    };
    const Step steps[] = {
        {BoardDirection::Left, 1, 0, "the hole left of the row's first cell leads nowhere"},
        {BoardDirection::Up, 1, 0, "the top edge"},
        {BoardDirection::Right, 2, 0, "one to the right"},
        {BoardDirection::Right, 3, 0, "..."},
        {BoardDirection::Right, 5, 0, "over the hole in the middle of the row"},
        {BoardDirection::Down, 5, 1, "down"},
        {BoardDirection::Right, 6, 1, "..."},
        {BoardDirection::Right, 7, 1, "..."},
        {BoardDirection::Right, 8, 1, "..."},
        {BoardDirection::Right, 8, 1, "the right edge"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.why);
        keys.Move(step.move);
        EXPECT_EQ(manager.tileIndexI, step.x);
        EXPECT_EQ(manager.tileIndexJ, step.y);
    }
    ASSERT_TRUE(manager.tileIndicator->IsShown());
    // The indicator stands on its cell, as the board's pieces are laid out.
    const Core::Vec2 cell = game.gameBoard->TilePosition(8, 1);
    EXPECT_NEAR(manager.tileIndicator->WorldPosition().x, cell.x, 1e-4);
    EXPECT_NEAR(manager.tileIndicator->WorldPosition().y, cell.y, 1e-4);

    // A swap off the right edge does nothing: no move is counted, nothing is locked.
    const int moves = game.gameBoard->currentLimit;
    keys.Swap(BoardDirection::Right);
    Run(1.0);
    EXPECT_EQ(game.gameBoard->currentLimit, moves);
    EXPECT_FALSE(game.gameBoard->InputLocked());

    // Five quiet seconds hide it; the next press shows it again on the remembered cell.
    const float scroll = manager.tileIndicator->scroll;
    Frames(30);
    EXPECT_NE(manager.tileIndicator->scroll, scroll) << "its sparks run while it shows";
    Run(5.0);
    EXPECT_FALSE(manager.tileIndicator->IsShown());
    keys.Move(BoardDirection::Down);
    EXPECT_TRUE(manager.tileIndicator->IsShown());
    EXPECT_EQ(std::make_pair(manager.tileIndexI, manager.tileIndexJ), std::make_pair(8, 2));
}

TEST_F(KeyPlayTest, HoldingTheSwapStickSwapsOnceAndEscapePausesThenResumes)
{
    Store().SetInt(Keys::TutorialCompletedKey(2), 1);
    GameScene& game = OpenLevel(2);
    GameplayManager& manager = *GameplayManager::instance;
    Keyboard keys(*this, [this](int key) { TapKey(key); });
    const std::vector<Common::GameBoard::Swap> swaps = game.gameBoard->DetectPossibleSwaps();
    ASSERT_FALSE(swaps.empty());
    const auto from = CellOf(*game.gameBoard, swaps.front().tileA);
    const auto to = CellOf(*game.gameBoard, swaps.front().tileB);
    ASSERT_TRUE(WalkTo(keys, from.first, from.second));

    Core::VirtualController pad;
    pad.PlugIn();
    Frames(1);
    const int moves = game.gameBoard->currentLimit;
    const bool horizontal = to.first != from.first;
    // Held that way for three seconds.
    pad.MoveAxis(horizontal ? Core::AxisLeftX : Core::AxisLeftY, 1.0f);
    Frames(180);
    pad.MoveAxis(horizontal ? Core::AxisLeftX : Core::AxisLeftY, 0.0f);
    ASSERT_TRUE(WaitUntilStill(game));
    EXPECT_EQ(game.gameBoard->currentLimit, moves - 1) << "one swap for one push, however long held";

    // Escape opens the pause popup; while it shows the arrows are the popup's, not the board's.
    const std::pair<int, int> cell{manager.tileIndexI, manager.tileIndexJ};
    keys.Cancel();
    Run(0.5);
    ASSERT_TRUE(game.IsPopupOpen());
    EXPECT_EQ(game.GetCurrentPopup()->TemplatePath(), "Popups/InGameSettingsPopup");
    EXPECT_TRUE(Core::Ui::UiSystem::Instance().navigationEnabled);
    keys.Move(cell.first > 1 ? BoardDirection::Left : BoardDirection::Right);
    EXPECT_EQ(std::make_pair(manager.tileIndexI, manager.tileIndexJ), cell);
}

TEST_F(KeyPlayTest, ABoosterArmedByItsKeyIsFiredWithUseOnTheIndicatorsTileAndCancelDisarmsIt)
{
    Common::WriteBoosterCount(Store(), Common::BoosterType::Lollipop, 2);
    Store().SetInt(Keys::TutorialCompletedKey(BoosterLevel), 1);
    GameScene& game = OpenLevel(BoosterLevel);
    GameplayManager& manager = *GameplayManager::instance;
    ASSERT_NE(manager.boosterButtons[0], nullptr);
    ASSERT_EQ(manager.boosterButtons[0]->boosterType, Common::BoosterType::Lollipop);
    Keyboard keys(*this, [this](int key) { TapKey(key); });

    // 1 arms the lollipop (as a touch would, after the button's delay); Escape puts it down again.
    keys.Booster(1);
    Run(0.3);
    ASSERT_TRUE(game.boosterMode);
    EXPECT_EQ(game.currentBoosterButton, manager.boosterButtons[0]);
    keys.Cancel();
    EXPECT_FALSE(game.boosterMode);
    EXPECT_FALSE(game.IsPopupOpen()) << "the cancel left booster mode, it did not pause";

    // Armed again (once the button takes presses again), Use takes the candy under the
    // indicator: one lollipop is spent, no move.
    Run(Core::AnimatedButton::BlockTime);
    keys.Booster(1);
    Run(0.3);
    ASSERT_TRUE(game.boosterMode);
    keys.Move(BoardDirection::Down);
    keys.Move(BoardDirection::Right);
    const Common::Tile* target = game.gameBoard->GetTile(manager.tileIndexI, manager.tileIndexJ);
    ASSERT_NE(target, nullptr);
    const int moves = game.gameBoard->currentLimit;
    keys.Use();
    EXPECT_FALSE(game.boosterMode);
    EXPECT_EQ(Common::ReadBoosterCount(Store(), Common::BoosterType::Lollipop), 1);
    ASSERT_TRUE(WaitUntilStill(game));
    EXPECT_EQ(game.gameBoard->currentLimit, moves);
}

TEST_F(KeyPlayTest, TheSwitchTakesTheIndicatorsCandyAndADirectionWithoutCountingAMove)
{
    constexpr int SwitchLevel = Scenes::LevelPlay::BoosterSwitchLevel;
    Common::WriteBoosterCount(Store(), Common::BoosterType::Switch, 1);
    Store().SetInt(Keys::TutorialCompletedKey(SwitchLevel), 1);
    GameScene& game = OpenLevel(SwitchLevel);
    GameplayManager& manager = *GameplayManager::instance;
    ASSERT_NE(manager.boosterButtons[2], nullptr);
    ASSERT_EQ(manager.boosterButtons[2]->boosterType, Common::BoosterType::Switch);
    Keyboard keys(*this, [this](int key) { TapKey(key); });
    ASSERT_TRUE(WaitUntilStill(game));
    const std::vector<Common::GameBoard::Swap> swaps = game.gameBoard->DetectPossibleSwaps();
    ASSERT_FALSE(swaps.empty());
    const auto from = CellOf(*game.gameBoard, swaps.front().tileA);
    const auto to = CellOf(*game.gameBoard, swaps.front().tileB);
    ASSERT_TRUE(WalkTo(keys, from.first, from.second));

    keys.Booster(3);
    Run(0.3);
    ASSERT_TRUE(game.boosterMode);
    keys.Use();
    EXPECT_TRUE(game.boosterMode) << "Use fires no switch: it wants a direction";
    const Common::Tile* moving = game.gameBoard->GetTile(from.first, from.second);
    const int moves = game.gameBoard->currentLimit;
    keys.Swap(Towards(from, to));
    ASSERT_TRUE(WaitUntilStill(game));
    EXPECT_FALSE(game.boosterMode);
    EXPECT_EQ(Common::ReadBoosterCount(Store(), Common::BoosterType::Switch), 0);
    EXPECT_EQ(game.gameBoard->currentLimit, moves) << "a switch is no move";
    EXPECT_NE(game.gameBoard->GetTile(from.first, from.second), moving) << "the candy left the indicator's cell";
}

TEST_F(KeyPlayTest, UnderTheBoosterTutorialOnlyThePointedBoostersKeyArmsAndUseFiresItOnTheStepsCell)
{
    GameScene& game = OpenLevel(BoosterLevel);
    Run(1.0);
    auto* tutorial = dynamic_cast<Tutorial::TutorialPopup*>(game.GetCurrentPopup());
    ASSERT_NE(tutorial, nullptr) << "level " << BoosterLevel << " shows the lollipop";
    Keyboard keys(*this, [this](int key) { TapKey(key); });
    keys.Use(); // the dialog's continue
    Run(1.0);
    ASSERT_EQ(tutorial->Controller()->Step().stepTrigger, Common::TutorialStepTrigger::BoosterSelect);
    keys.Booster(2);
    Run(0.3);
    EXPECT_FALSE(game.boosterMode) << "the bomb is not the booster shown";
    keys.Booster(1);
    Run(0.5);
    ASSERT_TRUE(game.boosterMode);
    ASSERT_EQ(tutorial->Controller()->Step().stepTrigger, Common::TutorialStepTrigger::BoosterUse);
    const GameplayManager& manager = *GameplayManager::instance;
    const Common::TutorialCell cell = tutorial->Controller()->Step().enabledTiles.front();
    EXPECT_EQ(std::make_pair(manager.tileIndexI, manager.tileIndexJ), std::make_pair(int(cell.x), int(cell.y)));
    keys.Use();
    EXPECT_FALSE(game.boosterMode);
    ASSERT_TRUE(WaitUntilStill(game));
    EXPECT_EQ(Store().GetInt(Keys::TutorialCompletedKey(BoosterLevel), 0), 1);
}

/// Level 1 with its tutorial, won by one kind of pad alone.
class WholeLevelTest : public KeyPlayTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WholeLevelTest, LevelOneIsWonWithItsTutorialAndNoPointer)
{
    const std::string kind = GetParam();
    GameScene& game = OpenLevel(1);
    std::unique_ptr<Pad> pad;
    Controller* controller = nullptr;
    if (kind == "keyboard") {
        pad = std::make_unique<Keyboard>(*this, [this](int key) { TapKey(key); });
    } else {
        auto made = std::make_unique<Controller>([this](int count) { Frames(count); });
        controller = made.get();
        pad = std::move(made);
    }
    // The controller is pulled out after the third move: what it held is let go, the board takes
    // nothing from it, and plugged in again it plays on.
    PlayToTheEnd(game, *pad, 3, [&] {
        if (!controller) {
            return;
        }
        controller->controller.MoveAxis(Core::AxisLeftX, 1.0f);
        Frames(1);
        controller->controller.Unplug();
        Frames(1);
        const Actions::GameModuleActions& actions = *Actions::GameModuleActionAdapter::instance->actions;
        EXPECT_EQ(actions.SwapFiltered.Held(), Core::StepDirection::None) << "the stick went with the controller";
        EXPECT_EQ(actions.SwapLeft.Value() + actions.SwapRight.Value(), 0.0f);
        Run(2.0);
        controller->controller.PlugIn();
        Frames(1);
    });
    ASSERT_TRUE(game.gameFinished) << "score " << game.gameBoard->gameState.score;
    ASSERT_TRUE(WaitForPopup(game, "Popups/WinPopup"));
    EXPECT_GE(Store().GetInt(Keys::LevelStarsKey(1), 0), 1);
    EXPECT_EQ(Store().GetInt(Keys::TutorialCompletedKey(1), 0), 1) << "the tutorial was played, not skipped";
    // Back out of the win popup: to the map.
    pad->Cancel();
    Run(2.0);
    EXPECT_EQ(Core::SceneRegistry::CurrentSceneName(), "LevelScene");
}

INSTANTIATE_TEST_SUITE_P(Pads, WholeLevelTest, ::testing::Values("keyboard", "controller"));

} // namespace
} // namespace Cordelo::Game::Testing
