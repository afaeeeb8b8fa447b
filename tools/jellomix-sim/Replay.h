#pragma once
// Recorded games: a level, a seed and the player's swaps, with the state hash, score and limit
// stored after every move. Replaying shows at the first move where behaviour changed.

#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "level/HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Tools {

/// Replays a recorded game document. With `update`, the stored values are rewritten in
/// `document` instead of compared. Returns false with one line per fault in `faults`: the first
/// differing move, or a file fault (`label` names the file).
bool ReplayGame(const std::string& label, nlohmann::json& document, bool update, std::vector<std::string>& faults);

/// Puts `game` where a recording begins: not recording, the recording's seed, its configuration
/// and level built, play started and the board at rest. False with the level's fault in `error`.
bool StartRecordedGame(Game::Common::HeadlessGame& game, std::uint64_t seed, Game::Common::GameConfiguration configuration,
                       Game::Common::Level level, std::string& error);

} // namespace Cordelo::Tools
