// Peak memory of reading damaged, hostile and the largest real files, each read in a process
// of its own with the peak read from the kernel. `bench_files --check` (run with the
// tests) fails when a read costs more than 64 MB beyond what the board it builds then holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

#include "core/globals.hpp"
#include "core/log.hpp"
#include "core/runtime.hpp"
#include "minefield/grid_control.hpp"
#include "persist/base64.hpp"
#include "persist/legacy_save.hpp"
#include "persist/saved_game.hpp"
#include "persist/settings_file.hpp"
#include "platform/disk_files.hpp"
#include "platform/null/null_platform.hpp"

namespace vornisk {
namespace {

constexpr double megabyte = 1e6;
constexpr double allowedBeyondBoard = 64 * megabyte;

enum class Reader { settings, savedGame, legacy };

struct Case {
    const char* name;
    const char* file;
    Reader reader;
    std::function<std::string()> make;
};

std::string repeat_until(std::string head, const std::string& piece, std::size_t bytes, const std::string& tail)
{
    head.reserve(bytes + tail.size());
    while (head.size() + piece.size() + tail.size() <= bytes) {
        head += piece;
    }
    return head + tail;
}

std::string saved_game(int width, int height)
{
    const std::string zeros = base64_encode(std::vector<std::uint8_t>(packed_grid_bytes(width, height), 0));
    return R"({"save_version": 0, "time": 5, "grid": {"width": )" + std::to_string(width) + R"(, "height": )" +
           std::to_string(height) + R"(, "mines_total": 0, "cleared": ")" + zeros + R"(", "flags": ")" + zeros +
           R"(", "mines": ")" + zeros + R"("}, "camera": {"x": 0, "y": 0, "zoom": 1}})";
}

std::string legacy_game(int width, int height)
{
    std::string text = "0\n" + std::to_string(width) + "\n" + std::to_string(height) + "\n0\n";
    for (int line = 0; line < 3; ++line) {
        text += std::to_string(width) + " " + std::to_string(height);
        text.reserve(text.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 2 + 16);
        for (long long i = 0; i < static_cast<long long>(width) * height; ++i) {
            text += " 0";
        }
        text += "\n";
    }
    return text + "5\n1\n0\n0\n";
}

std::string many_records(int count)
{
    std::string text = R"({"theme": "Night", "highscores": {)";
    for (int i = 0; i < count; ++i) {
        text += (i > 0 ? ", \"" : "\"") + std::to_string(i % 200 + 1) + "x200 " + std::to_string(i) + "*\": 123.25";
    }
    return text + "}}";
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all = {
        {"settings_32MiB_of_empty_objects", "save.json", Reader::settings,
         [] { return repeat_until("{\"x\":[{}", ",{}", 32u << 20, "]}"); }},
        {"settings_4MiB_of_empty_objects", "save.json", Reader::settings,
         [] { return repeat_until("{\"x\":[{}", ",{}", 4u << 20, "]}"); }},
        {"settings_4MiB_nested", "save.json", Reader::settings,
         [] { return std::string(2u << 20, '[') + std::string(2u << 20, ']'); }},
        {"settings_4MiB_of_short_strings", "save.json", Reader::settings,
         [] { return repeat_until("{\"x\":[\"\"", ",\"\"", 4u << 20, "]}"); }},
        {"settings_100000_records", "save.json", Reader::settings, [] { return many_records(100000); }},
        {"saved_game_of_4096x4096", "game.json", Reader::savedGame, [] { return saved_game(4096, 4096); }},
        {"saved_game_of_1x16777216", "game.json", Reader::savedGame, [] { return saved_game(1, 4096 * 4096); }},
        {"saved_game_8MB_of_zeros_in_a_list", "game.json", Reader::savedGame,
         [] { return repeat_until("{\"save_version\":0,\"x\":[0", ",0", 8'000'000, "]}"); }},
        {"legacy_32MiB_of_line_ends", "save.sav", Reader::legacy, [] { return std::string(32u << 20, '\n'); }},
        {"legacy_10MB_of_0_lines", "save.sav", Reader::legacy, [] { return repeat_until("", "0\n", 10'000'000, ""); }},
        {"legacy_game_of_2000x2000", "save.sav", Reader::legacy, [] { return legacy_game(2000, 2000); }},
    };
    return all;
}

// Sizes in bytes, from the kernel's view of this process.
double status_bytes(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(std::strlen(field))) * 1024;
        }
    }
    return 0;
}

