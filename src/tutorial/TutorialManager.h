#pragma once
// The tutorial of the level being played: decides at the start of play whether the level has a
// pending tutorial and, if so, opens the overlay (Popups/TutorialPopup) over the running level.
// A level has one when the chain "Tutorials/<level id>" exists, reads and fits the board, and
// "tutorial_completed_<level id>" is not 1; once completed it is never shown again.

#include "data/TutorialChain.h"
#include "engine/Node.h"
#include "level/GameScene.h"
#include "presentation/NodeRef.h"

#include <optional>
#include <string>

namespace Cordelo::Game::Tutorial {

/// "Tutorials/" + the level id.
std::string TutorialResourcePath(int levelId);
/// Reads the chain of a level; empty when there is none, and also (with one logged line naming
/// the file and the fault) when it does not read.
std::optional<Common::TutorialChain> LoadTutorialChain(int levelId);

/// A child of the game scene. It answers the scene's HasPendingTutorial and listens to the
/// board's onStart.
class TutorialManager final : public Core::Node, public Scenes::ILevelTutorial {
public:
    explicit TutorialManager(Scenes::GameScene& scene);
    ~TutorialManager() override;

    /// True when a chain resource exists for the level and its completion is not stored. Whether
    /// the chain reads is left to the manager of a running level.
    static bool HasTutorial(int levelId);

    /// The level has a chain that reads and fits its board, and it was not completed.
    bool HasPendingTutorial(int levelId) override;
    /// Play started: opens the overlay on the scene when the level's tutorial is pending.
    void OnGameStarted();

    Scenes::GameScene& gameScene;
    /// The level being played has a pending tutorial (as of the last start of play).
    bool isAvailable = false;

private:
    /// The chain of the level, read and checked once per level (a broken one is logged once).
    const Common::TutorialChain* ChainFor(int levelId);

    Core::WeakRef<Core::BaseScene> sceneLife;
    Core::ListenerId startListener = 0;
    int loadedLevel = 0;
    std::optional<Common::TutorialChain> chain;
};

/// Registers the overlay's popup class and makes every game scene carry a tutorial manager.
/// Call after the game scene is registered.
void RegisterTutorial();

} // namespace Cordelo::Game::Tutorial
