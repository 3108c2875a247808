// Minefield benchmarks: first-press placement, the instant fill of a huge empty board beside a
// plain queue fill of the same cells, with its memory per cell, and the frames of a timed
// uncover wave crossing a 200 x 200 board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "core/thread_clock.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "platform/null/null_platform.hpp"

#include "counting_allocator.hpp"
#include "paired_times.hpp"
#include "plain_fill.hpp"
#include "plain_placement.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {
namespace {

// A grid controller on the null platform with a board of the given size, ready for its first press.
struct Game {
    Game(int width, int height, int mines)
    {
        runtime().reset();
        global_reset();
        platform.install();
        log_set_sink([](const std::string&) {});
        global.gridWidth = width;
        global.gridHeight = height;
        global.mineCount = mines;
        grid = &runtime().create<oGridControl>(0);
        scr_game_play(*grid, false, true);
    }
    ~Game() { runtime().reset(); }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // One frame of the controller as the runtime runs it; the board canvas would empty
    // updateCellList in its draw.
    void frame()
    {
        // The autosave every ten seconds writes a file, which allocates; it is no part of the
        // wave's frames, so its clock is held back here.
        grid->saveTimer = 0;
        grid->begin_step();
        grid->step();
        grid->end_step();
        grid->updateCellList.clear();
    }

