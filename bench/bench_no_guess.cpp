// No-guess generation on one thread, beside the ordinary first-press placement of the same
// board as the reference: each iteration is a new seed, the press at the centre.
#include <benchmark/benchmark.h>

#include <atomic>

#include "app/ordinary_placer.hpp"
#include "minefield/no_guess_generator.hpp"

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
    OrdinaryPlacer placer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                          static_cast<int>(state.range(2)));
    std::uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(placer.place(seed++).data());
    }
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
