// A level that reads is a level the board plays: it is built, and a bot plays up to 25 of the
// swaps the board lists. The run fails when the board does not come to rest within the time the
// simulator allows a cascade, or refuses a swap it listed as possible.
#include "FuzzSupport.h"

#include "data/JsonSerializer.h"
#include "engine/Random.h"
#include "Scenario.h"
#include "SwapEstimate.h"
#include "level/HeadlessGame.h"

#include <memory>
#include <sstream>

using namespace Cordelo;
using Game::Common::CandidateSwap;
using Game::Common::GameOutcome;
using Game::Common::HeadlessGame;
using Game::Common::SwapOutcome;

namespace {

constexpr int MovesPlayed = 25;
/// The simulator's limit for a cascade (jellomix-sim, BotPlay.cpp).
constexpr double SettleLimitSeconds = 600.0;
constexpr double RestSeconds = 1.5;
/// Larger boards read but take long to play; no level of ours comes near.
constexpr int MaxCells = 144;

HeadlessGame& SharedGame()
{
    static const std::unique_ptr<HeadlessGame> game = [] {
        auto made = std::make_unique<HeadlessGame>();
        std::string error;
        auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, error);
        if (!configuration) {
            Fuzz::Fault("the shipped configuration does not read: " + error);
        }
        made->SetConfiguration(std::move(*configuration));
        made->SetRecording(false);
        return made;
    }();
    return *game;
}

std::string Cell(const Game::Common::BoardCell& cell)
{
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Fuzz::SetUpOnce();
    auto read = Game::Common::JsonSerializer{}.ReadLevel("Levels/1", Fuzz::Text(data, size));
    if (!read || read.value->width * static_cast<long long>(read.value->height) > MaxCells) {
        return 0;
    }
    // The same input plays the same game: the seed comes from the text.
    std::uint64_t seed = 1469598103934665603ull;
    for (std::size_t i = 0; i < size; ++i) {
        seed = (seed ^ data[i]) * 1099511628211ull;
    }
    HeadlessGame& game = SharedGame();
    Game::Common::SeedGame(seed);
    std::string error;
    if (!game.Load(std::move(*read.value), error)) {
        return 0;
    }
    game.Start();
    Core::RandomGenerator bot(seed ^ 0xB07B07B07ull);
    const bool greedy = (seed & 1) == 0;
    std::vector<CandidateSwap> swaps;
    Game::Common::SwapEstimator estimator;
    for (int move = 0; move < MovesPlayed; ++move) {
        if (!game.Rest(RestSeconds, SettleLimitSeconds)) {
            Fuzz::Fault("move " + std::to_string(move + 1) + ": the board does not come to rest (" + game.BusyText() + ")");
        }
        if (game.Outcome() != GameOutcome::Playing) {
            break;
        }
        estimator.Look(game.Board());
        estimator.FindCandidates(swaps);
        if (swaps.empty()) {
            break;
        }
        std::size_t choice = 0;
        if (greedy) {
            int best = -1;
            for (std::size_t i = 0; i < swaps.size(); ++i) {
                const int estimate = estimator.Estimate(swaps[i]);
                if (estimate >= best) {
                    best = estimate;
                    choice = i;
                }
            }
        } else {
            choice = static_cast<std::size_t>(bot.Range(0, static_cast<int>(swaps.size())));
        }
        const CandidateSwap chosen = swaps[choice];
        const SwapOutcome outcome = game.Swap(chosen.from, chosen.to);
        if (outcome != SwapOutcome::Accepted) {
            Fuzz::Fault("move " + std::to_string(move + 1) + ": the board " + std::string(Game::Common::SwapOutcomeName(outcome)) +
                        " the swap of " + Cell(chosen.from) + " with " + Cell(chosen.to) + " that it listed");
        }
    }
    if (!game.Settle(SettleLimitSeconds)) {
        Fuzz::Fault("the board does not come to rest after the last move (" + game.BusyText() + ")");
    }
    return 0;
}
