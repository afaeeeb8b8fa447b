#pragma once
// The board's side of a tutorial: plays a chain step by step on a running level. It restricts the
// cells the board accepts to the step's own, listens to the board's events for the action a step
// shows, moves on when that action has settled (or the continue button is pressed on a text step)
// and, when the tutorial ends however it ends, completes the level's delayed start and stores the
// completion. The overlay (TutorialPopup) draws it; the simulator drives it without a screen.

#include "board/GameBoard.h"
#include "data/TutorialChain.h"
#include "engine/Event.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Cordelo::Game::Tutorial {

/// Checks that every cell a chain names lies on the level's board and, for the swap and booster
/// steps, holds a piece; the one-line fault ("Tutorials/3: steps[1].enabledTiles[0]: cell (9, 2) is
/// outside the 9 x 9 board") or empty when the chain fits.
std::string CheckChainAgainstBoard(std::string_view resourcePath, const Common::TutorialChain& chain,
                                   const Common::GameBoard& board);

class TutorialController {
public:
    /// Plays `chain` on `board` for level `levelId`; nothing happens before Start.
    TutorialController(Common::GameBoard& board, Common::TutorialChain chain, int levelId);
    /// Removes its listeners and the restriction; completing is the owner's call (Complete).
    ~TutorialController();
    TutorialController(const TutorialController&) = delete;
    TutorialController& operator=(const TutorialController&) = delete;

    /// Shows the first step.
    void Start();
    /// Sets up step `step`: the board restriction and the listeners its trigger needs.
    void SetStep(int step);
    /// The continue button of a text step: the next step, or the end after the last. Ignored on
    /// other steps (their action ends them).
    void Continue();
    /// The skip button: the tutorial ends at once.
    void Skip();
    /// The shown swap was accepted or the armed booster used: the whole board is the player's
    /// to watch until the action settles.
    void OnActionStarted();
    /// The board settled after the shown action (or the shown booster was armed).
    void OnActionEnded();
    /// The board takes every cell again and hears no more from this tutorial.
    void Cleanup();
    /// Completes the level's delayed start (starting candies, a time level's clock), leaves
    /// booster mode and stores the completion with a save. Runs once; later calls do nothing.
    void Complete();
    /// Only stores the completion (the scene is already going, so its board is not touched).
    void StoreCompletion();
    /// The board is going away with its scene: forget the listeners without touching it.
    void Abandon();

    int CurrentStep() const { return currentStep; }
    const Common::TutorialChain& Chain() const { return chain; }
    const Common::TutorialStep& Step() const { return chain.steps[static_cast<std::size_t>(currentStep)]; }
    int LevelId() const { return levelId; }
    /// True once the last step has ended or the player skipped.
    bool Finished() const { return finished; }
    bool Completed() const { return completed; }
    /// True between the accepted shown action and the board settling.
    bool ActionRunning() const { return actionRunning; }
    Common::GameBoard& Board() const { return board; }

    /// A step was set up (the overlay shows its cut-outs, finger or dialog).
    Core::Event<int> onStepStarted;
    /// The shown action began: the overlay reveals the whole board while it plays.
    Core::Event<> onActionStarted;
    /// The current step was cleaned up (the overlay removes its cut-outs and finger).
    Core::Event<> onStepEnded;
    /// The tutorial ran to its end or was skipped: its overlay closes.
    Core::Event<> onFinished;
    /// Asked by Complete when a booster is still armed (the scene leaves booster mode).
    std::function<void()> disableBoosterMode;

private:
    void NextOrFinish();
    void Finish();
    void Listen(Core::Event<>& event, void (TutorialController::*handler)());

    Common::GameBoard& board;
    Common::TutorialChain chain;
    int levelId = 0;
    int currentStep = 0;
    bool started = false;
    bool finished = false;
    bool completed = false;
    bool actionRunning = false;
    bool abandoned = false;
    struct Subscription {
        Core::Event<>* event = nullptr;
        Core::ListenerId id = 0;
    };
    std::vector<Subscription> subscriptions;
};

} // namespace Cordelo::Game::Tutorial
