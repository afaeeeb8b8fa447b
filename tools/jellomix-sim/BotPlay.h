#pragma once
// Bots that play a level many times over, and the statistics of their games.

#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "engine/Random.h"
#include "LevelCopy.h"
#include "Scenario.h"
#include "SwapEstimate.h"
#include "level/HeadlessGame.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Cordelo::Tools {

/// How a bot picks among the swaps it could make.
enum class BotKind { Greedy, Random };

/// A cascade chain running beside the one that released input may still wait up to 1.5 s (its
/// special-candy delay and its settle wait) before its next pass.
inline constexpr double DefaultRestSeconds = 1.5;

struct PlayOptions {
    int games = 100;
    std::uint64_t seed = 1;
    BotKind bot = BotKind::Greedy;
    /// Virtual seconds the bot rests before each swap, on every level (a time level's clock runs
    /// then): long enough for a cascade chain still pending in parallel to run first.
    double restSeconds = DefaultRestSeconds;
    /// How the level was named ("Levels/1" or the level object), for the reproduction scenario
    /// printed when a game fails.
    nlohmann::json levelValue;
};

/// One game as the bot played it.
struct GameRecord {
    std::uint64_t seed = 0;
    Game::Common::GameOutcome outcome = Game::Common::GameOutcome::Playing;
    int score = 0;
    int stars = 0;
    int movesUsed = 0;
    int deadlocks = 0;
    /// Deadlocks the board's own reshuffle ended with a board that has a swap again.
    int reshuffles = 0;
    /// CPU seconds from the start of play to the end-of-level decision: the moves and their
    /// cascades, without building the scene or the award of a won level.
    double playCpuSeconds = 0.0;
    /// The swaps made and the waits for a reshuffle between them, in order (the rests before
    /// each swap are not listed: a replay rests the same way).
    std::vector<Game::Common::ScenarioAction> steps;
};

/// Plays one game of the level on `game` (whose configuration is set) with the bot; the global
/// generator is seeded with `seed` first. `bot` draws the random bot's choices. Errors (a board
/// that never settles, a listed swap the board refuses) go to `error`.
GameRecord PlayOneGame(Game::Common::HeadlessGame& game, Game::Common::Level level, std::uint64_t seed, BotKind kind,
                       Core::RandomGenerator& bot, double restSeconds, std::string& error);

/// The steps as JSON: {"swap": [[x1, y1], [x2, y2]]} and {"wait": seconds}.
nlohmann::json StepsJson(const GameRecord& record);

/// A scenario document that replays the game up to its last swap, for a failure report.
nlohmann::json ReproductionScenario(const nlohmann::json& levelValue, const GameRecord& record, double restSeconds);

/// Plays `options.games` games of the level (game i seeded with `options.seed` + i) into
/// `records`; false with `error` set when a game could not be played (with a scenario that
/// reproduces it).
bool PlayGameRecords(const Game::Common::Level& level, Game::Common::GameConfiguration configuration,
                     const PlayOptions& options, std::vector<GameRecord>& records, std::string& error);

/// The p-th percentile (0 to 100) of sorted values, interpolated between neighbours; 0 when empty.
double Percentile(const std::vector<int>& sorted, double p);

/// Plays `options.games` games of the level and returns the statistics document; false with
/// `error` set when a game could not be played (with a scenario that reproduces it).
bool PlayGames(const Game::Common::Level& level, Game::Common::GameConfiguration configuration, const PlayOptions& options,
               nlohmann::json& statistics, std::string& error);

} // namespace Cordelo::Tools
