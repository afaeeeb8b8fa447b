// The greedy bot of jellomix-sim playing whole games of shipped levels headless: moves per second
// of play (from the start to the end-of-level decision, as `jellomix-sim play` counts them).
// Goal (Release): at least 60,000 on levels 1, 5 and 10. Each iteration is one game with the
// next seed; its time is the game's play time on the processor clock.

#include "BotPlay.h"
#include "LevelCopy.h"
#include "Scenario.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"
#include "level/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace Cordelo;

void BM_GreedyBot(benchmark::State& state)
{
    Core::Platform::ResetToHeadless();
    Core::Log::SetMinimumLevel(Core::LogLevel::Error);
    const std::string path = "Levels/" + std::to_string(state.range(0));
    std::string error;
    const auto level = Game::Common::ReadLevelValue(path, nlohmann::json(path), error);
    auto configuration = Game::Common::ReadConfiguration("game_configuration", nullptr, error);
    if (!level || !configuration) {
        state.SkipWithError(error.c_str());
        return;
    }
    Game::Common::HeadlessGame game;
    game.SetRecording(false);
    game.SetConfiguration(std::move(*configuration));
    Core::RandomGenerator bot(1);
    std::uint64_t seed = 1;
    long long moves = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        const Tools::GameRecord record = Tools::PlayOneGame(game, Game::Common::CopyLevel(*level), seed++, Tools::BotKind::Greedy,
                                                            bot, Tools::DefaultRestSeconds, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        moves += record.movesUsed;
        seconds += record.playCpuSeconds;
        state.SetIterationTime(record.playCpuSeconds);
    }
    state.counters["movesPerSecond"] = seconds > 0.0 ? static_cast<double>(moves) / seconds : 0.0;
    state.counters["movesPerGame"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GreedyBot)->Arg(1)->Arg(5)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
