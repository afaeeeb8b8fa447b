#pragma once
// The level check: every shipped level read, looked over and played by both bots, with the
// table of docs/levels.md as its report.
//
//   CheckLevelStatically ... what can be told from the file alone: goals its board can meet,
//                            ordered stars far enough apart to read on the star bar
//   CheckLevel ............. the file, then 2 x N bot games, and the rules on their results
//   RunLevelChecks ......... a range of levels spread over worker processes
//   LevelTable ............. the markdown table of the results

#include "data/GameConfiguration.h"
#include "data/Level.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Tools {

struct LevelCheckOptions {
    int from = 1;
    int to = 1;
    int games = 200;
    std::uint64_t seed = 7;
    /// Worker processes the levels are spread over; 1 plays them in this process.
    int jobs = 1;
};

/// The share of `score3` that lies between two neighbouring stars at the least: a star is 72 of
/// the star bar's 480 units wide, so closer stars cover each other.
inline constexpr double StarGapShare = 0.12;

/// Faults of a level that its file shows without playing: goals its board cannot meet, a
/// missing limit or colour table, stars out of order or too close on the star bar. One line
/// each, without the level's name.
std::vector<std::string> CheckLevelStatically(const Game::Common::Level& level, int expectedId);

/// Reads level `number` and plays it with both bots. The result holds the level's stars and
/// goals, both bots' figures, the stars the greedy bot's winning scores suggest and "faults":
/// every rule the level breaks (a file that does not read has only that fault).
nlohmann::json CheckLevel(int number, const Game::Common::GameConfiguration& configuration, const LevelCheckOptions& options);

/// Checks levels `from` to `to`, spread over `jobs` worker processes; the results come back in
/// level order, as one process would give them. False with `error` when a worker fails.
bool RunLevelChecks(const LevelCheckOptions& options, std::vector<nlohmann::json>& results, std::string& error);

/// The results as a markdown table, one row per level and bot.
std::string LevelTable(const std::vector<nlohmann::json>& results);

} // namespace Cordelo::Tools
