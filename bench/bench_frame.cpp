// A whole frame of the runtime with the main scene up and a 200 x 200 board idle: its time
// and its allocations, which must be none.
#include <benchmark/benchmark.h>

#include "counting_allocator.hpp"

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "platform/null/null_platform.hpp"
#include "screens/game_actions.hpp"
#include "screens/scenes.hpp"

namespace vornisk {
namespace {

// inGame 0: the board before its first press; 1: a game in progress after its opening has
// settled, the autosave clock held back (a save writes a file, which allocates).
void BM_IdleFrame(benchmark::State& state)
{
    const bool inGame = state.range(0) != 0;
    runtime().reset();
    global_reset();
    NullPlatform platform;
    platform.install();
    log_set_sink([](const std::string&) {});
    startOptions.seed = 1;
    game_start();
    while (runtime().scene() != mainScene) {
        platform.run_frame();
    }
    global.gridWidth = 200;
    global.gridHeight = 200;
    global.mineCount = 8000;
    oGridControl& grid = *runtime().find<oGridControl>();
    scr_game_play(grid, false, true);
    // Past the camera's forced window watches after start-up, the last of which writes the
    // settings file: from then on the frames are idle.
    platform.run_frames(30);
    if (inGame) {
        scr_execute_clear(grid, 100, 100, 0);
        while (!grid.toBeCleared.empty() || !grid.removeEaseList.empty() || grid.finalActive != 0) {
            platform.run_frame();
        }
        platform.run_frames(200);
        if (!game_in_progress(grid)) {
            state.SkipWithError("no game in progress");
            return;
        }
    }

    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = heapAllocations;
        grid.saveTimer = 0;
        platform.run_frame();
        allocations += heapAllocations - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    runtime().reset();
}
BENCHMARK(BM_IdleFrame)->ArgName("inGame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
