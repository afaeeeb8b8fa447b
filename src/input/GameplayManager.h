#pragma once
// Plays the board with a controller or the keyboard. The tile indicator stands for the finger:
// the move actions walk it from cell to cell, the swap actions swap its tile with a neighbour
// (through the same GameBoard::HandleInput a drag uses), Use fires the armed booster on it, the
// booster keys arm the booster bar's boosters and Cancel backs out (booster mode, else the pause
// popup). One per game scene, made under it when the scene is built (RegisterGameplayInput).
//
// Every frame the rules run in order and the first that acts ends the frame's work:
//   1 before play starts nothing       6 Use: the armed booster on the indicator's tile
//   2 after the end the popups have    7 booster keys: arm (or, in booster mode, disarm)
//     the keys                         8 swap directions, left, right, up, down
//   3 menus take the keys while a      9 move directions, left, right, up, down
//     popup (not the tutorial) shows
//   4 ... and the board ignores them
//   5 Cancel: leaves booster mode, else pauses
// Under the tutorial the indicator starts each step on the step's first cell, and Use answers
// the dialog's continue.

#include "engine/Node.h"
#include "input/TileIndicator.h"

#include <array>
#include <optional>

namespace Cordelo::Game::Scenes {
class GameScene;
class ITutorialControls;
} // namespace Cordelo::Game::Scenes
namespace Cordelo::Game::UI {
class BuyBoosterButton;
}

namespace Cordelo::Game::Actions {

/// The four board directions, in the order the rules try them.
enum class BoardDirection { Left = 0, Right = 1, Up = 2, Down = 3 };
inline constexpr std::array<BoardDirection, 4> BoardDirections{BoardDirection::Left, BoardDirection::Right,
                                                              BoardDirection::Up, BoardDirection::Down};

/// What the player asked of the board this frame (directions pressed once per push).
struct GameplayCommands {
    bool use = false;
    bool cancel = false;
    std::array<bool, 4> boosters{};
    std::array<bool, 4> swap{}; ///< by BoardDirection
    std::array<bool, 4> move{}; ///< by BoardDirection
    bool Any() const;
};

class GameplayManager : public Core::Node {
public:
    /// The manager of the game scene now loaded, or null.
    static GameplayManager* instance;

    explicit GameplayManager(Scenes::GameScene& scene);
    ~GameplayManager() override;

    Scenes::GameScene* gameScene = nullptr;
    TileIndicator* tileIndicator = nullptr;
    /// The in-level booster buttons of the booster bar, in bar order (null where there is none).
    std::array<UI::BuyBoosterButton*, 4> boosterButtons{};
    /// The indicator's cell: column and row.
    int tileIndexI = 0;
    int tileIndexJ = 0;

    /// The first cell, by rows from the top and each row from the left, that is no hole; (0, 0)
    /// on a board of holes only.
    void MoveToFirstCell();
    /// Places the indicator on its cell; with `show` it also shows it and restarts its timer.
    void UpdateTileIndicator(bool show);
    /// Applies one frame's commands by the rules; true when a rule acted.
    bool Process(const GameplayCommands& commands);
    /// This frame's commands from the board's action set (none without it).
    static GameplayCommands ReadCommands();

    void Update(float deltaTime) override;

private:
    /// Menus take the keys (or the board does): through the scene's navigation manager.
    static void SetNavigation(bool enabled);
    bool PressBooster(int index, Scenes::ITutorialControls* tutorial);
    bool Swap(BoardDirection direction);
    bool Move(BoardDirection direction);
    /// A tutorial step the indicator has not been placed for yet moves it to the step's cell.
    void FollowTutorial(Scenes::ITutorialControls* tutorial);
    void FindBoosterButtons();
    bool IsHole(int x, int y) const;

    /// The board's size when the indicator was last placed; a board first built (or rebuilt in
    /// another shape) places it on its first cell.
    int placedWidth = 0;
    int placedHeight = 0;
    const void* followedTutorial = nullptr;
    int followedStep = -1;
};

/// Builds a GameplayManager under every game scene the scene registry loads.
void RegisterGameplayInput();

} // namespace Cordelo::Game::Actions
