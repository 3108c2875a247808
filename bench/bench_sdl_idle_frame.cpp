// The idle frame of a game in progress on the SDL backend (headless: the offscreen driver and
// the real renderer), against the bare frame of a program that copies one window-sized canvas
// to its window and presents it. The two run interleaved, one frame each in turn, so that the
// machine's drift touches both alike; each frame's time ends when the driver has drawn it (one
// pixel read back), so that neither is charged the other's drawing. The counters give each
// one's wall time and main-thread CPU time a frame, and their ratios; `drawn_share` is the
// share of the game's frames that were drawn (the others were the same as the last).
//
// `--bare-window SECONDS` runs only the bare frame in a real window for that long (the
// reference of scripts/idle_cpu.sh).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/frame_loop.hpp"
#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "core/thread_clock.hpp"
#include "game/boot.hpp"
#include "game/game_start.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "platform/sdl/sdl_backend.hpp"
#include "platform/sdl/sdl_bare_copy.hpp"
#include "screens/game_actions.hpp"
#include "screens/menu_main.hpp"
#include "screens/scenes.hpp"

namespace vornisk {
namespace {

constexpr int windowWidth = 1366;
constexpr int windowHeight = 768;

// The game booted on the headless backend with a 30 x 16 game in progress whose opening has
// settled: from then on nothing moves.
bool boot_idle_game(SdlBackend& backend, const std::filesystem::path& dataDir, std::string& error)
{
    runtime().reset();
    global_reset();
    log_set_sink([](const std::string&) {});
    SdlOptions options;
    options.headless = true;
    options.windowWidth = windowWidth;
    options.windowHeight = windowHeight;
    options.dataDir = dataDir.string();
    if (!backend.open(options, error)) {
        return false;
    }
    platform_install(backend.facilities());
    startOptions.seed = 3;
    game_start();
    for (int i = 0; i < 100 && runtime().scene() != mainScene; ++i) {
        run_one_frame(backend);
    }
    oGridControl* grid = runtime().find<oGridControl>();
    if (grid == nullptr) {
        error = "the main scene did not start";
        return false;
    }
    // As "PLAY" does: the main menu goes, the board stays.
    if (oMenuMain* menu = runtime().find<oMenuMain>()) {
        runtime().destroy(*menu);
    }
    global.gridWidth = 30;
    global.gridHeight = 16;
    global.mineCount = 99;
    scr_game_play(*grid, false, true);
    for (int i = 0; i < 60; ++i) {
        run_one_frame(backend);
    }
    scr_execute_clear(*grid, 15, 8, 0);
    for (int i = 0; i < 600; ++i) {
        run_one_frame(backend);
    }
    if (!game_in_progress(*grid)) {
        error = "no game in progress";
        return false;
    }
    return true;
}

// The game and the bare program, opened once for every run of the benchmark; the bare window
// closes before the backend ends SDL.
struct IdleBench {
    std::filesystem::path dataDir =
        std::filesystem::temp_directory_path() / ("vornisk-bench-idle-" + std::to_string(::getpid()));
    SdlBackend backend;
    SdlBareCopy bare;
    std::string error;
    bool ready = false;

    IdleBench()
    {
        std::filesystem::remove_all(dataDir);
        ready = boot_idle_game(backend, dataDir, error) && bare.open(true, windowWidth, windowHeight, error);
    }
    ~IdleBench()
    {
        bare.close();
        runtime().shut_down();
        runtime().reset();
        backend.close();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }
};

IdleBench* idleBench = nullptr;

void BM_IdleFrameAgainstBareCopy(benchmark::State& state)
{
    if (!idleBench->ready) {
        state.SkipWithError(idleBench->error.c_str());
        return;
    }
    SdlBackend& backend = idleBench->backend;
    SdlBareCopy& bare = idleBench->bare;
    backend.set_present_every_frame(state.range(0) != 0);
    const std::int64_t callsBefore = backend.draw_calls();
    const std::int64_t drawnBefore = backend.renderer().frames_drawn();
    double gameWall = 0;
    double gameCpu = 0;
    double bareWall = 0;
    double bareCpu = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        auto wall = Clock::now();
        double cpu = thread_cpu_seconds();
        run_one_frame(backend);
        backend.wait_until_drawn();
        gameCpu += thread_cpu_seconds() - cpu;
        gameWall += std::chrono::duration<double>(Clock::now() - wall).count();

        wall = Clock::now();
        cpu = thread_cpu_seconds();
        bare.frame();
        bare.wait_until_drawn();
        bareCpu += thread_cpu_seconds() - cpu;
        bareWall += std::chrono::duration<double>(Clock::now() - wall).count();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["game_wall_us"] = gameWall / frames * 1e6;
    state.counters["bare_wall_us"] = bareWall / frames * 1e6;
    state.counters["wall_ratio"] = gameWall / bareWall;
    state.counters["game_cpu_us"] = gameCpu / frames * 1e6;
    state.counters["bare_cpu_us"] = bareCpu / frames * 1e6;
    state.counters["cpu_ratio"] = gameCpu / bareCpu;
    state.counters["game_draw_calls"] = static_cast<double>(backend.draw_calls() - callsBefore) / frames;
    state.counters["drawn_share"] =
        static_cast<double>(backend.renderer().frames_drawn() - drawnBefore) / frames;
}
// presentEvery 0: the game as it runs, an unchanged frame neither drawn nor presented; 1: the
// frame already made presented again every frame, as the bare program presents its canvas.
BENCHMARK(BM_IdleFrameAgainstBareCopy)
    ->ArgName("presentEvery")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The bare frame in a real window for `seconds` of wall time, at the display's pace.
int run_bare_window(double seconds)
{
    SdlBareCopy bare;
    std::string error;
    if (!bare.open(false, windowWidth, windowHeight, error)) {
        std::fprintf(stderr, "bench_sdl_idle_frame: %s\n", error.c_str());
        return 1;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        bare.frame();
    }
    return 0;
}

} // namespace
} // namespace vornisk

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare-window") == 0) {
        return vornisk::run_bare_window(std::atof(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    {
        vornisk::IdleBench bench;
        vornisk::idleBench = &bench;
        benchmark::RunSpecifiedBenchmarks();
        vornisk::idleBench = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
