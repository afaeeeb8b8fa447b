// Loading and reading a 9 x 9 level file, as the board does at every level start and replay.

#include "data/FileUtils.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Cordelo;

void BM_LoadLevel(benchmark::State& state) {
    for (auto _ : state) {
        auto result = Core::FileUtils::LoadJsonFile<Game::Common::Level>("Levels/2");
        if (!result) {
            state.SkipWithError(result.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(result.value->tiles.data());
    }
}
BENCHMARK(BM_LoadLevel);

void BM_ReadLevelText(benchmark::State& state) {
    const auto text = Core::Resources::LoadText("Levels/2");
    if (!text) {
        state.SkipWithError("Levels/2 is missing");
        return;
    }
    const Game::Common::JsonSerializer serializer;
    for (auto _ : state) {
        auto result = serializer.ReadLevel("Levels/2", *text);
        benchmark::DoNotOptimize(result.value->tiles.data());
    }
}
BENCHMARK(BM_ReadLevelText);

} // namespace
