#pragma once
// What a controller or keyboard player needs of the tutorial's overlay while it is in front of the
// board: which booster the step points at, where the step wants the player, and the dialog's
// continue. The overlay (tutorial layer) implements it; the board's controller (input layer) asks
// for it on the front popup, so neither layer reaches into the other.

#include <optional>
#include <utility>

namespace Cordelo::Game::UI {
class BuyBoosterButton;
}

namespace Cordelo::Game::Scenes {

class ITutorialControls {
public:
    virtual ~ITutorialControls() = default;
    /// The booster button the current step points at (the only booster a key may arm then), or null.
    virtual UI::BuyBoosterButton* PointedBoosterButton() const = 0;
    /// Arms the pointed booster as a press on its cut-out does.
    virtual void PressPointedBooster() = 0;
    /// The first cell (column, row) the current step lets the player use; none when it limits none.
    virtual std::optional<std::pair<int, int>> FirstEnabledCell() const = 0;
    /// Number of the step shown now (-1 before the first), so a new step is noticed.
    virtual int ShownStep() const = 0;
    /// Answers the dialog's continue when it shows; false when there is none to answer.
    virtual bool AnswerContinue() = 0;
};

} // namespace Cordelo::Game::Scenes
