#pragma once
// Bots that play a level many times over, and the statistics of their games.

#include "data/GameConfiguration.h"
#include "data/Level.h"
#include "engine/Random.h"
#include "level/ScenarioRunner.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Cordelo::Tools {

/// How a bot picks among the swaps it could make.
enum class BotKind { Greedy, Random };

struct PlayOptions {
    int games = 100;
    std::uint64_t seed = 1;
    BotKind bot = BotKind::Greedy;
    /// Virtual seconds the bot thinks before each swap on a time level (its clock runs then).
    double timeLevelThinkSeconds = 1.0;
};

/// One game as the bot played it.
struct GameRecord {
    std::uint64_t seed = 0;
    Game::Common::GameOutcome outcome = Game::Common::GameOutcome::Playing;
    int score = 0;
    int stars = 0;
    int movesUsed = 0;
    int deadlocks = 0;
    /// The swaps made, in order, for recorded games.
    std::vector<Game::Common::CandidateSwap> swaps;
};

/// Makes a fresh copy of the level for each game (a Level cannot be copied).
using LevelFactory = std::function<Game::Common::Level()>;
using ConfigurationFactory = std::function<Game::Common::GameConfiguration()>;

/// Plays one game on `game` with the bot; the global generator is seeded with `seed` first.
/// `bot` draws the random bot's choices. Errors (a board that never settles) go to `error`.
GameRecord PlayOneGame(Game::Common::HeadlessGame& game, Game::Common::Level level,
                       Game::Common::GameConfiguration configuration, std::uint64_t seed, BotKind kind,
                       Core::RandomGenerator& bot, double timeLevelThinkSeconds, std::string& error);

/// Plays `options.games` games and returns the statistics document; false with `error` set when
/// a game could not be played.
bool PlayGames(const LevelFactory& makeLevel, const ConfigurationFactory& makeConfiguration, const PlayOptions& options,
               nlohmann::json& statistics, std::string& error);

} // namespace Cordelo::Tools
