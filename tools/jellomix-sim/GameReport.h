#pragma once
// What a headless game is reported as: the text a recorded game hashes after every move, and
// the result document of a scenario.

#include "level/HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Cordelo::Game::Common {

/// The board in notation, then every counter, one per line: what a replay hashes.
std::string StateText(const HeadlessGame& game);
/// FNV-1a 64-bit hash of StateText, as 16 hexadecimal digits.
std::string StateHash(const HeadlessGame& game);
/// The result document: board, limit, score, counters, goals, outcome and the records.
nlohmann::json ResultJson(const HeadlessGame& game);

} // namespace Cordelo::Game::Common
