// Frames of a 2000 x 2000 board that could hitch: the autosave of a game in progress (its share
// on the frame, the writer's apart, files in memory), and the
// cover fade that follows an instant fill of the whole board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "persist/save_points.hpp"
#include "platform/null/null_platform.hpp"

#include "counting_allocator.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {
namespace {

constexpr int side = 2000;

// A grid controller on the null platform (files in memory) with a 2000 x 2000 board.
struct BigBoard {
    explicit BigBoard(int mines)
    {
        runtime().reset();
        global_reset();
        platform.install();
        log_set_sink([](const std::string&) {});
        global.gridWidth = side;
        global.gridHeight = side;
        global.mineCount = mines;
        grid = &runtime().create<oGridControl>(0);
        scr_game_play(*grid, false, true);
        global.deltaTimeGameS = 1.0 / 60;
        global.audioVolume = 0;
    }
    ~BigBoard() { runtime().reset(); }
    BigBoard(const BigBoard&) = delete;
    BigBoard& operator=(const BigBoard&) = delete;

    // One frame of the controller as the runtime runs it; the board canvas would empty
    // updateCellList in its draw.
    double frame_us()
    {
        const auto start = std::chrono::steady_clock::now();
        grid->begin_step();
        grid->step();
        grid->end_step();
        grid->updateCellList.clear();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }

    NullPlatform platform;
    oGridControl* grid = nullptr;
};

// Files in memory whose writer runs only when asked: the save's share on the frame and the
// writer's (arranging, encoding and storing the file) are timed apart.
class MemoryFilesWrittenLater : public MemoryFiles {
public:
    bool replace_in_background(const std::string& name, std::function<std::string()> made) override
    {
        waiting_.emplace_back(name, std::move(made));
        return true;
    }
    void finish_writes() override
    {
        for (auto& [name, made] : waiting_) {
            replace(name, made());
        }
        waiting_.clear();
    }

private:
    std::vector<std::pair<std::string, std::function<std::string()>>> waiting_;
};

// The save that the autosave makes every ten seconds, of a game in progress with a tenth of
// the cells mined: the time and the heap allocations on the frame, and the writer's time.
void BM_AutosaveOfA2000SquareGame(benchmark::State& state)
{
    BigBoard board(side * side / 10);
    global.clearAnimation = 0;
    scr_execute_clear(*board.grid, side / 2, side / 2, 0);
    if (!game_in_progress(*board.grid)) {
        state.SkipWithError("no game in progress");
        return;
    }
    MemoryFilesWrittenLater files;
    Platform installed = platform();
    installed.files = &files;
    platform_install(installed);
    std::size_t allocations = 0;
    double writerSeconds = 0;
    for (auto _ : state) {
        const std::size_t before = heapAllocations;
        scr_save_game();
        allocations += heapAllocations - before;
        state.PauseTiming();
        const auto start = std::chrono::steady_clock::now();
        files.finish_writes();
        writerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    installed.files = &board.platform.files;
    platform_install(installed);
    const auto iterations = static_cast<double>(state.iterations());
    // The benchmark's time is the frame's share; the first save allocates the buffers that the
    // later ones reuse.
    state.counters["allocations_per_save"] = static_cast<double>(allocations) / iterations;
    state.counters["writer_ms"] = writerSeconds * 1000 / iterations;
}
BENCHMARK(BM_AutosaveOfA2000SquareGame)->Unit(benchmark::kMillisecond)->Iterations(10);

// The frames after an instant fill of the whole board while every cover fades: their mean
// and the costliest, each frame's time being its best over the runs.
void BM_CoverFadeAfterAnInstantFill(benchmark::State& state)
{
    BigBoard board(0);
    global.clearAnimation = 0;
    oGridControl& g = *board.grid;
    std::vector<double> bestByFrame;
    for (auto _ : state) {
        state.PauseTiming();
        scr_reset_grid(g);
        g.removeEaseList.clear();
        scr_execute_clear(g, side / 2, side / 2, 0);
        state.ResumeTiming();
        std::size_t index = 0;
        while (!g.removeEaseList.empty()) {
            const double us = board.frame_us();
            if (index < bestByFrame.size()) {
                bestByFrame[index] = std::min(bestByFrame[index], us);
            } else {
                bestByFrame.push_back(us);
            }
            ++index;
        }
    }
    double costliest = 0;
    double total = 0;
    for (const double us : bestByFrame) {
        costliest = std::max(costliest, us);
        total += us;
    }
    state.counters["frames"] = static_cast<double>(bestByFrame.size());
    state.counters["mean_frame_ms"] = bestByFrame.empty() ? 0 : total / static_cast<double>(bestByFrame.size()) / 1000;
    state.counters["costliest_frame_ms"] = costliest / 1000;
}
BENCHMARK(BM_CoverFadeAfterAnInstantFill)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