template <class T>
double grid_bytes(const Grid<T>& grid)
{
    return static_cast<double>(grid.values().capacity() * sizeof(T));
}

double board_bytes(const oGridControl& g)
{
    return grid_bytes(g.mineGrid) + grid_bytes(g.clearedGrid) + grid_bytes(g.flagGrid) + grid_bytes(g.nearGrid) +
           grid_bytes(g.aboutToClearGrid) + grid_bytes(g.flagEaseGrid) + grid_bytes(g.removeEaseGrid) +
           grid_bytes(g.mineEaseGrid) + grid_bytes(g.previewEaseGrid) + grid_bytes(g.aboutToResetGrid);
}

struct Measure {
    double peak = 0;   // the most the read held at once, beyond the process before it
    double board = 0;  // what the board it built holds afterwards
    bool ok = false;
};

// In a fresh process (see main): reads the file of case `index` in `dir` and prints the peak
// and the board's bytes.
int read_in_this_process(std::size_t index, const std::string& dir)
{
    // Small pages only: the kernel counts a process's pages in batches of faults, and a few
    // huge pages freed again could pass unseen.
    ::prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
    log_set_sink([](const std::string&) {});
    runtime().reset();
    global_reset();
    NullPlatform null;
    null.install();
    DiskFiles disk(dir);
    Platform installed = platform();
    installed.files = &disk;
    platform_install(installed);
    oGridControl& g = runtime().create<oGridControl>(0);
    // Forget the peak so far: only the read counts.
    std::ofstream("/proc/self/clear_refs") << "5";
    const double before = status_bytes("VmRSS:");
    switch (cases()[index].reader) {
    case Reader::settings: scr_load_settings(); break;
    case Reader::savedGame: scr_load_grid(g); break;
    case Reader::legacy: scr_load_grid_old(g); break;
    }
    std::printf("%.0f %.0f\n", status_bytes("VmHWM:") - before, board_bytes(g));
    runtime().reset();
    return 0;
}

// Writes the case's file and reads it in a new process of its own, so that each peak stands
// alone: a process that built the file keeps freed memory resident that a read would reuse.
Measure measure(std::size_t index)
{
    const Case& c = cases()[index];
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vornisk-bench-files-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / c.file, std::ios::binary) << c.make();
    }
    const std::string command =
        "/proc/" + std::to_string(::getpid()) + "/exe --read " + std::to_string(index) + " '" + dir.string() + "'";
    Measure m;
    if (FILE* child = ::popen(command.c_str(), "r")) {
        m.ok = std::fscanf(child, "%lf %lf", &m.peak, &m.board) == 2;
        m.ok = ::pclose(child) == 0 && m.ok;
    }
    std::filesystem::remove_all(dir);
    return m;
}

void BM_ReadFile(benchmark::State& state, std::size_t index)
{
    Measure m;
    for (auto _ : state) {
        m = measure(index);
    }
    state.counters["peak_MB"] = m.peak / megabyte;
    state.counters["board_MB"] = m.board / megabyte;
    state.counters["beyond_board_MB"] = (m.peak - m.board) / megabyte;
}

int check()
{
    int failed = 0;
    std::printf("%-36s %10s %10s %10s\n", "file", "peak MB", "board MB", "beyond MB");
    for (std::size_t i = 0; i < cases().size(); ++i) {
        const Case& c = cases()[i];
        const Measure m = measure(i);
        const double beyond = m.peak - m.board;
        const bool fits = m.ok && beyond <= allowedBeyondBoard;
        std::printf("%-36s %10.1f %10.1f %10.1f %s\n", c.name, m.peak / megabyte, m.board / megabyte,
                    beyond / megabyte, fits ? "" : "TOO MUCH");
        failed += fits ? 0 : 1;
    }
    std::printf("%zu passed, %d failed\n", cases().size() - static_cast<std::size_t>(failed), failed);
    return failed == 0 ? 0 : 1;
}

} // namespace
} // namespace vornisk

int main(int argc, char** argv)
{
    using namespace vornisk;
    if (argc > 1 && std::string(argv[1]) == "--check") {
        return check();
    }
    if (argc > 3 && std::string(argv[1]) == "--read") {
        return read_in_this_process(std::stoul(argv[2]), argv[3]);
    }
    for (std::size_t i = 0; i < cases().size(); ++i) {
        benchmark::RegisterBenchmark((std::string("BM_ReadFile/") + cases()[i].name).c_str(), BM_ReadFile, i)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
