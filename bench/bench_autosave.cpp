// The autosave frame of a 2000 x 2000 game in progress on a real disk (a folder beside this
// program, in the build tree, with every sync the game makes): its time on the frame's thread
// when the files' writer thread writes the save, beside the same frame writing it at once as
// the game did before. Both run interleaved in one process; the ratio is what to compare, as
// absolute times drift on a shared machine. The frame's CPU time on its thread is given too: on
// a busy machine the wall time also counts the moments other programs had the core. A plain
// memcpy of the frame's three grids, interleaved as well, is the yardstick of what a frame that
// takes the game as it stands cannot do without: reading the three grids once. Pin it
// to two cores, so that the writer runs beside the frame as on a two-core laptop:
// `taskset -c 3,4 build/bench/bench_autosave`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "core/thread_clock.hpp"
#include "input/board_actions.hpp"
#include "minefield/grid_control.hpp"
#include "persist/saved_game.hpp"
#include "platform/disk_files.hpp"
#include "platform/null/null_platform.hpp"
#include "screens/game_actions.hpp"

namespace vornisk {
namespace {

constexpr int side = 2000;

// The reference: every save written, synced and renamed on the calling thread, which is what
// the frame did before the writer thread.
class FilesWrittenAtOnce : public DiskFiles {
public:
    using DiskFiles::DiskFiles;
    bool replace_in_background(const std::string& name, std::function<std::string()> content) override
    {
        return replace(name, content());
    }
};

// A folder beside this program: the build tree's disk, not a tmpfs.
std::filesystem::path folder_beside_program(const std::string& name)
{
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return exe.parent_path() / (name + "-" + std::to_string(::getpid()));
}

struct GameOnDisk {
    GameOnDisk()
    {
        runtime().reset();
        global_reset();
        null.install();
        log_set_sink([](const std::string&) {});
        global.gridWidth = side;
        global.gridHeight = side;
        global.mineCount = side * side / 10;
        global.clearAnimation = 0;
        global.audioVolume = 0;
        global.deltaTimeGameS = 1.0 / 60;
        grid = &runtime().create<oGridControl>(0);
        scr_game_play(*grid, false, true);
        grid->enabled = 1;
        scr_execute_clear(*grid, side / 2, side / 2, 0);
        std::filesystem::create_directories(dir);
    }
    ~GameOnDisk()
    {
        runtime().reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    GameOnDisk(const GameOnDisk&) = delete;
    GameOnDisk& operator=(const GameOnDisk&) = delete;

    void use(Files& files)
    {
        Platform installed = platform();
        installed.files = &files;
        platform_install(installed);
    }

    // One frame of the grid controller as the runtime runs it; with `save`, the frame in
    // which the save timer runs out. The frame's wall time on this thread, in ms.
    double frame_ms(bool save)
    {
        if (save) {
            grid->saveTimer = 10;
        }
        const auto start = std::chrono::steady_clock::now();
        grid->begin_step();
        grid->step();
        grid->end_step();
        grid->updateCellList.clear();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    NullPlatform null;
    oGridControl* grid = nullptr;
    std::filesystem::path dir = folder_beside_program("autosave-bench");
};

double median(std::vector<double> values)
{
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_AutosaveFrameOf2000SquareOnDisk(benchmark::State& state)
{
    GameOnDisk game;
    if (!game_in_progress(*game.grid)) {
        state.SkipWithError("no game in progress");
        return;
    }
    FilesWrittenAtOnce atOnce((game.dir / "at-once").string());
    DiskFiles background((game.dir / "background").string());
    std::vector<double> atOnceMs;
    std::vector<double> atOnceCpuMs;
    std::vector<double> backgroundMs;
    std::vector<double> backgroundCpuMs;
    std::vector<double> writerMs;
    std::vector<double> plainMs;
    std::vector<double> copyMs;
    std::vector<double> copyCpuMs;
    // The plain reference of what the frame cannot do without: reading the three grids of the
    // frame's game, here copied with memcpy into a buffer kept from one round to the next.
    std::vector<std::uint8_t> copy(game.grid->clearedGrid.size() * 3);
    const auto copy_grids = [&] {
        std::uint8_t* to = copy.data();
        for (const Grid<std::uint8_t>* grid : {&game.grid->clearedGrid, &game.grid->flagGrid, &game.grid->mineGrid}) {
            std::memcpy(to, grid->values().data(), grid->size());
            to += grid->size();
        }
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    };
    copy_grids();
    int round = 0;
    for (auto _ : state) {
        {
            const double cpuBefore = thread_cpu_seconds();
            const auto start = std::chrono::steady_clock::now();
            copy_grids();
            copyMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            copyCpuMs.push_back((thread_cpu_seconds() - cpuBefore) * 1000);
        }
        // Each round in the other order, so that neither always follows the other's writes.
        for (int half = 0; half < 2; ++half) {
            const double cpuBefore = thread_cpu_seconds();
            if ((half == 0) == (round % 2 == 0)) {
                game.use(atOnce);
                atOnceMs.push_back(game.frame_ms(true));
                atOnceCpuMs.push_back((thread_cpu_seconds() - cpuBefore) * 1000);
            } else {
                game.use(background);
                backgroundMs.push_back(game.frame_ms(true));
                backgroundCpuMs.push_back((thread_cpu_seconds() - cpuBefore) * 1000);
                // The writer's share, outside the frame: it ends before the next frame saves.
                const auto start = std::chrono::steady_clock::now();
                background.finish_writes();
                writerMs.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        }
        plainMs.push_back(game.frame_ms(false));
        ++round;
    }
    if (!std::filesystem::exists(game.dir / "background" / "game.json") ||
        !std::filesystem::exists(game.dir / "at-once" / "game.json")) {
        state.SkipWithError("a save did not reach the disk");
        return;
    }
    const double before = median(atOnceMs);
    const double after = median(backgroundMs);
    state.counters["written_at_once_ms"] = before;
    state.counters["written_at_once_cpu_ms"] = median(atOnceCpuMs);
    state.counters["background_ms"] = after;
    state.counters["background_cpu_ms"] = median(backgroundCpuMs);
    state.counters["writer_after_frame_ms"] = median(writerMs);
    state.counters["frame_without_save_ms"] = median(plainMs);
    state.counters["copy_of_three_grids_ms"] = median(copyMs);
    state.counters["copy_of_three_grids_cpu_ms"] = median(copyCpuMs);
    state.counters["ratio_background_to_at_once"] = before > 0 ? after / before : 0;
}
BENCHMARK(BM_AutosaveFrameOf2000SquareOnDisk)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace
} // namespace vornisk

BENCHMARK_MAIN();
