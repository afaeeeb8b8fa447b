#pragma once
// Deep copies of a level and a configuration, for playing one level many times.

#include "data/GameConfiguration.h"
#include "data/Level.h"

namespace Cordelo::Game::Common {

/// A deep copy of a level (Level itself is move-only: its cells and goals are polymorphic).
Level CopyLevel(const Level& level);

/// A deep copy of a configuration (move-only too: its score entries are polymorphic).
GameConfiguration CopyConfiguration(const GameConfiguration& configuration);

} // namespace Cordelo::Game::Common
