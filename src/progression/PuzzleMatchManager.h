#pragma once
// The application-wide manager: created by the first scene's Loader, it survives every scene
// change, holds the game configuration and carries the lives and the coins.
//
//   PuzzleMatchManager::instance->livesSystem->RemoveLife();
//   if (coins.CanAfford(price)) { coins.SpendCoins(price); /* hand out */ }

#include "data/GameConfiguration.h"
#include "data/PreferenceKeys.h"
#include "engine/Node.h"
#include "presentation/NodeRef.h"
#include "progression/CoinsSystem.h"
#include "progression/LivesSystem.h"

#include <cstdint>

namespace Cordelo::Core {
class GameLoop;
}

namespace Cordelo::Game::Common {

class PuzzleMatchManager final : public Core::Node, public Core::Trackable {
public:
    /// The one live manager, or null before the first scene created it.
    static PuzzleMatchManager* instance;

    /// The manager: the existing one, else a new one under the loop's persistent root, started.
    static PuzzleMatchManager& Create(Core::GameLoop& loop);

    PuzzleMatchManager();
    ~PuzzleMatchManager() override;

    /// Becomes `instance` - or, when another manager already is, destroys itself and does nothing
    /// else. Loads the configuration, writes the first-start defaults and starts the lives.
    void Start();

    /// Read from "game_configuration". When it cannot be read the defaults stay, the lives and coins
    /// defaults are not written (so a later start with the file writes the real ones) and the lives
    /// system stays inert.
    GameConfiguration gameConfig;
    /// Whether `gameConfig` was read from the file.
    bool HasConfiguration() const { return configurationLoaded; }

    /// Set by Start on the manager in charge; null on a second copy.
    LivesSystem* livesSystem = nullptr;
    /// Always set.
    CoinsSystem* coinsSystem = nullptr;

    /// The level the player chose to play (the start popup, the home scene); the board loads it.
    std::int32_t lastSelectedLevel = PreferenceKeys::FirstLevel;
    /// True when the last won level unlocked the next one (the map animates the avatar).
    bool unlockedNextLevel = false;

private:
    CoinsSystem coins;
    bool configurationLoaded = false;
};

/// Placed in every scene: creates the manager when none exists, so any scene can be the first.
class Loader final : public Core::Node {
public:
    Loader() : Node("Loader") {}
    /// Creates the manager under the current game loop's persistent root when there is none.
    void Start();
};

} // namespace Cordelo::Game::Common
