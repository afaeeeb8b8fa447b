/*
 * Plays a tutorial chain on a live board as a small state machine. SetStep subscribes to the board
 * events the step's trigger needs and narrows the cells the board accepts; those events lead
 * through OnActionStarted and OnActionEnded to Cleanup and then NextOrFinish, which sets up the
 * following step or finishes. Text steps subscribe to nothing and advance through Continue.
 * Cleanup has to come before the next SetStep, since it drops the old listeners and restriction.
 * Finishing only raises onFinished; storing the completion takes a separate call to Complete or
 * StoreCompletion.
 */
#include "tutorial/TutorialController.h"

#include "board/Combo.h"
#include "data/PreferenceKeys.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

#include <algorithm>

namespace Cordelo::Game::Tutorial {

using Common::TutorialCell;
using Common::TutorialStepTrigger;

namespace {

std::string CellText(const TutorialCell& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

/// Whether the swap a step shows would be taken as that step's action on the board as it lies
/// now: a combo step needs two pieces that fire a combo, a match step a swap that lines up three
/// and fires none (the board raises a combo instead, which a match step does not wait for).
bool ShownSwapWorks(Common::GameBoard& board, const Common::TutorialStep& step)
{
    // Entries 0 and 1 are read without a size check; SetStep calls this only when the step has
    // exactly two enabled cells.
    Common::Tile* dragged = board.GetTile(step.enabledTiles[0].x, step.enabledTiles[0].y);
    Common::Tile* target = board.GetTile(step.enabledTiles[1].x, step.enabledTiles[1].y);
    if (!dragged || !target) {
        return false;
    }
    const bool combo = Common::ComboDetector{}.GetCombo(target, dragged) != nullptr;
    // Settles each case that involves a combo: only a combo step whose pieces do fire one gives
    // true. A match step without a combo is the one case left for the swap list.
    if (step.stepTrigger == TutorialStepTrigger::Combo || combo) {
        return combo && step.stepTrigger == TutorialStepTrigger::Combo;
    }
    const std::vector<Common::GameBoard::Swap> swaps = board.DetectPossibleSwaps();
    return std::any_of(swaps.begin(), swaps.end(), [&](const Common::GameBoard::Swap& swap) {
        // A detected swap may name the pair in either order, so both are compared.
        return (swap.tileA == dragged && swap.tileB == target) || (swap.tileA == target && swap.tileB == dragged);
    });
}

} // namespace

std::string CheckChainAgainstBoard(std::string_view resourcePath, const Common::TutorialChain& chain, const Common::GameBoard& board)
{
    const std::string size = std::to_string(board.Width()) + " x " + std::to_string(board.Height());
    for (std::size_t index = 0; index < chain.steps.size(); ++index) {
        const Common::TutorialStep& step = chain.steps[index];
        const std::string at = std::string(resourcePath) + ": steps[" + std::to_string(index) + "].";
        const auto check = [&](const std::vector<TutorialCell>& cells, const char* key, bool needsPiece) -> std::string {
            for (std::size_t cellIndex = 0; cellIndex < cells.size(); ++cellIndex) {
                const TutorialCell& cell = cells[cellIndex];
                // For the second enabled cell of the first step this reads
                // "steps[0].enabledTiles[1]: cell (9, 2)" after the path.
                const std::string where = at + key + "[" + std::to_string(cellIndex) + "]: cell " + CellText(cell);
                // Tested before the piece lookup, so GetTile is asked only about cells on the
                // board.
                if (!board.IsInside(cell.x, cell.y)) {
                    return where + " is outside the " + size + " board";
                }
                if (needsPiece && !board.GetTile(cell.x, cell.y)) {
                    return where + " holds no piece to touch";
                }
            }
            return {};
        };
        // Masked cells are merely revealed and may be empty; enabled cells are touched and need a
        // piece.
        if (std::string fault = check(step.maskedTiles, "maskedTiles", false); !fault.empty()) {
            return fault;
        }
        if (std::string fault = check(step.enabledTiles, "enabledTiles", true); !fault.empty()) {
            return fault;
        }
    }
    return {};
}

TutorialController::TutorialController(Common::GameBoard& gameBoard, Common::TutorialChain tutorialChain, int level)
    : board(gameBoard), chain(std::move(tutorialChain)), levelId(level)
{
}

TutorialController::~TutorialController()
{
    Cleanup();
}

void TutorialController::Start()
{
    if (started || chain.steps.empty()) {
        return;
    }
    // Set before SetStep, because a handler of onStepStarted may skip the tutorial at once, and
    // Cleanup raises onStepEnded only when this is set.
    started = true;
    SetStep(0);
}

void TutorialController::Listen(Core::Event<>& event, void (TutorialController::*handler)())
{
    // The event's address is kept with the listener id so that Cleanup can remove exactly what the
    // step added. The handler captures this object, so it must not stay on the event after the
    // controller is gone.
    subscriptions.push_back({&event, event.Add([this, handler] { (this->*handler)(); })});
}

void TutorialController::SetStep(int step)
{
    if (step < 0 || step >= static_cast<int>(chain.steps.size())) {
        return;
    }
    currentStep = step;
    actionRunning = false;
    const Common::TutorialStep& current = Step();
    const bool swapStep = current.stepTrigger == TutorialStepTrigger::Match || current.stepTrigger == TutorialStepTrigger::Combo;
    // Tested before this step listens or restricts anything, so ending here leaves nothing of it
    // to undo. Swap steps with a cell count other than two are not tested.
    if (swapStep && current.enabledTiles.size() == 2 && !ShownSwapWorks(board, current)) {
        // The level's fixed corner was disturbed (a refill lined up with it, a reshuffle): the
        // shown swap would only bounce back and hold the player behind the overlay, so the
        // tutorial ends here instead.
        Core::Log::Error("Tutorials/" + std::to_string(levelId) + ": steps[" + std::to_string(step) + "]: the swap of " +
                         CellText(current.enabledTiles[0]) + " onto " + CellText(current.enabledTiles[1]) +
                         " is no " + (current.stepTrigger == TutorialStepTrigger::Combo ? "combo" : "match") +
                         " on the board as it lies; the tutorial ends");
        // On the first step no Cleanup has run yet, and TutorialManager has locked the whole board
        // before opening the overlay.
        board.EnableAllTiles();
        Finish();
        return;
    }
    switch (current.stepTrigger) {
    // No board event ends a text step; Continue does.
    case TutorialStepTrigger::Tap: break;
    case TutorialStepTrigger::Match:
        Listen(board.onMatchStarted, &TutorialController::OnActionStarted);
        Listen(board.onActionEnded, &TutorialController::OnActionEnded);
        break;
    case TutorialStepTrigger::Combo:
        Listen(board.onComboStarted, &TutorialController::OnActionStarted);
        Listen(board.onActionEnded, &TutorialController::OnActionEnded);
        break;
    case TutorialStepTrigger::BoosterSelect:
        // Arming the booster is the whole action: the step ends as soon as it is armed.
        Listen(board.onBoosterSelected, &TutorialController::OnActionEnded);
        break;
    case TutorialStepTrigger::BoosterUse:
        Listen(board.onBoosterUsed, &TutorialController::OnActionStarted);
        Listen(board.onActionEnded, &TutorialController::OnActionEnded);
        break;
    }
    // An empty list locks the whole board; it does not mean that the step has no restriction.
    if (current.enabledTiles.empty()) {
        board.DisableAllTiles();
    } else {
        std::vector<Common::Tile*> enabled;
        for (const TutorialCell& cell : current.enabledTiles) {
            enabled.push_back(board.GetTile(cell.x, cell.y));
        }
        board.AddEnabledTiles(enabled);
    }
    // Raised last, when the listeners and the restriction are in place: the overlay may call Skip
    // from inside this event, and Cleanup must then find everything it has to undo.
    onStepStarted.Raise(step);
}

void TutorialController::Continue()
{
    if (!started || finished || Step().stepTrigger != TutorialStepTrigger::Tap) {
        return;
    }
    Cleanup();
    NextOrFinish();
}

void TutorialController::Skip()
{
    if (finished) {
        return;
    }
    // Before Start this still opens the board and finishes, but no onStepEnded is raised because
    // no step was shown.
    Cleanup();
    Finish();
}

void TutorialController::OnActionStarted()
{
    actionRunning = true;
    onActionStarted.Raise();
}

void TutorialController::OnActionEnded()
{
    // A cascade that settles before the shown swap was made (a fruit taken at the bottom right
    // after the step began) is not the step's action.
    const TutorialStepTrigger trigger = Step().stepTrigger;
    // Arming a booster has no separate start event, so actionRunning is never set on such a step
    // and cannot be asked for.
    if (trigger != TutorialStepTrigger::BoosterSelect && !actionRunning) {
        return;
    }
    Cleanup();
    NextOrFinish();
}

void TutorialController::NextOrFinish()
{
    // In a chain of three steps, indexes 0 and 1 go on to the next step and index 2 finishes.
    if (currentStep + 1 < static_cast<int>(chain.steps.size())) {
        SetStep(currentStep + 1);
    } else {
        Finish();
    }
}

void TutorialController::Finish()
{
    // Set before the event, so a handler already sees Finished() as true and a further Skip is
    // ignored.
    finished = true;
    onFinished.Raise();
}

void TutorialController::Abandon()
{
    abandoned = true;
    // Dropped without Remove, since the events belong to a board that may no longer exist. The
    // flag turns later Cleanup calls into no-ops, including the destructor's.
    subscriptions.clear();
}

void TutorialController::Cleanup()
{
    if (abandoned) {
        return;
    }
    for (const Subscription& subscription : subscriptions) {
        subscription.event->Remove(subscription.id);
    }
    // A repeated call finds no listeners left but still opens the board and raises onStepEnded
    // again, so handlers have to accept more than one raise for a step.
    subscriptions.clear();
    actionRunning = false;
    board.EnableAllTiles();
    if (started) {
        onStepEnded.Raise();
    }
}

void TutorialController::Complete()
{
    if (completed) {
        return;
    }
    // Set before calling out, so a nested call from the board or the callback returns above.
    completed = true;
    if (abandoned) {
        StoreCompletion();
        return;
    }
    board.CompleteTutorial();
    if (disableBoosterMode) {
        // Called whether or not a booster is armed; the overlay's callback makes that test itself.
        disableBoosterMode();
    }
    StoreCompletion();
}

void TutorialController::StoreCompletion()
{
    completed = true;
    Core::PreferenceStore& store = Core::PreferenceStore::Instance();
    Common::WriteTutorialCompleted(store, levelId);
    store.Save();
}

} // namespace Cordelo::Game::Tutorial