    NullPlatform platform;
    oGridControl* grid = nullptr;
};

void BM_FirstPressPlacement(benchmark::State& state)
{
    Game game(200, 200, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scr_grid_mines_from_press(*game.grid, 100, 100);
        benchmark::DoNotOptimize(game.grid->gridMines);
    }
    state.counters["mines"] = game.grid->gridMines;
}
BENCHMARK(BM_FirstPressPlacement)->Arg(9999)->Arg(39000)->Unit(benchmark::kMillisecond);

template <class Body>
double thread_seconds_of(Body&& body)
{
    const double start = thread_cpu_seconds();
    body();
    return thread_cpu_seconds() - start;
}

// The first press's placement on a 2000 x 2000 board, in turn with the plain placement of
// as many mines under the same rule (bench/plain_placement.hpp), each in this thread's CPU
// time, with the most memory a placement takes beyond the board's.
void BM_FirstPressPlacementOnAHugeBoard(benchmark::State& state)
{
    constexpr int side = 2000;
    constexpr int centre = side / 2;
    const int mines = static_cast<int>(state.range(0));
    Game game(side, side, mines);
    oGridControl& g = *game.grid;
    bench::PlainBoard plain(side, side);
    std::vector<std::uint8_t> sums;
    std::mt19937_64 random(7);
    bench::PairedTimes times;
    std::size_t extraPeak = 0;
    for (auto _ : state) {
        const std::size_t before = heapNow;
        heapPeak = heapNow;
        const double gameSeconds = thread_seconds_of([&] { scr_grid_mines_from_press(g, centre, centre); });
        extraPeak = std::max(extraPeak, heapPeak - before);
        const double plainSeconds = thread_seconds_of([&] { benchmark::DoNotOptimize(bench::plain_place(plain, sums, random, mines, centre, centre)); });
        state.SetIterationTime(gameSeconds);
        times.add(gameSeconds, plainSeconds);
        benchmark::DoNotOptimize(g.gridMines);
    }
    if (g.gridMines != mines || g.mineGrid.region_sum(centre - 2, centre - 2, centre + 2, centre + 2) != 0) {
        state.SkipWithError("the placement broke its rule");
    }
    times.report(state);
    state.counters["peak_bytes_per_cell"] = static_cast<double>(extraPeak) / (static_cast<double>(side) * side);
}
BENCHMARK(BM_FirstPressPlacementOnAHugeBoard)->Arg(0)->Arg(400000)->Arg(800000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The press that fills: the mines are placed before the timing (on an empty board the
// placement alone is a pass over the whole board that the plain reference does not make).
void place_for_press(oGridControl& g, int x, int y)
{
    scr_grid_mines_from_press(g, x, y);
    g.firstPress = 0;
}

// The instant fill of a whole empty board from its centre, in turn with the plain queue fill
// of the same cells (bench/plain_fill.hpp), each in this thread's CPU time, page faults
// included. Warm: the game's lists and the plain queue hold their storage from a fill before
// the timed ones.
void BM_InstantFillOfAnEmptyBoard(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int centre = side / 2;
    const double cells = static_cast<double>(side) * side;
    bench::PlainBoard plain(side, side);
    std::vector<std::int32_t> plainQueue;
    bench::plain_fill(plain, plainQueue, centre, centre);
    const std::size_t before = heapNow;
    heapPeak = heapNow;
    Game game(side, side, 0);
    global.clearAnimation = 0;
    oGridControl& g = *game.grid;
    place_for_press(g, centre, centre);
    scr_execute_clear(g, centre, centre, 0);
    bench::PairedTimes times;
    int plainOpened = 0;
    for (auto _ : state) {
        // Each fill right after its own set-up, as in the cold runs.
        state.PauseTiming();
        std::fill(plain.open.begin(), plain.open.end(), 0);
        const double plainSeconds = thread_seconds_of([&] { plainOpened = bench::plain_fill(plain, plainQueue, centre, centre); });
        scr_reset_grid(g);
        // The covers of the last fill would have finished animating long before.
        g.removeEaseList.clear();
        place_for_press(g, centre, centre);
        state.ResumeTiming();
        const double gameSeconds = thread_seconds_of([&] { scr_execute_clear(g, centre, centre, 0); });
        state.SetIterationTime(gameSeconds);
        times.add(gameSeconds, plainSeconds);
        benchmark::DoNotOptimize(g.leftToClear);
    }
    if (g.leftToClear != 0 || plainOpened != side * side) {
        state.SkipWithError("a fill left cells covered");
    }
    times.report(state);
    state.counters["board_bytes_per_cell"] = static_cast<double>(heapNow - before) / cells;
    state.counters["peak_bytes_per_cell"] = static_cast<double>(heapPeak - before) / cells;
}
BENCHMARK(BM_InstantFillOfAnEmptyBoard)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// The warm fill of a 2000 x 2000 board with a few mines and their numbers, from its centre,
// in turn with the plain fill of the same board. The mines are placed once; before each fill
// the board is covered again.
void BM_InstantFillOfASparseBoard(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int mines = static_cast<int>(state.range(1));
    const int centre = side / 2;
    Game game(side, side, mines);
    global.clearAnimation = 0;
    oGridControl& g = *game.grid;
    place_for_press(g, centre, centre);
    bench::PlainBoard plain(side, side);
    plain.mine = g.mineGrid.values();
    plain.near = g.nearGrid.values();
    std::vector<std::int32_t> plainQueue;
    const int safe = side * side - g.gridMines;
    bench::PairedTimes times;
    int plainOpened = 0;
    int gameOpened = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(plain.open.begin(), plain.open.end(), 0);
        const double plainSeconds = thread_seconds_of([&] { plainOpened = bench::plain_fill(plain, plainQueue, centre, centre); });
        g.clearedGrid.clear();
        g.removeEaseList.clear();
        g.leftToClear = safe;
        state.ResumeTiming();
        const double gameSeconds = thread_seconds_of([&] { scr_execute_clear(g, centre, centre, 0); });
        state.SetIterationTime(gameSeconds);
        times.add(gameSeconds, plainSeconds);
        gameOpened = safe - g.leftToClear;
    }
    if (gameOpened != plainOpened || g.lost != 0) {
        state.SkipWithError("the fills opened different cells");
    }
    times.report(state);
    state.counters["opened"] = gameOpened;
}
BENCHMARK(BM_InstantFillOfASparseBoard)->Args({2000, 400})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

// Cold: each fill on a fresh controller, whose lists grow from nothing to hold the whole
// board, in turn with the plain fill on a fresh board with a fresh queue. Making either
// board (its grids written with zeros) is not timed.
void BM_InstantFillCold(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int centre = side / 2;
    bench::PairedTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        double plainSeconds = 0;
        {
            bench::PlainBoard plain(side, side);
            std::vector<std::int32_t> plainQueue;
            plainSeconds = thread_seconds_of([&] { bench::plain_fill(plain, plainQueue, centre, centre); });
        }
        auto game = std::make_unique<Game>(side, side, 0);
        global.clearAnimation = 0;
        place_for_press(*game->grid, centre, centre);
        state.ResumeTiming();
        const double gameSeconds = thread_seconds_of([&] { scr_execute_clear(*game->grid, centre, centre, 0); });
        benchmark::DoNotOptimize(game->grid->leftToClear);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
        state.SetIterationTime(gameSeconds);
        times.add(gameSeconds, plainSeconds);
    }
    times.report(state);
}
BENCHMARK(BM_InstantFillCold)->Arg(2000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);

void BM_TimedWaveFrames(benchmark::State& state)
{
    Game game(200, 200, static_cast<int>(state.range(0)));
    oGridControl& g = *game.grid;
    global.deltaTimeGameS = 1.0 / 60;
    // Muted: every sound rule still runs, but the null platform's call recorder, which keeps
    // its calls in a deque that allocates, is not counted as the frame's work.
    global.audioVolume = 0;
    double slowestUs = 0;
    double totalUs = 0;
    std::size_t frames = 0;
    std::size_t allocations = 0;
    // Per frame of a wave, its fastest time over all waves: a frame that the machine merely
    // interrupted once shows its own cost there, so the largest of these is the costliest
    // frame of the wave itself.
    std::vector<double> bestByFrame;
    bool warm = false;
    for (auto _ : state) {
        state.PauseTiming();
        scr_reset_grid(g);
        scr_execute_clear(g, 100, 100, 0);
        state.ResumeTiming();
        std::size_t index = 0;
        while (!g.toBeCleared.empty() || !g.removeEaseList.empty()) {
            const std::size_t allocationsBefore = heapAllocations;
            const auto start = std::chrono::steady_clock::now();
            game.frame();
            const auto end = std::chrono::steady_clock::now();
            const double us = std::chrono::duration<double, std::micro>(end - start).count();
            // The first wave sizes the lists; after it the frames must not allocate.
            if (warm) {
                allocations += heapAllocations - allocationsBefore;
                slowestUs = std::max(slowestUs, us);
                totalUs += us;
                ++frames;
                if (index < bestByFrame.size()) {
                    bestByFrame[index] = std::min(bestByFrame[index], us);
                }
            } else {
                bestByFrame.push_back(us);
            }
            ++index;
        }
        if (!warm) {
            // The warm-up wave's own times are not counted.
            std::fill(bestByFrame.begin(), bestByFrame.end(), 1e300);
        }
        warm = true;
    }
    double costliest = 0;
    for (const double us : bestByFrame) {
        if (us < 1e300) {
            costliest = std::max(costliest, us);
        }
    }
    state.counters["costliest_frame_us"] = costliest;
    state.counters["slowest_frame_us"] = slowestUs;
    state.counters["mean_frame_us"] = frames > 0 ? totalUs / static_cast<double>(frames) : 0;
    state.counters["frames_per_wave"] = frames > 0 ? static_cast<double>(frames) / static_cast<double>(state.iterations() - 1) : 0;
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_TimedWaveFrames)->Arg(0)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
