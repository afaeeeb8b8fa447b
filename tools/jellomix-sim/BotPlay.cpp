// The bots and their statistics. CPU time for movesPerSecond is measured here with std::clock:
// a tool's figure, never read by the game.

#include "BotPlay.h"

#include "engine/Random.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <optional>
#include <sstream>

namespace Cordelo::Tools {

using Game::Common::CandidateSwap;
using Game::Common::GameOutcome;
using Game::Common::HeadlessGame;
using Game::Common::SwapOutcome;
using nlohmann::json;

namespace {

/// Longest a cascade may run before the board counts as stuck (a fault of the board).
constexpr double SettleLimitSeconds = 600.0;
/// Moves after which a game is cut short, whatever the level says (a fault of the level).
constexpr int MoveCap = 100000;

std::string SwapText(const CandidateSwap& swap)
{
    std::ostringstream text;
    text << "(" << swap.from.x << ", " << swap.from.y << ") with (" << swap.to.x << ", " << swap.to.y << ")";
    return text.str();
}

} // namespace

double Percentile(const std::vector<int>& sorted, double p)
{
    if (sorted.empty()) {
        return 0.0;
    }
    const double rank = p / 100.0 * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const auto above = std::min(below + 1, sorted.size() - 1);
    const double fraction = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * fraction;
}

GameRecord PlayOneGame(HeadlessGame& game, Game::Common::Level level, std::uint64_t seed, BotKind kind,
                       Core::RandomGenerator& bot, double restSeconds, std::string& error)
{
    GameRecord record;
    record.seed = seed;
    Game::Common::SeedGame(seed);
    if (!game.Load(std::move(level), error)) {
        return record;
    }
    game.Start();
    const std::clock_t playStarted = std::clock();
    // The play clock stops at the end-of-level decision: a won level's award that follows is
    // the game's, not the bot's.
    std::optional<std::clock_t> decidedAt;
    game.SetDecisionListener([&decidedAt] {
        if (!decidedAt) {
            decidedAt = std::clock();
        }
    });
    // The listener points into this frame: it goes on every way out.
    struct ListenerGuard {
        HeadlessGame& game;
        ~ListenerGuard() { game.SetDecisionListener({}); }
    } listenerGuard{game};
    std::vector<CandidateSwap> swaps;
    // One estimator for the game: it keeps the points it has asked the configuration for, and its
    // look at each still board serves the search for swaps and their estimates.
    Game::Common::SwapEstimator estimator;
    auto fail = [&](const std::string& fault) {
        error = "game with seed " + std::to_string(seed) + ", move " + std::to_string(game.MovesUsed() + 1) + ": " + fault;
    };
    while (game.MovesUsed() < MoveCap) {
        if (!game.Rest(restSeconds, SettleLimitSeconds)) {
            fail("the board does not come to rest (" + game.BusyText() + ")");
            return record;
        }
        if (game.Outcome() != GameOutcome::Playing) {
            break;
        }
        estimator.Look(game.Board());
        estimator.FindCandidates(swaps);
        if (swaps.empty()) {
            // The player would wait for the hint, which reshuffles a board without a move.
            ++record.deadlocks;
            const double wait = Game::Common::GameBoard::TimeBetweenRandomMatchSuggestions + 2.5;
            game.Wait(wait);
            record.steps.push_back({Game::Common::ScenarioAction::Kind::Wait, {}, {}, wait});
            if (!game.Rest(restSeconds, SettleLimitSeconds)) {
                fail("the board does not come to rest after waiting for a reshuffle (" + game.BusyText() + ")");
                return record;
            }
            if (game.Outcome() != GameOutcome::Playing) {
                break;
            }
            estimator.Look(game.Board());
            estimator.FindCandidates(swaps);
            if (!swaps.empty()) {
                ++record.reshuffles;
            }
            if (swaps.empty()) {
                // Nothing will change any more. A time level is still decided when its clock
                // runs out (won if the goals are met by then); a moves level stays lost.
                if (game.Board().level.limitType == Game::Common::LimitType::Time) {
                    const double wait = game.Board().currentLimit + 2.0;
                    game.Wait(wait);
                    record.steps.push_back({Game::Common::ScenarioAction::Kind::Wait, {}, {}, wait});
                }
                break;
            }
        }
        std::size_t choice = 0;
        if (kind == BotKind::Random) {
            choice = static_cast<std::size_t>(bot.Range(0, static_cast<int>(swaps.size())));
        } else {
            int best = -1;
            for (std::size_t i = 0; i < swaps.size(); ++i) {
                // Ties go to the later swap, lower on the board, where falls stir up more.
                const int estimate = estimator.Estimate(swaps[i]);
                if (estimate >= best) {
                    best = estimate;
                    choice = i;
                }
            }
        }
        const CandidateSwap chosen = swaps[choice];
        record.steps.push_back({Game::Common::ScenarioAction::Kind::Swap, chosen.from, chosen.to, 0.0});
        const SwapOutcome outcome = game.Swap(chosen.from, chosen.to);
        if (outcome != SwapOutcome::Accepted) {
            fail("the board " + std::string(Game::Common::SwapOutcomeName(outcome)) + " the swap of " + SwapText(chosen) +
                 " that it listed as possible");
            return record;
        }
    }
    record.playCpuSeconds = static_cast<double>(decidedAt.value_or(std::clock()) - playStarted) / CLOCKS_PER_SEC;
    // The last cascade still scores after the decision, and a won level's award runs to its end.
    if (!game.Settle(SettleLimitSeconds)) {
        fail("the board does not come to rest after the end of the level (" + game.BusyText() + ")");
        return record;
    }
    record.outcome = game.Outcome() == GameOutcome::Won ? GameOutcome::Won : GameOutcome::Lost;
    record.score = game.Board().gameState.score;
    record.stars = record.outcome == GameOutcome::Won ? game.StarsWon() : 0;
    record.movesUsed = game.MovesUsed();
    return record;
}

json StepsJson(const GameRecord& record)
{
    json steps = json::array();
    for (const Game::Common::ScenarioAction& step : record.steps) {
        if (step.kind == Game::Common::ScenarioAction::Kind::Swap) {
            steps.push_back({{"swap", {{step.from.x, step.from.y}, {step.to.x, step.to.y}}}});
        } else {
            steps.push_back({{"wait", step.seconds}});
        }
    }
    return steps;
}

json ReproductionScenario(const json& levelValue, const GameRecord& record, double restSeconds)
{
    json actions = json::array();
    for (const json& step : StepsJson(record)) {
        actions.push_back({{"rest", restSeconds}});
        actions.push_back(step);
    }
    actions.push_back({{"settle", true}});
    return {{"level", levelValue}, {"seed", record.seed}, {"actions", actions}};
}

bool PlayGameRecords(const Game::Common::Level& level, Game::Common::GameConfiguration configuration,
                     const PlayOptions& options, std::vector<GameRecord>& records, std::string& error)
{
    Core::RandomGenerator bot(options.seed ^ 0xB07B07B07ull);
    records.clear();
    records.reserve(static_cast<std::size_t>(std::max(options.games, 0)));
    // One scene for every game: a rebuild returns every piece to its pools and starts the board
    // free of the last game's locks, so the pools are filled once.
    HeadlessGame game;
    game.SetRecording(false);
    game.SetConfiguration(std::move(configuration));
    for (int i = 0; i < options.games; ++i) {
        GameRecord record = PlayOneGame(game, Game::Common::CopyLevel(level), options.seed + static_cast<std::uint64_t>(i),
                                        options.bot, bot, options.restSeconds, error);
        if (!error.empty()) {
            error += "\nto reproduce, run this scenario: " + ReproductionScenario(options.levelValue, record, options.restSeconds).dump();
            return false;
        }
        record.steps.clear();
        records.push_back(std::move(record));
    }
    return true;
}

bool PlayGames(const Game::Common::Level& level, Game::Common::GameConfiguration configuration, const PlayOptions& options,
               json& statistics, std::string& error)
{
    const std::clock_t started = std::clock();
    std::vector<GameRecord> records;
    if (!PlayGameRecords(level, std::move(configuration), options, records, error)) {
        return false;
    }
    std::vector<int> scores;
    std::array<int, 4> stars{};
    int wins = 0;
    long long totalMoves = 0;
    int deadlocks = 0;
    double playCpuSeconds = 0.0;
    for (const GameRecord& record : records) {
        scores.push_back(record.score);
        ++stars[static_cast<std::size_t>(record.stars)];
        wins += record.outcome == GameOutcome::Won ? 1 : 0;
        totalMoves += record.movesUsed;
        deadlocks += record.deadlocks;
        playCpuSeconds += record.playCpuSeconds;
    }
    const double cpuSeconds = static_cast<double>(std::clock() - started) / CLOCKS_PER_SEC;
    std::vector<int> sorted = scores;
    std::sort(sorted.begin(), sorted.end());
    const double games = std::max(1, options.games);
    double scoreSum = 0.0;
    for (int score : scores) {
        scoreSum += score;
    }
    statistics = json::object();
    statistics["level"] = level.id;
    statistics["bot"] = options.bot == BotKind::Greedy ? "greedy" : "random";
    statistics["games"] = options.games;
    statistics["seed"] = options.seed;
    statistics["restSeconds"] = options.restSeconds;
    statistics["winRate"] = wins / games;
    statistics["meanScore"] = scoreSum / games;
    statistics["scoreQuartiles"] = {Percentile(sorted, 25), Percentile(sorted, 50), Percentile(sorted, 75), Percentile(sorted, 90)};
    statistics["stars"] = stars;
    statistics["meanMovesUsed"] = static_cast<double>(totalMoves) / games;
    statistics["deadlocks"] = deadlocks;
    statistics["totalMoves"] = totalMoves;
    statistics["cpuSeconds"] = cpuSeconds;
    statistics["playCpuSeconds"] = playCpuSeconds;
    statistics["movesPerSecond"] = playCpuSeconds > 0.0 ? static_cast<double>(totalMoves) / playCpuSeconds : 0.0;
    statistics["gamesPerSecond"] = cpuSeconds > 0.0 ? options.games / cpuSeconds : 0.0;
    return true;
}

} // namespace Cordelo::Tools
