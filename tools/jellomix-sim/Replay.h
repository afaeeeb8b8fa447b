#pragma once
// Recorded games: a level, a seed and the player's swaps, with the state hash, score and limit
// stored after every move. Replaying shows at the first move where behaviour changed.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Cordelo::Tools {

/// Replays a recorded game document. With `update`, the stored values are rewritten in
/// `document` instead of compared. Returns false with one line per fault in `faults`: the first
/// differing move, or a file fault (`label` names the file).
bool ReplayGame(const std::string& label, nlohmann::json& document, bool update, std::vector<std::string>& faults);

} // namespace Cordelo::Tools
