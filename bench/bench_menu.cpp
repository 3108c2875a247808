// Frames with the main menu showing (buttons, labels, four slider strips rendered into their
// canvases and masked every frame): their time and their allocations, which must be none.
#include <benchmark/benchmark.h>

#include "counting_allocator.hpp"

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "menu/menu_control.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

void BM_MainMenuFrame(benchmark::State& state)
{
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
    // Past the fade-in and the first renderings, which make the canvases.
    platform.run_frames(120);
    if (runtime().find<oMenuControl>() == nullptr) {
        state.SkipWithError("no menu showing");
        return;
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = heapAllocations;
        platform.run_frame();
        allocations += heapAllocations - before;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    runtime().reset();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
