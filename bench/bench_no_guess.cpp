// No-guess generation on one thread, beside the ordinary first-press placement of the same
// board as the reference: each iteration is a new seed, the press at the centre.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/random.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"
#include "minefield/no_guess_generator.hpp"
#include "platform/null/null_platform.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {
namespace {

void BM_NoGuessBoard(benchmark::State& state)
{
    NoGuessRequest request;
    request.width = static_cast<int>(state.range(0));
    request.height = static_cast<int>(state.range(1));
    request.mines = static_cast<int>(state.range(2));
    request.pressX = request.width / 2;
    request.pressY = request.height / 2;
    const std::atomic<bool> cancel{false};
    std::uint64_t seed = 1;
    double moves = 0;
    double failures = 0;
    for (auto _ : state) {
        request.seed = seed++;
        const NoGuessBoard board = generate_no_guess(request, cancel);
        moves += board.moves;
        failures += board.certified ? 0 : 1;
        benchmark::DoNotOptimize(board.mineGrid.data());
    }
    state.counters["moves"] = benchmark::Counter(moves, benchmark::Counter::kAvgIterations);
    state.counters["failures"] = failures;
}

void BM_OrdinaryPlacement(benchmark::State& state)
{
    runtime().reset();
    global_reset();
    NullPlatform platform;
    platform.install();
    log_set_sink([](const std::string&) {});
    global.gridWidth = static_cast<int>(state.range(0));
    global.gridHeight = static_cast<int>(state.range(1));
    global.mineCount = static_cast<int>(state.range(2));
    oGridControl& g = runtime().create<oGridControl>(0);
    scr_game_play(g, false, true);
    std::uint64_t seed = 1;
    for (auto _ : state) {
        random_seed(seed++);
        g.gridMines = global.mineCount;
        scr_grid_mines_from_press(g, g.gridWidth / 2, g.gridHeight / 2);
        benchmark::DoNotOptimize(g.mineGrid.values().data());
    }
    runtime().reset();
}

// The boards of the goals: expert, 200 x 200 at 20 % and 25 %, 100 x 100 at 30 %.
void boards(benchmark::internal::Benchmark* b)
{
    b->Args({30, 16, 99})->Args({200, 200, 8000})->Args({200, 200, 10000})->Args({100, 100, 3000});
    b->ArgNames({"w", "h", "mines"})->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_NoGuessBoard)->Apply(boards);
BENCHMARK(BM_OrdinaryPlacement)->Apply(boards);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
