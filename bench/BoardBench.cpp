// Board hot paths on a 9 x 9 level, headless, on virtual time. Goals (Release): possible swaps
// <= 0.3 us (the plain swap-and-check search is measured beside it as the yardstick of the same
// run: the machine is shared, and the ratio holds where a time does not), one whole move with its
// cascades <= 5 us with no heap allocation once the pools are warm (allocationsPerMove).

#include "AllocationCounter.h"
#include "board/BoardNotation.h"
#include "board/GameBoard.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Random.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

using namespace Cordelo;
using namespace Cordelo::Game::Common;

/// Sounds cost nothing here: the benchmark measures the board, not the recording device.
class SilentHost : public IGameBoardHost {
public:
    void PlaySound(std::string_view, bool) override {}
};

constexpr const char* Colors = "BGOPRY";

/// A 9 x 9 board without lines: colour (x + 2y) mod 6, with `overrides` written over it.
std::string LinelessBoard(const std::string& overrides = {})
{
    std::string text;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const std::size_t index = static_cast<std::size_t>(x + y * 9);
            char letter = Colors[(x + 2 * y) % 6];
            if (index < overrides.size() && overrides[index] != '.') {
                letter = overrides[index];
            }
            text += letter;
            text += x < 8 ? ' ' : '\n';
        }
    }
    return text;
}

struct Bench {
    Bench()
    {
        Core::Platform::ResetToHeadless();
        Core::Log::SetMinimumLevel(Core::LogLevel::Error);
        Core::Random::SetSeed(7);
        board = &loop.SceneRoot().CreateChild<GameBoard>();
        board->SetHost(&host);
        GameConfiguration configuration;
        configuration.match3TileScore = 60;
        configuration.defaultZoomLevel = 1.0f;
        board->SetGameConfiguration(std::move(configuration));
        board->InitializeObjectPools();
    }

    void Build(const std::string& text)
    {
        ParsedBoard parsed = ParseBoard(text);
        Level level = std::move(*parsed.level);
        level.limit = 1000;
        for (int c = 0; c < 6; ++c) {
            level.availableCandies.push_back({static_cast<CandyColor>(c), 1.0 / 6.0});
        }
        board->BuildLevel(std::move(level));
    }

    Core::GameLoop loop;
    SilentHost host;
    GameBoard* board = nullptr;
};

/// A 9 x 9 board of random candies (seed 7): the same board for both searches.
std::string RandomBoard()
{
    std::string random;
    for (int i = 0; i < 81; ++i) {
        random += i % 9 < 8 ? "? " : "?\n";
    }
    return random;
}

template <void (GameBoard::*Search)(std::vector<GameBoard::Swap>&) const>
void PossibleSwapsOnARandomBoard(benchmark::State& state)
{
    Bench bench;
    bench.Build(RandomBoard());
    std::vector<GameBoard::Swap> swaps;
    swaps.reserve(256);
    for (auto _ : state) {
        (bench.board->*Search)(swaps);
        benchmark::DoNotOptimize(swaps.data());
    }
    state.counters["swaps"] = static_cast<double>(swaps.size());
}

void BM_DetectPossibleSwaps(benchmark::State& state)
{
    PossibleSwapsOnARandomBoard<&GameBoard::DetectPossibleSwaps>(state);
}
BENCHMARK(BM_DetectPossibleSwaps);

/// The yardstick: every pair of neighbours exchanged in the grid and looked at for a line.
void BM_DetectPossibleSwapsBySwapping(benchmark::State& state)
{
    PossibleSwapsOnARandomBoard<&GameBoard::DetectPossibleSwapsBySwapping>(state);
}
BENCHMARK(BM_DetectPossibleSwapsBySwapping);

void BM_HandleMatches(benchmark::State& state)
{
    Bench bench;
    // Two lines of three: red across the top left, blue across the bottom right.
    const std::string text = LinelessBoard(std::string("RRR") + std::string(72, '.') + "...BBB");
    for (auto _ : state) {
        state.PauseTiming();
        bench.Build(text);
        bench.loop.Step(0.0); // lets the scheduler sweep the effects' stopped routines
        state.ResumeTiming();
        bool special = false;
        benchmark::DoNotOptimize(bench.board->HandleMatches(false, special));
    }
}
BENCHMARK(BM_HandleMatches);

void BM_ApplyGravity(benchmark::State& state)
{
    Bench bench;
    const std::string text = LinelessBoard();
    for (auto _ : state) {
        state.PauseTiming();
        bench.Build(text);
        for (int x = 0; x < 9; ++x) {
            bench.board->ReturnTile(*bench.board->GetTile(x, 4));
        }
        bench.loop.Step(0.0);
        state.ResumeTiming();
        bench.board->ApplyGravityInternal();
    }
}
BENCHMARK(BM_ApplyGravity);

void BM_WholeMove(benchmark::State& state)
{
    Bench bench;
    // Moving (3,1) up into (3,0) lines up three reds in the top row.
    std::string overrides(81, '.');
    overrides[0 + 0 * 9] = 'R';
    overrides[1 + 0 * 9] = 'R';
    overrides[2 + 0 * 9] = 'G';
    overrides[2 + 1 * 9] = 'R';
    const std::string text = LinelessBoard(overrides);
    const auto move = [&] {
        bench.board->HandleInput(bench.board->GetTile(2, 1), bench.board->GetTile(2, 0));
        // Until the board is released; the hint timer's seven seconds are not part of a move.
        while (bench.board->CurrentlySwapping() || bench.board->InputLocked()) {
            if (!bench.loop.AdvanceToNextEvent()) {
                break;
            }
        }
    };
    // A few moves first, so the pools, the lists and the free lists have grown to what a move
    // needs: what is counted below is the steady state.
    for (int warm = 0; warm < 8; ++warm) {
        bench.Build(text);
        move();
    }
    // JELLOMIX_TRACE_ALLOCATIONS=1 writes the call stack of each allocation a measured move
    // makes, to find what is left.
    const bool trace = std::getenv("JELLOMIX_TRACE_ALLOCATIONS") != nullptr;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Build(text);
        state.ResumeTiming();
        const std::uint64_t before = BenchSupport::AllocationCount();
        BenchSupport::TraceAllocations(trace);
        move();
        BenchSupport::TraceAllocations(false);
        allocations += BenchSupport::AllocationCount() - before;
    }
    state.counters["allocationsPerMove"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeMove);

} // namespace
